/*
 * Shows a display formula in a painted rounded frame, with a caption below when one is given. The
 * constructor lays out the trimmed TeX and hands the result to a scroller inside the frame. A
 * theme change runs that layout again from the stored TeX, because a laid-out formula carries its
 * own colour. The frame's look comes from two free functions, which the frame widget calls with
 * its current rectangle.
 */
#include "ui/mathtext/formula_box.h"

#include "l10n/tr.h"
#include "ui/mathtext/content_text.h"
#include "ui/mathtext/math_markup.h"
#include "ui/mathtext/math_piece_views.h"
#include "ui/text/text_style.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::ui {

namespace {

constexpr qreal kFormulaBoxFontSize = 20;
constexpr int kFormulaBoxPadX = 16, kFormulaBoxPadY = 18;
constexpr qreal kFormulaBoxRadius = 16;
constexpr int kFormulaCaptionGap = 8;

TextStyle formulaBoxStyle(const AppTheme& theme) {
    TextStyle style = theme.baseStyle().withSize(kFormulaBoxFontSize);
    style.color = theme.scheme.onSurface;
    return style;
}

class FormulaFrame : public QWidget {
public:
    // The empty size passed here does not matter: only the colours, border width and radius are
    // used, and paintEvent puts in the real rectangle each time. A resize therefore needs no new
    // state.
    FormulaFrame(const AppTheme& theme, QWidget* parent)
        : QWidget(parent)
        , m_colors(layoutFormulaFrame({}, theme)) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setTheme(const AppTheme& theme) {
        m_colors = layoutFormulaFrame({}, theme);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        FormulaFrameState state = m_colors;
        // Half of the border width of 1 set in layoutFormulaFrame; the two have to change together
        // or the line is cut at the widget's edge.
        state.rect = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        paintFormulaFrame(painter, state);
    }

private:
    FormulaFrameState m_colors;
};

} // namespace

FormulaFrameState layoutFormulaFrame(const QSizeF& size, const AppTheme& theme) {
    FormulaFrameState s;
    s.borderWidth = 1;
    const qreal half = s.borderWidth / 2;
    // A size of 200 by 80 gives a rectangle at (0.5, 0.5) measuring 199 by 79, and the stroke
    // centred on it reaches exactly to the outer edge.
    s.rect = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
    s.fill = theme.scheme.surface;
    s.border = theme.tokens->formulaBorder;
    s.radius = kFormulaBoxRadius;
    return s;
}

void paintFormulaFrame(QPainter& painter, const FormulaFrameState& s) {
    painter.save();
    painter.setPen(QPen(s.border, s.borderWidth));
    painter.setBrush(s.fill);
    painter.drawRoundedRect(s.rect, s.radius, s.radius);
    painter.restore();
}

FormulaBox::FormulaBox(const AppTheme& theme, const QString& latex,
                       const std::optional<QString>& caption, QWidget* parent)
    : QWidget(parent)
    , m_tex(latex.trimmed()) {
    const QString& tex = m_tex;
    const TextStyle style = formulaBoxStyle(theme);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFormulaCaptionGap);

    m_frame = new FormulaFrame(theme, this);
    // The frame is the formula's one node, read as symbols; the views inside it are left out.
    makeTappable(m_frame, {});
    // The sentence and the script words inside spokenFormula both come from the translations, so
    // the whole name is built again from m_tex instead of being stored.
    onLanguageChange(m_frame, [this] {
        m_frame->setAccessibleName(
            l10n::Tr::tr(u"widgets.formula.semantics", {{"latex", markup::spokenFormula(m_tex)}}));
    });
    auto* inside = new QHBoxLayout(m_frame);
    inside->setContentsMargins(kFormulaBoxPadX, kFormulaBoxPadY, kFormulaBoxPadX, kFormulaBoxPadY);
    m_scroller =
        new DisplayFormulaView(layoutFormula(tex, style, math::MathStyle::display), true, m_frame);
    // Formulas run left to right even when the interface around them is laid out right to left.
    m_scroller->setLayoutDirection(Qt::LeftToRight);
    inside->addWidget(m_scroller);
    column->addWidget(m_frame);

    // A missing or blank caption leaves m_caption null, which setTheme has to test for.
    if (caption && !caption->trimmed().isEmpty()) {
        ContentTextOptions options;
        options.style = theme.text.bodySmall;
        options.alignment = Qt::AlignHCenter;
        m_caption = new ContentText(theme, *caption, options, this);
        column->addWidget(m_caption);
    }
}

void FormulaBox::setTheme(const AppTheme& theme) {
    // The cast holds because the constructor stores nothing but a FormulaFrame here; that class is
    // local to this file, so the header can only name a QWidget.
    static_cast<FormulaFrame*>(m_frame)->setTheme(theme);
    m_scroller->setFormula(layoutFormula(m_tex, formulaBoxStyle(theme), math::MathStyle::display));
    if (m_caption)
        m_caption->setTheme(theme);
}

} // namespace orva::ui
