/*
 * Lays out, paints and drives a calendar card that picks one date between a first and a last day,
 * by day or by year. The card holds the selected date, the month on show, the year page and the
 * day or year mode; these are packed into an input that a layout function turns into rectangles,
 * labels and flags. Painting and hit testing each run that same layout, so clicks land on what is
 * drawn. After construction the selection changes only through `select`, which brings month and
 * year page along; paging moves the view alone.
 */
#include "ui/kit/date_picker.h"

#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_button.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/theme_lookup.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace orva::ui {

namespace {
constexpr qreal kHeadlineGap = 12, kDividerGap = 8, kNavHeight = 44, kNavButton = 40;
constexpr qreal kMonthButtonHeight = 36, kMonthButtonPad = 8, kArrowSize = 24, kIconSize = 24;
constexpr qreal kWeekdayHeight = 32, kRowHeight = 40, kDayInset = 2;
constexpr int kRows = 6, kYearColumns = 4;
constexpr qreal kYearPillWidth = 72, kYearPillHeight = 36;
constexpr qreal kDisabledOpacity = 0.38;

// The territory matters as well as the language, since month names in Arabic differ between
// countries. A language other than `ar` and `fr` falls back to US English.
QLocale calendarLocale(QStringView language) {
    if (language == u"ar")
        return QLocale(QLocale::Arabic, QLocale::Algeria);
    if (language == u"fr")
        return QLocale(QLocale::French, QLocale::France);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QDate firstOfMonth(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

// `std::clamp` needs `first` to be no later than `last`; with the range reversed its behaviour is
// undefined.
QDate clamped(const QDate& d, const QDate& first, const QDate& last) {
    return std::clamp(d, first, last);
}

TextBox oneLine(const QString& text, const TextStyle& style, qreal width,
                Qt::LayoutDirection direction, Qt::Alignment alignment = Qt::AlignLeading) {
    TextRequest r;
    r.text = text;
    r.style = style;
    r.maxWidth = width;
    r.direction = direction;
    r.alignment = alignment;
    r.maxLines = 1;
    return layoutText(r);
}

// As wide as the text, cut with an ellipsis beyond `maxWidth`.
TextBox natural(const QString& text, const TextStyle& style, qreal maxWidth,
                Qt::LayoutDirection direction) {
    // Measured without a limit first, so the box hugs the text and the month button can be sized
    // from it; the text is laid out again only when it is too wide.
    const TextBox box = oneLine(text, style, std::numeric_limits<qreal>::infinity(), direction);
    return box.size.width() <= maxWidth ? box : oneLine(text, style, maxWidth, direction);
}

// A label centred in `rect`.
CalendarCell centredCell(const QRectF& rect, const QString& text, const TextStyle& style,
                         Qt::LayoutDirection direction) {
    CalendarCell c;
    c.rect = rect;
    c.label = oneLine(text, style, rect.width(), direction, Qt::AlignHCenter);
    // The label box spans the whole cell and the alignment centres the text inside it, so x stays
    // at the cell's left edge and only y is worked out.
    c.labelOrigin = QPointF(rect.left(), rect.center().y() - c.label.size.height() / 2);
    return c;
}

// The round mark of a day, or the pill of a year, in its cell.
QRectF markOf(const CalendarCell& c, bool years) {
    if (years)
        return QRectF(c.rect.center() - QPointF(kYearPillWidth, kYearPillHeight) / 2,
                      QSizeF(kYearPillWidth, kYearPillHeight));
    // The smaller side keeps the mark round: a cell 50 wide and 40 high gives 40 - 4 = 36, and one
    // only 36 wide gives 32.
    const qreal d = std::min(c.rect.width(), c.rect.height()) - 2 * kDayInset;
    return QRectF(c.rect.center() - QPointF(d, d) / 2, QSizeF(d, d));
}

// The ring round the selected cell's mark, out by the ring's room.
void ringSelected(DatePickerState& s, const AppTheme& theme) {
    // When the selected date is not on the month or page shown, no cell matches and `ring` stays
    // unset, which the painter checks. The radius is half the grown mark's height, so the ring
    // keeps the mark's round ends.
    for (const CalendarCell& c : s.cells) {
        if (!c.selected)
            continue;
        const qreal room = focusRingRoom(theme.controls.focusRing);
        const QRectF mark = markOf(c, s.yearsOpen).adjusted(-room, -room, room, room);
        s.ring = mark;
        s.ringRadius = mark.height() / 2;
        s.ringSide = theme.controls.focusRing;
    }
}

} // namespace

// Decides both the order of the weekday letters and the column of the 1st, so the two stay in
// step.
Qt::DayOfWeek firstWeekdayOf(QStringView language) {
    if (language == u"ar")
        return Qt::Saturday;
    if (language == u"fr")
        return Qt::Monday;
    return Qt::Sunday;
}

// The standalone form is the name as it stands alone in a title; `longDateText` uses the form
// meant for use inside a date.
QString monthNameOf(int month, QStringView language) {
    return calendarLocale(language).standaloneMonthName(month, QLocale::LongFormat);
}

QString weekdayLetterOf(Qt::DayOfWeek day, QStringView language) {
    return calendarLocale(language).standaloneDayName(day, QLocale::NarrowFormat);
}

QString monthYearText(QDate date, QStringView language) {
    // `QString::number` ignores the locale, so the year has the same digits in every language, as
    // do the day and year cells.
    return monthNameOf(date.month(), language) + u' ' + QString::number(date.year());
}

// Word order and commas depend on the language: 5 March 2024 reads "Tuesday, March 5, 2024" in
// English and "mardi 5 mars 2024" in French.
QString longDateText(QDate date, QStringView language) {
    const QLocale locale = calendarLocale(language);
    const QString weekday = locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
    const QString month = locale.monthName(date.month(), QLocale::LongFormat);
    const QString day = QString::number(date.day()), year = QString::number(date.year());
    if (language == u"ar")
        return QStringLiteral("%1، %2 %3 %4").arg(weekday, day, month, year);
    if (language == u"fr")
        return QStringLiteral("%1 %2 %3 %4").arg(weekday, day, month, year);
    return QStringLiteral("%1, %2 %3, %4").arg(weekday, month, day, year);
}

int yearPageOf(int year, int firstYear) {
    // Pages are counted from the first year, not from round decades. The integer division drops
    // the remainder before multiplying back, so a year 3 past the start of the second page gives
    // that page's start. Years before the first one land on the first page.
    return firstYear + std::max(0, year - firstYear) / kYearsPerPage * kYearsPerPage;
}

// Works from its arguments alone and keeps nothing between calls. Parts are placed from the top
// down with `y` as the running edge, and the result serves both painting and hit testing.
DatePickerState layoutDatePicker(qreal width, const DatePickerInput& in,
                                 Qt::LayoutDirection direction, const AppTheme& theme) {
    DatePickerState s;
    s.rtl = direction == Qt::RightToLeft;
    s.yearsOpen = in.years;
    s.text = theme.scheme.onSurface;
    s.muted = theme.tokens->textMuted;
    s.disabled = theme.scheme.onSurface;
    s.disabled.setAlphaF(kDisabledOpacity);
    s.line = theme.colors.line;
    s.accent = theme.scheme.primary;
    s.onAccent = theme.scheme.onPrimary;

    // The body's height never depends on the month or the selection: the card keeps its size.
    const TextStyle headlineStyle = theme.text.headlineSmall.withWeight(700).withColor(s.text);
    // Measured on a fixed "0" rather than on the date, so the height is known before the frame,
    // and thus the body width, exists.
    const qreal headlineHeight =
        oneLine(QStringLiteral("0"), headlineStyle, 1e6, direction).size.height();
    // 32 + 6 * 40 = 272, shared by both modes, so switching to years does not resize the card.
    const qreal gridHeight = kWeekdayHeight + kRows * kRowHeight;
    const qreal body = headlineHeight + kHeadlineGap + 1 + kDividerGap + kNavHeight + gridHeight;
    s.frame = layoutPickerFrame(width, body, in.help, direction, theme);
    const QRectF b = s.frame.body;
    const qreal w = b.width();
    // x of a box `size` wide `fromStart` from the start edge.
    auto at = [&](qreal fromStart, qreal size) {
        // Mirrors the x axis for right to left: in a body from 0 to 280, a 40 wide box at start 0
        // sits at x 0, or at x 240 when mirrored.
        return s.rtl ? b.right() - fromStart - size : b.left() + fromStart;
    };

    qreal y = b.top();
    s.headline = oneLine(longDateText(in.selected, in.language), headlineStyle, w, direction);
    s.headlineOrigin = QPointF(b.left(), y);
    y += headlineHeight + kHeadlineGap;
    // The half pixel puts the centre of the 1 wide pen in the middle of a pixel row, so the line
    // stays sharp.
    s.divider = QLineF(b.left(), y + 0.5, b.right(), y + 0.5);
    y += 1 + kDividerGap;

    // The navigation row: month and year at the start, previous and next at the end.
    const qreal navTop = y;
    // The limit leaves room for both arrows and the button's own icon and padding: at width 280
    // the label gets 280 - 80 - 24 - 16 = 160, so the button is at most 200 wide and just meets
    // `previous`.
    s.monthLabel = natural(monthYearText(in.month, in.language),
                           theme.text.titleSmall.withWeight(700).withColor(s.text),
                           w - 2 * kNavButton - kArrowSize - 2 * kMonthButtonPad, direction);
    const qreal monthWidth = s.monthLabel.size.width() + kArrowSize + 2 * kMonthButtonPad;
    s.monthButton = QRectF(at(0, monthWidth), navTop + (kNavHeight - kMonthButtonHeight) / 2,
                           monthWidth, kMonthButtonHeight);
    s.monthLabelOrigin = QPointF(at(kMonthButtonPad, s.monthLabel.size.width()),
                                 s.monthButton.center().y() - s.monthLabel.size.height() / 2);
    s.monthArrow = QRectF(at(kMonthButtonPad + s.monthLabel.size.width(), kArrowSize),
                          s.monthButton.center().y() - kArrowSize / 2, kArrowSize, kArrowSize);
    const qreal navY = navTop + (kNavHeight - kNavButton) / 2;
    s.previous = QRectF(at(w - 2 * kNavButton, kNavButton), navY, kNavButton, kNavButton);
    s.next = QRectF(at(w - kNavButton, kNavButton), navY, kNavButton, kNavButton);
    if (in.years) {
        // Pages start at the first year and move by whole pages, so a later start means a full
        // page lies before. Next is allowed while the following page would begin no later than the
        // last year.
        s.previousEnabled = in.yearPage > in.first.year();
        s.nextEnabled = in.yearPage + kYearsPerPage <= in.last.year();
    } else {
        // Compares first days of months, so `in.month` must itself be the 1st; the card keeps
        // `m_month` that way.
        s.previousEnabled = in.month > firstOfMonth(in.first);
        s.nextEnabled = in.month < firstOfMonth(in.last);
    }
    y += kNavHeight;

    const TextStyle numberStyle = theme.text.bodyMedium;
    if (in.years) {
        const qreal cw = w / kYearColumns;
        const qreal rh = gridHeight / (kYearsPerPage / kYearColumns);
        for (int i = 0; i < kYearsPerPage; ++i) {
            const int year = in.yearPage + i;
            // The last page may be short: its cells end with the last year allowed.
            if (year > in.last.year())
                break;
            const QRectF cell(at((i % kYearColumns) * cw, cw), y + (i / kYearColumns) * rh, cw, rh);
            CalendarCell c = centredCell(cell, QString::number(year), numberStyle, direction);
            // Only the year of this date counts; a click passes it to `pickYear`, which finds the
            // month and day.
            c.date = QDate(year, 1, 1);
            c.selected = year == in.selected.year();
            c.current = in.current && year == in.current->year();
            c.label.color = c.selected ? s.onAccent : c.current ? s.accent : s.text;
            s.cells << c;
        }
        if (in.focusRing)
            ringSelected(s, theme);
        // `weekdays` stays empty in this mode, so the painter draws no letters above the years.
        return s;
    }

    const qreal cw = w / 7;
    const int firstWeekday = firstWeekdayOf(in.language);
    for (int col = 0; col < 7; ++col) {
        // Qt numbers Monday 1 to Sunday 7, hence the shift to base 0 around the modulo. From
        // Saturday (6), columns 0, 1 and 2 give 6, 7 and 1: Saturday, Sunday, Monday.
        const auto day = static_cast<Qt::DayOfWeek>((firstWeekday - 1 + col) % 7 + 1);
        s.weekdays << centredCell(QRectF(at(col * cw, cw), y, cw, kWeekdayHeight),
                                  weekdayLetterOf(day, in.language),
                                  theme.text.labelMedium.withColor(s.muted), direction);
    }
    y += kWeekdayHeight;
    // Empty columns before the 1st; adding 7 keeps the modulo from going negative. March 2024
    // starts on a Friday (5): with Sunday (7) first that is (5 - 7 + 7) % 7 = 5. At most 6 + 31 =
    // 37 places are needed, so six rows of seven hold every month.
    const int offset = (in.month.dayOfWeek() - firstWeekday + 7) % 7;
    for (int d = 1; d <= in.month.daysInMonth(); ++d) {
        const int index = offset + d - 1;
        const QRectF cell(at((index % 7) * cw, cw), y + (index / 7) * kRowHeight, cw, kRowHeight);
        CalendarCell c = centredCell(cell, QString::number(d), numberStyle, direction);
        c.date = QDate(in.month.year(), in.month.month(), d);
        c.enabled = c.date >= in.first && c.date <= in.last;
        c.selected = c.date == in.selected;
        c.current = in.current && c.date == *in.current;
        // The order matters: selected wins over disabled, since the label lies on the accent mark,
        // and disabled wins over current, so today outside the range still looks unavailable.
        c.label.color = c.selected   ? s.onAccent
                        : !c.enabled ? s.disabled
                        : c.current  ? s.accent
                                     : s.text;
        s.cells << c;
    }
    if (in.focusRing)
        ringSelected(s, theme);
    return s;
}

void paintDatePicker(QPainter& p, const DatePickerState& s) {
    paintPickerFrame(p, s.frame);
    paintText(p, s.headline, s.headlineOrigin);
    p.setPen(QPen(s.line, 1));
    p.drawLine(s.divider);
    paintText(p, s.monthLabel, s.monthLabelOrigin);
    paintMaterialIcon(p, s.monthArrow,
                      MaterialIcon{s.yearsOpen ? QStringLiteral("arrow_drop_up")
                                               : QStringLiteral("arrow_drop_down")},
                      s.text, kArrowSize);
    // The icons swap in right to left, because `previous` then lies to the right of `next` and
    // must point outwards.
    const QString back = QStringLiteral("chevron_left"), forward = QStringLiteral("chevron_right");
    paintMaterialIcon(p, s.previous, MaterialIcon{s.rtl ? forward : back},
                      s.previousEnabled ? s.text : s.disabled, kIconSize);
    paintMaterialIcon(p, s.next, MaterialIcon{s.rtl ? back : forward},
                      s.nextEnabled ? s.text : s.disabled, kIconSize);
    for (const CalendarCell& c : s.weekdays)
        paintText(p, c.label, c.labelOrigin);
    for (const CalendarCell& c : s.cells) {
        const QRectF mark = markOf(c, s.yearsOpen);
        const qreal radius = mark.height() / 2;
        if (c.selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.accent);
            p.drawRoundedRect(mark, radius, radius);
        } else if (c.current) {
            p.setPen(QPen(s.accent, 1));
            p.setBrush(Qt::NoBrush);
            // Drawn half a pixel inwards so the 1 wide outline stays within the mark's bounds.
            p.drawRoundedRect(mark.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        paintText(p, c.label, c.labelOrigin);
    }
    // Painted last, so no neighbouring mark or label covers the ring.
    if (s.ring)
        paintFocusRing(p, *s.ring, s.ringRadius, s.ringSide);
}

// The base is initialised before `m_options`, so the help text is read before `options` is moved
// from.
DatePickerCard::DatePickerCard(DatePickerOptions options, QWidget* parent)
    : PickerCard(options.helpText.isEmpty() ? LiveText("widgets.date_picker.help")
                                            : options.helpText,
                 parent)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("orva.datePicker"));
    // A missing initial date falls back to the current one, then to the first allowed; clamping
    // then brings a date outside the range to its nearer end.
    const QDate start = m_options.initial.isValid() ? m_options.initial
                                                    : m_options.current.value_or(m_options.first);
    m_selected = clamped(start, m_options.first, m_options.last);
    m_month = firstOfMonth(m_selected);
    m_yearPage = yearPageOf(m_selected.year(), m_options.first.year());
}

// The values are matched by position, so their order must follow that of `DatePickerInput`.
// Keyboard focus decides whether the ring is laid out.
DatePickerInput DatePickerCard::input() const {
    return {
        m_options.first, m_options.last, m_selected,           m_month,    m_options.current,
        m_years,         m_yearPage,     l10n::Tr::language(), helpText(), hasKeyboardFocus(this)};
}

DatePickerState DatePickerCard::state() const {
    return layoutDatePicker(width(), input(), layoutDirection(), themeOf(this));
}

qreal DatePickerCard::bodyHeight(qreal width) const {
    const DatePickerState s = layoutDatePicker(width, input(), layoutDirection(), themeOf(this));
    return s.frame.body.height();
}

// A refused date changes nothing and returns false. An accepted one turns the view to its month
// and year page and reports `valueChanged`, even if it was already selected. The day or year mode
// is left as it is.
bool DatePickerCard::select(const QDate& date) {
    if (!date.isValid() || date < m_options.first || date > m_options.last)
        return false;
    m_selected = date;
    m_month = firstOfMonth(date);
    m_yearPage = yearPageOf(date.year(), m_options.first.year());
    update();
    valueChanged();
    return true;
}

QString DatePickerCard::spokenValue() const {
    return longDateText(m_selected, l10n::Tr::language());
}

// Relies on the layout's flag to stop at the range's start, for clicks and the wheel alike. The
// selection stays put, so its mark may go out of view.
void DatePickerCard::showPrevious() {
    const DatePickerState s = state();
    if (!s.previousEnabled)
        return;
    if (m_years)
        m_yearPage -= kYearsPerPage;
    else
        m_month = m_month.addMonths(-1);
    update();
}

void DatePickerCard::showNext() {
    const DatePickerState s = state();
    if (!s.nextEnabled)
        return;
    if (m_years)
        m_yearPage += kYearsPerPage;
    else
        m_month = m_month.addMonths(1);
    update();
}

// Opening the years shows the page of the selected year. Closing them returns to the selected
// month, so a month reached by paging is not kept.
void DatePickerCard::toggleYears() {
    m_years = !m_years;
    m_yearPage = yearPageOf(m_years ? m_selected.year() : m_month.year(), m_options.first.year());
    if (!m_years)
        m_month = firstOfMonth(m_selected);
    update();
}

void DatePickerCard::pickYear(int year) {
    const QDate inYear(year, m_selected.month(), 1);
    // The day is cut to the month's length before it is added: from 29 February 2024 to 2023,
    // min(29, 28) - 1 = 27 days after the 1st gives 28 February. Clamping then lets the range's
    // end years be picked even when that day lies outside.
    select(clamped(inYear.addDays(std::min(m_selected.day(), inYear.daysInMonth()) - 1),
                   m_options.first, m_options.last));
    m_years = false;
    update();
}

// Clamped first because `select` refuses dates outside the range: a week's step taken 3 days
// before the end lands on the last day instead of doing nothing.
void DatePickerCard::moveBy(int days) {
    select(clamped(m_selected.addDays(days), m_options.first, m_options.last));
}

// `addMonths` shortens the day where needed, and the old day is not remembered: 31 January goes to
// the end of February, and back to that same day number in January.
void DatePickerCard::moveMonths(int months) {
    select(clamped(m_selected.addMonths(months), m_options.first, m_options.last));
}

void DatePickerCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintDatePicker(p, state());
}

// Keys handled here return at once; the others, and Enter outside the case below, go on to
// `PickerCard`.
void DatePickerCard::keyPressEvent(QKeyEvent* event) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Towards the end of the line is later, whichever way the line runs.
    const int forward = rtl ? -1 : 1;
    const int across = m_years ? 365 : 1;
    // One row down keeps the column: 7 days is the same weekday, 4 years the same place in the
    // next row.
    const int down = m_years ? kYearColumns : 7;
    const auto years = [this](int n) {
        select(clamped(m_selected.addYears(n), m_options.first, m_options.last));
    };
    switch (event->key()) {
    case Qt::Key_Left:
        // In right to left `forward` is -1, so Left moves by +1, a day or year later, matching the
        // mirrored grid.
        m_years ? years(-forward) : moveBy(-forward * across);
        return;
    case Qt::Key_Right:
        m_years ? years(forward) : moveBy(forward * across);
        return;
    case Qt::Key_Up:
        m_years ? years(-down) : moveBy(-down);
        return;
    case Qt::Key_Down:
        m_years ? years(down) : moveBy(down);
        return;
    case Qt::Key_PageUp:
        moveMonths(event->modifiers() & Qt::ShiftModifier ? -12 : -1);
        return;
    case Qt::Key_PageDown:
        moveMonths(event->modifiers() & Qt::ShiftModifier ? 12 : 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the years open, Enter accepts the year and goes back to the days. When Cancel or OK
        // has the focus, Enter is left to the base so that it still acts on the button.
        if (m_years && focusWidget() != cancelButton() && focusWidget() != okButton()) {
            pickYear(m_selected.year());
            return;
        }
        break;
    default:
        break;
    }
    PickerCard::keyPressEvent(event);
}

void DatePickerCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    const DatePickerState s = state();
    if (s.monthButton.contains(at)) {
        toggleYears();
    } else if (s.previous.contains(at)) {
        showPrevious();
    } else if (s.next.contains(at)) {
        showNext();
    } else {
        for (const CalendarCell& c : s.cells) {
            // The whole cell takes the click, not just its round mark. Disabled days are skipped.
            if (!c.rect.contains(at) || !c.enabled)
                continue;
            if (m_years)
                pickYear(c.date.year());
            else
                select(c.date);
            break;
        }
    }
}

void DatePickerCard::wheelEvent(QWheelEvent* event) {
    // One event moves one month or page whatever the size of its delta; purely sideways scrolling
    // gives 0 and does nothing.
    const int dy = event->angleDelta().y();
    if (dy > 0)
        showPrevious();
    else if (dy < 0)
        showNext();
}

ModalRoute* openDatePicker(QWidget* context, const DatePickerOptions& options) {
    return openPickerCard(context, new DatePickerCard(options));
}

// `options` is taken by value, so the coroutine holds its own copy rather than a reference to the
// caller's.
QCoro::Task<std::optional<QDate>> showAppDatePicker(QWidget* context, DatePickerOptions options) {
    const QVariant v = co_await openDatePicker(context, options)->result();
    // A result that holds no date, such as an empty variant, becomes `nullopt`, so callers can
    // tell it from a pick.
    if (!v.isValid() || !v.canConvert<QDate>())
        co_return std::nullopt;
    co_return v.toDate();
}

} // namespace orva::ui
