/*
 * Lays out, paints and drives a card on which an hour and a minute are chosen. One pure layout
 * function turns the card's hour, minute and active field into rectangles, labels and colours;
 * painting draws that result, and a mouse release lays out afresh and hit-tests the same
 * rectangles, so what is drawn and what responds agree. The card itself stores just the two
 * numbers and the field. Keys, arrows and cells change those, ask for a repaint and, when the time
 * changed, call valueChanged. The opening functions put the card on a modal route and turn the
 * route's result into an optional time.
 */
#include "ui/kit/time_picker.h"

#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/theme_lookup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orva::ui {

namespace {
constexpr qreal kBoxWidth = 96, kBoxHeight = 72, kBoxRadius = 12, kColonWidth = 24;
constexpr qreal kStepHeight = 32, kStepIcon = 24, kGridGap = 12, kGridHeight = 160;
constexpr qreal kCellPillHeight = 36, kCellPillWidth = 56;
constexpr int kHourColumns = 6, kMinuteColumns = 4, kMinuteStep = 5;

// Pads with a zero to two places, so 7 becomes "07" and 14 stays "14".
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

TextBox label(const QString& text, const TextStyle& style) {
    TextRequest r;
    r.text = text;
    r.style = style;
    r.maxLines = 1;
    return layoutText(r);
}

// Gives the top-left origin that puts the middle of the text box on the middle of the rectangle. A
// box larger than the rectangle overhangs equally on both sides.
QPointF centredIn(const QRectF& rect, const TextBox& box) {
    return rect.center() - QPointF(box.size.width(), box.size.height()) / 2;
}
} // namespace

// Depends on its arguments alone, so the card can call it for painting, for hit-testing and for a
// height at a width it does not have yet.
TimePickerState layoutTimePicker(qreal width, const TimePickerInput& in,
                                 Qt::LayoutDirection direction, const AppTheme& theme) {
    TimePickerState s;
    s.field = in.field;
    s.text = theme.scheme.onSurface;
    s.activeFill = theme.scheme.primaryContainer;
    s.activeText = theme.scheme.onPrimaryContainer;
    s.idleFill = theme.tokens->softFill;
    s.accent = theme.scheme.primary;
    s.onAccent = theme.scheme.onPrimary;
    // The parts stacked from top to bottom: 32 + 72 + 32 + 12 + 160 = 308. The positions below add
    // up the same constants, so a new part has to be counted here as well or the grid runs past
    // the body.
    const qreal body = kStepHeight + kBoxHeight + kStepHeight + kGridGap + kGridHeight;
    s.frame = layoutPickerFrame(width, body, in.help, direction, theme);
    const QRectF b = s.frame.body;

    // The time itself reads left to right in every language.
    const qreal left = b.center().x() - kBoxWidth - kColonWidth / 2;
    // The up arrows take the first 32 px of the body, the boxes follow, and the down arrows hang
    // from the boxes' bottom edges.
    const qreal boxTop = b.top() + kStepHeight;
    s.hourBox = QRectF(left, boxTop, kBoxWidth, kBoxHeight);
    s.minuteBox = QRectF(left + kBoxWidth + kColonWidth, boxTop, kBoxWidth, kBoxHeight);
    s.hourUp = QRectF(s.hourBox.left(), b.top(), kBoxWidth, kStepHeight);
    s.hourDown = QRectF(s.hourBox.left(), s.hourBox.bottom(), kBoxWidth, kStepHeight);
    s.minuteUp = QRectF(s.minuteBox.left(), b.top(), kBoxWidth, kStepHeight);
    s.minuteDown = QRectF(s.minuteBox.left(), s.minuteBox.bottom(), kBoxWidth, kStepHeight);
    const TextStyle digits = AppTypography::tabular(theme.text.displaySmall.withWeight(700));
    const bool hourActive = in.field == TimeField::hour;
    s.hourLabel = label(twoDigits(in.hour), digits.withColor(hourActive ? s.activeText : s.text));
    // The colours are swapped against the hour label's, so exactly one of the two numbers has the
    // active text colour, matching the fill its box gets when painted.
    s.minuteLabel =
        label(twoDigits(in.minute), digits.withColor(hourActive ? s.text : s.activeText));
    s.colon = label(QStringLiteral(":"), digits.withColor(s.text));
    s.hourOrigin = centredIn(s.hourBox, s.hourLabel);
    s.minuteOrigin = centredIn(s.minuteBox, s.minuteLabel);
    s.colonOrigin = centredIn(QRectF(s.hourBox.right(), boxTop, kColonWidth, kBoxHeight), s.colon);

    // The grid of the active field, mirrored right to left like the rest of the interface.
    const bool rtl = direction == Qt::RightToLeft;
    const int columns = hourActive ? kHourColumns : kMinuteColumns;
    const int count = hourActive ? 24 : 60 / kMinuteStep;
    // Rounds up so that a partly filled last row still counts. The hours give 24 / 6 = 4 rows of
    // 40 px, the minutes 12 / 4 = 3 rows of about 53 px; both fill the same 160 px, so the card
    // keeps its height when the field changes.
    const int rows = (count + columns - 1) / columns;
    const qreal cw = b.width() / columns, rh = kGridHeight / rows;
    const qreal gridTop = s.minuteDown.bottom() + kGridGap;
    for (int i = 0; i < count; ++i) {
        const int value = hourActive ? i : i * kMinuteStep;
        const qreal fromStart = (i % columns) * cw;
        TimeCell c;
        c.value = value;
        // Right to left, the first column ends at the body's right edge and later ones step
        // leftwards. With a body from 0 to 300 and six columns, cell 0 starts at 250 and cell 1 at
        // 200.
        c.rect = QRectF(rtl ? b.right() - fromStart - cw : b.left() + fromStart,
                        gridTop + (i / columns) * rh, cw, rh);
        // A minute between the steps, such as 7, matches no cell, so the grid then shows no
        // selection while the box still reads "07".
        c.selected = value == (hourActive ? in.hour : in.minute);
        c.label = label(twoDigits(value),
                        theme.text.bodyMedium.withColor(c.selected ? s.onAccent : s.text));
        c.labelOrigin = centredIn(c.rect, c.label);
        s.cells << c;
    }
    if (in.focusRing) {
        // The ring lies outside the box by this room on each side, and its radius grows by the
        // same amount so that its corners stay parallel to the box's.
        const qreal room = focusRingRoom(theme.controls.focusRing);
        s.ring = (hourActive ? s.hourBox : s.minuteBox).adjusted(-room, -room, room, room);
        s.ringRadius = kBoxRadius + room;
        s.ringSide = theme.controls.focusRing;
    }
    return s;
}

void paintTimePicker(QPainter& p, const TimePickerState& s) {
    paintPickerFrame(p, s.frame);
    p.setPen(Qt::NoPen);
    const bool hourActive = s.field == TimeField::hour;
    p.setBrush(hourActive ? s.activeFill : s.idleFill);
    p.drawRoundedRect(s.hourBox, kBoxRadius, kBoxRadius);
    p.setBrush(hourActive ? s.idleFill : s.activeFill);
    p.drawRoundedRect(s.minuteBox, kBoxRadius, kBoxRadius);
    paintText(p, s.hourLabel, s.hourOrigin);
    paintText(p, s.minuteLabel, s.minuteOrigin);
    paintText(p, s.colon, s.colonOrigin);
    const MaterialIcon up{QStringLiteral("expand_less")}, down{QStringLiteral("expand_more")};
    for (const QRectF& r : {s.hourUp, s.minuteUp})
        paintMaterialIcon(p, r, up, s.text, kStepIcon);
    for (const QRectF& r : {s.hourDown, s.minuteDown})
        paintMaterialIcon(p, r, down, s.text, kStepIcon);
    for (const TimeCell& c : s.cells) {
        if (c.selected) {
            // The pill narrows with its cell so that it never covers a neighbour: a body 300 px
            // wide in six columns leaves 50 px instead of 56.
            const qreal w = std::min(kCellPillWidth, c.rect.width());
            const QRectF pill(c.rect.center() - QPointF(w, kCellPillHeight) / 2,
                              QSizeF(w, kCellPillHeight));
            // Set again for each pill because text and icons have been painted since the pen was
            // cleared above.
            p.setPen(Qt::NoPen);
            p.setBrush(s.accent);
            p.drawRoundedRect(pill, kCellPillHeight / 2, kCellPillHeight / 2);
        }
        paintText(p, c.label, c.labelOrigin);
    }
    if (s.ring)
        paintFocusRing(p, *s.ring, s.ringRadius, s.ringSide);
}

TimePickerCard::TimePickerCard(TimePickerOptions options, QWidget* parent)
    : PickerCard(options.helpText.isEmpty() ? LiveText("widgets.time_picker.help")
                                            : options.helpText,
                 parent) {
    setObjectName(QStringLiteral("orva.timePicker"));
    // An invalid initial time leaves the members at their defaults, 00:00.
    if (options.initial.isValid()) {
        m_hour = options.initial.hour();
        m_minute = options.initial.minute();
    }
}

TimePickerInput TimePickerCard::input() const {
    return {m_hour, m_minute, m_field, helpText(), hasKeyboardFocus(this)};
}

TimePickerState TimePickerCard::state() const {
    return layoutTimePicker(width(), input(), layoutDirection(), themeOf(this));
}

// Lays the card out at the width asked about, which need not be its present one, and takes the
// height of the resulting body.
qreal TimePickerCard::bodyHeight(qreal width) const {
    return layoutTimePicker(width, input(), layoutDirection(), themeOf(this)).frame.body.height();
}

// Changes which number the grid and the up and down keys act on. The time stays as it was, so
// valueChanged is not called.
void TimePickerCard::setField(TimeField field) {
    m_field = field;
    update();
}

// The second remainder brings negative results back into range, as C++ keeps the sign: 0 - 1 gives
// -1, then 23, and minute 59 + 1 gives 0. A minute that wraps leaves the hour alone.
void TimePickerCard::step(TimeField field, int by) {
    if (field == TimeField::hour)
        m_hour = ((m_hour + by) % 24 + 24) % 24;
    else
        m_minute = ((m_minute + by) % 60 + 60) % 60;
    update();
    valueChanged();
}

void TimePickerCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTimePicker(p, state());
}

// Handled keys return at once; the rest go on to the base card, which would not see them if this
// last call were dropped.
void TimePickerCard::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        step(m_field, 1);
        return;
    case Qt::Key_Down:
        step(m_field, -1);
        return;
    // The time reads left to right, so the arrows do not mirror.
    case Qt::Key_Left:
        setField(TimeField::hour);
        return;
    case Qt::Key_Right:
        setField(TimeField::minute);
        return;
    default:
        break;
    }
    PickerCard::keyPressEvent(event);
}

void TimePickerCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // Taken once, before anything changes: the cells tested below belong to the field that was
    // active at the release, even if a branch here switches it.
    const TimePickerState s = state();
    if (s.hourBox.contains(at))
        setField(TimeField::hour);
    else if (s.minuteBox.contains(at))
        setField(TimeField::minute);
    else if (s.hourUp.contains(at))
        step(TimeField::hour, 1);
    else if (s.hourDown.contains(at))
        step(TimeField::hour, -1);
    else if (s.minuteUp.contains(at))
        step(TimeField::minute, 1);
    else if (s.minuteDown.contains(at))
        step(TimeField::minute, -1);
    // The grid begins 12 px below the down arrows, so a release that hit a box or an arrow matches
    // no cell here.
    for (const TimeCell& c : s.cells) {
        if (!c.rect.contains(at))
            continue;
        if (m_field == TimeField::hour) {
            m_hour = c.value;
            setField(TimeField::minute); // then the minutes, as the time is read
        } else {
            m_minute = c.value;
            update();
        }
        valueChanged();
        break;
    }
}

ModalRoute* openTimePicker(QWidget* context, const TimePickerOptions& options) {
    return openPickerCard(context, new TimePickerCard(options));
}

QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, TimePickerOptions options) {
    const QVariant v = co_await openTimePicker(context, options)->result();
    // A route closed without a time gives an invalid variant, which becomes nullopt. Testing the
    // conversion first keeps a result of another type from coming back as an invalid time.
    if (!v.isValid() || !v.canConvert<QTime>())
        co_return std::nullopt;
    co_return v.toTime();
}

} // namespace orva::ui
