#include "features/auth/widgets/auth_bar_page.h"

#include "ui/cards/pager_bars.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::features::auth {

AuthBarPage::AuthBarPage(const QString& title, QWidget* body, QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this)) {
    ui::BreadcrumbHeaderInput bar;
    bar.title = title;
    bar.canGoBack = true;
    bar.onBack = [this] {
        if (const auto back = ui::nearestPageBack(this); back && back->canGoBack())
            back->goBack();
    };
    m_header = new ui::BreadcrumbHeader(std::move(bar), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_header);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 20, 16, 32);
    body->setParent(content);
    body->setMaximumWidth(480);
    // Full width up to the cap, then centred: a horizontal alignment would give the column
    // only its size hint's width.
    row->addStretch(0);
    row->addWidget(body, 1, Qt::AlignTop);
    row->addStretch(0);
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(m_scroll, 1);
}

void AuthBarPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::themeOf(this).colors.page);
}

} // namespace orva::features::auth
