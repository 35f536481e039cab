/*
 * Lays out marked-up paragraphs, display formulas and plain text as widgets whose height follows
 * their width. The paragraph and plain-text views take size hints, heights and painting from the
 * same layout code, with sizes rounded up to whole pixels. Their layouts are kept in mutable
 * caches and depend on style and direction as well as width, so a change of either drops the
 * caches before geometry is asked for again. The formula view wraps nothing: it sizes an inner
 * canvas and leaves the scrolling to its base class.
 */
#include "ui/mathtext/math_piece_views.h"

#include "ui/kit/kit_scroll_bars.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orva::ui {

namespace {

// Anti-aliased ink may reach a little past a formula's box.
constexpr int kFormulaInkPad = 1;

QSizePolicy mathTextWrappingPolicy() {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

} // namespace

// Null entries stay in the gap list, so that a position in it still matches a slot's index. No
// layout is made here; that waits until a width is asked for.
MathParagraphView::MathParagraphView(MathParagraphContent content, Qt::Alignment alignment,
                                     int maxLines, QList<QWidget*> gapViews, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_alignment(alignment)
    , m_maxLines(maxLines)
    , m_gapViews(std::move(gapViews)) {
    setSizePolicy(mathTextWrappingPolicy());
    for (QWidget* gap : m_gapViews) {
        if (gap)
            gap->setParent(this);
    }
}

// The reference points into a cache entry, so a later call at another width, or a reset, can
// invalidate it. A width of 0 or less is laid out unwrapped.
const MathParagraphState& MathParagraphView::stateAt(int width) const {
    if (m_shown && m_shown->first == width)
        return m_shown->second;
    if (m_measured && m_measured->first == width)
        return m_measured->second;
    MathParagraphRequest request;
    request.width = width > 0 ? qreal(width) : std::numeric_limits<qreal>::infinity();
    request.direction = layoutDirection();
    request.alignment = m_alignment;
    request.maxLines = m_maxLines;
    // A measurement at another width must not push out the layout on screen: in a view 300 wide,
    // asking for 240 fills m_measured, and painting at 300 still finds m_shown.
    auto& slot = width == this->width() ? m_shown : m_measured;
    // The layout about to be replaced lends its document when nothing else holds it.
    if (!m_spare && slot && slot->second.naturalSlots && slot->second.document.use_count() == 1)
        m_spare = std::move(slot->second.document);
    MathParagraphState state = layoutMathParagraph(m_content, request, &m_spare);
    slot.emplace(width, std::move(state));
    return slot->second;
}

// The order matters: placeGapViews lays out through state(), so the content must be replaced and
// the old layouts dropped before it runs. Gap sizes are carried over unchanged.
void MathParagraphView::setTextStyle(const TextStyle& style) {
    QList<QSizeF> gapSizes = m_content.gapSizes;
    m_content = prepareMathParagraph(m_content.runs, style, std::move(gapSizes));
    m_shown.reset();
    m_measured.reset();
    m_natural.reset();
    m_spare.reset();
    placeGapViews();
    updateGeometry();
    update();
}

int MathParagraphView::heightForWidth(int width) const {
    return int(std::ceil(stateAt(width).size.height()));
}

QSize MathParagraphView::sizeHint() const {
    if (!m_natural) {
        MathParagraphRequest request;
        request.width = std::numeric_limits<qreal>::infinity();
        request.direction = layoutDirection();
        request.alignment = m_alignment;
        request.maxLines = m_maxLines;
        // Measuring unwrapped leaves its document in m_spare, where the next stateAt can pick it
        // up for a real width.
        const QSizeF natural = measureMathParagraph(m_content, request, &m_spare);
        m_natural = QSize(int(std::ceil(natural.width())), int(std::ceil(natural.height())));
    }
    return *m_natural;
}

QSize MathParagraphView::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void MathParagraphView::placeGapViews() {
    // Without gap views there is nothing to place, and no layout to make at a passing width.
    if (std::none_of(m_gapViews.cbegin(), m_gapViews.cend(), [](QWidget* gap) { return gap; }))
        return;
    // Hiding all of them first keeps a view hidden when the new layout lists no slot for it,
    // instead of leaving it at its old place.
    for (QWidget* gap : m_gapViews) {
        if (gap)
            gap->hide();
    }
    for (const InlineSlot& slot : state().inlines) {
        if (slot.kind != InlineSlot::Kind::gap)
            continue;
        if (QWidget* gap = m_gapViews.value(slot.index)) {
            // Rounds outwards to whole pixels: a slot from x 10.4 to 30.6 gives a view from 10 to
            // 31, so 21 wide.
            gap->setGeometry(slot.rect.toAlignedRect());
            gap->show();
        }
    }
}

void MathParagraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintMathParagraph(painter, state(), QPointF(0, 0));
}

void MathParagraphView::resizeEvent(QResizeEvent*) {
    placeGapViews();
}

// The cached layouts are keyed by width alone, so a change of direction would go unnoticed without
// these resets. The spare document goes too, as it was built for the old direction.
void MathParagraphView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        m_shown.reset();
        m_measured.reset();
        m_natural.reset();
        m_spare.reset();
        placeGapViews();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

namespace {

// Paints one formula in the scrolled content.
class FormulaCanvas : public QWidget {
public:
    explicit FormulaCanvas(DisplayFormulaView* owner)
        : m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintFormula(painter, m_owner->formula(), m_owner->formulaRect());
    }

private:
    // Not owned: the view owns the canvas through setWidget, and the formula is read from it at
    // each paint, so setFormula needs no copy here.
    DisplayFormulaView* m_owner;
};

} // namespace

DisplayFormulaView::DisplayFormulaView(FormulaVisual formula, bool centred, QWidget* parent)
    : QScrollArea(parent)
    , m_formula(std::move(formula))
    , m_centred(centred) {
    setSizePolicy(mathTextWrappingPolicy());
    setFrameShape(QFrame::NoFrame);
    useKitScrollBars(this, Qt::Horizontal);
    // The canvas keeps the size sizeCanvas gives it; a resizable one would be fitted to the
    // viewport by the scroll area.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    auto* canvas = new FormulaCanvas(this);
    canvas->setAutoFillBackground(false);
    setWidget(canvas);
    sizeCanvas();
}

void DisplayFormulaView::setFormula(FormulaVisual formula) {
    m_formula = std::move(formula);
    sizeCanvas();
    updateGeometry();
    widget()->update();
}

// At least as wide as the viewport, so that centring and right-to-left placement have the full
// width to work in. Needs the canvas to be set already.
void DisplayFormulaView::sizeCanvas() {
    const int natural = int(std::ceil(m_formula.size.width())) + 2 * kFormulaInkPad;
    widget()->resize(std::max(natural, viewport()->width()), contentHeight());
}

int DisplayFormulaView::contentHeight() const {
    return int(std::ceil(m_formula.size.height())) + 2 * kFormulaInkPad;
}

// For a formula 200 wide on a canvas of 300, x is 50 when centred, 99 when right-to-left and 1
// otherwise.
QRectF DisplayFormulaView::formulaRect() const {
    const qreal canvasWidth = widget() ? widget()->width() : 0;
    const qreal w = m_formula.size.width();
    qreal x = kFormulaInkPad;
    if (m_centred)
        x = (canvasWidth - w) / 2;
    else if (layoutDirection() == Qt::RightToLeft)
        x = canvasWidth - w - kFormulaInkPad;
    return QRectF(QPointF(x, kFormulaInkPad), m_formula.size);
}

int DisplayFormulaView::heightForWidth(int width) const {
    // With a pad of 1 on each side, a formula 200 wide fits a width of 202 and scrolls at 201.
    const bool scrolls = m_formula.size.width() + 2 * kFormulaInkPad > width;
    // Room below a wide formula for the bar that lies over it.
    return contentHeight() + (scrolls ? KitScrollBar::strip : 0);
}

QSize DisplayFormulaView::sizeHint() const {
    return QSize(int(std::ceil(m_formula.size.width())) + 2 * kFormulaInkPad, contentHeight());
}

QSize DisplayFormulaView::minimumSizeHint() const {
    return QSize(0, contentHeight());
}

void DisplayFormulaView::resizeEvent(QResizeEvent* event) {
    // The canvas is sized before the base class handles the event, so that the scroll range is
    // worked out from the new canvas width.
    sizeCanvas();
    QScrollArea::resizeEvent(event);
    updateGeometry(); // the scroll bar comes and goes with the width
}

PlainTextView::PlainTextView(QString text, TextStyle style, Qt::Alignment alignment, int maxLines,
                             QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_style(std::move(style))
    , m_alignment(alignment)
    , m_maxLines(maxLines) {
    setSizePolicy(mathTextWrappingPolicy());
    setAccessibleName(m_text);
}

void PlainTextView::setTextStyle(const TextStyle& style) {
    m_style = style;
    m_boxes.clear();
    m_natural.reset();
    updateGeometry();
    update();
}

// Both measuring and painting come through here, so they share m_boxes. A width of 0 or less lifts
// the limit, which is how sizeHint gets the natural size.
TextBox PlainTextView::boxAt(int width) const {
    TextRequest request;
    request.text = m_text;
    request.style = m_style;
    request.maxWidth = width > 0 ? qreal(width) : std::numeric_limits<qreal>::infinity();
    request.direction = layoutDirection();
    request.alignment = m_alignment;
    request.maxLines = m_maxLines;
    return m_boxes.layout(request);
}

int PlainTextView::heightForWidth(int width) const {
    return int(std::ceil(boxAt(width).size.height()));
}

QSize PlainTextView::sizeHint() const {
    if (!m_natural) {
        const QSizeF natural = boxAt(0).size;
        m_natural = QSize(int(std::ceil(natural.width())), int(std::ceil(natural.height())));
    }
    return *m_natural;
}

// The text may be squeezed to any width, but the height asked for is that of the unwrapped text;
// heightForWidth gives the wrapped one.
QSize PlainTextView::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void PlainTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintText(painter, boxAt(width()), QPointF(0, 0));
}

void PlainTextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        m_boxes.clear();
        m_natural.reset();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace orva::ui
