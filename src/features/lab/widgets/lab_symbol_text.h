#pragma once
// Text with physics symbols in a small plain notation: "V_b" lowers "b", "x^{-1}" raises
// "-1". Each symbol stays left to right inside Arabic text, laid out as one run of its own.

#include "ui/kit/kit_text.h"
#include "ui/widgets/live_change.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace orva::features::lab {

struct LabScript {
    bool sub = true; // "_"; false: "^"
    QString text;    // braces removed
    bool operator==(const LabScript&) const = default;
};

// A plain stretch of text, or one symbol: base, scripts and an optional closing bracket.
struct LabSymbolPiece {
    QString plain{};
    bool symbol = false;
    QString base{};
    QList<LabScript> scripts{};
    QString close{};
    bool operator==(const LabSymbolPiece&) const = default;
};

// The pieces of a text, left to right in reading order; text without "_" or "^" is one plain
// piece.
QList<LabSymbolPiece> labSymbolPieces(const QString& text);
// Each symbol flattened inside U+2066 … U+2069, for a painted text.
QString labSymbolPlainText(const QString& text);
// Each symbol flattened without the isolates round it, for a text drawn in a fixed cell.
QString labSymbolFlatText(const QString& text);
// What a screen reader says: formulas between dollars read aloud, and each symbol with its
// scripts as script characters or words of the interface ("u_C" reads "u sub C").
QString labSpokenText(const QString& text);

// One drawn run of a symbol, relative to the symbol's origin on the baseline.
struct LabSymbolRun {
    QString text;
    QPointF origin; // baseline start
    bool script = false;
};
struct LabSymbolGeometry {
    QList<LabSymbolRun> runs;
    qreal width = 0;
};
// Scripts at 0.72 of the size, centred on the line, then 0.3 of the size down ("_") or
// 0.32 up ("^").
LabSymbolGeometry layoutLabSymbol(const LabSymbolPiece& piece, const QFont& font);

class LabSymbolText : public QWidget {
public:
    LabSymbolText(ui::LiveText text, ui::StyleOf style, QWidget* parent = nullptr);
    ~LabSymbolText() override;

    void setText(ui::LiveText text);
    void setAlignment(Qt::Alignment alignment);
    // 0: no limit; lines beyond are not drawn.
    void setMaxLines(int lines);
    // The shown text with each symbol as one object character.
    QTextDocument& document() const { return m_document; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuild();
    qreal visibleHeight() const;

    ui::LiveText m_text;
    ui::StyleOf m_style;
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignVCenter;
    int m_maxLines = 0;
    mutable QTextDocument m_document;
    std::unique_ptr<QObject> m_symbols; // draws the symbol objects
};

} // namespace orva::features::lab
