/*
 * Adds the home shell, the onboarding steps and the subject switcher to the catalogue list. A
 * local helper turns year, stream and the presence of years into a setup, and every entry pairs
 * such a setup with a lambda that fills the window later. When a stage is made for an entry, its
 * optional prepare step acts on the provider graph first and the build lambda runs after it.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "features/onboarding/onboarding_year_screen.h"
#include "features/shell/physics_shell.h"
#include "features/subjects/subject_switcher.h"
#include "providers/network_status_notifier.h"
#include "ui/kit/section_header.h"
#include "ui/widgets/modal_sheet.h"

namespace orva::app {

void addShellScreens(QList<CatalogueScreen>& out) {
    using features::onboarding::OnboardingMode;
    using features::onboarding::OnboardingYearScreen;
    // With withYears false the list is empty but still set, so CatalogueGraph overrides the years
    // provider with no years instead of leaving that provider alone. The "no years" entry depends
    // on this difference.
    const auto setup = [](std::optional<qint64> year, std::optional<qint64> stream,
                          bool withYears = true) {
        CatalogueSetup s;
        s.user = cataloguePupil(year, stream);
        s.years = withYears ? catalogueYears() : QList<models::SchoolYear>{};
        s.subjects = catalogueSubjects();
        return s;
    };
    const QSize phone(440, 860);
    out << CatalogueScreen{QStringLiteral("shell"), QStringLiteral("PhysicsShell · home"), phone,
                           setup(1, std::nullopt), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::shell::PhysicsShell(g.context()));
                           }};
    auto offline = setup(1, std::nullopt);
    // Runs on the finished graph before the stage creates its window, so the shell is built with
    // the network already reported as down and never passes through an online state first.
    offline.prepare = [](CatalogueGraph& g) {
        g.container().notifierHandle(providers::networkStatusProvider)->report(false);
    };
    out << CatalogueScreen{QStringLiteral("shell"), QStringLiteral("PhysicsShell · offline"), phone,
                           offline, [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::shell::PhysicsShell(g.context()));
                           }};
    out << CatalogueScreen{
        QStringLiteral("shell"), QStringLiteral("OnboardingYearScreen · first run, year step"),
        phone, setup(2, std::nullopt), [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new OnboardingYearScreen(g.context(), OnboardingMode::firstRun));
        }};
    out << CatalogueScreen{
        QStringLiteral("shell"), QStringLiteral("OnboardingYearScreen · edit, year step"), phone,
        setup(2, 22), [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new OnboardingYearScreen(g.context(), OnboardingMode::edit));
        }};
    out << CatalogueScreen{
        QStringLiteral("shell"), QStringLiteral("OnboardingYearScreen · edit, stream step"), phone,
        setup(2, 22), [](CatalogueGraph& g, QWidget& w) {
            auto* screen = new OnboardingYearScreen(g.context(), OnboardingMode::edit);
            fillWindow(w, screen);
            // The stream step is reached by pressing the screen's own button, so pending events
            // are settled first to let the year step take in its data. The stage settles again
            // after this lambda returns, which carries the click through.
            settleEvents();
            screen->bottomButton()->click();
        }};
    out << CatalogueScreen{
        QStringLiteral("shell"), QStringLiteral("OnboardingYearScreen · no years"), QSize(440, 640),
        setup(std::nullopt, std::nullopt, false), [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new OnboardingYearScreen(g.context(), OnboardingMode::firstRun));
        }};
    out << CatalogueScreen{
        QStringLiteral("shell"), QStringLiteral("SubjectSwitcherSheet"), QSize(440, 640),
        setup(1, std::nullopt), [](CatalogueGraph& g, QWidget& w) {
            ui::openSheet(&w, new features::subjects::SubjectSwitcherSheet(g.context()), true);
        }};
}

} // namespace orva::app
