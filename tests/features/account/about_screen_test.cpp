// The about page: which link rows the configuration brings, and a refused address.

#include "account_fixture.h"

#include "features/about/about_routes.h"
#include "features/about/about_screen.h"
#include "features/profile/profile_routes.h"
#include "l10n/tr.h"
#include "ui/kit/account_page.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/routes.h"

#include <gtest/gtest.h>

namespace orva::features::about {
namespace {

using l10n::Tr;
using test::account::AccountGraph;
using Harness = test::account::ScreenHarness<AboutScreen>;

QStringList linkRows(const Harness& h) {
    QStringList names;
    // MenuTile has no meta-object of its own, so it is told apart by its type.
    for (auto* widget : h.screen->findChildren<QWidget*>())
        if (dynamic_cast<ui::MenuTile*>(widget))
            names.append(widget->objectName());
    names.sort();
    return names;
}

TEST(AboutScreen, ShowsTheLinkRowsOfTheConfiguration) {
    struct Case {
        const char* name;
        std::optional<models::AppConfigData> config;
        QStringList rows;
    };
    models::AppConfigData full{};
    full.links.instagram = QStringLiteral("https://instagram.com/orva/");
    full.links.telegram = QStringLiteral("ftp://t.me/orva");
    full.links.privacy = QStringLiteral("https://orva.dz/p");
    full.links.terms = QStringLiteral("https://orva.dz/t");
    full.links.accountDelete = QStringLiteral("https://orva.dz/delete");
    full.links.supportEmail = QStringLiteral(" help@orva.dz ");
    models::AppConfigData blankEmail{};
    blankEmail.links.supportEmail = QStringLiteral("   ");
    const Case cases[] = {
        {"no configuration", std::nullopt, {QStringLiteral("about.licenses")}},
        {"blank support e-mail", blankEmail, {QStringLiteral("about.licenses")}},
        {"everything, a bad telegram address",
         full,
         {QStringLiteral("about.account_delete"), QStringLiteral("about.licenses"),
          QStringLiteral("about.privacy"), QStringLiteral("about.support"),
          QStringLiteral("about.terms"), QStringLiteral("social.instagram")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountGraph graph(c.config);
        Harness h(graph);
        EXPECT_EQ(linkRows(h), c.rows);
    }
    AccountGraph graph(full);
    Harness h(graph);
    EXPECT_EQ(h.tile("social.instagram")->state().subtitle->layout->text(),
              QStringLiteral("@orva"));
    h.tap(h.tile("about.support"));
    ASSERT_EQ(graph.launcher->opened.size(), 1);
    EXPECT_EQ(graph.launcher->opened.first().toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@orva.dz"));
}

TEST(AboutScreen, ARefusedAddressSaysSoAndThePageStays) {
    models::AppConfigData config;
    config.links.terms = QStringLiteral("https://orva.dz/t");
    AccountGraph graph(config);
    graph.launcher->accept = false;
    Harness h(graph);
    h.tap(h.tile("about.terms"));
    EXPECT_EQ(h.snack(), Tr::tr(u"about.link_failed"));
    EXPECT_TRUE(h.screen->isVisible());
}

TEST(AboutScreen, TheRoutesOpenTheAccountScreensOnceInstalled) {
    AccountGraph graph;
    installAboutRoutes(graph.context->routes);
    installProfileRoutes(graph.context->routes);
    auto about = ui::Routes::about();
    std::unique_ptr<QWidget> page(about.builder(*graph.context));
    EXPECT_TRUE(qobject_cast<AboutScreen*>(page.get()));
    auto profile = ui::Routes::profile();
    std::unique_ptr<QWidget> profilePage(profile.builder(*graph.context));
    EXPECT_EQ(QString::fromLatin1(profilePage->metaObject()->className()),
              QStringLiteral("orva::features::profile::ProfileScreen"));
}

TEST(LicencesPage, ListsEveryLibraryWithItsLicence) {
    LicencesPage page(QStringLiteral("App"), QStringLiteral("2.4.1"));
    QStringList texts;
    for (auto* text : page.findChildren<ui::KitText*>())
        texts.append(text->text());
    for (const auto& library : libraryLicences()) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(library.name))) << library.name;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(library.licence))) << library.licence;
    }
}

} // namespace
} // namespace orva::features::about
