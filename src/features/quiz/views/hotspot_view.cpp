/*
 * Shows a picture on which the pupil places points, and reports them as shares of the picture's
 * width and height. Taps come from the stage in unzoomed pixels and key presses through the
 * cursor; both end in onTap, which hands a changed list to args().change. The view keeps no list
 * of its own: points() reads the current answer, and showArgs rebuilds the markers, regions and
 * feedback from it. Zoom, pan and cursor are the view's own state, and placeMarkers must run after
 * a change to them or to the stage's size. The child widgets are built on the first showArgs, so
 * methods that may run earlier check m_stage.
 */
#include "features/quiz/views/hotspot_view.h"

#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/pictures/app_network_image.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace orva::features::quiz {

namespace {
constexpr int kSpotAfterArea = 8, kSpotButtonGap = 4, kSpotLineGap = 4;
constexpr qreal kSpotCursorDash = 2, kSpotFeedbackSize = 13, kSpotHit = 24, kSpotRegionFill = 0.25,
                kSpotRegionStroke = 2, kSpotZoomScale = 2.5;

// The regions: a translucent green fill under a green line.
class SpotRegions : public QWidget {
public:
    // The widget is laid over the picture's box and works out its paths from its own size at each
    // paint, so the regions follow the zoom while their line keeps its width.
    SpotRegions(QList<HotspotRegion> regions, QWidget* parent)
        : QWidget(parent)
        , m_regions(std::move(regions)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor green = quizRight(ui::themeOf(this));
        QColor fill = green;
        fill.setAlphaF(kSpotRegionFill);
        p.setPen(QPen(green, kSpotRegionStroke));
        p.setBrush(fill);
        for (const QPainterPath& path : hotspotRegionPaths(m_regions, QSizeF(size())))
            p.drawPath(path);
    }

private:
    QList<HotspotRegion> m_regions;
};

// The keyboard's cursor: a dashed ring with a cross in the primary colour.
class SpotCursor : public QWidget {
public:
    explicit SpotCursor(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kSpotMarker, kSpotMarker);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = ui::themeOf(this).scheme.primary;
        QPen ring(ink, kSpotRing / 2);
        // Dash lengths count in pen widths, so dashes and gaps are each two line widths long,
        // before the pen's caps.
        ring.setDashPattern({kSpotCursorDash, kSpotCursorDash});
        p.setPen(ring);
        p.drawEllipse(
            QRectF(rect()).adjusted(kSpotRing / 2, kSpotRing / 2, -kSpotRing / 2, -kSpotRing / 2));
        p.setPen(QPen(ink, kSpotRing / 2));
        const QPointF c = QRectF(rect()).center();
        // A quarter of the marker to each side, so the cross spans half the ring's box.
        const qreal arm = kSpotMarker / 4.0;
        p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }
};
} // namespace

// One touch screen among the input devices is enough for the touch wording, even with a mouse
// attached.
const char* hotspotHelpKey() {
    for (const QInputDevice* device : QInputDevice::devices())
        if (device->type() == QInputDevice::DeviceType::TouchScreen)
            return "quiz.input.hotspot_help";
    return "quiz.input.hotspot_help_desktop";
}

// Width over height, as 800 by 600 gives 1.33. Without usable sizes 4:3 stands in, so
// heightForWidth never divides by zero.
qreal hotspotAspect(const std::optional<models::QuizMedia>& media) {
    if (media && media->width && media->height && *media->width >= 1 && *media->height >= 1)
        return qreal(*media->width) / qreal(*media->height);
    return 4.0 / 3.0;
}

// Turns regions given in shares into pixel paths for the given size, one path per region in the
// same order.
QList<QPainterPath> hotspotRegionPaths(const QList<HotspotRegion>& regions, const QSizeF& size) {
    QList<QPainterPath> paths;
    const qreal w = size.width(), h = size.height();
    for (const HotspotRegion& r : regions) {
        QPainterPath path;
        switch (r.shape) {
        case HotspotRegion::Shape::circle:
            // The radius is a share of the width on both axes, which keeps the circle round: 0.1
            // on a box of 400 by 300 is 40 pixels each way, not 40 by 30.
            path.addEllipse(QPointF(r.centre.x() * w, r.centre.y() * h), r.radius * w,
                            r.radius * w);
            break;
        case HotspotRegion::Shape::rect: {
            const QRectF& b = r.box;
            path.addRect(QRectF(QPointF(b.x() * w, b.y() * h),
                                QPointF((b.x() + b.width()) * w, (b.y() + b.height()) * h)));
            break;
        }
        case HotspotRegion::Shape::polygon:
            // The first point starts the outline and the others extend it; closing it draws the
            // edge back to the start. Without points the path stays empty.
            for (qsizetype i = 0; i < r.points.size(); ++i) {
                const QPointF at(r.points[i].x() * w, r.points[i].y() * h);
                if (i == 0)
                    path.moveTo(at);
                else
                    path.lineTo(at);
            }
            path.closeSubpath();
            break;
        }
        paths << path;
    }
    return paths;
}

// --- the view -----------------------------------------------------------------------------

HotspotView::HotspotView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

int HotspotView::maxPoints() const {
    return hotspotMaxPoints(args().question.payload);
}

// An answer that is missing or of another kind reads as no points.
QList<models::AnswerPoint> HotspotView::points() const {
    const auto* answer = args().answerAs<models::PointsAnswer>();
    return answer ? answer->points : QList<models::AnswerPoint>{};
}

// An empty list is reported as no answer at all, so removing the last marker leaves the question
// unanswered.
void HotspotView::emitPoints(const QList<models::AnswerPoint>& points) {
    if (points.isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::PointsAnswer{points});
}

// Takes a point in unzoomed pixels of a box of the given size. A tap near a marker removes it,
// another tap adds one: (100, 150) in a box of 400 by 300 is stored as 0.25 and 0.5.
void HotspotView::onTap(QPointF position, QSizeF boxSize) {
    if (args().locked || boxSize.width() <= 0 || boxSize.height() <= 0)
        return;
    QList<models::AnswerPoint> list = points();
    for (int i = 0; i < list.size(); ++i) {
        const QPointF at(list[i].x * boxSize.width(), list[i].y * boxSize.height());
        // The reach is measured before zooming, so at scale 2.5 it covers 60 pixels on the screen.
        // The first match in the list goes, and as this comes before the limit check, removing
        // also works when the list is full.
        if (std::hypot(at.x() - position.x(), at.y() - position.y()) <= kSpotHit) {
            list.removeAt(i);
            emitPoints(list);
            return;
        }
    }
    const models::AnswerPoint point{std::clamp(position.x() / boxSize.width(), 0.0, 1.0),
                                    std::clamp(position.y() / boxSize.height(), 0.0, 1.0)};
    const int max = maxPoints();
    // With a single point allowed, a new tap moves it; with more, a full list ignores the tap
    // until one is removed.
    if (max == 1)
        list.clear();
    else if (list.size() >= max)
        return;
    list << point;
    // The window and the count are taken before emitPoints, so nothing after the callback reads
    // from this view.
    QWidget* anchor = window();
    const int placed = int(list.size());
    emitPoints(list);
    ui::announce(anchor, l10n::Tr::tr(u"quiz.input.marker_placed", {{QStringLiteral("n"), placed}}),
                 Qt::RightToLeft);
}

// Goes back to the whole picture from any zoom, the wheel's included, or else zooms in on the
// given point.
void HotspotView::toggleZoom(QPointF position) {
    if (m_zoomed) {
        setTransform(QTransform());
        m_zoomed = false;
        return;
    }
    setTransform(
        QTransform(kSpotZoomScale, 0, 0, kSpotZoomScale, -1.5 * position.x(), -1.5 * position.y()));
    m_zoomed = true;
}

// Moves by shares of the picture and stops at its edges.
void HotspotView::moveCursor(qreal dx, qreal dy) {
    m_cursor =
        QPointF(std::clamp(m_cursor.x() + dx, 0.0, 1.0), std::clamp(m_cursor.y() + dy, 0.0, 1.0));
    if (m_stage && !m_transform.isIdentity()) {
        // Zoomed in: pan just enough to keep the whole cursor in view.
        const qreal w = m_stage->width(), h = m_stage->height(), s = m_transform.m11();
        // Where the cursor falls on the stage. At 400 wide, scale 2.5 and no offset, a cursor at
        // 0.5 lands on 500, so the pan below brings it back to half a marker inside the right
        // edge.
        const QPointF at = m_transform.map(QPointF(m_cursor.x() * w, m_cursor.y() * h));
        const qreal half = kSpotMarker / 2.0;
        qreal dxNew = m_transform.dx(), dyNew = m_transform.dy();
        if (at.x() < half)
            dxNew += half - at.x();
        else if (at.x() > w - half)
            dxNew -= at.x() - (w - half);
        if (at.y() < half)
            dyNew += half - at.y();
        else if (at.y() > h - half)
            dyNew -= at.y() - (h - half);
        // The clamp comes last and keeps the picture covering the stage, so at the picture's own
        // edge part of the cursor may still be cut off. The field is set directly because
        // placeMarkers follows anyway.
        m_transform = QTransform(s, 0, 0, s, std::clamp(dxNew, w - s * w, 0.0),
                                 std::clamp(dyNew, h - s * h, 0.0));
    }
    placeMarkers();
    describeCursor();
}

// Uses the same path as a pointer tap, so Enter on an existing marker removes it, and the locked
// check in onTap holds here too.
void HotspotView::placeAtCursor() {
    if (!m_stage)
        return;
    const QSizeF size = m_stage->boxSize();
    onTap(QPointF(m_cursor.x() * size.width(), m_cursor.y() * size.height()), size);
}

void HotspotView::describeCursor() {
    if (!m_stage)
        return;
    // Spoken in whole percent: a cursor at 0.253 is read as 25.
    m_stage->setAccessibleDescription(l10n::Tr::tr(
        u"quiz.input.hotspot_cursor", {{QStringLiteral("x"), qRound(m_cursor.x() * 100)},
                                       {QStringLiteral("y"), qRound(m_cursor.y() * 100)}}));
}

// Does not touch m_zoomed; callers that change the scale set it themselves.
void HotspotView::setTransform(const QTransform& transform) {
    m_transform = transform;
    placeMarkers();
}

// Runs once, from the first showArgs. The parts that depend on the answer are left to showArgs,
// and the positions to placeMarkers.
void HotspotView::build() {
    const QuestionViewArgs& a = args();
    m_stage = new HotspotStage(this);
    m_column->addWidget(m_stage);
    ui::NetworkImageOptions options;
    if (a.question.media)
        options.source = a.question.media->url;
    options.fit = ui::ImageFit::fill;
    if (const ui::AppHue* blue = ui::AppHues::byName(u"blue"))
        options.hue = *blue;
    options.fallbackGlyph = QStringLiteral("flask");
    if (a.question.media)
        options.semanticLabel = a.question.media->alt;
    m_image = new ui::AppNetworkImage(context(), options, nullptr, m_stage);
    // The picture covers the stage, so without this it would take the presses meant for the stage.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cursorMark = new SpotCursor(m_stage);
    m_cursorMark->hide();
    m_column->addSpacing(kSpotAfterArea);

    m_controls = new QWidget(this);
    auto* controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(kSpotButtonGap);
    row->addStretch(1);
    const auto button = [this, row](const char* key, const char* icon) {
        auto* b = new ui::KitButton(ui::ButtonKind::text, m_controls);
        b->setContent({QString(), ui::MaterialIcon{QString::fromLatin1(icon)}});
        b->setLabel(ui::LiveText(key));
        row->addWidget(b);
        return b;
    };
    m_undo = button("quiz.input.undo", "undo");
    connect(m_undo, &QAbstractButton::clicked, this, [this] {
        // Points are appended as they are placed, so the last in the list is the newest.
        QList<models::AnswerPoint> list = points();
        if (list.isEmpty())
            return;
        list.removeLast();
        emitPoints(list);
    });
    m_clear = button("quiz.input.clear_all", "cleaning_services");
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (!points().isEmpty())
            emitPoints({});
    });
    m_counter = new ui::KitText(QString(), ui::TextStyle{}, m_controls);
    m_counter->setStyle([](const ui::AppTheme& t) { return t.text.labelLarge; });
    // Keeps the placed count to the left of the limit in a right-to-left layout too.
    m_counter->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(m_counter, 0, Qt::AlignVCenter);
    row->addStretch(1);
    controls->addLayout(row);
    m_help = new ui::KitText(
        ui::LiveText(hotspotHelpKey()),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textTertiary); },
        m_controls);
    controls->addWidget(m_help);
    m_column->addWidget(m_controls);

    m_feedbackBox = new QWidget(this);
    auto* feedback = new QVBoxLayout(m_feedbackBox);
    feedback->setContentsMargins(0, 0, 0, 0);
    feedback->setSpacing(kSpotLineGap);
    m_column->addWidget(m_feedbackBox);
}

// Brings the widgets in line with the current arguments. The stage and picture stay, so zoom and
// cursor survive a new answer, while markers, regions and feedback lines are made anew.
void HotspotView::showArgs() {
    if (!m_stage)
        build();
    const QuestionViewArgs& a = args();
    // The pointer is cleared at once because placeMarkers tests it, and a new layer is made just
    // when the reveal brings regions.
    delete m_regions;
    m_regions = nullptr;
    const HotspotReveal reveal = a.reveal<HotspotReveal>();
    if (!reveal.regions.isEmpty()) {
        m_regions = new SpotRegions(reveal.regions, m_stage);
        m_regions->show();
    }
    // The old markers may be under the click that led here.
    for (HotspotMarker* marker : std::as_const(m_markers)) {
        marker->hide();
        marker->deleteLater();
    }
    m_markers.clear();
    const QList<models::AnswerPoint> list = points();
    // Numbers and the counter appear when more than one point is allowed.
    const bool counted = maxPoints() > 1;
    for (int i = 0; i < list.size(); ++i) {
        const std::optional<bool> mark = reveal.points.value(i);
        auto* marker =
            new HotspotMarker(mark, counted ? std::optional<int>(i + 1) : std::nullopt, m_stage);
        m_markers << marker;
        // A child added to a parent that is already visible stays hidden until it is shown.
        marker->show();
    }
    placeMarkers();

    m_controls->setVisible(!a.locked);
    // One node for screen readers: named with the help, described by where the cursor is,
    // its press placing there as Enter does.
    m_stage->setFocusPolicy(a.locked ? Qt::NoFocus : Qt::StrongFocus);
    ui::TapAccess access;
    if (!a.locked)
        access.press = [this] { placeAtCursor(); };
    ui::makeTappable(m_stage, std::move(access));
    m_undo->setEnabled(!list.isEmpty());
    m_clear->setEnabled(!list.isEmpty());
    m_counter->setVisible(counted);
    m_counter->setText(QStringLiteral("%1 / %2").arg(list.size()).arg(maxPoints()));

    for (QuizText* line : std::as_const(m_feedback)) {
        line->hide();
        line->deleteLater();
    }
    m_feedback.clear();
    if (a.revealed()) {
        const QMap<QString, QString> feedback = a.itemFeedback();
        // The map runs in key order, so the lines come in the order of their item ids; blank texts
        // get no line.
        for (const QString& text : feedback) {
            if (text.trimmed().isEmpty())
                continue;
            auto* line = new QuizText(
                text,
                [](const ui::AppTheme& t) {
                    return t.text.bodySmall.withSize(kSpotFeedbackSize)
                        .withColor(t.tokens->negativeInk);
                },
                Qt::AlignLeading, m_feedbackBox);
            m_feedbackBox->layout()->addWidget(line);
            line->show();
            m_feedback << line;
        }
    }
    m_feedbackBox->setVisible(!m_feedback.isEmpty());
    // The null event asks for the spoken name and description to be refreshed, as the new question
    // may bring another picture text.
    changeEvent(nullptr);
    // Hidden controls and new feedback lines change the height the view needs.
    updateGeometry();
}

void HotspotView::changeEvent(QEvent* event) {
    if (m_stage && (!event || event->type() == QEvent::LanguageChange)) {
        // A touch screen may have come or gone since: the help names the way to zoom.
        const char* help = hotspotHelpKey();
        m_help->setText(ui::LiveText(help));
        QStringList parts;
        if (args().question.media && args().question.media->alt)
            parts << *args().question.media->alt;
        parts << l10n::Tr::tr(QString::fromLatin1(help));
        m_stage->setAccessibleName(joinSpoken(parts));
        describeCursor();
    }
    // The null event from showArgs is a call from within and must not reach the base class.
    if (event)
        QuestionView::changeEvent(event);
}

// Puts everything on the stage where the current transform wants it. Each raise goes on top of the
// ones before, so the order from below is picture, regions, markers, cursor.
void HotspotView::placeMarkers() {
    if (!m_stage)
        return;
    const QRectF box = m_stage->boxRect();
    m_image->setGeometry(box.toAlignedRect());
    if (m_regions) {
        m_regions->setGeometry(box.toAlignedRect());
        m_regions->raise();
    }
    const QList<models::AnswerPoint> list = points();
    // The markers date from the last showArgs while the points are read afresh, so the two lists
    // can differ in length for a while; both bounds are needed.
    for (int i = 0; i < m_markers.size() && i < list.size(); ++i) {
        const QPointF at =
            m_transform.map(QPointF(list[i].x * m_stage->width(), list[i].y * m_stage->height()));
        // Zoom moves a marker but does not enlarge it: the mapped point is its centre, and the
        // size is fixed.
        m_markers[i]->setGeometry(int(std::round(at.x())) - kSpotMarker / 2,
                                  int(std::round(at.y())) - kSpotMarker / 2, kSpotMarker,
                                  kSpotMarker);
        m_markers[i]->raise();
    }
    const QPointF cursor =
        m_transform.map(QPointF(m_cursor.x() * m_stage->width(), m_cursor.y() * m_stage->height()));
    m_cursorMark->move(int(std::round(cursor.x())) - kSpotMarker / 2,
                       int(std::round(cursor.y())) - kSpotMarker / 2);
    // The stage decides whether the cursor shows; it is moved even while hidden, so it appears in
    // the right place.
    m_cursorMark->setVisible(m_stage->showsCursor());
    m_cursorMark->raise();
}

int HotspotView::heightForWidth(int width) const {
    return m_column->heightForWidth(width);
}

} // namespace orva::features::quiz
