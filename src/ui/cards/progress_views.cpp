/*
 * Shows progress as a ring with a percentage in the middle or as a thin bar with an optional label
 * and percentage row. Both widgets keep two values: the target, which screen readers hear at once,
 * and m_shown, which a QVariantAnimation moves towards it. Each tick stores the new shown value
 * and asks for a repaint, which lays out a fresh state struct and hands it to a paint function.
 * With animation on, the first fill waits for the first show event; later changes start from the
 * value currently on screen.
 */
#include "ui/cards/progress_views.h"

#include "l10n/tr.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace orva::ui {

namespace {

constexpr std::chrono::milliseconds ringFill{300};
constexpr qreal progressNoLimit = std::numeric_limits<qreal>::infinity();

// Restarts a tween from a standing start. The callers pass their shown value as from, and since it
// is taken by value, nothing that happens here can alter it.
void progressTween(QVariantAnimation& tween, double from, double to, std::chrono::milliseconds d,
                   QEasingCurve curve) {
    tween.stop();
    tween.setEasingCurve(curve);
    {
        // Setting the end points can emit valueChanged while the tween is still stopped, and the
        // widgets would take that as a new shown value and jump. The block ends before the start,
        // so real ticks get through.
        const QSignalBlocker quiet(&tween);
        tween.setStartValue(from);
        tween.setEndValue(to);
    }
    AppMotion::start(tween, d);
}

} // namespace

// An eleventh of the diameter, held between 3 and 10: a ring of 66 gets 6, one of 22 gets 3
// instead of 2, and from 110 upwards it stays at 10.
qreal ringStrokeWidth(qreal diameter) {
    return std::clamp(diameter / 11, 3.0, 10.0);
}

// NaN needs its own case, because its comparisons are false and std::clamp would hand it back
// unchanged. Infinity does clamp, to 100.
double clampPercent(double percent) {
    return std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
}

// Rounds to the nearest whole number, halves upwards for positive values: 66.5 gives 67%. The
// value must be finite and within the integer range, so the callers here clamp it first.
QString percentLabel(double percent) {
    return QString::number(static_cast<qint64>(std::round(percent))) + u'%';
}

ProgressRingState layoutProgressRing(double shownPercent, qreal diameter, const AppHue& hue,
                                     const AppTheme& theme) {
    ProgressRingState s;
    s.stroke = ringStrokeWidth(diameter);
    // A pen draws half its width on either side of the path. With diameter 66 and stroke 6 the
    // path runs from 3 to 63, so the outer edge just touches the widget's bounds and is not
    // clipped.
    s.ring = QRectF(0, 0, diameter, diameter)
                 .adjusted(s.stroke / 2, s.stroke / 2, -s.stroke / 2, -s.stroke / 2);
    const double p = clampPercent(shownPercent);
    s.fraction = p / 100;
    s.progress = AppHueInk::brandMark(hue, theme);
    s.track = theme.tokens->brandSoft;
    TextStyle style = AppTypography::tabular(theme.text.titleMedium.withSize(0.24 * diameter)
                                                 .withWeight(800)
                                                 .withColor(theme.scheme.onSurface));
    style.lineHeight = 1.0;
    s.text =
        layoutText({percentLabel(p), style, progressNoLimit, Qt::LeftToRight, Qt::AlignLeft, 1});
    // Room inside the ring with 4 of air on each side: 66 - 2 * (6 + 4) = 46. A text 50 wide is
    // scaled to 0.92 and drawn from x = 10; a narrower text is left at its size. In a tiny ring
    // the room stops at 0 and does not turn negative.
    const qreal inner = std::max<qreal>(0, diameter - 2 * (s.stroke + 4));
    if (s.text.size.width() > inner && s.text.size.width() > 0)
        s.textScale = inner / s.text.size.width();
    s.textAt = QPointF((diameter - s.text.size.width() * s.textScale) / 2,
                       (diameter - s.text.size.height() * s.textScale) / 2);
    return s;
}

void paintProgressRing(QPainter& painter, const ProgressRingState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(s.track, s.stroke, Qt::SolidLine, Qt::SquareCap));
    painter.drawEllipse(s.ring);
    // At zero the arc is skipped, since a round cap could leave a dot on an empty ring. Otherwise
    // it starts at twelve o'clock: a fraction of 0.25 spans -1440 sixteenths, a quarter turn
    // clockwise.
    if (s.fraction > 0) {
        painter.setPen(QPen(s.progress, s.stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles counter-clockwise in 1/16 degree: a negative span runs clockwise.
        painter.drawArc(s.ring, 90 * 16, -static_cast<int>(std::round(s.fraction * 360 * 16)));
    }
    // Moving before scaling keeps textAt in unscaled widget coordinates, which is how the layout
    // computed it.
    painter.translate(s.textAt);
    painter.scale(s.textScale, s.textScale);
    paintText(painter, s.text, QPointF(0, 0));
    painter.restore();
}

// With animate the ring starts empty and m_fillPending marks the first fill as due; without it the
// target is shown from the beginning. The accessible description carries the target in both cases.
ProgressRing::ProgressRing(double percent, AppHue hue, qreal diameter, bool animate,
                           std::optional<QString> semanticLabel, QWidget* parent)
    : QWidget(parent)
    , m_fillPending(animate)
    , m_target(clampPercent(percent))
    , m_shown(animate ? 0 : m_target)
    , m_hue(std::move(hue))
    , m_diameter(diameter)
    , m_tween(new QVariantAnimation(this)) {
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
    setFixedSize(sizeHint());
    setAccessibleName(semanticLabel.value_or(l10n::Tr::tr(u"shell.kit.progress")));
    setAccessibleDescription(percentLabel(m_target));
}

void ProgressRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The exchange clears the flag while reading it, so hiding and showing the ring again does not
    // replay the fill.
    if (std::exchange(m_fillPending, false))
        progressTween(*m_tween, 0, m_target, ringFill, AppMotion::entranceCurve());
}

// An equal target returns early, so repeated calls with one value do not restart a running tween.
// Clamping comes first, which lets 120 and 100 count as equal and makes the comparison work for
// NaN. A change in mid-run continues from m_shown without a jump.
void ProgressRing::setPercent(double percent) {
    const double p = clampPercent(percent);
    if (p == m_target)
        return;
    m_target = p;
    setAccessibleDescription(percentLabel(p));
    progressTween(*m_tween, m_shown, p, ringFill, AppMotion::entranceCurve());
}

ProgressRingState ProgressRing::state() const {
    return layoutProgressRing(m_shown, m_diameter, m_hue, themeOf(this));
}

QSize ProgressRing::sizeHint() const {
    // Rounded up, so a fractional diameter is not cut at the right and bottom edges.
    const int d = static_cast<int>(std::ceil(m_diameter));
    return {d, d};
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintProgressRing(painter, state());
}

// Takes two fractions: the one in input feeds the percentage text, while shownFraction sets the
// bar's fill. During a tween the number therefore stands at its final value as the bar slides
// there. A null cache means that texts are laid out directly.
ThinProgressState layoutThinProgress(qreal width, const ThinProgressInput& input,
                                     double shownFraction, Qt::LayoutDirection direction,
                                     const AppTheme& theme, TextLayoutCache* texts) {
    const auto lay = [texts](const TextRequest& r) {
        return texts ? texts->layout(r) : layoutText(r);
    };
    ThinProgressState s;
    const bool rtl = direction == Qt::RightToLeft;
    const double v = ThinProgress::clampValue(input.fraction);
    qreal top = 0;
    if (input.label || input.showPercent) {
        qreal percentW = 0, rowH = 0;
        // The percentage goes first, because the label gets what it leaves. At width 200, a
        // percentage 32 wide takes 40 with its gap and leaves 160. In right-to-left the percentage
        // sits at 0 and the label starts at 40.
        if (input.showPercent) {
            TextStyle ps = theme.baseStyle().withSize(13).withWeight(800).withColor(
                AppHueInk::ink(input.hue, theme));
            ps.lineHeight = 1.3;
            s.percent = lay({ThinProgress::percentText(v), ps, progressNoLimit, Qt::LeftToRight,
                             Qt::AlignLeft, 1});
            percentW = s.percent->size.width() + 8;
            rowH = s.percent->size.height();
        }
        if (input.label) {
            const QColor ink = theme.scheme.onSurfaceVariant.isValid()
                                   ? theme.scheme.onSurfaceVariant
                                   : theme.scheme.onSurface;
            TextStyle ls = theme.text.bodySmall.withWeight(600).withColor(ink);
            ls.lineHeight = 1.3;
            const qreal room = std::max<qreal>(0, width - percentW);
            s.label = lay({input.label->resolve(), ls, room, direction, Qt::AlignLeading, 1});
            s.labelAt = QPointF(rtl ? width - room : 0, 0);
            rowH = std::max(rowH, s.label->size.height());
        }
        if (s.percent)
            s.percentAt = QPointF(rtl ? 0 : width - s.percent->size.width(),
                                  (rowH - s.percent->size.height()) / 2);
        // The gap of 6 exists only together with a text row; a bare bar starts at 0. With a row 20
        // high and a bar of 4, the total height is 30.
        top = rowH + 6;
    }
    s.barTop = top;
    s.bar = layoutProgressBar(QSizeF(width, input.height), shownFraction,
                              AppHueInk::brandMark(input.hue, theme), theme.tokens->brandSoft,
                              direction);
    s.size = QSizeF(width, top + input.height);
    return s;
}

void paintThinProgress(QPainter& painter, const ThinProgressState& s) {
    if (s.label)
        paintText(painter, *s.label, s.labelAt);
    if (s.percent)
        paintText(painter, *s.percent, s.percentAt);
    painter.save();
    // The bar's state is laid out from its own origin, so the painter is moved down past the text
    // row and put back afterwards.
    painter.translate(0, s.barTop);
    paintProgressBar(painter, s.bar);
    painter.restore();
}

ThinProgress::ThinProgress(ThinProgressInput input, bool animate, QWidget* parent)
    : QWidget(parent)
    , m_fillPending(animate)
    , m_input(std::move(input))
    , m_shown(animate ? 0 : clampValue(m_input.fraction))
    , m_tween(new QVariantAnimation(this)) {
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_input.label)
        onLanguageChange(this, [this] {
            // A translated label can differ in height as well as in wording, so the name, the size
            // hint and the picture are refreshed together.
            setAccessibleName(m_input.label->resolve());
            updateGeometry();
            update();
        });
    setAccessibleDescription(percentText(m_input.fraction));
}

// The target is read from the input at this moment, so a setFraction() made before the first show
// is included in the fill.
void ThinProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(m_fillPending, false))
        progressTween(*m_tween, 0, clampValue(m_input.fraction), AppMotion::transition,
                      AppMotion::changeCurve());
}

// Kept as the single gateway for raw fractions: texts, the first shown value and tween targets
// pass through it, while m_input.fraction keeps what the caller gave.
double ThinProgress::clampValue(double x) {
    return progressFractionOf(x);
}

QString ThinProgress::percentText(double x) {
    return percentLabel(clampValue(x) * 100);
}

// Unlike ProgressRing::setPercent(), this restarts the tween even for an equal value, though from
// the shown value, so the bar does not jump back.
void ThinProgress::setFraction(double fraction) {
    m_input.fraction = fraction;
    setAccessibleDescription(percentText(fraction));
    progressTween(*m_tween, m_shown, clampValue(fraction), AppMotion::transition,
                  AppMotion::changeCurve());
}

// Runs on each repaint, so on each tick of a tween. The widget's text cache is passed along
// because the texts stay the same while only the bar moves.
ThinProgressState ThinProgress::state() const {
    return layoutThinProgress(width(), m_input, m_shown, layoutDirection(), themeOf(this),
                              &m_texts);
}

QSize ThinProgress::sizeHint() const {
    return {200, heightForWidth(200)};
}

// The shown fraction has no effect on the height, which comes from the text row and the bar, so a
// running tween does not change the layout around it.
int ThinProgress::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(
        layoutThinProgress(width, m_input, m_shown, layoutDirection(), themeOf(this), &m_texts)
            .size.height()));
}

void ThinProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintThinProgress(painter, state());
}

} // namespace orva::ui
