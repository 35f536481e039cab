/*
 * Builds a page of two centred labels, a translated notice above the route details, kept in the
 * vertical middle by a stretch at either end.
 */
#include "ui/navigation/placeholder_page.h"

#include "l10n/tr.h"
#include "ui/widgets/live_change.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orva::ui {

PlaceholderPage::PlaceholderPage(QString routeName, QString details, QWidget* parent)
    : QWidget(parent)
    , m_routeName(std::move(routeName))
    , m_details(std::move(details)) {
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* soon = new QLabel(this);
    onLanguageChange(soon, [soon] { soon->setText(l10n::Tr::tr(u"common.coming_soon")); });
    soon->setAlignment(Qt::AlignCenter);
    layout->addWidget(soon);
    // Reads the member because the parameter was already moved from.
    auto* route = new QLabel(m_details, this);
    route->setAlignment(Qt::AlignCenter);
    route->setWordWrap(true);
    // Keeps the details in left-to-right order when the layout is mirrored.
    route->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(route);
    layout->addStretch();
}

} // namespace orva::ui
