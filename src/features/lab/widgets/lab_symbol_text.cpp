/*
 * Turns marked-up text such as "V_{in}" into something to show, to read aloud or to use plain. Two
 * patterns split a text into plain pieces and symbols, and each output is built from such a list.
 * The widget puts a symbol into its QTextDocument as one inline object with the parts packed into
 * the format; a handler unpacks them to measure and draw. Changes of text, style, language or
 * direction rebuild the document, whereas a resize only wraps it again.
 */
#include "features/lab/widgets/lab_symbol_text.h"

#include "ui/mathtext/math_markup.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextObjectInterface>

#include <cmath>

namespace orva::features::lab {

namespace {

constexpr qreal kLabScriptScale = 0.72;
constexpr qreal kLabSubShift = 0.3;
constexpr qreal kLabSupShift = 0.32;
// Unicode's left-to-right isolate and its closing mark: inside right-to-left text they keep a
// symbol's parts in written order.
constexpr QChar kLabIsolate(0x2066);
constexpr QChar kLabPopIsolate(0x2069);
constexpr int kLabSymbolObject = QTextFormat::UserObject + 17;
constexpr int kLabSymbolBase = QTextFormat::UserProperty + 1;
constexpr int kLabSymbolScripts = QTextFormat::UserProperty + 2;
constexpr int kLabSymbolClose = QTextFormat::UserProperty + 3;
constexpr int kLabSymbolColor = QTextFormat::UserProperty + 4;

// Groups: base, run of scripts, optional closing bracket. "(V_{in}^2)" gives "(V", "_{in}^2" and
// ")". An unbraced script takes all the letters, digits, plus and minus signs that follow, so
// "H_2O" has the script "2O" but "H_{2}O" the script "2".
const QRegularExpression& labSymbolPattern() {
    static const QRegularExpression re(QStringLiteral(
        R"(([A-Za-z0-9()/]*[A-Za-z0-9)])((?:[_^](?:\{[^}]*\}|[A-Za-z0-9+\-]+))+)(\)?))"));
    return re;
}

// Splits the second group of the pattern above, so a change to the script syntax has to be made in
// both.
const QRegularExpression& labScriptPattern() {
    static const QRegularExpression re(QStringLiteral(R"(([_^])(\{[^}]*\}|[A-Za-z0-9+\-]+))"));
    return re;
}

// In pixels, whether the style set pixels or points.
qreal labFontSize(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

QFont labScriptFont(const QFont& font) {
    QFont small = font;
    // At least 1, as Qt refuses a pixel size of zero; 14 pixels give 10.
    small.setPixelSize(std::max(1, int(std::lround(labFontSize(font) * kLabScriptScale))));
    return small;
}

// Undoes the packing in rebuild: "_2" becomes a subscript "2", "^2" a superscript "2". Changing
// one side needs the other.
LabSymbolPiece labPieceOfFormat(const QTextFormat& f) {
    LabSymbolPiece piece;
    piece.symbol = true;
    piece.base = f.stringProperty(kLabSymbolBase);
    piece.close = f.stringProperty(kLabSymbolClose);
    for (const auto& s : f.property(kLabSymbolScripts).toStringList())
        piece.scripts.append({s.startsWith(QLatin1Char('_')), s.mid(1)});
    return piece;
}

// Draws and measures the symbol objects of a document; the object sits on the baseline.
class LabSymbolObjects final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The height is the ascent alone, which puts the bottom of the object on the baseline. A
    // lowered script may be drawn below that box.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QFont font = format.toCharFormat().font();
        return {layoutLabSymbol(labPieceOfFormat(format), font).width,
                QFontMetricsF(font).ascent()};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const QFont font = format.toCharFormat().font();
        const QFont small = labScriptFont(font);
        const auto geometry = layoutLabSymbol(labPieceOfFormat(format), font);
        painter->save();
        // Each run left to right: no bracket mirrored, no sign moved, in Arabic text too.
        painter->setLayoutDirection(Qt::LeftToRight);
        painter->setPen(format.colorProperty(kLabSymbolColor));
        for (const auto& run : geometry.runs) {
            painter->setFont(run.script ? small : font);
            painter->drawText(QPointF(rect.left(), rect.bottom()) + run.origin, run.text);
        }
        painter->restore();
    }
};

} // namespace

QList<LabSymbolPiece> labSymbolPieces(const QString& text) {
    if (!text.contains(QLatin1Char('_')) && !text.contains(QLatin1Char('^')))
        return {LabSymbolPiece{.plain = text}};
    QList<LabSymbolPiece> pieces;
    qsizetype at = 0;
    auto it = labSymbolPattern().globalMatch(text);
    // "I = V_{in}/R" gives plain "I = ", the symbol V with subscript "in", and plain "/R". The
    // position in at marks the end of the last symbol, so the text between and after symbols is
    // kept whole.
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > at)
            pieces.append({.plain = text.mid(at, m.capturedStart() - at)});
        LabSymbolPiece symbol{.symbol = true, .base = m.captured(1), .close = m.captured(3)};
        auto scripts = labScriptPattern().globalMatch(m.captured(2));
        while (scripts.hasNext()) {
            const auto s = scripts.next();
            QString body = s.captured(2);
            if (body.startsWith(QLatin1Char('{')))
                body = body.mid(1, body.size() - 2);
            symbol.scripts.append({s.captured(1) == QLatin1String("_"), body});
        }
        pieces.append(symbol);
        at = m.capturedEnd();
    }
    if (at < text.size())
        pieces.append({.plain = text.mid(at)});
    return pieces;
}

QString labSymbolPlainText(const QString& text) {
    QString out;
    for (const auto& p : labSymbolPieces(text)) {
        if (!p.symbol) {
            out += p.plain;
            continue;
        }
        out += kLabIsolate + p.base;
        for (const auto& s : p.scripts)
            out += s.text;
        out += p.close + kLabPopIsolate;
    }
    return out;
}

QString labSymbolFlatText(const QString& text) {
    return labSymbolPlainText(text).remove(kLabIsolate).remove(kLabPopIsolate);
}

QString labSpokenText(const QString& text) {
    const math::ScriptWords words = ui::markup::spokenScriptWords();
    static const QRegularExpression inner(QStringLiteral("[_^]"));
    QString out;
    // The text is put in spoken form first and split afterwards, so symbols are found in the
    // result, not in the source.
    for (const auto& p : labSymbolPieces(ui::markup::spokenText(text))) {
        if (!p.symbol) {
            out += p.plain;
            continue;
        }
        out += kLabIsolate + p.base;
        // A script may hold scripts of its own ("O_2" of "V_{O_2}").
        for (const auto& s : p.scripts)
            out += math::readScript(
                s.text.contains(inner) ? math::readFormula(s.text, words) : s.text, !s.sub, words);
        out += p.close + kLabPopIsolate;
    }
    return out;
}

// Runs stand side by side, base first, and g.width is both the pen position and the final width; a
// subscript and a superscript of one base follow each other instead of stacking.
LabSymbolGeometry layoutLabSymbol(const LabSymbolPiece& piece, const QFont& font) {
    const QFontMetricsF main(font);
    const QFont small = labScriptFont(font);
    const QFontMetricsF script(small);
    const qreal size = labFontSize(font);
    // The script box centred on the line box, measured from the baseline (down is positive).
    const qreal centred =
        (main.descent() - main.ascent()) / 2 + (script.ascent() - script.descent()) / 2;
    LabSymbolGeometry g;
    g.runs.append({piece.base, {0, 0}, false});
    g.width = main.horizontalAdvance(piece.base);
    for (const auto& s : piece.scripts) {
        // With ascent 13 and descent 3 against 9 and 2 for the script, centred is -5 + 3.5 = -1.5.
        // At size 14 a subscript lands at 2.7, below the baseline, and a superscript at -5.98.
        const qreal y = centred + (s.sub ? kLabSubShift * size : -kLabSupShift * size);
        g.runs.append({s.text, {g.width, y}, true});
        g.width += script.horizontalAdvance(s.text);
    }
    if (!piece.close.isEmpty()) {
        g.runs.append({piece.close, {g.width, 0}, false});
        g.width += main.horizontalAdvance(piece.close);
    }
    return g;
}

LabSymbolText::LabSymbolText(ui::LiveText text, ui::StyleOf style, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_style(std::move(style))
    , m_symbols(std::make_unique<LabSymbolObjects>()) {
    m_document.setDocumentMargin(0);
    // Needed before the first rebuild: the document asks this handler for the size of each symbol.
    m_document.documentLayout()->registerHandler(kLabSymbolObject, m_symbols.get());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts don't ask heightForWidth, and wrapped lines may get no room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

LabSymbolText::~LabSymbolText() = default;

void LabSymbolText::setText(ui::LiveText text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    rebuild();
}

void LabSymbolText::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    rebuild();
}

void LabSymbolText::setMaxLines(int lines) {
    // Zero or less means no limit. The document stays as it is; only the measured height and the
    // clip change.
    m_maxLines = std::max(0, lines);
    updateGeometry();
    update();
}

void LabSymbolText::rebuild() {
    const ui::AppTheme& theme = ui::themeOf(this);
    const ui::TextStyle style = m_style ? m_style(theme) : theme.baseStyle();
    const QFont font = style.toFont();
    const QString text = m_text.resolve();
    m_document.clear();
    m_document.setDefaultFont(font);
    QTextOption option = m_document.defaultTextOption();
    option.setTextDirection(layoutDirection());
    // Left and right swap in right-to-left layouts. The vertical part is masked out since
    // paintEvent handles it.
    option.setAlignment(QStyle::visualAlignment(layoutDirection(), m_alignment) &
                        Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    QTextCursor cursor(&m_document);
    QTextCharFormat plain;
    plain.setFont(font);
    const QColor color = style.color.value_or(theme.scheme.onSurface);
    plain.setForeground(color);
    for (const auto& piece : labSymbolPieces(text)) {
        if (!piece.symbol) {
            cursor.insertText(piece.plain, plain);
            continue;
        }
        QTextCharFormat object = plain;
        object.setObjectType(kLabSymbolObject);
        object.setProperty(kLabSymbolBase, piece.base);
        object.setProperty(kLabSymbolClose, piece.close);
        QStringList scripts;
        for (const auto& s : piece.scripts)
            scripts << (s.sub ? QLatin1Char('_') : QLatin1Char('^')) + s.text;
        object.setProperty(kLabSymbolScripts, scripts);
        object.setProperty(kLabSymbolColor, color);
        cursor.insertText(QString(kLabIsolate), plain);
        // One replacement character stands for the whole symbol, so a line break can't split it.
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
        cursor.insertText(QString(kLabPopIsolate), plain);
    }
    m_document.setTextWidth(width() > 0 ? width() : -1);
    // Built from the source text, as the document holds only replacement characters where symbols
    // stand.
    setAccessibleName(labSpokenText(text));
    updateGeometry();
    update();
}

qreal LabSymbolText::visibleHeight() const {
    const qreal full = m_document.size().height();
    if (m_maxLines <= 0)
        return full;
    int lines = 0;
    for (QTextBlock b = m_document.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (++lines == m_maxLines) {
                // The bottom of the last allowed line: with 20 pixel lines and a limit of 2 it is
                // 20 + 20 = 40 in the first block. Fewer lines than the limit fall through to the
                // full height.
                const QTextLine line = layout->lineAt(i);
                return layout->position().y() + line.y() + line.height();
            }
        }
    }
    return full;
}

QSize LabSymbolText::sizeHint() const {
    // Measures the paragraphs unwrapped, then gives the document back its real width, which
    // painting relies on.
    m_document.setTextWidth(-1);
    const QSize hint(int(std::ceil(m_document.idealWidth())), int(std::ceil(visibleHeight())));
    m_document.setTextWidth(width() > 0 ? width() : -1);
    return hint;
}

QSize LabSymbolText::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

int LabSymbolText::heightForWidth(int w) const {
    m_document.setTextWidth(w);
    const int h = int(std::ceil(visibleHeight()));
    m_document.setTextWidth(width() > 0 ? width() : -1);
    return h;
}

void LabSymbolText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal h = visibleHeight();
    qreal top = 0;
    if (m_alignment & Qt::AlignVCenter)
        top = (height() - h) / 2;
    else if (m_alignment & Qt::AlignBottom)
        top = height() - h;
    painter.translate(0, top);
    // Set after the shift, so the clip moves with the text and hides the lines past the limit.
    painter.setClipRect(QRectF(0, 0, width(), h));
    m_document.drawContents(&painter);
}

void LabSymbolText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    // Each of these changes something rebuild reads: the resolved and spoken text, the theme's
    // style, or the direction.
    case QEvent::LanguageChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        rebuild();
        break;
    default:
        break;
    }
}

void LabSymbolText::resizeEvent(QResizeEvent*) {
    m_document.setTextWidth(width());
}

} // namespace orva::features::lab

#include "lab_symbol_text.moc"
