/*
 * Paints a day's progress as a small fixed-size widget. setCounts() stores the numbers and asks
 * for a repaint; paintEvent() then chooses between a ring with its counts and a plain disc with an
 * icon. Colours and text style are looked up from the theme at each paint.
 */
#include "features/planner/widgets/planner_day_ring.h"

#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

namespace orva::features::planner {

namespace {
constexpr qreal kDayRingSize = 64;
constexpr qreal kDayRingStroke = 6;
constexpr qreal kDayRingIcon = 26;
} // namespace

PlannerDayRing::PlannerDayRing(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(int(kDayRingSize), int(kDayRingSize));
}

void PlannerDayRing::setCounts(int done, int total) {
    m_done = done;
    m_total = total;
    update();
}

QString PlannerDayRing::centreText() const {
    return m_total > 0 ? QString::number(m_done) + u'/' + QString::number(m_total) : QString();
}

void PlannerDayRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the box is inset by half the stroke: 3 on each side turns 64
    // into 58, and the outer edge stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(kDayRingStroke / 2, kDayRingStroke / 2,
                                               -kDayRingStroke / 2, -kDayRingStroke / 2);
    if (m_total > 0)
        paintCounts(p, box);
    else
        paintEmpty(p, box);
}

void PlannerDayRing::paintCounts(QPainter& p, const QRectF& box) const {
    const auto& theme = ui::themeOf(this);
    p.setPen(QPen(theme.tokens->brandSoft, kDayRingStroke));
    p.drawEllipse(box);
    QPen arc(theme.scheme.primary, kDayRingStroke);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // drawArc() counts in sixteenths of a degree, from three o'clock and anticlockwise. Starting
    // at 90 * 16 puts zero at the top and the minus sign runs clockwise: 1 of 4 gives -1440, a
    // quarter turn. A zero span is skipped, as its round caps could still leave a dot.
    const int span = -qRound(360.0 * 16 * m_done / m_total);
    if (span != 0)
        p.drawArc(box, 90 * 16, span);
    ui::TextRequest r;
    r.text = centreText();
    r.style = theme.text.titleSmall.withWeight(800).withSize(15);
    r.direction = Qt::LeftToRight;
    r.maxLines = 1;
    const ui::TextBox text = ui::layoutText(r);
    ui::paintText(p, text, box.center() - QPointF(text.size.width(), text.size.height()) / 2);
}

void PlannerDayRing::paintEmpty(QPainter& p, const QRectF& box) const {
    const auto& theme = ui::themeOf(this);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.tokens->brandSoft);
    p.drawEllipse(box);
    ui::paintMaterialIcon(p,
                          QRectF(box.center() - QPointF(kDayRingIcon, kDayRingIcon) / 2,
                                 QSizeF(kDayRingIcon, kDayRingIcon)),
                          ui::MaterialIcon{QStringLiteral("event_note")}, theme.tokens->brandInk,
                          kDayRingIcon);
}

} // namespace orva::features::planner
