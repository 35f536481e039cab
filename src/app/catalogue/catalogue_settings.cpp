/*
 * Adds three settings screens to the catalogue list, each with the same pupil and subjects and
 * each on a canvas 440 wide. Nothing is built while the list is filled: the entries hold lambdas
 * that CatalogueStage calls later with its own graph and window, so a lambda takes its context
 * from the graph it is given and captures nothing.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "features/settings/brand_settings_screen.h"
#include "features/settings/font_settings_screen.h"
#include "features/settings/settings_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::app {

void addSettingsScreens(QList<CatalogueScreen>& out) {
    using namespace features::settings;
    CatalogueSetup setup;
    setup.user = cataloguePupil(3, 31);
    setup.subjects = catalogueSubjects();
    out << CatalogueScreen{
        QStringLiteral("settings"), QStringLiteral("SettingsScreen · demo section"),
        QSize(440, 1320), setup,
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new SettingsScreen(g.context())); }};
    out << CatalogueScreen{
        QStringLiteral("settings"), QStringLiteral("BrandSettingsScreen · following the subject"),
        QSize(440, 1320), setup,
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new BrandSettingsScreen(g.context())); }};
    out << CatalogueScreen{
        QStringLiteral("settings"), QStringLiteral("FontSettingsScreen"), QSize(440, 2500), setup,
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new FontSettingsScreen(g.context())); }};
}

} // namespace orva::app
