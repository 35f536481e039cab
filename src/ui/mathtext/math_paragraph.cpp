/*
 * Lays out a paragraph of text, formulas and gaps as a QTextDocument in which each slot is an
 * inline object of known size. The runs are flattened into one string, the document is built from
 * it and shortened by search if it has too many lines, and a silent drawing pass then finds where
 * the slots landed. Measuring can hand its unwrapped document to a later layout, which takes it
 * over. Painting draws the text from the document and the formulas into the recorded rectangles;
 * gaps only report their place.
 */
#include "ui/mathtext/math_paragraph.h"

#include "ui/mathtext/inline_slot_handler.h"
#include "ui/text/text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace orva::ui {

namespace {

constexpr char16_t kMathEllipsisChar = 0x2026;

// Draws nothing: lets the text layout say where it puts its objects without painting text.
class SilentPaintEngine : public QPaintEngine {
public:
    // Claims all features so that QPainter passes its work straight on instead of emulating what
    // the engine lacks.
    SilentPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }
};

class SilentPaintDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM:
            // Millimetres at the 96 dots per inch reported below: 25.4 / 96 is 254 / 960 in whole
            // numbers. The product, 266338304, still fits an int, and the result is 277435.
            return (1 << 20) * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The same ratio of 1 as above in Qt's fixed-point form; the two answers have to
            // agree.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable SilentPaintEngine m_engine;
};

// The paragraph as one string: U+FFFC for each slot.
struct FlatMathParagraph {
    QString text;
    struct Slot {
        int position;
        InlineSlot::Kind kind;
        int index;
        QSizeF naturalSize;
    };
    QList<Slot> objects;
};

// Each slot takes exactly one character, so a position in this string is also the position in the
// built document. The text "ab", a formula, a gap and " c" give six characters with slots at 2 and
// 3.
FlatMathParagraph flattenMathParagraph(const MathParagraphContent& c) {
    FlatMathParagraph flat;
    int formula = 0, gap = 0;
    for (const MathRun& run : c.runs) {
        switch (run.kind) {
        case MathRun::Kind::text: {
            QString t = run.value;
            // A newline would start a second block when inserted, and the line counts here look
            // only at the first block. A line separator breaks the line within the same block.
            flat.text += t.replace(u'\n', QChar::LineSeparator);
            break;
        }
        case MathRun::Kind::math: {
            // Needs one entry in formulas for each math run, in run order, as prepareMathParagraph
            // makes them.
            const FormulaVisual& f = c.formulas.at(formula);
            if (f.accepted()) {
                flat.objects.append(
                    {int(flat.text.size()), InlineSlot::Kind::formula, formula, f.size});
                flat.text += QChar::ObjectReplacementCharacter;
            } else {
                // The source, isolated so that it reads left to right in any paragraph.
                flat.text += QChar(0x2066) + f.tex + QChar(0x2069);
            }
            // Counts rejected formulas too; otherwise each later formula would take the layout of
            // the one before it.
            ++formula;
            break;
        }
        case MathRun::Kind::gap:
            // A gap with no size given, or with an invalid one, shows as an ellipsis character and
            // gets no slot, but still uses up its index.
            if (gap < c.gapSizes.size() && c.gapSizes[gap].isValid()) {
                flat.objects.append(
                    {int(flat.text.size()), InlineSlot::Kind::gap, gap, c.gapSizes[gap]});
                flat.text += QChar::ObjectReplacementCharacter;
            } else {
                flat.text += QChar(kMathEllipsisChar);
            }
            ++gap;
            break;
        }
    }
    return flat;
}

struct BuiltMathParagraph {
    std::shared_ptr<QTextDocument> doc;
    QList<InlineSlot> inlines;
    int lines = 0;
    QList<std::pair<int, qreal>> placed;  // object index in the flat paragraph, scale
    InlineSlotHandler* handler = nullptr; // owned by the document
};

// The first `length` characters of the paragraph, then an ellipsis when asked.
BuiltMathParagraph buildMathParagraph(const FlatMathParagraph& flat, int length, bool ellipsis,
                                      const TextStyle& style, qreal width,
                                      const MathParagraphRequest& r) {
    BuiltMathParagraph b;
    b.doc = std::make_shared<QTextDocument>();
    QTextDocument& doc = *b.doc;
    doc.setUndoRedoEnabled(false);
    // Set before the document has a layout: each of these lays out again once it has one.
    doc.setDocumentMargin(0);
    doc.setUseDesignMetrics(true);
    const QFont font = style.toFont();
    doc.setDefaultFont(font);
    QTextOption option;
    option.setTextDirection(r.direction);
    option.setAlignment(visualAlignment(r.direction, r.alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    // A text width of -1 turns wrapping off, so an infinite request breaks only at line
    // separators.
    doc.setTextWidth(std::isfinite(width) ? width : -1);
    // Being a child of the document, the handler lives exactly as long, and layoutMathParagraph
    // can find it again in a reused document. It is registered before the objects go in, since
    // their sizes are asked of it.
    b.handler = new InlineSlotHandler(&doc);
    doc.documentLayout()->registerHandler(kInlineSlotObjectType, b.handler);

    QTextCharFormat text;
    text.setFont(font);
    text.setForeground(style.color.value_or(QColor(Qt::black)));
    QTextBlockFormat block;
    block.setLayoutDirection(r.direction);
    if (style.lineHeight)
        block.setLineHeight(*style.lineHeight * style.size, QTextBlockFormat::MinimumHeight);

    // Scaled down to the line, never up.
    const qreal lineWidth = std::isfinite(width) ? width : 0;
    // The block keeps its shaped glyphs: the drawing pass that locates the slots, each repaint
    // and a relayout at another width reuse them instead of shaping the text again.
    doc.firstBlock().layout()->setCacheEnabled(true);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock(); // one layout at the end, not one per insertion
    cursor.setBlockFormat(block);
    int from = 0;
    // Slots at or after the cut are left out, so placed can be shorter than the list of objects in
    // the flat paragraph.
    for (int i = 0; i < flat.objects.size() && flat.objects[i].position < length; ++i) {
        const auto& o = flat.objects[i];
        cursor.insertText(flat.text.mid(from, o.position - from), text);
        // An object 300 wide and 90 high on a line of 200 gets the scale 2/3 and takes up 200 by
        // 60.
        const qreal scale = lineWidth > 0 && o.naturalSize.width() > lineWidth
                                ? lineWidth / o.naturalSize.width()
                                : 1.0;
        QTextCharFormat object = text;
        object.setObjectType(kInlineSlotObjectType);
        // InlineSlotHandler::intrinsicSize reads this property back, so the space kept on the line
        // is the scaled size.
        object.setProperty(kInlineSlotSizeProperty, o.naturalSize * scale);
        object.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
        b.placed.append({i, scale});
        from = o.position + 1;
    }
    QString rest = flat.text.mid(from, length - from);
    if (ellipsis) {
        // Keeps the ellipsis against the last word. A line separator left at the end would push it
        // onto a line of its own.
        while (!rest.isEmpty() && (rest.back().isSpace() || rest.back() == QChar::LineSeparator))
            rest.chop(1);
        rest += QChar(kMathEllipsisChar);
    }
    cursor.insertText(rest, text);
    cursor.endEditBlock();

    const QTextLayout* layout = doc.firstBlock().layout();
    doc.documentLayout()->documentSize(); // lays out
    b.lines = layout->lineCount();
    return b;
}

// Matches each placed object with the rectangle the handler noted at its position. The document
// must be laid out at its final width before this, because the rectangles are not updated
// afterwards.
void locateInlineSlots(BuiltMathParagraph& b, const FlatMathParagraph& flat) {
    if (b.placed.isEmpty())
        return;
    QTextDocument& doc = *b.doc;
    // The objects' places, from a drawing pass that paints nothing.
    static SilentPaintDevice silent;
    QList<std::pair<int, QRectF>> drawn;
    b.handler->drawn = &drawn;
    {
        QPainter painter(&silent);
        doc.documentLayout()->draw(&painter, QAbstractTextDocumentLayout::PaintContext());
    }
    // The list is local, so the pointer has to go before it does. From here on a normal repaint of
    // the document notes nothing.
    b.handler->drawn = nullptr;
    for (const auto& [i, scale] : b.placed) {
        const auto& o = flat.objects[i];
        for (const auto& [position, rect] : drawn) {
            if (position != o.position)
                continue;
            InlineSlot slot;
            slot.kind = o.kind;
            slot.index = o.index;
            slot.scale = scale;
            // The corner comes from the text layout, but the size is worked out again from the
            // natural size, so it matches the recorded scale.
            slot.rect = QRectF(rect.topLeft(), o.naturalSize * scale);
            b.inlines.append(slot);
        }
    }
}

// Takes the built paragraph by value and empties it into the state. The slots are located first,
// while the document and its handler are still in place.
MathParagraphState finishMathParagraph(BuiltMathParagraph b, const FlatMathParagraph& flat,
                                       const MathParagraphContent& content, qreal width,
                                       bool elided) {
    locateInlineSlots(b, flat);
    MathParagraphState s;
    s.size = QSizeF(width, b.doc->size().height());
    s.lines = b.lines;
    s.elided = elided;
    // True only for an uncut paragraph whose slots are all present at scale 1; a single slot
    // shrunk to the line makes it false.
    s.naturalSlots = !elided && b.placed.size() == flat.objects.size() &&
                     std::all_of(b.placed.cbegin(), b.placed.cend(),
                                 [](const auto& placed) { return placed.second == 1.0; });
    // Slots and white space alone count as no text, which lets painting skip the text pass. A cut
    // paragraph has at least its ellipsis.
    s.hasText = elided || !std::all_of(flat.text.cbegin(), flat.text.cend(), [](QChar c) {
                    return c == QChar::ObjectReplacementCharacter || c.isSpace();
                });
    s.inlines = std::move(b.inlines);
    s.document = std::move(b.doc);
    s.formulas = content.formulas;
    s.color = content.style.color.value_or(QColor(Qt::black));
    return s;
}

} // namespace

// Formulas are laid out once here, in run order, so layouts of this content at several widths
// share them. Gap sizes are matched to gap runs by order as well.
MathParagraphContent prepareMathParagraph(QList<MathRun> runs, const TextStyle& style,
                                          QList<QSizeF> gapSizes) {
    MathParagraphContent c;
    c.style = style;
    c.gapSizes = std::move(gapSizes);
    for (const MathRun& run : runs) {
        if (run.kind == MathRun::Kind::math)
            c.formulas.append(layoutFormula(run.value, style, math::MathStyle::text));
    }
    // Moved only after the loop, which still reads the runs.
    c.runs = std::move(runs);
    return c;
}

// Takes one of three ways: reuse a handed-in document, build at a finite width, or build unwrapped
// and then fix the width to the widest line. A handed-in document must come from the same content,
// direction and alignment, since only its fit to the width and the absence of a line limit are
// tested.
MathParagraphState layoutMathParagraph(const MathParagraphContent& content,
                                       const MathParagraphRequest& r,
                                       std::shared_ptr<QTextDocument>* built) {
    const FlatMathParagraph flat = flattenMathParagraph(content);
    const int length = int(flat.text.size());
    const bool bounded = std::isfinite(r.width);
    // A document built unwrapped holds every slot at its natural size: it serves at any width
    // that scales none of them down.
    const bool reusable =
        built && *built && bounded && r.maxLines <= 0 &&
        std::all_of(flat.objects.cbegin(), flat.objects.cend(),
                    [&](const auto& o) { return o.naturalSize.width() <= r.width; });
    if (reusable) {
        BuiltMathParagraph b;
        // Leaves the caller's pointer empty, so one document never serves two states; setting the
        // width for the second would reflow the first.
        b.doc = std::exchange(*built, {});
        b.handler = b.doc->findChild<InlineSlotHandler*>();
        // An unwrapped, uncut document holds every object at scale 1, so this list can be written
        // down without building anything.
        for (int i = 0; i < flat.objects.size(); ++i)
            b.placed.append({i, 1.0});
        b.doc->setTextWidth(r.width);
        b.doc->documentLayout()->documentSize(); // lays out again
        b.lines = b.doc->firstBlock().layout()->lineCount();
        return finishMathParagraph(std::move(b), flat, content, r.width, false);
    }
    BuiltMathParagraph b = buildMathParagraph(flat, length, false, content.style, r.width, r);
    bool elided = false;
    if (r.maxLines > 0 && b.lines > r.maxLines) {
        // The cut cannot lie beyond the last permitted line. If that line starts at 40 and holds
        // 35 characters, the search runs from 0 to 75.
        const QTextLine last = b.doc->firstBlock().layout()->lineAt(r.maxLines - 1);
        // The longest start of the text that still fits the lines with its ellipsis.
        int lo = 0, hi = last.textStart() + last.textLength();
        // The ellipsis alone is the result when no longer start fits.
        BuiltMathParagraph best = buildMathParagraph(flat, 0, true, content.style, r.width, r);
        while (lo < hi) {
            // Rounds up so that the range shrinks each time: with 4 and 5 left it tries 5.
            // Rounding down would try 4, set lo to 4 and loop forever.
            const int mid = (lo + hi + 1) / 2;
            BuiltMathParagraph probe =
                buildMathParagraph(flat, mid, true, content.style, r.width, r);
            // The search counts on a longer start never needing fewer lines. Each probe builds a
            // whole document, at most seven of them for a range of 0 to 75.
            if (probe.lines <= r.maxLines) {
                lo = mid;
                best = std::move(probe);
            } else {
                hi = mid - 1;
            }
        }
        b = std::move(best);
        elided = true;
    }
    if (!bounded) { // align the lines within the widest one
        MathParagraphRequest fixed = r;
        // Rounded up, 120.3 to 121, so that the widest line does not wrap at its own width. The
        // new width is finite, so the call for a cut text takes the bounded way and does not
        // recurse again.
        fixed.width = std::ceil(b.doc->idealWidth());
        // Slots keep their natural size at a width that holds the widest line, so the same
        // document serves; a cut text is cut again at that width.
        if (elided)
            return layoutMathParagraph(content, fixed);
        b.doc->setTextWidth(fixed.width);
        b.doc->documentLayout()->documentSize(); // lays out again
        b.lines = b.doc->firstBlock().layout()->lineCount();
        return finishMathParagraph(std::move(b), flat, content, fixed.width, false);
    }
    return finishMathParagraph(std::move(b), flat, content, r.width, elided);
}

// Only an unwrapped request without a line limit fills built; otherwise it is left as it was and
// the full layout supplies the size. In the unwrapped case the slots are not located, as the size
// does not depend on that.
QSizeF measureMathParagraph(const MathParagraphContent& content, const MathParagraphRequest& r,
                            std::shared_ptr<QTextDocument>* built) {
    if (std::isfinite(r.width) || r.maxLines > 0)
        return layoutMathParagraph(content, r).size;
    // Unwrapped, the lines are those laid out within the widest one.
    const FlatMathParagraph flat = flattenMathParagraph(content);
    BuiltMathParagraph b =
        buildMathParagraph(flat, int(flat.text.size()), false, content.style, r.width, r);
    // Read before the document is moved out below.
    const QSizeF size(std::ceil(b.doc->idealWidth()), b.doc->size().height());
    if (built)
        *built = std::move(b.doc);
    return size;
}

// Slot rectangles are relative to the paragraph's corner, which the translation accounts for.
// Drawing the document leaves the slots blank, because their handler paints nothing, and the
// formulas then fill them.
void paintMathParagraph(QPainter& painter, const MathParagraphState& state,
                        const QPointF& topLeft) {
    if (!state.document)
        return;
    painter.save();
    painter.translate(topLeft);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, state.color);
    if (state.hasText)
        state.document->documentLayout()->draw(&painter, context);
    for (const InlineSlot& slot : state.inlines) {
        // paintFormula derives its scale from the slot's width, which gives back the scale chosen
        // when the paragraph was built. Gap slots are passed over and stay blank.
        if (slot.kind == InlineSlot::Kind::formula)
            paintFormula(painter, state.formulas.at(slot.index), slot.rect);
    }
    painter.restore();
}

} // namespace orva::ui
