/*
 * Lays a fixed-height, self-painted bar over a scroll area whose column the caller fills. The bar
 * has no button widget: backBox() gives the rectangle used both to draw the arrow and to test a
 * click, so the two cannot drift apart. A click there looks up the nearest page-back handler and
 * asks it to go back.
 */
#include "features/settings/settings_page.h"

#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/theme_lookup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::features::settings {

namespace {
constexpr int kSettingsBarHeight = 56, kSettingsBackBox = 48;
} // namespace

SettingsAppBar::SettingsAppBar(QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title)) {
    setFixedHeight(kSettingsBarHeight);
    setAccessibleName(m_title);
}

QSize SettingsAppBar::sizeHint() const {
    return {360, kSettingsBarHeight};
}

QRectF SettingsAppBar::backBox() const {
    // The box sits 4 from the start edge: x = 4 left to right, or 360 - 4 - 48 = 308 in a bar 360
    // wide right to left. Its top is (56 - 48) / 2 = 4.
    const qreal x = layoutDirection() == Qt::RightToLeft ? width() - 4 - kSettingsBackBox : 4;
    return QRectF(x, (height() - kSettingsBackBox) / 2.0, kSettingsBackBox, kSettingsBackBox);
}

void SettingsAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    const auto& look = theme.controls.appBar;
    painter.fillRect(rect(), look.background);
    // The back arrow points to the start edge.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    ui::paintMaterialIcon(
        painter, backBox(),
        ui::MaterialIcon{rtl ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back")},
        look.foreground, 24);
    ui::TextRequest r;
    r.text = m_title;
    // A colour set in the title style wins; otherwise the title takes the bar's foreground, like
    // the arrow.
    r.style = look.title.color ? look.title : look.title.withColor(look.foreground);
    // Room is kept on both sides, though only one has the arrow, so that the title stays centred
    // in the bar. At width 360 it gets 360 - 2 * 60 = 240, starting at x = 60.
    r.maxWidth = std::max<qreal>(0, width() - 2 * (kSettingsBackBox + 12));
    r.direction = layoutDirection();
    r.alignment = Qt::AlignHCenter;
    r.maxLines = 1;
    const ui::TextBox box = ui::layoutText(r);
    ui::paintText(painter, box,
                  QPointF((width() - r.maxWidth) / 2, (height() - box.size.height()) / 2));
}

void SettingsAppBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !backBox().contains(event->position()))
        return;
    // Without a handler above the bar the click does nothing.
    if (const auto back = ui::nearestPageBack(this))
        back->goBack();
}

SettingsPage::SettingsPage(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = new SettingsAppBar(title, this);
    outer->addWidget(m_bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body take the viewport's width, so the column reflows with the page.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(16, 8, 16, 24);
    m_column->setSpacing(0);
    // The layout is already on the body, as QScrollArea expects; the scroll area owns the body
    // from here on.
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll, 1);
}

} // namespace orva::features::settings
