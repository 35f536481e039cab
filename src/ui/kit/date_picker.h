#pragma once
// The date picker of the kit: a calendar card painted in the theme, opened as a dialog. It
// shows a month at a time in the interface language (names from the locale, digits 0-9 in
// every language, weeks starting on the language's first weekday, mirrored right to left),
// jumps years through a year grid, and never offers a day outside the first and last dates.
//
//     const std::optional<QDate> day = co_await showAppDatePicker(this, {.initial = ...});

#include "ui/kit/picker_card.h"
#include "ui/theme/decoration.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

namespace orva::ui {

struct DatePickerOptions {
    QDate initial{}; // kept within first..last
    QDate first{}, last{};
    LiveText helpText{};            // empty: "widgets.date_picker.help"
    std::optional<QDate> current{}; // today: marked with a ring
};

// The calendar of an interface language ("ar", "fr", "en").
Qt::DayOfWeek firstWeekdayOf(QStringView language);
QString monthNameOf(int month, QStringView language);
// One or two letters, as the column heads of the grid.
QString weekdayLetterOf(Qt::DayOfWeek day, QStringView language);
// "mars 2025".
QString monthYearText(QDate date, QStringView language);
// "vendredi 7 mars 2025", "الجمعة 7 مارس 2025".
QString longDateText(QDate date, QStringView language);

// The years of one page of the year grid start at first year + a multiple of this.
inline constexpr int kYearsPerPage = 20;
int yearPageOf(int year, int firstYear);

struct DatePickerInput {
    QDate first, last, selected;
    QDate month; // the first day of the month shown
    std::optional<QDate> current;
    bool years = false; // the year grid in place of the days
    int yearPage = 0;   // the first year the year grid shows
    QString language;
    QString help;
    bool focusRing = false; // the keys act on the grid: its selected cell is ringed
};

struct CalendarCell {
    QDate date; // for a year cell: 1 January of the year
    QRectF rect;
    TextBox label;
    QPointF labelOrigin;
    bool enabled = true, selected = false, current = false;
};

struct DatePickerState {
    PickerFrameState frame;
    TextBox headline;
    QPointF headlineOrigin;
    QLineF divider;
    QRectF monthButton; // the month and year: opens and closes the year grid
    TextBox monthLabel;
    QPointF monthLabelOrigin;
    QRectF monthArrow;
    bool yearsOpen = false;
    QRectF previous, next; // months, or pages of years
    bool previousEnabled = false, nextEnabled = false;
    bool rtl = false;
    QList<CalendarCell> weekdays; // column heads, in grid order
    QList<CalendarCell> cells;    // days of the month, or years
    QColor text, muted, disabled, line, accent, onAccent;
    std::optional<QRectF> ring; // round the selected cell's mark
    qreal ringRadius = 0;
    BorderSide ringSide;
};

DatePickerState layoutDatePicker(qreal width, const DatePickerInput& input,
                                 Qt::LayoutDirection direction, const AppTheme& theme);
void paintDatePicker(QPainter& painter, const DatePickerState& state);

class DatePickerCard : public PickerCard {
    Q_OBJECT
public:
    explicit DatePickerCard(DatePickerOptions options, QWidget* parent = nullptr);

    QDate selected() const { return m_selected; }
    // The first day of the month shown.
    QDate shownMonth() const { return m_month; }
    bool showsYears() const { return m_years; }
    DatePickerState state() const;
    QString spokenValue() const override;

    // Selects `date` and shows its month; a date outside first..last is refused.
    bool select(const QDate& date);
    // The previous or next month (or page of years); nothing past the limits.
    void showPrevious();
    void showNext();
    void toggleYears();

protected:
    QVariant value() const override { return m_selected; }
    qreal bodyHeight(qreal width) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    DatePickerInput input() const;
    void pickYear(int year);
    void moveBy(int days);
    void moveMonths(int months);

    DatePickerOptions m_options;
    QDate m_selected, m_month;
    bool m_years = false;
    int m_yearPage = 0;
};

// The card's route (it closes with a QDate, or none).
ModalRoute* openDatePicker(QWidget* context, const DatePickerOptions& options);
// The date confirmed with OK, or none when cancelled or dismissed.
QCoro::Task<std::optional<QDate>> showAppDatePicker(QWidget* context, DatePickerOptions options);

} // namespace orva::ui
