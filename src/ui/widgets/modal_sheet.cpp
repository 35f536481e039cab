/*
 * Shows content as a bottom sheet by wrapping it in a SheetFrame, which becomes the content of a
 * ModalRoute. openSheet gives the route a placing and a sliding callback, and both go through
 * SheetFrame::place: it measures the content, and layoutSheet turns that height into a rectangle
 * along the route's bottom edge. When the content asks for a new layout, the frame has the route
 * place it again, so the height follows the content. Painting and the scroll area work from the
 * frame's real size and the current theme, not from the stored state.
 */
#include "ui/widgets/modal_sheet.h"
#include "ui/kit/kit_scroll_bars.h"

#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>

namespace orva::ui {

namespace {
// Measuring, the scroll area's position and the painted handle all count on this one height; it
// also counts towards the sheet's height.
constexpr qreal kHandleArea = 48; // the handle's touch row at the top
constexpr qreal kSheetMaxWidth = 640;
} // namespace

// Example: a route of 800 x 1000 with content 300 high and an inset of 20, not scroll-controlled,
// gives a width of 640 and a height of min(500, 48 + 300 + 20) = 368, so the sheet lies at (80,
// 632) and the body keeps the full 300. Content 900 high is cut at 500, which leaves a body of 432
// to scroll in.
SheetState layoutSheet(const QSizeF& route, qreal contentHeight, bool scrollControlled,
                       int bottomInset, const AppTheme& theme) {
    const SheetLook& look = theme.controls.sheet;
    SheetState s;
    s.background = look.background;
    s.handleColor = look.handle;
    s.topRadius = look.topRadius;
    const qreal width = std::min(route.width(), kSheetMaxWidth);
    const qreal maxHeight = scrollControlled ? route.height() : route.height() / 2;
    const qreal height = std::min(maxHeight, kHandleArea + contentHeight + bottomInset);
    s.sheet = QRectF((route.width() - width) / 2, route.height() - height, width, height);
    s.handle =
        QRectF((width - look.handleSize.width()) / 2, (kHandleArea - look.handleSize.height()) / 2,
               look.handleSize.width(), look.handleSize.height());
    // A route lower than the handle row and inset together gives an empty body, not a negative
    // one.
    s.body = QRectF(0, kHandleArea, width, std::max(0.0, height - kHandleArea - bottomInset));
    return s;
}

SheetFrame::SheetFrame(QWidget* content, bool scrollControlled)
    : m_content(content)
    , m_scroller(new QScrollArea(this))
    , m_scrollControlled(scrollControlled) {
    setObjectName(QStringLiteral("orva.sheet"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    useKitScrollBars(m_scroller);
    m_scroller->viewport()->setAutoFillBackground(false);
    m_scroller->setWidget(content);
    // Has to follow setWidget, which turns the background filling on for the widget it takes.
    content->setAutoFillBackground(false); // the sheet paints the surface
    content->installEventFilter(this);
}

bool SheetFrame::eventFilter(QObject* watched, QEvent* event) {
    // The content asked for a new layout (rows added or removed): once that has run, the sheet
    // takes the height it now needs.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        // With `this` as context, the queued call is dropped if the frame is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The cast gives null while the frame has no route as its direct parent; the
                // request then does nothing.
                if (auto* route = qobject_cast<ModalRoute*>(parentWidget()))
                    route->relayout();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

QRect SheetFrame::place(const QSize& route) {
    // The same cap as in layoutSheet, so the content is asked for its height at the width the
    // sheet will get.
    const qreal width = std::min<qreal>(route.width(), kSheetMaxWidth);
    const int w = static_cast<int>(width);
    const qreal contentHeight = m_content->hasHeightForWidth() ? m_content->heightForWidth(w)
                                                               : m_content->sizeHint().height();
    m_state = layoutSheet(QSizeF(route), contentHeight, m_scrollControlled,
                          safeAreaInsets(this).bottom(), themeOf(this));
    // Rounds outwards to whole pixels: in a route 801 wide, 80.5 to 720.5 becomes 80 to 721.
    return m_state.sheet.toAlignedRect();
}

void SheetFrame::resizeEvent(QResizeEvent*) {
    const int bottom = safeAreaInsets(this).bottom();
    const int top = static_cast<int>(kHandleArea);
    const int body = std::max(0, height() - top - bottom);
    // The kit's bar lies over the content, so it never narrows it.
    m_scroller->setGeometry(QRect(0, top, width(), body));
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    const qreal r = theme.controls.sheet.topRadius;
    QPainterPath path;
    const QRectF box(rect());
    // Only the top corners are round, each a curve with the corner itself as control point; the
    // bottom stays square against the window edge.
    path.moveTo(box.left(), box.bottom() + 1);
    path.lineTo(box.left(), box.top() + r);
    path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
    path.lineTo(box.right() + 1 - r, box.top());
    path.quadTo(QPointF(box.right() + 1, box.top()), QPointF(box.right() + 1, box.top() + r));
    path.lineTo(box.right() + 1, box.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, theme.controls.sheet.background);
    const QSizeF hs = theme.controls.sheet.handleSize;
    const QRectF handle((width() - hs.width()) / 2, (kHandleArea - hs.height()) / 2, hs.width(),
                        hs.height());
    p.setPen(Qt::NoPen);
    p.setBrush(theme.controls.sheet.handle);
    p.drawRoundedRect(handle, hs.height() / 2, hs.height() / 2);
}

ModalRoute* openSheet(QWidget* anchor, QWidget* content, bool scrollControlled) {
    auto* frame = new SheetFrame(content, scrollControlled);
    ModalRouteOptions options;
    options.barrier = themeOf(anchor).controls.sheet.barrier;
    options.duration = AppMotion::transition;
    options.place = [frame](const QSize& route, QWidget&) { return frame->place(route); };
    options.transition = [](QWidget& w, qreal t) {
        // Slides up by its own height; the geometry stays, the drawing moves.
        const qreal eased = AppMotion::entranceCurve().valueForProgress(t);
        auto* route = w.parentWidget();
        // Measured anew at each step, so a height that changes during the slide is taken up. At an
        // eased progress of 0.25 a sheet 368 high is drawn 276 below its place; at 1 it sits
        // exactly there.
        const QRect placed = static_cast<SheetFrame&>(w).place(route->size());
        w.move(placed.x(), placed.y() + static_cast<int>((1 - eased) * placed.height()));
    };
    return ModalRoute::open(anchor, frame, std::move(options));
}

// The search starts at the widget itself, so a route finds itself; null gives null.
ModalRoute* routeOf(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* r = qobject_cast<ModalRoute*>(w))
            return r;
    }
    return nullptr;
}

} // namespace orva::ui
