/*
 * Adds the unit hub and its section pages to the catalogue list, fed with fixed data in place of a
 * backend. The hub functions make models that refer to each other by id: everything belongs to
 * unit 7, and exercises and summaries point at lessons numbered from 70. hubSetup wraps them in
 * provider overrides that answer, wait or fail according to a HubState, and the graph asks for
 * these overrides when it is constructed. The entries then differ only in state, size and the page
 * their lambda puts in the window.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/unit/unit_screen.h"
#include "features/unit/unit_section_page.h"
#include "providers/curriculum_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/lab_providers.h"
#include "ui/navigation/page_navigator.h"

namespace orva::app {

namespace {

using features::unit::UnitSection;

// The identity fields are filled in both cases, so an empty unit still has its title, colour and
// icon. Only the counts stay at the model's defaults.
models::UnitDetail hubUnit(bool empty) {
    models::UnitDetail u;
    u.id = 7;
    u.schoolYearId = 2;
    u.number = 3;
    u.title = QStringLiteral("الظواهر الكهربائية");
    u.color = QStringLiteral("amber");
    u.domain = QStringLiteral("electricity");
    u.icon = QStringLiteral("bolt");
    if (!empty) {
        u.lessonsCount = 3;
        // These counts are written by hand and are not derived from the lists below. When a list
        // such as hubLessons or hubExercises gains an item, its count has to be changed here too.
        u.counts.lessons = 3;
        u.counts.summaries = 1;
        u.counts.mindmaps = 1;
        u.counts.exercises = 3;
        u.counts.quizzes = 3;
        u.counts.exams = 2;
        u.counts.prep = 1;
        u.counts.exerciseSeries = 2;
    }
    return u;
}

// Gives one lesson for each stage of progress: 70 is completed at 100 percent, 71 stands at 45 and
// 72 at 0. Durations grow by 300 seconds, so they are 600, 900 and 1200. The third title carries a
// formula between dollar signs, with its backslashes doubled for the C++ literal.
QList<models::LessonListItem> hubLessons() {
    const char* titles[] = {"ثنائي القطب RC", "ثنائي القطب RL",
                            "الدارة RLC: $T_0 = 2\\pi\\sqrt{LC}$"};
    QList<models::LessonListItem> out;
    // The bound matches the length of titles; a larger one would read past the array.
    for (int i = 0; i < 3; ++i) {
        models::LessonListItem l;
        l.id = 70 + i;
        l.unitId = 7;
        l.number = i + 1;
        l.title = QString::fromUtf8(titles[i]);
        l.description = QStringLiteral("شحن وتفريغ مكثفة");
        l.durationSeconds = 600 + 300 * i;
        l.hasVideo = true;
        l.progress.lessonId = l.id;
        l.progress.completed = i == 0;
        l.progress.progressPercent = i == 0 ? 100 : i == 1 ? 45 : 0;
        out << l;
    }
    return out;
}

QList<models::ExerciseListItem> hubExercises() {
    QList<models::ExerciseListItem> out;
    for (int i = 0; i < 3; ++i) {
        models::ExerciseListItem e;
        e.id = 80 + i;
        e.unitId = 7;
        e.number = i + 1;
        e.title = QStringLiteral("تمرين %1: شحن مكثفة").arg(i + 1);
        e.progress.solved = i == 0;
        e.difficulty = i == 0 ? models::Difficulty::easy : models::Difficulty::hard;
        // Exercises 80 and 81 belong to lessons 70 and 71, with titles matching the first two of
        // hubLessons. Exercise 82 gets no lesson, which covers a row that has only its unit.
        if (i < 2) {
            e.lessonId = 70 + i;
            e.lessonTitle =
                i == 0 ? QStringLiteral("ثنائي القطب RC") : QStringLiteral("ثنائي القطب RL");
        }
        out << e;
    }
    return out;
}

QList<models::QuizListItem> hubQuizzes() {
    // Passed, tried and failed, never tried; the last one in exam mode with a time limit.
    const struct {
        const char* title;
        qint64 attempts;
        double best;
        bool passed;
        bool exam;
    } rows[] = {
        {"أسئلة سريعة: شحن المكثفة", 1, 90, true, false},
        {"ثابت الزمن τ = RC", 2, 40, false, false},
        {"اختبار الوحدة", 0, 0, false, true},
    };
    QList<models::QuizListItem> out;
    for (const auto& r : rows) {
        models::QuizListItem q;
        // The id and question count use the list size before the append, so the rows become 90
        // with 10 questions, 91 with 12 and 92 with 14. Reordering the rows therefore changes
        // which quiz has which id.
        q.id = 90 + out.size();
        q.title = QString::fromUtf8(r.title);
        q.questionsCount = 10 + 2 * out.size();
        q.defaultMode = r.exam ? models::QuizMode::exam : models::QuizMode::practice;
        if (r.exam)
            q.timeLimitSeconds = 1200;
        q.progress.attemptsCount = r.attempts;
        // A quiz without attempts keeps the default best score, so its row's 0 is not recorded as
        // a result of zero percent.
        if (r.attempts > 0)
            q.progress.bestPercent = r.best;
        q.progress.bestPassed = r.passed;
        out << q;
    }
    return out;
}

// Shared by all paper lists. An empty minutes value stands for a paper without a set duration, as
// both exercise series use it.
models::Exam hubPaper(qint64 id, models::ExamType type, const char* title,
                      std::optional<qint64> minutes, bool solution) {
    models::Exam e;
    e.id = id;
    e.title = QString::fromUtf8(title);
    e.type = type;
    e.durationMinutes = minutes;
    e.hasSolution = solution;
    // A fixed moment, because the download key is computed from it. HubSavedPapers uses the same
    // value, and the two must change together or the saved papers no longer match their rows.
    e.updatedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    return e;
}

// Serves both the unit's own exam list, which passes no type, and the filtered exams provider. An
// unset type equals neither string below, so it falls through to the mixed list of a test, a bac
// paper and a series; so does any type string not handled here.
QList<models::ExamListEntry> hubPapers(const std::optional<QString>& type) {
    using models::ExamType;
    models::ExamSeriesEntry series;
    series.id = 30;
    series.title = QStringLiteral("سلسلة الفروض المحروسة");
    series.examsCount = 4;
    if (type == QStringLiteral("prep"))
        return {models::ExamEntry{hubPaper(21, ExamType::prep, "موضوع تحضيري رقم 1", 120, true)},
                models::ExamEntry{hubPaper(22, ExamType::prep, "موضوع تحضيري رقم 2", 90, false)},
                series};
    if (type == QStringLiteral("exercise_series"))
        return {models::ExamEntry{
                    hubPaper(23, ExamType::exerciseSeries, "سلسلة التمارين 1", std::nullopt, true)},
                models::ExamEntry{hubPaper(24, ExamType::exerciseSeries, "سلسلة التمارين 2",
                                           std::nullopt, true)}};
    return {
        models::ExamEntry{hubPaper(20, ExamType::test, "الفرض الأول", 60, true)},
        models::ExamEntry{hubPaper(25, ExamType::bac, "بكالوريا 2023: التمرين الثاني", 90, false)},
        series};
}

// One summary of the whole unit with a PDF, and one mind map tied to lesson 70, so both kinds of
// row appear.
QList<models::SummaryListItem> hubSummaries() {
    models::SummaryListItem a;
    a.id = 60;
    a.unitId = 7;
    a.title = QStringLiteral("ملخص الوحدة");
    a.hasPdf = true;
    models::SummaryListItem b;
    b.id = 61;
    b.unitId = 7;
    b.lessonId = 70;
    b.kind = models::SummaryKind::mindmap;
    b.title = QStringLiteral("خريطة ذهنية: ثنائي القطب RC");
    return {a, b};
}

QList<models::ExperimentSummary> hubExperiments() {
    models::ExperimentSummary e;
    e.id = 5;
    e.slug = QStringLiteral("rc-circuit");
    e.title = QStringLiteral("شحن مكثفة");
    e.unitId = 7;
    return {e};
}

// Returns its value without suspending. The parameter is taken by value, so it lives in the
// coroutine's own frame and does not depend on the caller's temporaries.
template <class T> QCoro::Task<T> hubAnswer(T value) {
    co_return value;
}

// Stays suspended until the gate is completed, which nothing in this setup does, so the loading
// state holds for as long as the stage lives. The coroutine keeps its own copy of the promise.
template <class T> QCoro::Task<T> hubWait(core::SharedPromise<void> gate) {
    co_await gate.future();
    co_return T{};
}

// The co_return after the throw is never reached, but it makes this function a coroutine. Without
// it the exception would leave the call itself instead of being carried by the returned task and
// raised where that is awaited.
template <class T> QCoro::Task<T> hubFail() {
    throw core::ApiException(core::ApiErrorCode::network);
    co_return T{};
}

// Papers 20 and 21 saved at their current version, so their rows show the saved mark.
class HubSavedPapers : public providers::DownloadsNotifier {
protected:
    QCoro::Task<models::DownloadsState> build(state::Ref&) override {
        models::DownloadsState saved;
        for (const qint64 id : {20, 21}) {
            models::DownloadedFile file;
            // The key joins kind, id and version, so it has to be built from the same id and time
            // as hubPaper's. The entry is only a record: no file is written at relativePath.
            file.key = models::DownloadRequest::keyFor(
                models::DownloadKind::exam, id,
                QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
            file.kind = models::DownloadKind::exam;
            file.title = QStringLiteral("paper");
            file.relativePath = QStringLiteral("downloads/paper-%1.pdf").arg(id);
            saved.files << file;
        }
        co_return saved;
    }
};

// Loading and failed concern the unit itself; only empty also changes the lists.
enum class HubState { loaded, loading, failed, empty };

// The pupil, years and subjects are the same for every state. The state is captured by value,
// since the callback runs long after this function has returned.
CatalogueSetup hubSetup(HubState state) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    s.extra = [state]() -> QList<state::Override> {
        // Created inside the callback, so each graph gets a gate of its own.
        const core::SharedPromise<void> gate;
        const bool empty = state == HubState::empty;
        // In the loading and failed states the list providers still answer with full data, so what
        // the hub shows there comes from the unit request alone. The saved papers are provided in
        // every state, even the empty one.
        return {
            providers::unitProvider.overrideWith(
                [state, gate](state::Ref&, const qint64&) -> QCoro::Task<models::UnitDetail> {
                    // The two special cases return a task of the same type as the normal answer,
                    // so the provider sees an ordinary request that fails or does not finish.
                    if (state == HubState::failed)
                        return hubFail<models::UnitDetail>();
                    if (state == HubState::loading)
                        return hubWait<models::UnitDetail>(gate);
                    return hubAnswer(hubUnit(state == HubState::empty));
                }),
            providers::unitLessonsProvider.overrideWith([empty](state::Ref&, const qint64&) {
                return hubAnswer(empty ? QList<models::LessonListItem>{} : hubLessons());
            }),
            providers::unitExercisesProvider.overrideWith([empty](state::Ref&, const qint64&) {
                return hubAnswer(empty ? QList<models::ExerciseListItem>{} : hubExercises());
            }),
            providers::unitQuizzesProvider.overrideWith([empty](state::Ref&, const qint64&) {
                return hubAnswer(empty ? QList<models::QuizListItem>{} : hubQuizzes());
            }),
            providers::unitExamsProvider.overrideWith([empty](state::Ref&, const qint64&) {
                return hubAnswer(empty ? QList<models::ExamListEntry>{} : hubPapers(std::nullopt));
            }),
            providers::examsProvider.overrideWith([empty](state::Ref&,
                                                          const data::ExamsFilter& filter) {
                return hubAnswer(empty ? QList<models::ExamListEntry>{} : hubPapers(filter.type));
            }),
            providers::downloadsProvider.overrideWith(
                [] { return std::make_unique<HubSavedPapers>(); }),
            providers::unitSummariesProvider.overrideWith([empty](state::Ref&, const qint64&) {
                return hubAnswer(empty ? QList<models::SummaryListItem>{} : hubSummaries());
            }),
            providers::experimentsProvider.overrideWith(
                [empty](state::Ref&, const providers::ExperimentsKey&) {
                    return hubAnswer(empty ? QList<models::ExperimentSummary>{} : hubExperiments());
                }),
        };
    };
    return s;
}

// The heading is passed in beside the id, so there is text to show before the unit has arrived.
// Only the loading entry adds a subtitle.
void showHub(CatalogueGraph& g, QWidget& w, std::optional<QString> subtitle = std::nullopt) {
    fillWindow(w, new features::unit::UnitScreen(g.context(), 7, QStringLiteral("الوحدة الثالثة"),
                                                 std::move(subtitle)));
}

} // namespace

void addUnitScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("unit");
    const QSize tall(440, 1500), phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("UnitScreen · loaded"), tall,
                           hubSetup(HubState::loaded),
                           [](CatalogueGraph& g, QWidget& w) { showHub(g, w); }};
    out << CatalogueScreen{
        sheet, QStringLiteral("UnitScreen · loading"), phone, hubSetup(HubState::loading),
        [](CatalogueGraph& g, QWidget& w) { showHub(g, w, QStringLiteral("الظواهر الكهربائية")); }};
    out << CatalogueScreen{sheet, QStringLiteral("UnitScreen · error"), phone,
                           hubSetup(HubState::failed),
                           [](CatalogueGraph& g, QWidget& w) { showHub(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("UnitScreen · empty"), phone,
                           hubSetup(HubState::empty),
                           [](CatalogueGraph& g, QWidget& w) { showHub(g, w); }};
    const struct {
        UnitSection section;
        const char* name;
    } pages[] = {
        {UnitSection::lessons, "lessons"},
        {UnitSection::summaries, "summaries"},
        {UnitSection::exercises, "exercises"},
        {UnitSection::series, "series"},
        {UnitSection::prep, "prep"},
        {UnitSection::quizzes, "quizzes"},
        {UnitSection::simulations, "simulations"},
    };
    // Opened over another page: the header offers the way back.
    out << CatalogueScreen{
        sheet, QStringLiteral("UnitSectionPage · lessons, over a page"), phone,
        hubSetup(HubState::loaded), [](CatalogueGraph& g, QWidget& w) {
            // The navigator starts on a bare widget that serves only as the page below. It is
            // placed in the window before the push, so the section page arrives on top of an
            // existing page and not as the root.
            auto* navigator =
                new ui::PageNavigator(g.context(), nullptr,
                                      ui::AppPage{QStringLiteral("under"),
                                                  [](ui::ScreenContext&) { return new QWidget; }});
            fillWindow(w, navigator);
            navigator->push(ui::AppPage{
                QStringLiteral("unit/lessons"), [](ui::ScreenContext& context) {
                    return new features::unit::UnitSectionPage(
                        context, 7, UnitSection::lessons, QStringLiteral("الظواهر الكهربائية"));
                }});
        }};
    for (const auto& page : pages) {
        // Copied out of the table because the lambda runs after this function has ended, when
        // pages no longer exists.
        const UnitSection section = page.section;
        out << CatalogueScreen{
            sheet, QStringLiteral("UnitSectionPage · ") + QString::fromLatin1(page.name),
            section == UnitSection::quizzes ? tall : phone, hubSetup(HubState::loaded),
            [section](CatalogueGraph& g, QWidget& w) {
                fillWindow(w, new features::unit::UnitSectionPage(
                                  g.context(), 7, section, QStringLiteral("الظواهر الكهربائية")));
            }};
    }
}

} // namespace orva::app
