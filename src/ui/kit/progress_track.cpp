/*
 * Draws progress as one rounded bar or as a row of short segments, with changes animated. The
 * layout functions turn a size and the shown fractions into a plain state, and the paint functions
 * draw that state alone. Both widgets keep the fractions on screen in m_shown, apart from the
 * target; each tween tick moves m_shown and repaints. With too many values for segments,
 * SegmentedTrack hands their average to a child AppProgressBar that covers it.
 */
#include "ui/kit/progress_track.h"

#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {
constexpr qreal kTrackHeight = 6, kTrackGap = 4;
// Twelve values still get a segment each; thirteen become one averaged bar.
constexpr int kMostSegments = 12;

// Expects a fraction from 0 to 1. Right to left the fill hangs on the right edge: a track from 100
// to 150 at 0.2 is filled from 140 to 150.
QRectF fillFromStart(const QRectF& track, double fraction, Qt::LayoutDirection direction) {
    const qreal w = track.width() * fraction;
    return direction == Qt::RightToLeft ? QRectF(track.right() - w, track.top(), w, track.height())
                                        : QRectF(track.left(), track.top(), w, track.height());
}

void paintRoundedBar(QPainter& p, const QRectF& track, const QRectF& fill, const QColor& trackColor,
                     const QColor& fillColor) {
    QPainterPath clip;
    const qreal r = track.height() / 2;
    clip.addRoundedRect(track, r, r);
    p.fillPath(clip, trackColor);
    if (fill.width() <= 0)
        return;
    p.save();
    // The clip rounds the fill only where it meets the track's ends, so its moving edge stays
    // straight.
    p.setClipPath(clip);
    p.fillRect(fill, fillColor);
    p.restore();
}
} // namespace

double progressFractionOf(double value) {
    // NaN compares false with both bounds, so std::clamp would hand it back and it would reach the
    // geometry.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

SegmentPlan planSegments(const QList<double>& values) {
    SegmentPlan plan;
    // No values still give three empty segments, so the track stays visible.
    if (values.isEmpty()) {
        plan.fractions = {0.0, 0.0, 0.0};
        return plan;
    }
    if (values.size() <= kMostSegments) {
        for (double v : values)
            plan.fractions << progressFractionOf(v);
        return plan;
    }
    // Each value is clamped first: one out-of-range value must not skew the whole bar.
    double sum = 0;
    // With one value of 3 and twelve of 0 the sum is 1 and the average about 0.08, not 0.23.
    for (double v : values)
        sum += progressFractionOf(v);
    plan.singleBar = true;
    plan.average = sum / values.size();
    return plan;
}

SegmentedTrackState layoutSegmentedTrack(const QSizeF& size, const QList<double>& shown,
                                         const QColor& color, const QColor& trackColor,
                                         const QList<QColor>& colors, qreal gap,
                                         Qt::LayoutDirection direction) {
    SegmentedTrackState s;
    s.trackColor = trackColor;
    s.radius = kTrackHeight / 2;
    const int n = static_cast<int>(shown.size());
    if (n == 0)
        return s;
    // A width of 128 with gap 4 and three segments gives (128 - 8) / 3 = 40 each, starting at 0,
    // 44 and 88; right to left the first one starts at 88. Gaps wider than the whole track give 0,
    // not a negative width.
    const qreal each = std::max(0.0, (size.width() - gap * (n - 1)) / n);
    const qreal top = (size.height() - kTrackHeight) / 2;
    for (int i = 0; i < n; ++i) {
        const qreal fromStart = i * (each + gap);
        const qreal x = direction == Qt::RightToLeft ? size.width() - fromStart - each : fromStart;
        const QRectF track(x, top, each, kTrackHeight);
        s.tracks << track;
        s.fills << fillFromStart(track, progressFractionOf(shown[i]), direction);
        // Segments past the end of the colour list take the common colour.
        s.fillColors << (i < colors.size() ? colors[i] : color);
    }
    return s;
}

void paintSegmentedTrack(QPainter& painter, const SegmentedTrackState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < s.tracks.size(); ++i)
        paintRoundedBar(painter, s.tracks[i], s.fills[i], s.trackColor, s.fillColors[i]);
    painter.restore();
}

ProgressBarState layoutProgressBar(const QSizeF& size, double shown, const QColor& color,
                                   const QColor& trackColor, Qt::LayoutDirection direction) {
    ProgressBarState s;
    s.track = QRectF(QPointF(0, 0), size);
    s.fill = fillFromStart(s.track, progressFractionOf(shown), direction);
    s.trackColor = trackColor;
    s.fillColor = color;
    s.radius = size.height() / 2;
    return s;
}

void paintProgressBar(QPainter& painter, const ProgressBarState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBar(painter, s.track, s.fill, s.trackColor, s.fillColor);
    painter.restore();
}

AppProgressBar::AppProgressBar(qreal height, QWidget* parent)
    : QWidget(parent)
    , m_tween(new QVariantAnimation(this)) {
    setFixedHeight(static_cast<int>(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tween->setEasingCurve(AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

void AppProgressBar::setValue(double value) {
    const double target = progressFractionOf(value);
    m_tween->stop();
    {
        // The run starts from the fraction on screen, so a change in mid-animation does not jump.
        // Setting the end points can make the animation emit a value for its old position, which
        // would overwrite m_shown; hence the blocker.
        const QSignalBlocker quiet(m_tween);
        m_tween->setStartValue(m_shown);
        m_tween->setEndValue(target);
    }
    AppMotion::start(*m_tween, m_animate ? AppMotion::transition : std::chrono::milliseconds(0));
}

void AppProgressBar::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

void AppProgressBar::setTrackColor(std::optional<QColor> color) {
    m_trackColor = color;
    update();
}

ProgressBarState AppProgressBar::state() const {
    // Colours that were not set are read from the theme at each call, so a repaint picks up the
    // current theme.
    const AppTheme& t = themeOf(this);
    return layoutProgressBar(QSizeF(size()), m_shown, m_color.value_or(t.scheme.primary),
                             m_trackColor.value_or(t.controls.divider.color), layoutDirection());
}

void AppProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintProgressBar(p, state());
}

SegmentedTrack::SegmentedTrack(QWidget* parent)
    : QWidget(parent)
    , m_tween(new QVariantAnimation(this)) {
    setFixedHeight(static_cast<int>(kTrackHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const AppTheme& t = themeOf(this);
    m_color = t.scheme.primary;
    m_trackColor = t.controls.divider.color;
    // This tween runs from 0 to 1 for all segments at once; the tick mixes each one's own start
    // and target with it.
    m_tween->setStartValue(0.0);
    m_tween->setEndValue(1.0);
    m_tween->setEasingCurve(AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double k = v.toDouble();
        for (int i = 0; i < m_shown.size(); ++i) {
            const double from = i < m_from.size() ? m_from[i] : 0.0;
            // From 0.2 to 0.6 at k = 0.5 this shows 0.4. m_plan.fractions must be at least as long
            // as m_shown, which setValues() sees to before it starts the tween.
            m_shown[i] = from + (m_plan.fractions[i] - from) * k;
        }
        update();
    });
    setValues({});
}

void SegmentedTrack::setValues(const QList<double>& values) {
    m_plan = planSegments(values);
    if (m_plan.singleBar) {
        if (!m_bar) {
            m_bar = new AppProgressBar(kTrackHeight, this);
            m_bar->setGeometry(rect());
            m_bar->show();
        }
        // Must come before setValue(), which reads the flag when it starts the tween.
        m_bar->setAnimate(m_animate);
        m_bar->setColor(m_color);
        m_bar->setTrackColor(m_trackColor);
        m_bar->setValue(m_plan.average);
        // The plan has no fractions now, so m_shown must be empty too: a tick of a tween still
        // running then finds nothing to index. Segments that return later grow from 0.
        m_shown.clear();
        update();
        return;
    }
    delete m_bar;
    m_bar = nullptr;
    // Segments keep their shown fraction; new ones grow from 0.
    m_from = m_shown;
    m_shown.resize(m_plan.fractions.size());
    for (qsizetype i = m_from.size(); i < m_shown.size(); ++i)
        m_shown[i] = 0;
    m_tween->stop();
    {
        const QSignalBlocker quiet(m_tween);
        // Rewinds to k = 0 without a tick, so the new run begins at m_from.
        m_tween->setCurrentTime(0);
    }
    AppMotion::start(*m_tween, m_animate ? AppMotion::transition : std::chrono::milliseconds(0));
}

void SegmentedTrack::setColors(QColor color, QColor trackColor, QList<QColor> perSegment) {
    m_color = color;
    m_trackColor = trackColor;
    m_colors = std::move(perSegment);
    if (m_bar) {
        m_bar->setColor(color);
        m_bar->setTrackColor(trackColor);
    }
    update();
}

SegmentedTrackState SegmentedTrack::state() const {
    return layoutSegmentedTrack(QSizeF(size()), m_shown, m_color, m_trackColor, m_colors, kTrackGap,
                                layoutDirection());
}

void SegmentedTrack::paintEvent(QPaintEvent*) {
    if (m_bar)
        return;
    QPainter p(this);
    paintSegmentedTrack(p, state());
}

// The bar is in no layout, so it has to be fitted to the track by hand.
void SegmentedTrack::resizeEvent(QResizeEvent*) {
    if (m_bar)
        m_bar->setGeometry(rect());
}

} // namespace orva::ui
