/*
 * Builds the lesson entries of a screen catalogue: each one pairs a setup, which swaps providers
 * for canned results, with a closure that mounts a lesson screen and brings it to one state. The
 * loader coroutine given to the setup decides that state by returning sample data, throwing an
 * ApiException or waiting on a promise that nobody completes. Reader entries feed the loader
 * through lessonProvider, page entries through lessonPageProvider. Some closures then drive the
 * mounted screen further, settling events after each step so that the effect is in place.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/lesson/lesson_page_screen.h"
#include "features/lesson/lesson_screen.h"
#include "features/lesson/video/lesson_video_player.h"
#include "providers/backend_providers.h"
#include "providers/lesson_providers.h"
#include "providers/network_status_notifier.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/screen/screen_context.h"
#include "ui/web/lesson_web.h"

#include <QCoro/QCoroTask>

namespace orva::app {

namespace {

using features::lesson::LessonPageScreen;

const QString lessonTitle = QStringLiteral("قانون أوم $U = R \\cdot I$");

// The page as the loopback server would give it; the web view is the placeholder area.
CatalogueSetup lessonPageSetup(std::function<QCoro::Task<ui::LessonPageLoad>()> load,
                               std::shared_ptr<std::function<void()>> failView = {}) {
    CatalogueSetup s;
    s.user = cataloguePupil(3, 31);
    s.subjects = catalogueSubjects();
    // Both captures are copies, because this closure is stored in the setup and runs after
    // lessonPageSetup has returned.
    s.extra = [load, failView] {
        QList<state::Override> out{
            providers::fakeMediaProvider.overrideWithValue(true),
            ui::lessonPageProvider.overrideWith(
                [load](state::Ref&, const qint64&) -> QCoro::Task<ui::LessonPageLoad> {
                    // The capture lives in the lambda object, not in the coroutine frame. QCoro
                    // tasks start eagerly, so load is read before the first suspension; keep it
                    // that way if steps are added here.
                    co_return co_await load();
                }),
        };
        // Without a holder the web view builder is left alone. With one, the replacement below
        // keeps the screen's failure callback so that the entry can fire it after mounting.
        if (failView)
            out << ui::lessonWebViewBuilderProvider.overrideWithValue(ui::LessonWebViewBuilder(
                [failView](const ui::LessonPageLoad&, ui::LessonWebCallbacks callbacks) {
                    *failView = callbacks.onFailed;
                    // Created without a parent and handed straight to whoever asked for the view.
                    auto* area = new QWidget;
                    // Carries the same object name as the placeholder view, so a lookup by that
                    // name finds this widget too.
                    area->setObjectName(ui::fakeWebViewName);
                    return area;
                }));
        return out;
    };
    return s;
}

// Gives a load result at once, with a null second member. Nothing here starts a server behind the
// address, so it only suits setups where no real web view opens it.
QCoro::Task<ui::LessonPageLoad> servedPage() {
    co_return ui::LessonPageLoad{QUrl(QStringLiteral("http://127.0.0.1:1/p/0.html")), nullptr};
}

// Mounts the page screen and settles events before returning, so a loader that can finish has
// delivered its result by the time the caller uses the pointer to switch modes.
LessonPageScreen* lessonPage(CatalogueGraph& g, QWidget& w) {
    auto* screen = new LessonPageScreen(g.context(), 4, lessonTitle);
    fillWindow(w, screen);
    settleEvents();
    return screen;
}

// Base sample for the reader entries. The flag only decides whether sections are filled; the HTML
// address, documents, quizzes and next lesson are there either way, so the two variants differ in
// one thing.
models::LessonDetail readerLesson(bool withSections) {
    models::LessonDetail l;
    l.id = 4;
    // Repeated as the id inside UnitRef on the next line; change both together.
    l.unitId = 7;
    l.unit = models::UnitRef{7, QStringLiteral("الظواهر الكهربائية")};
    l.title = lessonTitle;
    l.htmlUrl = QStringLiteral("https://example.org/lessons/4.html");
    models::LessonDocument laws;
    laws.id = 41;
    laws.kind = QStringLiteral("laws");
    laws.title = QStringLiteral("قوانين الدرس");
    models::LessonDocument questions;
    questions.id = 42;
    questions.kind = QStringLiteral("questions");
    questions.title = QStringLiteral("أسئلة المراجعة");
    l.documents = {laws, questions};
    // Two sections of different make-up: the first mixes a paragraph with a formula block, the
    // second is text alone.
    if (withSections) {
        models::LessonSection first;
        first.title = QStringLiteral("التوتر الكهربائي");
        first.blocks = {models::ParagraphBlock{QStringLiteral(
                            "يقاس التوتر بين طرفي ناقل أومي بالفولط، ويتناسب مع شدة التيار.")},
                        models::FormulaBlock{QStringLiteral("U = R \\cdot I"), std::nullopt}};
        models::LessonSection second;
        second.title = QStringLiteral("المقاومة");
        second.blocks = {models::ParagraphBlock{QStringLiteral("تقاس المقاومة بالأوم.")}};
        l.sections = {first, second};
    }
    models::QuizListItem quiz;
    quiz.id = 31;
    quiz.questionsCount = 12;
    quiz.timeLimitSeconds = 600;
    // The same quiz goes in twice, giving a list of two whose entries share id 31. Give them
    // different ids before using this sample for anything keyed by quiz.
    l.quizzes = {quiz, quiz};
    l.exercisesCount = 5;
    l.next = models::LessonRef{5, 7, QStringLiteral("قانون جول")};
    return l;
}

// The reader's first page with a video, resumed where the sample says.
QCoro::Task<models::LessonDetail> videoLessonOf(features::lesson::LessonVideoSample sample) {
    // Starts from the variant with sections, so the video is added to normal reading content and
    // does not replace it.
    models::LessonDetail l = readerLesson(true);
    l.video = sample.video;
    l.progress.watchedSeconds = sample.resumeSeconds;
    co_return l;
}

// Turns a sample into a loader. The sample is captured by value because the loop in
// addLessonScreens only holds a reference to it, while the loader is called later. Each call
// builds a new lesson.
std::function<QCoro::Task<models::LessonDetail>()>
videoLesson(features::lesson::LessonVideoSample sample) {
    return [sample] { return videoLessonOf(sample); };
}

// The reader over a lesson that loads (or never does, or fails).
CatalogueSetup readerSetup(std::function<QCoro::Task<models::LessonDetail>()> load) {
    CatalogueSetup s;
    s.user = cataloguePupil(3, 31);
    s.subjects = catalogueSubjects();
    // Same scheme as lessonPageSetup, but the override sits on lessonProvider. The requested id is
    // ignored, so whichever lesson the screen asks for gets the loader's result.
    s.extra = [load] {
        return QList<state::Override>{
            providers::fakeMediaProvider.overrideWithValue(true),
            providers::lessonProvider.overrideWith(
                [load](state::Ref&, const qint64&) -> QCoro::Task<models::LessonDetail> {
                    co_return co_await load();
                }),
        };
    };
    return s;
}

QCoro::Task<models::LessonDetail> sectionsLesson() {
    co_return readerLesson(true);
}

QCoro::Task<models::LessonDetail> bareLesson() {
    co_return readerLesson(false);
}

// Opens lesson 4, the id readerLesson() gives its sample, with the optional last argument left
// empty. Settling here means a finished load is already on screen when the caller goes on; with a
// loader that never ends, the loading state simply stays.
features::lesson::LessonScreen* reader(CatalogueGraph& g, QWidget& w) {
    auto* screen = new features::lesson::LessonScreen(g.context(), 4, std::optional<int>());
    fillWindow(w, screen);
    settleEvents();
    return screen;
}

} // namespace

// Appends to the caller's list and mounts nothing itself: the entries hold closures, so any state
// they need must be captured by value or shared.
void addLessonScreens(QList<CatalogueScreen>& out) {
    const QSize phone(440, 860);
    const QSize wide(900, 700);
    const QString sheet = QStringLiteral("lessons");

    out << CatalogueScreen{sheet, QStringLiteral("LessonScreen · sections"), phone,
                           readerSetup(sectionsLesson),
                           [](CatalogueGraph& g, QWidget& w) { reader(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonScreen · no sections"), phone,
                           readerSetup(bareLesson),
                           [](CatalogueGraph& g, QWidget& w) { reader(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonScreen · end page"), phone,
                           readerSetup(sectionsLesson), [](CatalogueGraph& g, QWidget& w) {
                               auto* screen = reader(g, w);
                               screen->goTo(1);
                               // Settled between the two calls so that finish() acts on the page
                               // goTo(1) has opened and not on a change still under way.
                               settleEvents();
                               screen->finish();
                               // Draws a frame by hand after finish(), then settles again for
                               // whatever that frame has queued.
                               g.frames().drawFrame();
                               settleEvents();
                           }};
    // One entry per sample, with its state text ending the title, so two samples with equal state
    // would get equal titles.
    for (const features::lesson::LessonVideoSample& sample : features::lesson::lessonVideoSamples())
        out << CatalogueScreen{sheet, QStringLiteral("LessonScreen · video ") + sample.state, phone,
                               readerSetup(videoLesson(sample)),
                               [](CatalogueGraph& g, QWidget& w) { reader(g, w); }};
    // Uses first(), which requires the sample list not to be empty.
    out << CatalogueScreen{
        sheet, QStringLiteral("LessonScreen · video offline"), phone,
        readerSetup(videoLesson(features::lesson::lessonVideoSamples().first())),
        [](CatalogueGraph& g, QWidget& w) {
            // Reported before the reader is built, so its first build already sees the network as
            // down.
            g.container().notifierHandle(providers::networkStatusProvider)->report(false);
            reader(g, w);
        }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonScreen · loading"), phone,
                           readerSetup([]() -> QCoro::Task<models::LessonDetail> {
                               // Never completed, so the await below stays pending. Being static,
                               // the promise outlives the coroutine and is shared by every run of
                               // this entry.
                               static core::SharedPromise<models::LessonDetail> never;
                               co_return co_await never.future();
                           }),
                           [](CatalogueGraph& g, QWidget& w) { reader(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonScreen · failed"), phone,
                           readerSetup([]() -> QCoro::Task<models::LessonDetail> {
                               throw core::ApiException(core::ApiErrorCode::network);
                               // Not reached, yet needed: co_return makes the lambda a coroutine,
                               // so the exception is stored in the task and surfaces at the
                               // co_await in readerSetup(), not at the call.
                               co_return co_await bareLesson();
                           }),
                           [](CatalogueGraph& g, QWidget& w) { reader(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · loading"), phone,
                           lessonPageSetup([]() -> QCoro::Task<ui::LessonPageLoad> {
                               static core::SharedPromise<ui::LessonPageLoad> never;
                               co_return co_await never.future();
                           }),
                           [](CatalogueGraph& g, QWidget& w) { lessonPage(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · page shown"), wide,
                           lessonPageSetup(servedPage),
                           [](CatalogueGraph& g, QWidget& w) { lessonPage(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · book mode"), wide,
                           lessonPageSetup(servedPage), [](CatalogueGraph& g, QWidget& w) {
                               lessonPage(g, w)->setBook(true);
                               settleEvents();
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · full screen"), phone,
                           lessonPageSetup(servedPage), [](CatalogueGraph& g, QWidget& w) {
                               lessonPage(g, w)->fullscreen()->setFullscreen(true);
                               settleEvents();
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · load failed"), phone,
                           lessonPageSetup([]() -> QCoro::Task<ui::LessonPageLoad> {
                               // Ends up in the returned task thanks to the co_return below, so
                               // the provider sees a failed load.
                               throw core::ApiException(core::ApiErrorCode::network);
                               co_return co_await servedPage();
                           }),
                           [](CatalogueGraph& g, QWidget& w) { lessonPage(g, w); }};
    // Shared between setup and closure: the builder override writes the callback into it, the
    // closure reads it afterwards.
    auto failView = std::make_shared<std::function<void()>>();
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · web view failed"), phone,
                           lessonPageSetup(servedPage, failView),
                           [failView](CatalogueGraph& g, QWidget& w) {
                               lessonPage(g, w);
                               // Still empty if no web view was ever requested, and calling an
                               // empty std::function throws. lessonPage() has settled events by
                               // now, which gives the builder its chance to run.
                               if (*failView)
                                   (*failView)();
                               settleEvents();
                           }};
}

} // namespace orva::app
