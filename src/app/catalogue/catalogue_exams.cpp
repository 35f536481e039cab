/*
 * Builds sample windows of the exam lists, an exam series and the sheet of actions for a paper. A
 * Reply value picks the outcome, and examsSetup turns it into overrides for the exams, quizzes and
 * series, which pass through the answer template. Downloads are replaced so that one test paper is
 * already saved, and a held service can keep a download-all run on its first item. The paper ids
 * and the shared update time tie the lists to the saved file.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "data/not_found_physics_api.h"
#include "features/exams/exam_actions.h"
#include "features/exams/exam_series_screen.h"
#include "features/exams/exams_screen.h"
#include "features/exams/papers_download_all.h"
#include "models/download.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/quiz_providers.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/widgets/modal_sheet.h"

#include <QDateTime>

namespace orva::app {

namespace {

using features::exams::ExamSeriesScreen;
using features::exams::ExamsScreen;

// Answers that never come (a page left loading, a run held at its first item).
core::SharedPromise<void>& heldExams() {
    // One promise for the whole program, shared by loading pages and the held service. Completing
    // it would let go of both, so nothing here does.
    static core::SharedPromise<void> held;
    return held;
}

// A fixed time, so that pictures do not change between runs. SavedPaper builds its key from it
// too; a paper with another time would no longer match the saved file.
const QDateTime kUpdated = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

models::Exam paper(qint64 id, const char* title, models::ExamType type,
                   std::optional<qint64> minutes, bool solution) {
    models::Exam e;
    e.id = id;
    e.title = QString::fromUtf8(title);
    e.type = type;
    e.durationMinutes = minutes;
    e.hasSolution = solution;
    e.updatedAt = kUpdated;
    return e;
}

// Without a text the description stays unset, which is different from an empty one.
models::ExamSeriesEntry folder(qint64 id, const char* title, std::optional<const char*> about,
                               qint64 count) {
    models::ExamSeriesEntry s;
    s.id = id;
    s.title = QString::fromUtf8(title);
    if (about)
        s.description = QString::fromUtf8(*about);
    s.examsCount = count;
    return s;
}

// The order and ids matter elsewhere: the action sheet takes the first paper because it has a
// solution, and SavedPaper marks 72 as saved. The third has no duration, so that case is seen as
// well.
QList<models::Exam> testPapers() {
    using models::ExamType;
    return {paper(71, "الفرض الأول: الظواهر الكهربائية", ExamType::test, 60, true),
            paper(72, "الفرض الثاني: تناقص النشاط الإشعاعي $N = N_0 e^{-\\lambda t}$",
                  ExamType::test, 90, false),
            paper(73, "موضوع تحضيري للفرض الثالث", ExamType::prep, std::nullopt, false)};
}

// The folder comes first and then the papers, four entries in all. Its count of 3 is written by
// hand and agrees with the papers that series(false) holds.
QList<models::ExamListEntry> testEntries() {
    QList<models::ExamListEntry> out{folder(70, "فروض الفصل الأول", std::nullopt, 3)};
    for (const models::Exam& e : testPapers())
        out << models::ExamEntry{e};
    return out;
}

// Shows a folder with a description, next to one paper of each remaining sort used here: exam, bac
// and mock bac.
QList<models::ExamListEntry> compositionEntries() {
    using models::ExamType;
    return {
        folder(80, "بكالوريا السنوات السابقة", "مواضيع البكالوريا من 2015 إلى 2023", 9),
        models::ExamEntry{paper(81, "اختبار الفصل الأول", ExamType::exam, 120, true)},
        models::ExamEntry{paper(82, "بكالوريا 2023 — شعبة علوم تجريبية", ExamType::bac, 210, true)},
        models::ExamEntry{paper(83, "بكالوريا تجريبية", ExamType::bacMock, 210, false)}};
}

// The first quiz has attempts behind it and keeps the default mode. The second is in exam mode
// with a limit of 1500 seconds, that is 25 minutes, and has no attempts set.
QList<models::QuizListItem> quizzes() {
    models::QuizListItem practice;
    practice.id = 91;
    practice.title = QStringLiteral("اختبار قصير: قانون أوم");
    practice.questionsCount = 8;
    practice.progress.attemptsCount = 2;
    practice.progress.bestPercent = 85;
    practice.progress.bestPassed = true;
    models::QuizListItem timed;
    timed.id = 92;
    timed.title = QStringLiteral("امتحان تجريبي: الدارة RC");
    timed.defaultMode = models::QuizMode::exam;
    timed.timeLimitSeconds = 1500;
    timed.questionsCount = 20;
    return {practice, timed};
}

models::ExamSeries series(bool empty) {
    models::ExamSeries s;
    s.id = 70;
    s.schoolYearId = 3;
    s.title = QStringLiteral("فروض الفصل الأول");
    // The blanks at both ends are deliberate: they show in the picture if the text is not trimmed.
    s.description = QStringLiteral("  مواضيع مع الحلول المفصلة  ");
    if (!empty)
        s.exams = testPapers();
    // Counted from the list after it is filled, so it is 3 with papers and 0 when empty.
    s.examsCount = s.exams.size();
    return s;
}

// One paper of the tests tab is saved.
class SavedPaper : public providers::DownloadsNotifier {
protected:
    QCoro::Task<models::DownloadsState> build(state::Ref&) override {
        models::DownloadsState saved;
        models::DownloadedFile file;
        // Kind, id and time must equal those of paper 72 in testPapers, since the key is what
        // joins a file to its paper.
        file.key = models::DownloadRequest::keyFor(models::DownloadKind::exam, 72, kUpdated);
        file.kind = models::DownloadKind::exam;
        file.title = QStringLiteral("paper");
        file.relativePath = QStringLiteral("downloads/paper-72.pdf");
        saved.files << file;
        co_return saved;
    }
};

// A service whose exam records never come: a download-all run stays on its first item.
class HeldExamsApi : public data::NotFoundPhysicsApi {
public:
    // Just this call is held; the others keep what the base class does. The wait is on the shared
    // promise, so the record after it is there to complete the return type.
    QCoro::Task<models::Exam> exam(qint64) override {
        co_await heldExams().future();
        co_return models::Exam{};
    }
};

// Empty is a successful answer. The template treats it like value, and it is up to the caller to
// pass an empty list.
enum class Reply { value, empty, loading, failure };

// The value is a by-value parameter and so stays in the coroutine's frame during a wait. Being a
// coroutine, it also delivers the failure through the task and not from the call.
template <class T> QCoro::Task<T> answer(Reply reply, T value) {
    if (reply == Reply::failure)
        throw core::ApiException(core::ApiErrorCode::network);
    if (reply == Reply::loading)
        co_await heldExams().future();
    co_return value;
}

CatalogueSetup examsSetup(Reply reply, bool heldRun = false) {
    CatalogueSetup s;
    s.user = cataloguePupil(3, 31);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    // Reply and flag are captured by value, because this runs after examsSetup has returned.
    s.extra = [reply, heldRun] {
        const bool empty = reply == Reply::empty;
        QList<state::Override> overrides{
            providers::examsProvider.overrideWith(
                [reply, empty](state::Ref&, const data::ExamsFilter& filter) {
                    QList<models::ExamListEntry> entries;
                    // The type test gives the first list and anything else the compositions, so a
                    // new tab with its own filter would show compositions until it gets a branch.
                    if (!empty)
                        entries = filter.type == QStringLiteral("test") ? testEntries()
                                                                        : compositionEntries();
                    return answer(reply, entries);
                }),
            providers::quizzesProvider.overrideWith(
                [reply, empty](state::Ref&, const data::QuizzesFilter&) {
                    return answer(reply, empty ? QList<models::QuizListItem>{} : quizzes());
                }),
            providers::examSeriesProvider.overrideWith([reply, empty](state::Ref&, const qint64&) {
                return answer(reply, series(empty));
            }),
            providers::downloadsProvider.overrideWith(
                [] { return std::make_unique<SavedPaper>(); }),
        };
        // The lists still come from the overrides above, so the papers appear as usual. A run that
        // then asks this service for a paper's record waits there.
        if (heldRun)
            overrides << providers::physicsApiProvider.overrideWithValue(
                std::shared_ptr<data::PhysicsApi>(std::make_shared<HeldExamsApi>()));
        return overrides;
    };
    return s;
}

// Events are not settled here. A caller that needs the loaded content has to do that itself, as
// the download-all sample does.
ExamsScreen* showExams(CatalogueGraph& g, QWidget& w,
                       ui::ExamsSegment segment = ui::ExamsSegment::devoirs) {
    auto* screen = new ExamsScreen(g.context(), 3, segment);
    fillWindow(w, screen);
    return screen;
}

} // namespace

void addExamScreens(QList<CatalogueScreen>& out) {
    using ui::ExamsSegment;
    const QString sheet = QStringLiteral("exams");
    const QSize phone(440, 860), shortWindow(440, 520);
    out << CatalogueScreen{sheet, QStringLiteral("ExamsScreen · tests"), phone,
                           examsSetup(Reply::value),
                           [](CatalogueGraph& g, QWidget& w) { showExams(g, w); }};
    out << CatalogueScreen{
        sheet, QStringLiteral("ExamsScreen · compositions"), phone, examsSetup(Reply::value),
        [](CatalogueGraph& g, QWidget& w) { showExams(g, w, ExamsSegment::compositions); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamsScreen · interactive"), phone,
                           examsSetup(Reply::value), [](CatalogueGraph& g, QWidget& w) {
                               // As a swipe ends on the last tab: at once.
                               ui::TabController* tabs = showExams(g, w)->tabs();
                               // Tabs count from 0, so 2 is the third.
                               tabs->dragTo(2);
                               tabs->endDrag();
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamsScreen · empty"), phone,
                           examsSetup(Reply::empty),
                           [](CatalogueGraph& g, QWidget& w) { showExams(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamsScreen · loading"), phone,
                           examsSetup(Reply::loading),
                           [](CatalogueGraph& g, QWidget& w) { showExams(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamsScreen · failed"), phone,
                           examsSetup(Reply::failure),
                           [](CatalogueGraph& g, QWidget& w) { showExams(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamsScreen · short window"), shortWindow,
                           examsSetup(Reply::value),
                           [](CatalogueGraph& g, QWidget& w) { showExams(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamsScreen · saving every paper"), phone,
                           examsSetup(Reply::value, true), [](CatalogueGraph& g, QWidget& w) {
                               ExamsScreen* screen = showExams(g, w);
                               // The list has to arrive before its download-all control can be
                               // looked up. The lookup may still give null, hence the test before
                               // start.
                               settleEvents();
                               if (auto* all = screen->papers(ExamsSegment::devoirs)->downloadAll())
                                   all->start();
                           }};
    out << CatalogueScreen{
        sheet, QStringLiteral("ExamActionsSheet · a paper with its solution"), phone,
        examsSetup(Reply::value), [](CatalogueGraph& g, QWidget& w) {
            // The page is placed first so that the sheet opens over it. The paper is 71, the first
            // of the tests and one with a solution.
            showExams(g, w);
            ui::openSheet(
                &w, new features::exams::ExamActionsSheet(testPapers().first(), true, false), true);
        }};
    out << CatalogueScreen{
        sheet, QStringLiteral("ExamSeriesScreen · loaded"), phone, examsSetup(Reply::value),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w,
                       new ExamSeriesScreen(g.context(), 70, QStringLiteral("فروض الفصل الأول")));
        }};
    // No title is passed here, unlike the loaded sample. The series record still has its title and
    // description; just its papers are missing.
    out << CatalogueScreen{sheet, QStringLiteral("ExamSeriesScreen · empty"), phone,
                           examsSetup(Reply::empty), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new ExamSeriesScreen(g.context(), 70, std::nullopt));
                           }};
}

} // namespace orva::app
