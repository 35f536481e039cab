#include "features/quiz/widgets/quiz_list_kit.h"

#include "ui/kit/kit_scroll_bars.h"
#include "ui/kit/session_widgets.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::features {

QuizListPage::QuizListPage(ui::ScreenContext& context, ui::AppBarOptions bar,
                           ui::PullToRefresh::Refresh refresh, QWidget* parent)
    : QWidget(parent) {
    m_bar = new ui::AppBar(std::move(bar));
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::useKitScrollBars(m_scroll);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                                 ui::AppSpacing::xxl);
    m_column->setSpacing(0);
    m_scroll->setWidget(body);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_refresh = new ui::SessionRefreshIndicator(context.container, m_scroll, std::move(refresh));

    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_outer->addWidget(m_bar);
    m_outer->addWidget(m_refresh, 1);
    // A wrapped title is measured again once every widget has taken the new fonts.
    ui::onSettingsChange(m_bar, [bar = m_bar] {
        QCoreApplication::postEvent(bar, new QEvent(QEvent::LayoutRequest));
    });
}

void QuizListPage::setHeader(QWidget* header) {
    if (m_header)
        m_header->deleteLater();
    m_header = header;
    if (header)
        m_outer->insertWidget(1, header);
}

void QuizListPage::setBottom(QWidget* bottom) {
    if (m_bottom == bottom)
        return;
    if (m_bottom) {
        m_bottom->hide();
        m_bottom->deleteLater();
    }
    m_bottom = bottom;
    if (bottom)
        m_outer->addWidget(bottom);
}

void QuizListPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::themeOf(this).colors.page);
}

QuizBox::QuizBox(QWidget* child, QuizBoxLookOf look, qreal radius, QMargins inset, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_radius(radius) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(inset);
    box->setSpacing(0);
    box->addWidget(child);
}

void QuizBox::setLook(QuizBoxLookOf look) {
    m_look = std::move(look);
    update();
}

void QuizBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QuizBoxLook look = m_look(ui::themeOf(this));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(look.border ? QPen(*look.border, 1) : QPen(Qt::NoPen));
    painter.setBrush(look.fill);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

QuizIconTile::QuizIconTile(ui::MaterialIcon icon, qreal side, qreal iconSize, qreal radius,
                           QuizColorOf fill, QuizColorOf ink, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_iconSize(iconSize)
    , m_radius(radius)
    , m_fill(std::move(fill))
    , m_ink(std::move(ink)) {
    setFixedSize(qCeil(side), qCeil(side));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QuizIconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill(theme));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    ui::paintMaterialIcon(painter, QRectF(rect()), m_icon, m_ink(theme), m_iconSize);
}

QuizSpinner::QuizSpinner(QWidget* parent)
    : QWidget(parent)
    , m_clock(new ui::SpinnerClock(this)) {
    setFixedHeight(48);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QuizSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(width() / 2.0 - 12, height() / 2.0 - 12), QSizeF(24, 24));
    ui::paintSpinner(painter, box, ui::themeOf(this).scheme.primary, 2.5, m_clock->phase());
}

void QuizSpinner::showEvent(QShowEvent*) {
    m_clock->setRunning(true);
}

void QuizSpinner::hideEvent(QHideEvent*) {
    m_clock->setRunning(false);
}

} // namespace orva::features
