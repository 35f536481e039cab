// The brand and font pages: the follow-the-subject row, font choices that keep the other
// choice, the notes, and the brand sample's light and dark colours.

#include "settings_fixture.h"

#include "features/settings/brand_row.h"
#include "features/settings/brand_sample.h"
#include "features/settings/brand_settings_screen.h"
#include "features/settings/font_row.h"
#include "features/settings/font_settings_screen.h"
#include "l10n/tr.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::settings {
namespace {

using l10n::Tr;
using models::AppFont;
using models::FontSettings;
using test::settings::SettingsGraph;
using test::settings::SettingsGraphOptions;

// A missing row fails the test here, but the assertion ends only this helper and the caller goes
// on. The click lands at a fixed point in the row's own coordinates.
void tapRow(QWidget* row) {
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
}

// Without a subject the row falls back to the blue palette and a text that says so. With
// chemistry, the palette name "green" picks the colours and the short name goes into the
// description.
TEST(BrandSettings, FollowTheSubjectRowShowsTheSubjectsPaletteOrBlue) {
    models::Subject chemistry;
    chemistry.shortName = QStringLiteral("Chimie et physique des matériaux");
    chemistry.palette = QStringLiteral("green");
    struct Case {
        std::optional<models::Subject> subject;
        core::AppBrand palette;
        QString description;
    };
    const QList<Case> cases{
        {std::nullopt, core::AppBrand::blue, Tr::tr(u"settings.brand.subject.description_none")},
        {chemistry, core::AppBrand::green,
         Tr::tr(u"settings.brand.subject.description",
                {{QStringLiteral("subject"), "Chimie et physique des matériaux"}})},
    };
    for (const Case& c : cases) {
        // The subject is fixed when the graph is built, so each case needs a graph of its own.
        SettingsGraph graph(SettingsGraphOptions{.subject = c.subject});
        auto* screen = graph.open<BrandSettingsScreen>();
        BrandRow* row = screen->subjectRow();
        EXPECT_EQ(row->sample()->brandPalette(), ui::AppPalette::of(c.palette));
        EXPECT_EQ(row->description()->text(), c.description);
        // A description of two lines gets the height of two.
        ui::KitText* text = row->description();
        // heightForWidth() gives the height the wrapped text needs at its present width. A row
        // that kept room for a single line would come out smaller and fail.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_FALSE(row->isSelected()); // blue is chosen by default
        EXPECT_TRUE(screen->brandRows()[0]->isSelected());
    }
}

TEST(BrandSettings, OnlyANewChoiceIsStored) {
    SettingsGraph graph;
    auto* screen = graph.open<BrandSettingsScreen>();
    // The store records every write, so an empty list shows that tapping the selected row saves
    // nothing, not even the same value again.
    tapRow(screen->brandRows()[0]); // blue, already chosen
    graph.settle();
    EXPECT_TRUE(graph.store->writes.isEmpty());
    tapRow(screen->subjectRow());
    graph.settle();
    ASSERT_EQ(graph.store->writes.size(), 1);
    // The choice is stored as "subject" and not as the colour it stands for now, so the brand can
    // follow a later change of subject.
    EXPECT_EQ(std::get<QString>(graph.store->writes[0].second), QStringLiteral("subject"));
    EXPECT_TRUE(screen->subjectRow()->isSelected());
    EXPECT_FALSE(screen->brandRows()[0]->isSelected());
}

// Dereferences the stored text directly, so it may be called only once fonts have been seeded or
// chosen.
FontSettings storedFonts(const SettingsGraph& graph) {
    return FontSettings::decode(*graph.store->getString(providers::settingsKeys::fonts));
}

// An empty heading follows the body font, while a heading of cairo over a cairo body looks the
// same but is a choice of its own. The test moves from the first state to the second and back.
TEST(FontSettings, AHeadingEqualToTheBodyIsItsOwnChoiceUntilSameIsChosen) {
    SettingsGraph graph;
    // Seeded before the page opens, so the page starts from these fonts.
    graph.store->seed(providers::settingsKeys::fonts, FontSettings{AppFont::cairo, {}}.encode());
    auto* screen = graph.open<FontSettingsScreen>();
    EXPECT_TRUE(screen->sameRow()->isSelected());

    tapRow(graph.window.findChild<QWidget*>(QStringLiteral("font-heading-cairo")));
    graph.settle();
    EXPECT_EQ(storedFonts(graph), (FontSettings{AppFont::cairo, AppFont::cairo}));
    // The second heading row is cairo. The same-as-body row must lose its mark, although both
    // fonts are equal.
    EXPECT_TRUE(screen->headingRows()[1]->isSelected());
    EXPECT_FALSE(screen->sameRow()->isSelected());

    tapRow(screen->sameRow());
    graph.settle();
    // The raw text is checked here, because it shows that the heading is written as an explicit
    // null and not as the body's font.
    const QString stored = *graph.store->getString(providers::settingsKeys::fonts);
    EXPECT_TRUE(stored.contains(QStringLiteral("\"heading\":null"))) << stored.toStdString();
    EXPECT_TRUE(screen->sameRow()->isSelected());
}

// Runs once with no heading and once with almarai; changing the body from cairo to alexandria must
// leave either as it was.
TEST(FontSettings, AnotherBodyFontKeepsTheHeadingChoice) {
    for (std::optional<AppFont> heading :
         {std::optional<AppFont>(), std::optional(AppFont::almarai)}) {
        SettingsGraph graph;
        graph.store->seed(providers::settingsKeys::fonts,
                          FontSettings{AppFont::cairo, heading}.encode());
        auto* screen = graph.open<FontSettingsScreen>();
        tapRow(graph.window.findChild<QWidget*>(QStringLiteral("font-body-alexandria")));
        graph.settle();
        EXPECT_EQ(storedFonts(graph), (FontSettings{AppFont::alexandria, heading}));
        EXPECT_TRUE(screen->bodyRows()[4]->isSelected());
        // The same-as-body row is selected exactly when no heading is stored, whatever the body
        // font is.
        EXPECT_EQ(screen->sameRow()->isSelected(), !heading);
        // The same-as-body row is set in the body font.
        EXPECT_EQ(screen->sameRow()->content().family, QStringLiteral("Alexandria"));
    }
}

TEST(FontSettings, OnlyTajawalAndAlmaraiRowsHaveANote) {
    SettingsGraph graph;
    auto* screen = graph.open<FontSettingsScreen>();
    // The rows of both groups follow this order, so one index finds a font and its row in either
    // group.
    const QList<AppFont> fonts = models::allAppFonts();
    for (const QList<FontRow*>* group : {&screen->bodyRows(), &screen->headingRows()}) {
        for (int i = 0; i < fonts.size(); ++i) {
            const bool noted = fonts[i] == AppFont::tajawal || fonts[i] == AppFont::almarai;
            EXPECT_EQ((*group)[i]->note() != nullptr, noted) << i;
        }
    }
    EXPECT_EQ(screen->sameRow()->note(), nullptr);
}

// Each probe names a part of the sample, a point inside it and the colour expected there in light
// and dark. All of them are checked in both themes and both directions, four images in total.
TEST(BrandSample, PaintsTheColumnOfTheThemeMirroredRightToLeft) {
    const ui::BrandPalette& p = ui::AppPalette::of(core::AppBrand::green);
    struct Probe {
        const char* name;
        QPointF ltr; // left to right; mirrored for right to left
        QColor light, dark;
    };
    // The points are for the left-to-right layout. The button is the one part with the same colour
    // in both themes.
    const QList<Probe> probes{
        {"page", {45, 33}, p.brand50, p.surfaceDark},
        {"bar", {70, 12}, p.brand100, p.surfaceAltDark},
        {"stroke", {20, 18}, p.navy, p.primaryLight},
        {"fill", {20, 40}, p.brand, p.primaryLight},
        {"track", {78, 40}, p.brand200, p.primarySoftDark},
        {"button", {26, 58}, p.primary, p.primary},
        {"dot", {79, 58}, p.accent, p.accentLight},
    };
    for (ui::Brightness b : {ui::Brightness::light, ui::Brightness::dark}) {
        for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(testing::Message() << (b == ui::Brightness::dark ? "dark " : "light ")
                                            << (dir == Qt::RightToLeft ? "rtl" : "ltr"));
            // Declared before the window, so the window and the sample it owns are destroyed while
            // the host still exists.
            ui::ThemeHost host({}, b);
            QWidget window;
            ui::setWindowThemeHost(&window, &host);
            auto* sample = new BrandSample(p, &window);
            sample->setLayoutDirection(dir);
            window.resize(sample->size());
            // grab() renders the widget into an image without the window being shown.
            const QImage image = sample->grab().toImage();
            for (const Probe& probe : probes) {
                // Mirroring turns a point around the sample's width: the bar at x = 70 is looked
                // up at the width minus 70, while y stays as it is.
                const qreal x =
                    dir == Qt::RightToLeft ? kBrandSampleWidth - probe.ltr.x() : probe.ltr.x();
                // rgb() leaves out transparency on both sides, so only the red, green and blue
                // parts have to match.
                EXPECT_EQ(image.pixelColor(QPoint(int(x), int(probe.ltr.y()))).rgb(),
                          (b == ui::Brightness::dark ? probe.dark : probe.light).rgb())
                    << probe.name;
            }
        }
    }
}

} // namespace
} // namespace orva::features::settings
