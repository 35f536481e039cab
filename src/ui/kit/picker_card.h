#pragma once
// What the date and the time picker share: a card in the dialog look with the help text at the
// top, a body of the picker's own, and a row of two buttons (cancel at the start, OK at the
// end), opened over the window like the kit's dialogs. Enter confirms; Escape, cancel and a tap
// outside close it with no value.

#include "ui/text/text_layout.h"
#include "ui/widgets/live_change.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

namespace orva::ui {

struct AppTheme;
class KitButton;
class ModalRoute;

struct PickerFrameState {
    qreal width = 0, height = 0;
    QColor surface;
    qreal radius = 0;
    TextBox help;
    QPointF helpOrigin;
    QRectF body; // where the picker lays out its own content
    QRectF cancel, ok;
};

// The card of `width` around a body `bodyHeight` high.
PickerFrameState layoutPickerFrame(qreal width, qreal bodyHeight, const QString& help,
                                   Qt::LayoutDirection direction, const AppTheme& theme);
void paintPickerFrame(QPainter& painter, const PickerFrameState& state);

class PickerCard : public QWidget {
    Q_OBJECT
public:
    explicit PickerCard(LiveText help, QWidget* parent = nullptr);

    KitButton* okButton() const { return m_ok; }
    KitButton* cancelButton() const { return m_cancel; }
    QString helpText() const { return m_help.resolve(); }
    // Centred in a route of this size, at most 360 wide and 20 from the edges.
    QRect place(const QSize& route) const;

    // The value as a screen reader says it: the dialog's description.
    virtual QString spokenValue() const { return {}; }

    void confirm() { Q_EMIT chosen(value()); }
    void cancel() { Q_EMIT chosen(QVariant()); }

Q_SIGNALS:
    // The value to close with; invalid: cancelled.
    void chosen(const QVariant& value);

protected:
    // The picked value, as the route closes with it.
    virtual QVariant value() const = 0;
    virtual qreal bodyHeight(qreal width) const = 0;
    PickerFrameState frame() const { return frame(width()); }
    PickerFrameState frame(qreal width) const;
    // Places the buttons and asks the route to fit the card again (after a change of
    // language, theme or direction).
    void relayout();
    // After the value changed: a running screen reader reads the new one.
    void valueChanged();

    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LiveText m_help;
    KitButton* m_cancel;
    KitButton* m_ok;
};

// Opens `card` (taken) as a dialog over the window of `context` and gives it the keyboard.
ModalRoute* openPickerCard(QWidget* context, PickerCard* card);

} // namespace orva::ui
