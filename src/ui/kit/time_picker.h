#pragma once
// The time picker of the kit: hours and minutes on the 24-hour clock in every language, in the
// card of the date picker. The time reads left to right ("14:05"); the grid below it offers the
// hours, or the minutes by five, and the arrows step one at a time.

#include "ui/kit/picker_card.h"
#include "ui/theme/decoration.h"

#include <QCoro/QCoroTask>
#include <QTime>

#include <optional>

namespace orva::ui {

struct TimePickerOptions {
    QTime initial{};     // invalid: 00:00
    LiveText helpText{}; // empty: "widgets.time_picker.help"
};

enum class TimeField { hour, minute };

struct TimePickerInput {
    int hour = 0, minute = 0;
    TimeField field = TimeField::hour;
    QString help;
    bool focusRing = false; // the keys act on the card: its active field is ringed
};

struct TimeCell {
    int value = 0;
    QRectF rect;
    TextBox label;
    QPointF labelOrigin;
    bool selected = false;
};

struct TimePickerState {
    PickerFrameState frame;
    QRectF hourBox, minuteBox; // hour on the left in every direction
    TextBox hourLabel, minuteLabel, colon;
    QPointF hourOrigin, minuteOrigin, colonOrigin;
    QRectF hourUp, hourDown, minuteUp, minuteDown;
    TimeField field = TimeField::hour;
    QList<TimeCell> cells; // the hours, or the minutes by five
    QColor text, activeFill, activeText, idleFill, accent, onAccent;
    std::optional<QRectF> ring; // round the active field's box
    qreal ringRadius = 0;
    BorderSide ringSide;
};

TimePickerState layoutTimePicker(qreal width, const TimePickerInput& input,
                                 Qt::LayoutDirection direction, const AppTheme& theme);
void paintTimePicker(QPainter& painter, const TimePickerState& state);

class TimePickerCard : public PickerCard {
    Q_OBJECT
public:
    explicit TimePickerCard(TimePickerOptions options, QWidget* parent = nullptr);

    QTime time() const { return QTime(m_hour, m_minute); }
    QString spokenValue() const override { return time().toString(QStringLiteral("HH:mm")); }
    TimeField field() const { return m_field; }
    void setField(TimeField field);
    TimePickerState state() const;

protected:
    QVariant value() const override { return time(); }
    qreal bodyHeight(qreal width) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TimePickerInput input() const;
    // Adds `by` to the field, round the clock.
    void step(TimeField field, int by);

    int m_hour = 0, m_minute = 0;
    TimeField m_field = TimeField::hour;
};

// The card's route (it closes with a QTime, or none).
ModalRoute* openTimePicker(QWidget* context, const TimePickerOptions& options);
// The time confirmed with OK, or none when cancelled or dismissed.
QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, TimePickerOptions options);

} // namespace orva::ui
