/*
 * Builds sample pictures of the virtual lab: the chapter list, the experiment page, its fullscreen
 * form and two sheets. One setup serves them all by overriding the chapter and experiment
 * providers and by switching on fake media, and the disabled and no-year cases are changed copies
 * of it. Most entries only place a screen in the window. The running and finished ones also drive
 * the experiment's controller by hand, with made-up frame times, so that they end at a repeatable
 * point.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/experiment_fullscreen_screen.h"
#include "features/lab/experiment_screen.h"
#include "features/lab/views/experiment_parts.h"
#include "features/lab/virtual_lab_screen.h"
#include "providers/backend_providers.h"
#include "providers/lab_providers.h"
#include "ui/widgets/modal_sheet.h"

namespace orva::app {

namespace {

// The slug links the chapter list, the page and the controller. labPage compares against it, so
// any other slug gets the second experiment.
const QString labSlug = QStringLiteral("rc-circuit");

// School year 3 matches the year of labPupil and of the units in labChapters.
models::ExperimentSummary labSummary(qint64 id, const QString& slug, const char* title,
                                     const char* subtitle, qint64 runs) {
    models::ExperimentSummary e;
    e.id = id;
    e.slug = slug;
    e.category = models::LabCategory::electricity;
    e.title = QString::fromUtf8(title);
    e.subtitle = QString::fromUtf8(subtitle);
    e.runsCount = runs;
    e.schoolYearId = 3;
    return e;
}

// Two chapters, one with three experiments and one with a single one. The run counts include 0, 1
// and 3, and two experiments have no subtitle.
QList<providers::LabChapter> labChapters() {
    models::UnitSummary electric;
    electric.id = 7;
    electric.schoolYearId = 3;
    electric.number = 2;
    electric.title = QStringLiteral("الظواهر الكهربائية");
    models::UnitSummary motion;
    motion.id = 8;
    motion.schoolYearId = 3;
    motion.number = 3;
    motion.title = QStringLiteral("تطور جملة ميكانيكية");
    return {
        {electric,
         {labSummary(1, labSlug, "شحن مكثفة", "ثنائي القطب RC", 3),
          labSummary(2, QStringLiteral("rl-circuit"), "ثنائي القطب RL", "تأسيس التيار", 0),
          labSummary(3, QStringLiteral("van-de-graaff"), "مولد فان دي غراف", "", 0)}},
        {motion, {labSummary(4, QStringLiteral("simple-pendulum"), "النواس البسيط", "", 1)}},
    };
}

models::ExperimentDetail labPage(const QString& slug) {
    models::ExperimentDetail d;
    d.id = 1;
    d.slug = slug;
    d.category = models::LabCategory::electricity;
    // There are just two titles: every slug other than labSlug gets the second one. The objective,
    // description and theory stay the same for both.
    d.title = slug == labSlug ? QStringLiteral("شحن مكثفة") : QStringLiteral("مولد فان دي غراف");
    d.objective = QStringLiteral("دراسة تطور التوتر $u_C$ بين طرفي المكثفة أثناء الشحن");
    d.description = QStringLiteral("نشحن مكثفة عبر ناقل أومي ونتابع التوتر بين طرفيها.");
    d.estimatedMinutes = 12;
    d.lessonId = 70;
    d.quiz = models::ExperimentQuizRef{31};
    d.theory = {models::ParagraphBlock{QStringLiteral(
                    "عند غلق القاطعة يتزايد التوتر بين طرفي المكثفة حتى يبلغ قيمة المولد.")},
                models::FormulaBlock{QStringLiteral("\\tau = R \\cdot C"), std::nullopt}};
    // Written steps are added only for the other experiment, the one shown as unsupported. The RC
    // page leaves the list empty.
    if (slug != labSlug)
        d.steps = {QStringLiteral("اربط الدارة"), QStringLiteral("أغلق القاطعة"),
                   QStringLiteral("سجّل القياسات")};
    return d;
}

// Starts from the common catalogue pupil and then replaces the year and stream records. Their ids,
// 3 and 31, repeat the ones passed in, so change them in pairs.
models::AppUser labPupil() {
    models::AppUser u = cataloguePupil(3, 31);
    u.schoolYear = models::YearRef{3, QStringLiteral("bac"), QStringLiteral("السنة الثالثة ثانوي"),
                                   QStringLiteral("3AS")};
    u.stream = models::StreamRef{31, QStringLiteral("se"), QStringLiteral("علوم تجريبية")};
    return u;
}

// Chapters that never come.
core::SharedPromise<void>& heldChapters() {
    // One promise for the whole program, made on first use. Nothing here completes it, so a
    // provider that waits on it stays loading.
    static core::SharedPromise<void> held;
    return held;
}

// The flag holds back the chapters only; experiment pages still answer at once.
CatalogueSetup labSetup(bool chaptersLoad = true) {
    CatalogueSetup s;
    s.user = labPupil();
    s.subjects = catalogueSubjects();
    s.extra = [chaptersLoad] {
        return QList<state::Override>{
            providers::labChaptersProvider.overrideWith(
                [chaptersLoad](state::Ref&, const providers::YearKey&)
                    -> QCoro::Task<QList<providers::LabChapter>> {
                    // The captured flag is read before the wait and not after it, so the suspended
                    // coroutine doesn't need the lambda to be still there.
                    if (!chaptersLoad)
                        co_await heldChapters().future();
                    co_return labChapters();
                }),
            providers::experimentProvider.overrideWith(
                [](state::Ref&, const QString& slug) -> QCoro::Task<models::ExperimentDetail> {
                    // The slug is a reference and is used before anything could suspend. A wait
                    // added ahead of this line would need a copy of it.
                    co_return labPage(slug);
                }),
            // The stage as a still gradient: the renderer draws its frames on threads of its
            // own, on no clock the pictures can wait for (tools/lab_gallery shows the scenes).
            providers::fakeMediaProvider.overrideWithValue(true),
        };
    };
    return s;
}

// The RC page with its run played on the frame clock: `until` micros of frames, or to its end.
void showPlayedExperiment(CatalogueGraph& g, QWidget& w, std::optional<qint64> until) {
    // The screen goes in and settles first, and only then is the controller read and started, so
    // the run is played on a page that is already built.
    fillWindow(w, new features::lab::ExperimentScreen(g.context(), labSlug, std::nullopt));
    settleEvents();
    const auto c = g.container().read(features::lab::experimentControllerProvider(labSlug));
    c->play();
    // In microseconds, so one frame is 50 ms. Ticks carry the total time since the start, not the
    // length of a step.
    const qint64 frame = 50'000;
    // With a limit of 1,500,000 the ticks go from 50,000 up to and including the limit, 30 in all.
    // Without one they go on until the controller reports the end, and the cap of 600 frames stops
    // the loop after 599 ticks, just under 30 seconds, if that never happens.
    for (qint64 t = frame; until ? t <= *until : !c->finished() && t < 600 * frame; t += frame)
        c->onTick(std::chrono::microseconds(t));
    // Lets the page take in the last tick before the picture is made.
    settleEvents();
}

} // namespace

void addLabScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("lab-screens");
    const QSize phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("VirtualLabScreen · loaded"), phone, labSetup(),
                           [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::lab::VirtualLabScreen(g.context()));
                           }};
    // The same screen as above; only the held chapters make the difference.
    out << CatalogueScreen{sheet, QStringLiteral("VirtualLabScreen · loading"), phone,
                           labSetup(false), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::lab::VirtualLabScreen(g.context()));
                           }};
    // A copy with the lab feature off. It still has the chapters and the experiment, so the
    // screens are disabled by configuration and not by missing data. The experiment page further
    // down uses it again.
    CatalogueSetup off = labSetup();
    off.config.features.lab = false;
    out << CatalogueScreen{sheet, QStringLiteral("VirtualLabScreen · disabled"), phone, off,
                           [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::lab::VirtualLabScreen(g.context()));
                           }};
    out << CatalogueScreen{
        sheet, QStringLiteral("ExperimentScreen · guided"), phone, labSetup(),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::lab::ExperimentScreen(g.context(), labSlug, std::nullopt));
        }};
    // Stops at 1.5 seconds of experiment time, while the entry after it passes no limit and plays
    // to the end.
    out << CatalogueScreen{
        sheet, QStringLiteral("ExperimentScreen · running"), phone, labSetup(),
        [](CatalogueGraph& g, QWidget& w) { showPlayedExperiment(g, w, 1'500'000); }};
    out << CatalogueScreen{
        sheet, QStringLiteral("ExperimentScreen · finished"), phone, labSetup(),
        [](CatalogueGraph& g, QWidget& w) { showPlayedExperiment(g, w, std::nullopt); }};
    // The sheet gets its page directly from labPage, without a screen under it and without asking
    // the provider.
    out << CatalogueScreen{
        sheet, QStringLiteral("LabTheorySheet"), phone, labSetup(),
        [](CatalogueGraph& g, QWidget& w) {
            ui::openSheet(&w, features::lab::labTheorySheet(g.context(), labPage(labSlug)), true);
        }};
    out << CatalogueScreen{
        sheet, QStringLiteral("LabPanelsSheet"), QSize(860, 440), labSetup(),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::lab::ExperimentFullscreenScreen(g.context(), labSlug));
            // Settled before the controller is read, so that the sheet is opened over a finished
            // page. Screen and controller use the same slug, which makes the panels belong to the
            // experiment behind them.
            settleEvents();
            const auto c = g.container().read(features::lab::experimentControllerProvider(labSlug));
            ui::openSheet(&w, features::lab::labPanelsSheet(g.context(), c, labPage(labSlug)),
                          true);
        }};
    // Uses the second slug, so the page arrives with the written steps from labPage.
    out << CatalogueScreen{
        sheet, QStringLiteral("ExperimentScreen · unsupported"), phone, labSetup(),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::lab::ExperimentScreen(
                              g.context(), QStringLiteral("van-de-graaff"), std::nullopt));
        }};
    // The one experiment entry that passes a title of its own to the screen; the others pass none.
    out << CatalogueScreen{sheet, QStringLiteral("ExperimentScreen · disabled"), phone, off,
                           [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w,
                                          new features::lab::ExperimentScreen(
                                              g.context(), labSlug, QStringLiteral("شحن مكثفة")));
                           }};
    // Nothing here starts the controller, so the experiment is shown before any tick. The size is
    // the wide one, 860 by 440.
    out << CatalogueScreen{
        sheet, QStringLiteral("ExperimentFullscreenScreen · paused"), QSize(860, 440), labSetup(),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::lab::ExperimentFullscreenScreen(g.context(), labSlug));
        }};
    // Only the pupil changes. The chapters override ignores its key and would still answer, so
    // what differs on this page comes from the missing year.
    CatalogueSetup noYear = labSetup();
    noYear.user = cataloguePupil(std::nullopt, std::nullopt);
    out << CatalogueScreen{sheet, QStringLiteral("VirtualLabScreen · no year"), phone, noYear,
                           [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::lab::VirtualLabScreen(g.context()));
                           }};
}

} // namespace orva::app
