/*
 * Puts together sample windows of the curriculum screens from fixed data. A setup carries the
 * pupil, the years, the subjects and, in its extra function, the overrides that make the year
 * request answer, wait or fail. addCurriculumScreens pairs a setup with a function that places the
 * screen in a window once it is given a graph. Year id 2 links the pupil, the units and the opened
 * UnitsScreen, so change it in all three places together.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/curriculum/school_years_screen.h"
#include "features/curriculum/units_screen.h"
#include "providers/curriculum_providers.h"

#include <QScrollArea>
#include <QScrollBar>

namespace orva::app {

namespace {

using features::curriculum::UnitsScreen;

// The percent is taken as given and not worked out from the counts: the second sample unit has 3
// of 8 lessons done, which is 37.5, and passes 40. The id doubles as the unit's number.
models::UnitSummary catalogueUnit(qint64 id, const char* title, const char* description,
                                  qint64 lessons, qint64 done, qint64 percent, const char* color,
                                  const char* domain, const char* icon) {
    models::UnitSummary u;
    u.id = id;
    u.schoolYearId = 2;
    u.number = id;
    u.title = QString::fromUtf8(title);
    u.description = QString::fromUtf8(description);
    u.lessonsCount = lessons;
    u.completedLessonsCount = done;
    u.progressPercent = percent;
    u.color = QString::fromLatin1(color);
    u.domain = QString::fromLatin1(domain);
    u.icon = QString::fromLatin1(icon);
    return u;
}

// Content stays Arabic in every interface language, as the service sends it.
QList<models::UnitSummary> catalogueUnits() {
    // The four units differ on purpose: one finished, one under way, one not started whose
    // description is just spaces, and one with no lessons at all.
    return {
        catalogueUnit(1, "تطور جملة ميكانيكية", "قوانين نيوتن وحركة السقوط الشاقولي", 10, 10, 100,
                      "blue", "mechanics", "rocket"),
        catalogueUnit(2, "الظواهر الكهربائية", "ثنائي القطب RC وثنائي القطب RL", 8, 3, 40, "amber",
                      "electricity", "bolt"),
        catalogueUnit(3, "التحولات النووية", "   ", 6, 0, 0, "violet", "nuclear", "atom"),
        catalogueUnit(4, "المتابعة الزمنية لتحول كيميائي", "سرعة التفاعل وزمن نصف التفاعل", 0, 0, 0,
                      "teal", "chemistry", "flask"),
    };
}

// Takes the second entry of the sample years, so that list must keep at least two.
models::YearDetail catalogueDetail(QList<models::UnitSummary> units) {
    models::YearDetail detail;
    detail.year = catalogueYears()[1];
    detail.units = std::move(units);
    return detail;
}

// A plain function rather than a coroutine lambda: the gate is a parameter and so lives in the
// coroutine's own frame, whatever happens to the lambda that called it. Nothing here completes the
// gate, so the caller stays in its loading state.
QCoro::Task<models::YearDetail> waitForYear(core::SharedPromise<void> gate) {
    co_await gate.future();
    co_return models::YearDetail{};
}

QCoro::Task<QList<models::SchoolYear>> waitForYears(core::SharedPromise<void> gate) {
    co_await gate.future();
    co_return QList<models::SchoolYear>{};
}

QCoro::Task<models::YearDetail> answerYear(models::YearDetail detail) {
    co_return detail;
}

// The co_return after the throw is not reached, but it makes this function a coroutine. The
// exception therefore ends up in the task and shows when that is awaited, instead of leaving the
// call itself.
QCoro::Task<models::YearDetail> failYear() {
    throw core::ApiException(core::ApiErrorCode::notFound);
    co_return models::YearDetail{};
}

// The pupil of year 2 with its first stream; the year answers `detail`.
CatalogueSetup unitsSetup(std::optional<models::YearDetail> detail, bool failed = false) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    s.extra = [detail, failed]() -> QList<state::Override> {
        const core::SharedPromise<void> gate;
        return {providers::yearProvider.overrideWith(
            [detail, failed, gate](state::Ref&,
                                   const providers::YearKey&) -> QCoro::Task<models::YearDetail> {
                // Failure is tested before the missing detail, so unitsSetup(std::nullopt, true)
                // gives the error and not an endless wait.
                if (failed)
                    return failYear();
                if (!detail)
                    return waitForYear(gate);
                return answerYear(*detail);
            })};
    };
    return s;
}

void showUnits(CatalogueGraph& g, QWidget& w, std::optional<QString> title = std::nullopt) {
    fillWindow(w, new UnitsScreen(g.context(), 2, std::move(title)));
}

// Scrolled by a fixed amount, past the band in every language, so that the slim header shows.
void showUnitsScrolled(CatalogueGraph& g, QWidget& w) {
    auto* screen = new UnitsScreen(g.context(), 2, std::nullopt);
    fillWindow(w, screen);
    // A scroll bar clamps a value to its current range. Events are settled first so that the
    // content can be laid out; against an empty range, 480 would end as 0.
    settleEvents();
    screen->scrollArea()->verticalScrollBar()->setValue(480);
}

} // namespace

void addCurriculumScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("curriculum");
    const QSize tall(440, 1120), phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("UnitsScreen · loaded"), tall,
                           unitsSetup(catalogueDetail(catalogueUnits())),
                           [](CatalogueGraph& g, QWidget& w) { showUnits(g, w); }};
    // Both requests are left waiting here, the year through unitsSetup and the list of years
    // through the override added below.
    auto loading = unitsSetup(std::nullopt);
    loading.years.reset();
    // The old function is copied into inner before extra is replaced, so the new one calls the
    // former and not itself. The lambda returns a list by value, which keeps the result valid
    // after the temporary is gone.
    loading.extra = [inner = loading.extra]() {
        const core::SharedPromise<void> gate;
        return inner() << providers::yearsProvider.overrideWith(
                   [gate](state::Ref&) { return waitForYears(gate); });
    };
    out << CatalogueScreen{sheet, QStringLiteral("UnitsScreen · loading, nothing known"), phone,
                           loading, [](CatalogueGraph& g, QWidget& w) { showUnits(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("UnitsScreen · error"), phone,
                           unitsSetup(std::nullopt, true),
                           [](CatalogueGraph& g, QWidget& w) { showUnits(g, w); }};
    QList<models::UnitSummary> many = catalogueUnits();
    // Walks a fresh list and not many itself, since appending to a list while looping over it
    // invalidates the loop. Ids 1 to 4 come back as 5 to 8, which gives eight distinct units and
    // enough height to scroll.
    for (const auto& u : catalogueUnits()) {
        models::UnitSummary more = u;
        more.id += 4;
        more.number += 4;
        many << more;
    }
    out << CatalogueScreen{sheet, QStringLiteral("UnitsScreen · scrolled, header collapsed"), phone,
                           unitsSetup(catalogueDetail(many)), showUnitsScrolled};
    out << CatalogueScreen{sheet, QStringLiteral("UnitsScreen · no units yet"), phone,
                           unitsSetup(catalogueDetail({})),
                           [](CatalogueGraph& g, QWidget& w) { showUnits(g, w); }};
    // Just the lesson counts are cleared; completed counts and percents keep their sample values.
    QList<models::UnitSummary> soon = catalogueUnits();
    for (auto& u : soon)
        u.lessonsCount = 0;
    out << CatalogueScreen{
        sheet, QStringLiteral("UnitsScreen · every unit coming soon, title given"), phone,
        unitsSetup(catalogueDetail(soon)), [](CatalogueGraph& g, QWidget& w) {
            showUnits(g, w, QStringLiteral("السنة الثالثة ثانوي — علوم تجريبية"));
        }};
    // The pupil has neither year nor stream, while the years are still supplied for the screen to
    // offer.
    CatalogueSetup noYear;
    noYear.user = cataloguePupil(std::nullopt, std::nullopt);
    noYear.years = catalogueYears();
    noYear.subjects = catalogueSubjects();
    out << CatalogueScreen{sheet, QStringLiteral("SchoolYearsScreen · no year"), phone, noYear,
                           [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w,
                                          new features::curriculum::SchoolYearsScreen(g.context()));
                           }};
}

} // namespace orva::app
