/*
 * Lays out and paints one centred paragraph in which a single stretch has its own weight and
 * colour. Measuring and painting both go through layoutAt, which builds a new QTextLayout from the
 * current theme on each call, so no layout is kept that could go stale and the height reported to
 * the parent layout matches what is drawn. setText replaces the string and its stretch together,
 * then asks for new geometry and a repaint.
 */
#include "features/auth/widgets/emphasis_text.h"

#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orva::features::auth {

AuthEmphasisText::AuthEmphasisText(ui::StyleOf base, ui::StyleOf emphasis, QWidget* parent)
    : QWidget(parent)
    , m_base(std::move(base))
    , m_emphasis(std::move(emphasis)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void AuthEmphasisText::setText(QString text, int start, int length) {
    m_text = std::move(text);
    m_start = start;
    m_length = length;
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

std::shared_ptr<QTextLayout> AuthEmphasisText::layoutAt(qreal width, qreal* height) const {
    const auto& theme = ui::themeOf(this);
    const ui::TextStyle base = m_base(theme);
    auto layout = std::make_shared<QTextLayout>(m_text, base.toFont());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    if (m_length > 0) {
        const ui::TextStyle emphasis = m_emphasis(theme);
        QTextLayout::FormatRange range;
        range.start = m_start;
        range.length = m_length;
        range.format.setFontWeight(emphasis.weight);
        if (emphasis.color)
            range.format.setForeground(*emphasis.color);
        layout->setFormats({range});
    }
    const qreal fixed = base.lineHeight ? *base.lineHeight * base.size : -1;
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(std::max<qreal>(width, 1));
        const qreal h = fixed > 0 ? fixed : line.height();
        line.setPosition(QPointF(0, y + (h - line.height()) / 2));
        y += h;
    }
    layout->endLayout();
    if (height)
        *height = y;
    return layout;
}

int AuthEmphasisText::heightForWidth(int width) const {
    qreal h = 0;
    layoutAt(width, &h);
    return static_cast<int>(std::ceil(h));
}

QSize AuthEmphasisText::sizeHint() const {
    // As wide as the text on one line, like the kit's texts.
    const auto line = layoutAt(1e6);
    const int width =
        static_cast<int>(std::ceil(line->lineCount() ? line->lineAt(0).naturalTextWidth() : 0));
    return {width, heightForWidth(width)};
}

QSize AuthEmphasisText::minimumSizeHint() const {
    // Before the widget has a width, wrapping is measured at 320.
    return {120, heightForWidth(width() > 0 ? width() : 320)};
}

void AuthEmphasisText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The pen colours the text outside the stretch, and the stretch too when its style brings no
    // colour.
    p.setPen(m_base(ui::themeOf(this)).color.value_or(palette().color(QPalette::WindowText)));
    layoutAt(width())->draw(&p, QPointF(0, 0));
}

} // namespace orva::features::auth
