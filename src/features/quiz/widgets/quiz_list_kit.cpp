/*
 * Supplies the page set-up and small painted widgets for quiz lists. The box, tile and spinner
 * read the theme anew in each paint, the first two through functions given by their creator, so a
 * theme change needs only a repaint. The spinner also depends on a clock, which its show and hide
 * events start and stop.
 */
#include "features/quiz/widgets/quiz_list_kit.h"

#include "ui/kit/scroll_page.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::features::quiz {

ui::ScrollPage* quizListScrollPage(ui::ScreenContext& context, ui::AppBarOptions bar,
                                   ui::PullToRefresh::Refresh refresh) {
    ui::ScrollPageOptions options;
    options.appBar = std::move(bar);
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                       ui::AppSpacing::xxl};
    options.refresh = std::move(refresh);
    // Passes the container's address, not a copy, so the container has to live as long as the page
    // uses it.
    options.session = &context.container;
    return new ui::ScrollPage(std::move(options));
}

QuizBox::QuizBox(QWidget* child, QuizBoxLookOf look, qreal radius, QMargins inset, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_radius(radius) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(inset);
    box->setSpacing(0);
    // Adding the child to this layout makes the box its parent, so it is deleted with the box.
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
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole border inside: a
    // width of 100 is drawn from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Without a border the pen must be switched off, or the painter's default one would draw an
    // outline.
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
    // The fill goes down before the icon, which would otherwise be covered.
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
    // Centres a 24 px square: a widget 200 wide and 48 high puts its corner at 88, 12.
    const QRectF box(QPointF(width() / 2.0 - 12, height() / 2.0 - 12), QSizeF(24, 24));
    ui::paintSpinner(painter, box, ui::themeOf(this).scheme.primary, 2.5, m_clock->phase());
}

void QuizSpinner::showEvent(QShowEvent*) {
    m_clock->setRunning(true);
}

void QuizSpinner::hideEvent(QHideEvent*) {
    // Stopped while hidden, so an unseen spinner causes no ticking or repaints.
    m_clock->setRunning(false);
}

} // namespace orva::features::quiz
