/*
 * Shows chart, table and mind-map blocks as widgets. The chart recomputes its whole layout from
 * the current width for both its height and its painting, while the table builds real cell widgets
 * once and then only resizes its grid. The mind map paints its chips itself from a stored layout,
 * and a controller holds the pan and zoom between that layout and the view. Wheel, drag and
 * keyboard moves pass through one clamping step into the controller, whose signal triggers the
 * repaint. Since chips are not widgets, accessible items look them up in the same layout by index.
 */
#include "ui/blocks/content_views.h"

#include "l10n/tr.h"
#include "ui/blocks/block_looks.h"
#include "ui/blocks/table_model.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/mathtext/content_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/painted_item_access.h"
#include "ui/widgets/snack_bar_host.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orva::ui {

// ---- chart

ChartBlockView::ChartBlockView(std::shared_ptr<const AppTheme> theme, models::ChartBlock block,
                               QWidget* parent)
    : QWidget(parent)
    , m_theme(std::move(theme))
    , m_block(std::move(block)) {
    setObjectName(QStringLiteral("ChartBlockView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(chartSummaryOf(m_block));
    // No real width is known yet, so the height starts from the 320 that sizeHint also falls back
    // on; the first resize corrects it.
    setFixedHeight(heightForWidth(320));
}

// Nothing is cached: height and painting both come through here, so at equal widths they agree on
// every wrapped line.
ChartState ChartBlockView::stateAt(qreal width) const {
    return layoutChart(width, m_block, *m_theme, layoutDirection());
}

int ChartBlockView::heightForWidth(int width) const {
    // Rounded up so that a fractional layout is not cut off at the bottom: 250.2 gives 251.
    return static_cast<int>(std::ceil(stateAt(width).size.height()));
}

QSize ChartBlockView::sizeHint() const {
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

// Column layouts do not ask children for their height at a width; the chart's height follows
// its width (titles and the summary wrap), so it fixes it whenever the width changes.
void ChartBlockView::resizeEvent(QResizeEvent*) {
    const int h = heightForWidth(width());
    // Setting the height causes another resize event. Its width is the same, so h then equals
    // height() and the chain ends.
    if (h != height())
        setFixedHeight(h);
}

void ChartBlockView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(painter, stateAt(width()));
}

// ---- table

namespace {

// Paints the outer rounded border, the 1 px lines and the cell fills behind the cells.
class TableGridWidget : public QWidget {
public:
    QColor line;
    // Each pair is a cell and its fill. The cells become children of this widget through its
    // layout, so the raw pointers last as long as the grid does.
    QList<std::pair<QWidget*, QColor>> cells;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outer;
        outer.addRoundedRect(QRectF(rect()), 12, 12);
        // The whole shape is first filled with the line colour. The cell fills then cover all but
        // the border and the layout gaps, and what stays uncovered is the grid lines.
        painter.fillPath(outer, line);
        QPainterPath inner;
        // One pixel in on each side with a radius of 11 instead of 12 keeps the border evenly
        // thick round the corners; the clip stops the square corner cells from painting over it.
        inner.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
        painter.setClipPath(inner);
        for (const auto& [cell, fill] : cells)
            painter.fillRect(cell->geometry(), fill);
    }
};

} // namespace

TableBlockView::TableBlockView(const AppTheme& theme, const models::TableBlock& block,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TableBlockView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const TableGrid table = normalizeTable(block);
    // An empty table leaves m_grid and m_scroller null at zero height, which is why sizeHint and
    // resizeEvent test m_grid first.
    if (table.empty()) {
        setFixedHeight(0);
        return;
    }
    auto* grid = new TableGridWidget;
    grid->line = theme.controls.divider.color;
    auto* cells = new QGridLayout(grid);
    // The margin leaves the outer border uncovered and the spacing leaves the inner lines
    // uncovered. Without them the cell fills would hide the lines painted behind.
    cells->setContentsMargins(AppSpacing::all(AppSpacing::hairline));
    cells->setSpacing(AppSpacing::hairline);
    TextStyle head = theme.text.labelLarge.withWeight(800).withColor(theme.tokens->brandInk);
    TextStyle body = theme.text.bodyMedium.withColor(theme.scheme.onSurface);
    // Builds one cell and records its fill with the grid, which does the painting; the cell widget
    // itself is given no colour.
    auto addCell = [&](const QString& text, const TextStyle& style, const QColor& fill, int r,
                       int c) {
        auto* cell = new QWidget;
        auto* inner = new QVBoxLayout(cell);
        inner->setContentsMargins(AppSpacing::symmetric(AppSpacing::md, AppSpacing::sm));
        ContentTextOptions o;
        o.style = style;
        o.alignment = Qt::AlignHCenter;
        inner->addWidget(new ContentText(theme, text, o), 0, Qt::AlignCenter);
        cells->addWidget(cell, r, c);
        grid->cells.append({cell, fill});
    };
    // Without headers r stays 0, so the body starts in the first grid row. Both loops index up to
    // table.columns and so rely on normalizeTable giving every row that many entries.
    int r = 0;
    if (!table.headers.isEmpty()) {
        for (int c = 0; c < table.columns; ++c)
            addCell(table.headers[c], head, theme.tokens->brandSoft, r, c);
        ++r;
    }
    for (const auto& row : table.rows) {
        for (int c = 0; c < table.columns; ++c)
            addCell(row[c], body, theme.scheme.surface, r, c);
        ++r;
    }
    m_grid = grid;
    m_scroller = new QScrollArea;
    m_scroller->setFrameShape(QFrame::NoFrame);
    useKitScrollBars(m_scroller, Qt::Horizontal);
    // The grid keeps its own width instead of being squeezed into the viewport, so this class has
    // to size it: here with adjustSize, later in resizeEvent.
    m_scroller->setWidgetResizable(false);
    m_scroller->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_scroller->setWidget(grid);
    m_scroller->viewport()->setAutoFillBackground(false);
    // Must come before grid->height() is read below, as the scroll area does not size the grid
    // itself.
    grid->adjustSize();
    column->addWidget(m_scroller);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(grid->height());
}

QSize TableBlockView::sizeHint() const {
    if (!m_grid)
        return {0, 0};
    return m_grid->sizeHint();
}

void TableBlockView::resizeEvent(QResizeEvent*) {
    if (!m_grid)
        return;
    // A grid 600 wide in a view 400 wide counts as wide and gets the extra strip. The height set
    // below does not alter the width, so a repeated resize event reaches the same result.
    m_grid->resize(m_grid->sizeHint());
    const bool wide = m_grid->width() > width();
    // Room below a wide table for the bar that lies over it.
    setFixedHeight(m_grid->height() + (wide ? KitScrollBar::strip : 0));
}

// ---- mind map

void MindMapController::setTransform(const QTransform& t) {
    // An unchanged transform emits nothing, so a pan already held at its limit causes no repaint.
    // The new value is stored before the signal, so listeners read the current one.
    if (t == m_transform)
        return;
    m_transform = t;
    Q_EMIT changed();
}

namespace {

// The untranslated key by which actions are listed and matched; only localizedActionName turns it
// into text for the user.
QString copyActionName() {
    return QStringLiteral("copy");
}

// One chip of a map as a reader meets it: its label, and the copy a long press makes.
class MindChipAccessible : public PaintedItemAccessible {
public:
    using PaintedItemAccessible::PaintedItemAccessible;

    // An item holds only an index, so its validity is checked against the current layout on each
    // call.
    bool isValid() const override { return map() && index() < map()->mapLayout().nodes.size(); }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        return map()->mapLayout().nodes[index()].label;
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !map()->isVisible();
        // A chip can be panned out of the map while the map itself is visible, hence the test of
        // its transformed rectangle against the view.
        s.offscreen = s.invisible || !map()->rect().intersects(itemRect());
        s.focusable = map()->focusPolicy() != Qt::NoFocus;
        // The map widget holds the real focus; a chip counts as focused only when it is also the
        // current node.
        s.focused = map()->hasFocus() && map()->currentNode() == index();
        return s;
    }
    QStringList actionNames() const override {
        return isValid() ? QStringList{copyActionName()} : QStringList{};
    }
    QString localizedActionName(const QString& name) const override {
        return name == copyActionName() ? l10n::Tr::tr(u"widgets.mindmap.copy") : name;
    }
    QString localizedActionDescription(const QString& name) const override {
        return localizedActionName(name);
    }
    void doAction(const QString& name) override {
        if (name == copyActionName() && isValid())
            map()->copyNode(index());
    }

protected:
    QRect itemRect() const override { return map()->nodeRect(index()); }

private:
    MindMapView* map() const { return static_cast<MindMapView*>(owner()); }
};

// The map: a tree named for the whole, an item a chip inside it.
class MindMapAccessible : public QAccessibleWidget {
public:
    explicit MindMapAccessible(MindMapView* map)
        : QAccessibleWidget(map, QAccessible::Tree) {}
    MindMapView* map() const { return static_cast<MindMapView*>(widget()); }
    QAccessible::State state() const override {
        // The keys are on a chip, not on the container.
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        s.focused = false;
        return s;
    }
    int childCount() const override { return int(map()->mapLayout().nodes.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Items are made on request, not for the whole map up front. The child index is the node
        // index in the layout.
        return m_items.at(index, [&] { return new MindChipAccessible(map(), index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_items.indexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Assistive tools ask in screen coordinates, whereas nodeAt expects a point in the view.
        const int i = map()->nodeAt(map()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return map()->hasFocus() ? child(map()->currentNode()) : nullptr;
    }

private:
    mutable PaintedItemNodes m_items;
};

// Qt asks factories about an object's class and then its base classes; the name test answers only
// for the object's own class. MindMapView declares no Q_OBJECT, so that name is the one inherited
// from QWidget, and only the dynamic_cast tells a map from other widgets.
QAccessibleInterface* mindMapFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* map = dynamic_cast<MindMapView*>(object);
    return map ? new MindMapAccessible(map) : nullptr;
}

} // namespace

MindMapView::MindMapView(std::shared_ptr<const AppTheme> theme, models::MindNode root, qreal height,
                         MindMapController* controller, QWidget* parent)
    : QWidget(parent)
    , m_theme(std::move(theme))
    , m_root(std::move(root))
    , m_controller(controller) {
    // The static initialiser installs the factory once per process, however many maps are created.
    static const bool accessible = [] {
        QAccessible::installFactory(mindMapFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("MindMapView"));
    setFocusPolicy(Qt::StrongFocus);
    // Without a caller's controller the view makes and owns one. A controller passed in is not
    // owned and must outlive the view, which keeps a bare pointer to it.
    if (!m_controller) {
        m_own = std::make_unique<MindMapController>();
        m_controller = m_own.get();
    }
    connect(m_controller, &MindMapController::changed, this, [this] { update(); });
    // Set before relayout, because goHome there reads the widget's size.
    setFixedHeight(static_cast<int>(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    relayout();
}

MindMapView::~MindMapView() = default;

void MindMapView::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    relayout();
}

// Run whenever the theme or the text direction changes, as both affect the measured layout. The
// layout has to come first: the clamp, the accessible name and the home position all read it.
void MindMapView::relayout() {
    const Qt::LayoutDirection dir = layoutDirection();
    m_layout = layoutMindMap(m_root, dir == Qt::RightToLeft, mindMapMeasureFor(*m_theme, dir));
    // With no nodes the upper bound becomes 0 rather than -1, so m_current can be 0 in an empty
    // map and users of it still check the bounds.
    m_current = std::clamp(m_current, 0, std::max(0, int(m_layout.nodes.size()) - 1));
    refreshName();
    goHome();
    update();
}

void MindMapView::refreshName() {
    setAccessibleName(
        l10n::Tr::tr(u"widgets.mindmap.semantics",
                     {{QStringLiteral("root"), m_root.label},
                      {QStringLiteral("count"), QString::number(m_layout.nodes.size())}}));
}

QRect MindMapView::nodeRect(int index) const {
    if (index < 0 || index >= m_layout.nodes.size())
        return {};
    // Layout to view: add the padding, then apply the transform, the same order as in paintEvent.
    // With a padding of 20, a scale of 2 and a shift of 10, x 40 becomes (40 + 20) * 2 + 10 = 130.
    // The result is widened to whole pixels.
    const QRectF tree = m_layout.nodes[index].rect.translated(mindMapPadding, mindMapPadding);
    return m_controller->transform().mapRect(tree).toAlignedRect();
}

void MindMapView::setCurrentNode(int index) {
    if (index < 0 || index >= m_layout.nodes.size())
        return;
    m_current = index;
    // A chip the keys reach is brought into view.
    const QRect r = nodeRect(index);
    if (!rect().contains(r)) {
        const QTransform& t = m_controller->transform();
        // The shift that would put the chip's centre on the view's centre. applyUser may shorten
        // it at the edge of the map, so the chip need not end up centred.
        const QPointF by = QPointF(rect().center()) - QPointF(r.center());
        applyUser(QTransform(t.m11(), 0, 0, t.m22(), t.dx() + by.x(), t.dy() + by.y()));
    }
    update();
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // Names the chip as the event's child, so that focus is announced on it and not on the map
        // as a whole.
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
}

void MindMapView::keyPressEvent(QKeyEvent* event) {
    const int count = int(m_layout.nodes.size());
    // The map grows away from its root on screen, leftwards in right-to-left text: the arrow
    // pointing that way walks on to the next chip.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int outward = rtl ? Qt::Key_Left : Qt::Key_Right;
    const int inward = rtl ? Qt::Key_Right : Qt::Key_Left;
    const int key = event->key();
    if (key == Qt::Key_Down || key == outward) {
        // Steps follow the node order, not the geometry, and stop at both ends. In an empty map
        // the index becomes -1, which setCurrentNode ignores.
        setCurrentNode(std::min(m_current + 1, count - 1));
        event->accept();
        return;
    }
    if (key == Qt::Key_Up || key == inward) {
        setCurrentNode(std::max(m_current - 1, 0));
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Home:
        setCurrentNode(0);
        break;
    case Qt::Key_End:
        setCurrentNode(count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        copyNode(m_current);
        break;
    default:
        if (event->matches(QKeySequence::Copy)) {
            copyNode(m_current);
            break;
        }
        // Returns before the accept below, so keys the map does not use are left to the base class
        // and can reach a parent.
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void MindMapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The index does not change; the call brings the chip into view and announces it now that the
    // map has focus.
    setCurrentNode(m_current);
}

void MindMapView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void MindMapView::goHome() {
    if (width() <= 0)
        return;
    const QTransform home =
        mindMapHomeFor(m_layout.contentSize(), layoutDirection() == Qt::RightToLeft, QSizeF(size()),
                       mindMapPadding + m_layout.rootY);
    // When go returns no transform, the present pan and zoom stay. The home transform goes
    // straight to the controller, without the limits of applyUser.
    if (auto t = m_home.go(m_controller->transform(), home))
        m_controller->setTransform(*t);
}

void MindMapView::resizeEvent(QResizeEvent*) {
    goHome();
}

void MindMapView::changeEvent(QEvent* event) {
    // A direction change mirrors the map and needs a new layout, which also renews the name. A
    // language change affects only the translated name.
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
    else if (event->type() == QEvent::LanguageChange)
        refreshName();
    QWidget::changeEvent(event);
}

int MindMapView::nodeAt(const QPointF& viewPoint) const {
    bool ok = false;
    // The reverse of nodeRect: undo the transform, then take off the padding. For the example
    // there, (130 - 10) / 2 - 20 = 40. A transform that cannot be inverted yields a meaningless
    // point, so ok is tested before p is used.
    const QPointF p = m_controller->transform().inverted(&ok).map(viewPoint) -
                      QPointF(mindMapPadding, mindMapPadding);
    if (!ok)
        return -1;
    for (int i = 0; i < m_layout.nodes.size(); ++i) {
        if (m_layout.nodes[i].rect.contains(p))
            return i;
    }
    return -1;
}

void MindMapView::copyNode(int index) {
    if (index < 0 || index >= m_layout.nodes.size())
        return;
    QGuiApplication::clipboard()->setText(m_layout.nodes[index].label);
    // The notice is optional; without a host the label has still been copied.
    if (auto* host = SnackBarHost::of(this))
        host->show(l10n::Tr::tr(u"common.copied"));
}

// Every move by the user ends here. Only the scale in m11 and the shift are used, so the stored
// result is always a uniform zoom plus a pan.
void MindMapView::applyUser(QTransform t) {
    // Zoom within range; the content may not leave the view by more than the margin.
    const qreal s = std::clamp(t.m11(), mindMapMinZoom, mindMapMaxZoom);
    const QSizeF content = m_layout.contentSize() * s;
    auto clampAxis = [](qreal v, qreal view, qreal extent) {
        // The two limits swap order with the content's size. With a margin of 50 and a view of
        // 400, content of 1000 gives 50 and -650, content of 100 gives 50 and 250. std::clamp
        // needs the lower one first, hence min and max.
        const qreal a = mindMapBoundaryMargin, b = view - extent - mindMapBoundaryMargin;
        return std::clamp(v, std::min(a, b), std::max(a, b));
    };
    const qreal tx = clampAxis(t.dx(), width(), content.width());
    const qreal ty = clampAxis(t.dy(), height(), content.height());
    m_controller->setTransform(QTransform(s, 0, 0, s, tx, ty));
}

void MindMapView::wheelEvent(QWheelEvent* event) {
    const QTransform& t = m_controller->transform();
    // The exponent makes zooming multiplicative: a delta of 120 scales by about 1.2, and the
    // opposite delta undoes it.
    const qreal factor = std::pow(1.0015, event->angleDelta().y());
    // Clamped here as well as in applyUser, because k must be the ratio really applied. At maximum
    // zoom k is then 1 and the map does not drift.
    const qreal s = std::clamp(t.m11() * factor, mindMapMinZoom, mindMapMaxZoom);
    const QPointF at = event->position();
    const qreal k = s / t.m11();
    // Keeps the content under the pointer in place. With the pointer at 100, a shift of 20 and k
    // of 1.2, the new shift is 100 - 80 * 1.2 = 4. The limits in applyUser can still move it.
    applyUser(
        QTransform(s, 0, 0, s, at.x() - (at.x() - t.dx()) * k, at.y() - (at.y() - t.dy()) * k));
    // Accepted even when the zoom is at its limit, so the wheel does not go on to scroll a parent.
    event->accept();
}

void MindMapView::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->position();
    m_dragging = false;
    m_pressNode = nodeAt(m_pressAt);
    // The hold timer runs only for a press on a chip; a press on the background can only start a
    // pan.
    if (m_pressNode >= 0)
        m_hold.start(longPressMs, this);
}

void MindMapView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF delta = event->position() - m_pressAt;
    // Small tremors do not count as a drag: a move of 5 across and 2 down is 7 and keeps the hold
    // running, while 5 and 3 reaches 8 and starts the pan.
    if (!m_dragging && delta.manhattanLength() < 8)
        return;
    m_dragging = true;
    // A pan must not end in a copy, so the pending long press is dropped.
    m_hold.stop();
    const QTransform& t = m_controller->transform();
    applyUser(QTransform(t.m11(), 0, 0, t.m22(), t.dx() + delta.x(), t.dy() + delta.y()));
    // From here on delta is measured from the last position, since the controller already contains
    // the movement so far.
    m_pressAt = event->position();
}

void MindMapView::mouseReleaseEvent(QMouseEvent*) {
    // Releasing before the timer fires cancels the copy, so a short click copies nothing.
    m_hold.stop();
    m_dragging = false;
}

void MindMapView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_hold.timerId())
        return QWidget::timerEvent(event);
    // A QBasicTimer repeats until stopped; without this a held press would copy again at every
    // interval.
    m_hold.stop();
    copyNode(m_pressNode);
}

void MindMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    // Set before the transform, so the rounded clip stays fixed to the widget while the map moves
    // beneath it.
    painter.setClipPath(clip);
    painter.setTransform(m_controller->transform());
    // Transform and padding must match nodeRect and nodeAt, or clicks and focus would miss the
    // painted chips.
    painter.translate(mindMapPadding, mindMapPadding);
    painter.setPen(QPen(m_theme->controls.divider.color, 1.6));
    painter.setBrush(Qt::NoBrush);
    // Connectors come first so that the chips cover their ends.
    for (const auto& path : m_layout.connectors)
        painter.drawPath(path);
    for (const auto& node : m_layout.nodes) {
        const AppHue hue = namedHue(mindMapHueName(node.depth));
        QColor border = hue.mark(m_theme->brightness);
        border.setAlphaF(0.35f);
        painter.setPen(QPen(border, 1));
        painter.setBrush(hue.wash(m_theme->brightness));
        // The half-unit inset keeps the one-unit outline within the node's rectangle.
        painter.drawRoundedRect(node.rect.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QSizeF text = node.text.size;
        paintText(painter, node.text,
                  node.rect.center() - QPointF(text.width() / 2, text.height() / 2));
    }
    // Drawn last so that no chip covers the ring. The bounds test covers an empty map, where
    // m_current is 0 but no node exists.
    if (hasKeyboardFocus(this) && m_current < m_layout.nodes.size()) {
        const BorderSide& ring = m_theme->controls.focusRing;
        const qreal room = focusRingRoom(ring);
        // The rectangle and the corner radius grow by the same room, so the ring runs parallel to
        // the chip's corners.
        paintFocusRing(painter, m_layout.nodes[m_current].rect.adjusted(-room, -room, room, room),
                       12 + room, ring);
    }
}

} // namespace orva::ui
