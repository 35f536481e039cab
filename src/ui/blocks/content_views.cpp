#include "ui/blocks/content_views.h"

#include "l10n/tr.h"
#include "ui/blocks/block_looks.h"
#include "ui/blocks/table_model.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/mathtext/content_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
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
    setFixedHeight(heightForWidth(320));
}

ChartState ChartBlockView::stateAt(qreal width) const {
    return layoutChart(width, m_block, *m_theme, layoutDirection());
}

int ChartBlockView::heightForWidth(int width) const {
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
    QList<std::pair<QWidget*, QColor>> cells;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outer;
        outer.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(outer, line);
        QPainterPath inner;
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
    if (table.empty()) {
        setFixedHeight(0);
        return;
    }
    auto* grid = new TableGridWidget;
    grid->line = theme.controls.divider.color;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(AppSpacing::all(AppSpacing::hairline));
    cells->setSpacing(AppSpacing::hairline);
    TextStyle head = theme.text.labelLarge.withWeight(800).withColor(theme.tokens->brandInk);
    TextStyle body = theme.text.bodyMedium.withColor(theme.scheme.onSurface);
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
    m_scroller->setWidgetResizable(false);
    m_scroller->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_scroller->setWidget(grid);
    m_scroller->viewport()->setAutoFillBackground(false);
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
    m_grid->resize(m_grid->sizeHint());
    const bool wide = m_grid->width() > width();
    // Room below a wide table for the bar that lies over it.
    setFixedHeight(m_grid->height() + (wide ? KitScrollBar::strip : 0));
}

// ---- mind map

void MindMapController::setTransform(const QTransform& t) {
    if (t == m_transform)
        return;
    m_transform = t;
    Q_EMIT changed();
}

MindMapView::MindMapView(std::shared_ptr<const AppTheme> theme, models::MindNode root, qreal height,
                         MindMapController* controller, QWidget* parent)
    : QWidget(parent)
    , m_theme(std::move(theme))
    , m_root(std::move(root))
    , m_controller(controller) {
    setObjectName(QStringLiteral("MindMapView"));
    if (!m_controller) {
        m_own = std::make_unique<MindMapController>();
        m_controller = m_own.get();
    }
    connect(m_controller, &MindMapController::changed, this, [this] { update(); });
    setFixedHeight(static_cast<int>(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    relayout();
}

MindMapView::~MindMapView() = default;

void MindMapView::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    relayout();
}

void MindMapView::relayout() {
    const Qt::LayoutDirection dir = layoutDirection();
    m_layout = layoutMindMap(m_root, dir == Qt::RightToLeft, mindMapMeasureFor(*m_theme, dir));
    setAccessibleName(
        l10n::Tr::tr(u"widgets.mindmap.semantics",
                     {{QStringLiteral("root"), m_root.label},
                      {QStringLiteral("count"), QString::number(m_layout.nodes.size())}}));
    goHome();
    update();
}

void MindMapView::goHome() {
    if (width() <= 0)
        return;
    const QTransform home =
        mindMapHomeFor(m_layout.contentSize(), layoutDirection() == Qt::RightToLeft, QSizeF(size()),
                       mindMapPadding + m_layout.rootY);
    if (auto t = m_home.go(m_controller->transform(), home))
        m_controller->setTransform(*t);
}

void MindMapView::resizeEvent(QResizeEvent*) {
    goHome();
}

void MindMapView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
    QWidget::changeEvent(event);
}

int MindMapView::nodeAt(const QPointF& viewPoint) const {
    bool ok = false;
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
    if (auto* host = SnackBarHost::of(this))
        host->show(l10n::Tr::tr(u"common.copied"));
}

void MindMapView::applyUser(QTransform t) {
    // Zoom within range; the content may not leave the view by more than the margin.
    const qreal s = std::clamp(t.m11(), mindMapMinZoom, mindMapMaxZoom);
    const QSizeF content = m_layout.contentSize() * s;
    auto clampAxis = [](qreal v, qreal view, qreal extent) {
        const qreal a = mindMapBoundaryMargin, b = view - extent - mindMapBoundaryMargin;
        return std::clamp(v, std::min(a, b), std::max(a, b));
    };
    const qreal tx = clampAxis(t.dx(), width(), content.width());
    const qreal ty = clampAxis(t.dy(), height(), content.height());
    m_controller->setTransform(QTransform(s, 0, 0, s, tx, ty));
}

void MindMapView::wheelEvent(QWheelEvent* event) {
    const QTransform& t = m_controller->transform();
    const qreal factor = std::pow(1.0015, event->angleDelta().y());
    const qreal s = std::clamp(t.m11() * factor, mindMapMinZoom, mindMapMaxZoom);
    const QPointF at = event->position();
    const qreal k = s / t.m11();
    applyUser(
        QTransform(s, 0, 0, s, at.x() - (at.x() - t.dx()) * k, at.y() - (at.y() - t.dy()) * k));
    event->accept();
}

void MindMapView::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->position();
    m_dragging = false;
    m_pressNode = nodeAt(m_pressAt);
    if (m_pressNode >= 0)
        m_hold.start(longPressMs, this);
}

void MindMapView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF delta = event->position() - m_pressAt;
    if (!m_dragging && delta.manhattanLength() < 8)
        return;
    m_dragging = true;
    m_hold.stop();
    const QTransform& t = m_controller->transform();
    applyUser(QTransform(t.m11(), 0, 0, t.m22(), t.dx() + delta.x(), t.dy() + delta.y()));
    m_pressAt = event->position();
}

void MindMapView::mouseReleaseEvent(QMouseEvent*) {
    m_hold.stop();
    m_dragging = false;
}

void MindMapView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_hold.timerId())
        return QWidget::timerEvent(event);
    m_hold.stop();
    copyNode(m_pressNode);
}

void MindMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    painter.setClipPath(clip);
    painter.setTransform(m_controller->transform());
    painter.translate(mindMapPadding, mindMapPadding);
    painter.setPen(QPen(m_theme->controls.divider.color, 1.6));
    painter.setBrush(Qt::NoBrush);
    for (const auto& path : m_layout.connectors)
        painter.drawPath(path);
    for (const auto& node : m_layout.nodes) {
        const AppHue hue = namedHue(mindMapHueName(node.depth));
        QColor border = hue.mark(m_theme->brightness);
        border.setAlphaF(0.35f);
        painter.setPen(QPen(border, 1));
        painter.setBrush(hue.wash(m_theme->brightness));
        painter.drawRoundedRect(node.rect.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QSizeF text = node.text.size;
        paintText(painter, node.text,
                  node.rect.center() - QPointF(text.width() / 2, text.height() / 2));
    }
}

} // namespace orva::ui
