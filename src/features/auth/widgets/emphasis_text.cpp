#include "features/auth/widgets/emphasis_text.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orva::features::auth {

AuthEmphasisText::AuthEmphasisText(QString text, int start, int length, ui::TextStyle base,
                                   ui::TextStyle emphasis, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_start(start)
    , m_length(length)
    , m_base(std::move(base))
    , m_emphasis(std::move(emphasis)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(m_text);
}

std::shared_ptr<QTextLayout> AuthEmphasisText::layoutAt(qreal width, qreal* height) const {
    auto layout = std::make_shared<QTextLayout>(m_text, m_base.toFont());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    if (m_length > 0) {
        QTextLayout::FormatRange range;
        range.start = m_start;
        range.length = m_length;
        range.format.setFontWeight(m_emphasis.weight);
        if (m_emphasis.color)
            range.format.setForeground(*m_emphasis.color);
        layout->setFormats({range});
    }
    const qreal fixed = m_base.lineHeight ? *m_base.lineHeight * m_base.size : -1;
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
    return {120, heightForWidth(width() > 0 ? width() : 320)};
}

void AuthEmphasisText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_base.color.value_or(palette().color(QPalette::WindowText)));
    layoutAt(width())->draw(&p, QPointF(0, 0));
}

} // namespace orva::features::auth
