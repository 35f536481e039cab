// The about page: which link rows the configuration brings, and a refused address; the
// licences page and its list, generated from the build.

#include "account_fixture.h"

#include "features/about/about_routes.h"
#include "features/about/about_screen.h"
#include "features/about/licence_list.h"
#include "features/profile/profile_routes.h"
#include "l10n/app_strings.h"
#include "l10n/tr.h"
#include "ui/kit/account_page.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/routes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRawFont>
#include <QSet>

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
    // The expected lists below are written in alphabetical order, so the rows compare without
    // regard to their place on the page.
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
    // An ftp address: no telegram row is expected for it, though the link is set.
    full.links.telegram = QStringLiteral("ftp://t.me/orva");
    full.links.privacy = QStringLiteral("https://orva.dz/p");
    full.links.terms = QStringLiteral("https://orva.dz/t");
    full.links.accountDelete = QStringLiteral("https://orva.dz/delete");
    // The spaces must be gone by the time the address is opened; see the mailto check at the end.
    full.links.supportEmail = QStringLiteral(" help@orva.dz ");
    models::AppConfigData blankEmail{};
    // Spaces alone count as no address, so the support row is left out.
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
    // The subtitle is the handle taken from the address: the last part of its path, without the
    // closing slash and with an @ in front.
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
    // The launcher still records the address but answers false, which is how the screen learns
    // that nothing opened.
    graph.launcher->accept = false;
    Harness h(graph);
    h.tap(h.tile("about.terms"));
    EXPECT_EQ(h.snack(), Tr::tr(u"about.link_failed"));
    EXPECT_TRUE(h.screen->isVisible());
}

TEST(AboutScreen, TheRoutesOpenTheAccountScreensOnceInstalled) {
    AccountGraph graph;
    // Both installs come before the builders are called. Each page built below goes into a
    // unique_ptr, since there is no navigator here to own it.
    installAboutRoutes(graph.context->routes);
    installProfileRoutes(graph.context->routes);
    auto about = ui::Routes::about();
    std::unique_ptr<QWidget> page(about.builder(*graph.context));
    EXPECT_TRUE(qobject_cast<AboutScreen*>(page.get()));
    auto profile = ui::Routes::profile();
    std::unique_ptr<QWidget> profilePage(profile.builder(*graph.context));
    // Compared by class name, which needs no declaration of the profile screen here.
    EXPECT_EQ(QString::fromLatin1(profilePage->metaObject()->className()),
              QStringLiteral("orva::features::profile::ProfileScreen"));
}

// What the build links (the names CMake found) and the families of the files in assets/fonts/,
// read from the files themselves.
QSet<QString> linkedLibraries() {
    // The build passes the names as one string with '|' between them; the set drops repeats.
    const QStringList names = QStringLiteral(ORVA_LINKED_LIBRARIES).split(u'|');
    return {names.begin(), names.end()};
}

// Several files of one family, such as its weights, collapse into one name. The 12 is only the
// pixel size QRawFont asks for and does not affect the family.
QSet<QString> shippedFontFamilies() {
    QSet<QString> families;
    const QDir dir(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    for (const QString& file :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        families.insert(QRawFont(dir.filePath(file), 12).familyName());
    return families;
}

TEST(LicenceList, NamesWhatTheProgramLinksAndShipsAndNothingElse) {
    QSet<QString> names;
    for (const auto& entry : libraryLicences()) {
        names.insert(QString::fromUtf8(entry.name));
        EXPECT_FALSE(QString::fromUtf8(entry.licence).isEmpty()) << entry.name;
    }
    const QSet<QString> linked = linkedLibraries();
    // A QSet has no fixed order, so both sides are sorted and joined into one text, which a failed
    // check also prints readably.
    const auto sorted = [](const QSet<QString>& set) {
        QStringList list(set.begin(), set.end());
        list.sort();
        return list.join(QStringLiteral(", "));
    };
    // Equality works in both directions: a library linked without an entry fails, and so does an
    // entry for something no longer linked or shipped.
    EXPECT_EQ(sorted(names), sorted(linked + shippedFontFamilies()));
    // The comparison above would also hold for two lists that both lack a module, so these five
    // are asked for by name.
    for (const char* module : {"Qt Core", "Qt Gui", "Qt Widgets", "Qt Network", "Qt Svg"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(module))) << module;
    // Engines that only a web view or the PDF module would bring.
    for (const char* engine : {"WebEngine", "Pdf", "Chromium", "PDFium"}) {
        for (const QString& name : names) {
            // A name that the build itself reports as linked is let through, whatever it contains.
            if (!linked.contains(name)) {
                EXPECT_FALSE(name.contains(QString::fromUtf8(engine))) << name.toStdString();
            }
        }
    }
}

TEST(LicenceList, FontsCarryTheirPackagesLicencesAndNotesInEveryLanguage) {
    // Pins the licence of these entries alone; a name outside the map is skipped below, so add it
    // here to have its licence checked.
    const QHash<QString, QString> expected{
        {QStringLiteral("Cairo"), QStringLiteral("SIL Open Font License 1.1")},
        {QStringLiteral("Alexandria"), QStringLiteral("SIL Open Font License 1.1")},
        {QStringLiteral("Orva Symbols"), QStringLiteral("SIL Open Font License 1.1")},
        {QStringLiteral("Material Symbols Filled"), QStringLiteral("Apache License 2.0")},
        {QStringLiteral("Material Symbols Rounded"), QStringLiteral("Apache License 2.0")},
        {QStringLiteral("Qt Core"), QStringLiteral("GNU LGPL 3.0")},
    };
    for (const auto& entry : libraryLicences()) {
        const QString name = QString::fromUtf8(entry.name);
        if (expected.contains(name)) {
            EXPECT_EQ(QString::fromUtf8(entry.licence), expected[name]);
        }
        // A note is optional and holds a translation key, not text. lookup() takes the language as
        // an argument, so all three are checked without switching the app's language.
        if (entry.note) {
            for (const char* language : {"ar", "fr", "en"}) {
                EXPECT_TRUE(l10n::AppStrings::lookup(QString::fromLatin1(language),
                                                     QString::fromUtf8(entry.note)))
                    << entry.note << " in " << language;
            }
        }
    }
}

TEST(LicencesPage, ShowsEveryEntryWithItsLicenceAndNote) {
    LicencesPage page(QStringLiteral("App"), QStringLiteral("2.4.1"));
    QStringList texts;
    // The page is neither shown nor given time to process events, so its texts must exist when the
    // constructor returns.
    for (auto* text : page.findChildren<ui::KitText*>())
        texts.append(text->text());
    for (const auto& entry : libraryLicences()) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(entry.name))) << entry.name;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(entry.licence))) << entry.licence;
        if (entry.note) {
            // The entry holds the key while the page shows its translation, so the key is
            // translated before comparing.
            EXPECT_TRUE(texts.contains(Tr::tr(QString::fromUtf8(entry.note)))) << entry.note;
        }
    }
    EXPECT_TRUE(texts.contains(Tr::tr(u"about.licenses.libraries")));
    EXPECT_TRUE(texts.contains(Tr::tr(u"about.licenses.fonts")));
}

} // namespace
} // namespace orva::features::about
