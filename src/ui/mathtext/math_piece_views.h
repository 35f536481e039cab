#pragma once
// The views a marked-up text is stacked from: a paragraph with inline formulas, a display
// formula in a horizontal scroller, and a plain text.

#include "ui/mathtext/math_paragraph.h"

#include <QScrollArea>
#include <QWidget>

#include <optional>

namespace orva::ui {

class MathParagraphView : public QWidget {
public:
    // The gap views are reparented here and placed over their slots.
    MathParagraphView(MathParagraphContent content, Qt::Alignment alignment, int maxLines,
                      QList<QWidget*> gapViews, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sets the runs again in another style; the gap views stay.
    void setTextStyle(const TextStyle& style);

    // At the current width.
    const MathParagraphState& state() const { return stateAt(width()); }
    const QList<QWidget*>& gapViews() const { return m_gapViews; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const MathParagraphState& stateAt(int width) const;
    void placeGapViews();

    MathParagraphContent m_content;
    Qt::Alignment m_alignment;
    int m_maxLines;
    QList<QWidget*> m_gapViews;
    // Layouts are kept for the last two widths asked: the one shown and the one measured.
    mutable std::optional<std::pair<int, MathParagraphState>> m_shown, m_measured;
    mutable std::optional<QSize> m_natural;
    // A document to lay out again rather than build one: the one the natural size was measured
    // on, or that of a layout being replaced.
    mutable std::shared_ptr<QTextDocument> m_spare;
};

// A formula on its own: it scrolls sideways when wider than the view, never wraps or shrinks.
class DisplayFormulaView : public QScrollArea {
public:
    // Centred, or at the start edge of the view's direction.
    DisplayFormulaView(FormulaVisual formula, bool centred, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    const FormulaVisual& formula() const { return m_formula; }
    void setFormula(FormulaVisual formula);
    // Where the formula sits in the scrolled content.
    QRectF formulaRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight() const;
    void sizeCanvas();

    FormulaVisual m_formula;
    bool m_centred;
};

// Plain text with the text helper: wraps to the width, cut after maxLines with an ellipsis.
class PlainTextView : public QWidget {
public:
    PlainTextView(QString text, TextStyle style, Qt::Alignment alignment, int maxLines,
                  QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    const QString& text() const { return m_text; }
    void setTextStyle(const TextStyle& style);
    TextBox boxAt(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    TextStyle m_style;
    Qt::Alignment m_alignment;
    int m_maxLines;
    // The last widths laid out (a list's layout asks at more than one), and the unbounded size.
    mutable TextLayoutCache m_boxes{3};
    mutable std::optional<QSize> m_natural;
};

} // namespace orva::ui
