/*
 * Adds the unit's download action and download sheet to the catalogue list, once for each offline
 * state worth showing. offlineStateOf turns a look into a complete state, and offlineSetup
 * overrides the offline provider with a notifier that simply returns it. No download runs:
 * progress, time of saving and error are all fixed values that the widgets receive through the
 * provider.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/network/api_exception.h"
#include "features/unit/offline/unit_download_action.h"
#include "features/unit/offline/unit_download_sheet.h"
#include "features/unit/offline/unit_offline_notifier.h"
#include "features/unit/unit_hub_views.h"
#include "ui/kit/scroll_page.h"
#include "ui/widgets/modal_sheet.h"

#include <QVBoxLayout>

namespace orva::app {

namespace {

using features::unit::UnitOfflinePhase;
using features::unit::UnitOfflineState;

// A unit whose offline copy stays in one state.
class FixedOfflineNotifier : public features::unit::UnitOfflineNotifier {
public:
    // The unit id goes to the base class, while the state is kept here and returned by every
    // build, so a rebuild does not move it on.
    FixedOfflineNotifier(qint64 unitId, UnitOfflineState fixed)
        : UnitOfflineNotifier(unitId)
        , m_fixed(std::move(fixed)) {}

protected:
    UnitOfflineState build(state::Ref&) override { return m_fixed; }

private:
    UnitOfflineState m_fixed;
};

enum class OfflineLook { idle, running, saved, failed };

UnitOfflineState offlineStateOf(OfflineLook look) {
    // The catalogue's clock reads 2025-01-01 00:00 UTC: saved two hours before.
    const QDateTime savedAt(QDate(2024, 12, 31), QTime(22, 0), Qt::UTC);
    // The fields are phase, done, total, time of saving and error. Running stands at 9 of 29,
    // about a third, and saved at 29 of 29. Failed carries a network exception as a pointer,
    // without throwing it.
    switch (look) {
    case OfflineLook::idle:
        return {};
    case OfflineLook::running:
        return {UnitOfflinePhase::running, 9, 29, std::nullopt};
    case OfflineLook::saved:
        return {UnitOfflinePhase::saved, 29, 29, savedAt};
    case OfflineLook::failed:
        return {UnitOfflinePhase::failed, 0, 0, std::nullopt,
                std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network))};
    }
    // Reached only by a value outside the enum, which then counts as idle.
    return {};
}

CatalogueSetup offlineSetup(OfflineLook look) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.extra = [look]() -> QList<state::Override> {
        // Worked out once per graph and copied into the factory, so every unit id asked for gets
        // the same state.
        const UnitOfflineState fixed = offlineStateOf(look);
        return {features::unit::unitOfflineProvider.overrideWith([fixed](const qint64& unitId) {
            return std::make_unique<FixedOfflineNotifier>(unitId, fixed);
        })};
    };
    return s;
}

void showOfflineHero(CatalogueGraph& g, QWidget& w) {
    models::UnitDetail unit;
    unit.id = 7;
    unit.schoolYearId = 2;
    unit.number = 3;
    unit.title = QStringLiteral("الظواهر الكهربائية");
    unit.color = QStringLiteral("amber");
    unit.domain = QStringLiteral("electricity");
    unit.icon = QStringLiteral("bolt");
    // in.unit points at the local unit above, so the pointer is valid only until this function
    // returns.
    features::unit::UnitHeroInput in;
    in.unit = &unit;
    in.chipText = ui::LiveText("unit.hub.breadcrumb", {{QStringLiteral("n"), QStringLiteral("3")}});
    in.title = unit.title;
    in.emblem = true;
    // The hub's top: the band under the bar that holds the action.
    ui::AppBarOptions bar;
    bar.backOnPlate = true;
    bar.actions << new features::unit::HeroActions(
        {new features::unit::UnitDownloadAction(g.context(), 7)});
    ui::ScrollPageOptions page;
    page.appBar = std::move(bar);
    page.hero = ui::ScrollPageHero{new features::unit::UnitHero(g.context(), in), nullptr, 0};
    page.margins = {};
    page.paintsPage = false;
    fillWindow(w, new ui::ScrollPage(std::move(page)));
}

} // namespace

void addUnitOfflineScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("unit_offline");
    const QSize hero(440, 360), phone(440, 860);
    const struct {
        OfflineLook look;
        const char* name;
    } looks[] = {
        {OfflineLook::idle, "idle"},
        {OfflineLook::running, "running"},
        {OfflineLook::saved, "saved"},
        {OfflineLook::failed, "failed"},
    };
    for (const auto& l : looks) {
        // The failed look has a sheet but no action entry, so the four looks give seven entries:
        // three actions and four sheets.
        if (l.look != OfflineLook::failed)
            out << CatalogueScreen{
                sheet, QStringLiteral("UnitDownloadAction · ") + QString::fromLatin1(l.name), hero,
                offlineSetup(l.look), showOfflineHero};
        out << CatalogueScreen{
            sheet, QStringLiteral("UnitDownloadSheet · ") + QString::fromLatin1(l.name), phone,
            offlineSetup(l.look), [](CatalogueGraph& g, QWidget& w) {
                ui::openSheet(&w, new features::unit::UnitDownloadSheet(g.container(), 7), true);
            }};
    }
}

} // namespace orva::app
