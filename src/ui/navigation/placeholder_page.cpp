#include "ui/navigation/placeholder_page.h"

#include "ui/kit/app_bar.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orva::ui {

PlaceholderPage::PlaceholderPage(QString routeName, QString details, QWidget* parent)
    : QWidget(parent)
    , m_routeName(std::move(routeName))
    , m_details(std::move(details)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_appBar = new AppBar({}, this);
    layout->addWidget(m_appBar);
    layout->addStretch(1);
    m_notice = new KitText(
        LiveText("common.coming_soon"),
        [](const AppTheme& t) { return t.text.titleMedium.withColor(t.colors.secondaryText); },
        this);
    m_notice->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_notice);
    layout->addStretch(1);
}

void PlaceholderPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), themeOf(this).colors.page);
}

} // namespace orva::ui
