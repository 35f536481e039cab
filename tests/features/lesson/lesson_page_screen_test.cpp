// The lesson page screen over a recording web view and page server: the scripts a page gets
// at the end of its load, zoom and book changes, the width rule, failures and retry, the
// served page's release on closing; the marks kept per pupil; the scripts' texts.
#include "features/lesson/lesson_page_screen.h"
#include "features/lesson/lesson_routes.h"

#include "../shell/study_graph.h"
#include "../web_fakes.h"
#include "core/run_task.h"
#include "core/storage/local_store.h"
#include "core/storage/prefs_local_store.h"
#include "l10n/tr.h"
#include "platform/web/web_engine.h"
#include "providers/backend_providers.h"
#include "ui/blocks/document_controls.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orva::features::lesson {
namespace {

using ui::LessonPageBook;
using ui::LessonPageZoom;

using test::web::RecordingServer;
using test::web::RecordingWeb;

// Short marker texts, so that a whole setup script can be written out and compared by eye in the
// exact text test below.
const ui::BookAssets assets{QStringLiteral("/*book*/"),
                            {{QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")},
                             QStringLiteral("o"),
                             QStringLiteral("c")}};

// Opens the real screen through the real navigator and routes; only the web view, the page server,
// the book assets and the web environment are replaced. The test plays the web engine itself by
// calling the callbacks that the screen handed to the builder.
class LessonPageTest : public ::testing::Test {
protected:
    LessonPageTest()
        : graph(test::study::studyPupil(1), models::AppConfigData{}, overrides()) {
        graph.api->answer("lessonHtml", QStringLiteral("<p>Ohm</p>"));
        installLessonRoutes(graph.context->routes);
    }

    QList<state::Override> overrides() {
        // The builder holds its own share of the recorder instead of the fixture's this pointer,
        // so it stays usable for as long as the container keeps it.
        auto record = web;
        return {
            ui::lessonWebViewBuilderProvider.overrideWithValue(ui::LessonWebViewBuilder(
                [record](const ui::LessonPageLoad& load, ui::LessonWebCallbacks callbacks) {
                    // Keeping the callbacks beside the load is what lets a test finish, fail or
                    // mark a page at a moment of its choosing.
                    record->views.push_back({load, std::move(callbacks)});
                    return new QWidget;
                })),
            ui::lessonPageServerProvider.overrideWithValue(
                std::shared_ptr<ui::LessonPageServer>(server)),
            ui::bookAssetsProvider.overrideWithValue(assets),
            ui::lessonWebViewEnvironmentProvider.overrideWith(
                [gate = environmentGate](
                    state::Ref&) -> QCoro::Task<std::shared_ptr<platform::WebViewEnvironment>> {
                    // The gate is looked at when the provider runs, not when the override is made.
                    // An empty optional lets the environment resolve at once; a promise placed
                    // there before open() holds the screen at this stage until the test sets it.
                    if (*gate)
                        co_await (*gate)->future();
                    co_return std::shared_ptr<platform::WebViewEnvironment>();
                }),
        };
    }

    // The default width of 800 lies above the 600 limit of book mode, so the book toggle is there
    // unless a test asks for less. A failed assertion here leaves only this helper, not the
    // calling test.
    void open(int width = 800) {
        navigator = std::make_unique<ui::PageNavigator>(*graph.context, &ui::rootNavigatorKey(),
                                                        ui::Routes::lessonPage(4, "Ohm's law"));
        navigator->resize(width, 700);
        navigator->show();
        settle();
        screen = dynamic_cast<LessonPageScreen*>(navigator->topPage());
        ASSERT_NE(screen, nullptr);
    }
    // Several rounds, because work finished in one round can start more: the html, the
    // environment, the served address and the view follow one another.
    void settle() {
        for (int i = 0; i < 3; ++i)
            graph.settle();
    }
    // The page of the newest view finishes loading.
    void load() {
        ASSERT_FALSE(web->views.empty());
        // The evaluator reaches the screen only here, so before load() the screen has no means of
        // running a script in the page.
        web->views.back().callbacks.onLoaded(web->evaluator());
        settle();
    }
    // The setup for a pupil with no kept marks; a test that stores marks first cannot compare with
    // it.
    QString setupScript() const { return LessonPageBook::setup(assets, {}); }
    ui::BookToggle* bookToggle() const { return screen->bookToggle(); }
    ui::DocumentZoomActions* zoomActions() const { return screen->zoomActions(); }

    // The recorders and the gate must stay declared above the graph: members are initialised in
    // order, and the graph's initialiser calls overrides(), which copies these pointers.
    std::shared_ptr<RecordingWeb> web = std::make_shared<RecordingWeb>();
    std::shared_ptr<RecordingServer> server = std::make_shared<RecordingServer>();
    std::shared_ptr<std::optional<core::SharedPromise<void>>> environmentGate =
        std::make_shared<std::optional<core::SharedPromise<void>>>();
    test::study::StudyGraph graph;
    // Declared after the graph so that it is destroyed first, since its pages work with the
    // graph's context.
    std::unique_ptr<ui::PageNavigator> navigator;
    // Belongs to the navigator and dangles after navigator.reset(); open() sets it anew.
    LessonPageScreen* screen = nullptr;
};

TEST_F(LessonPageTest, ServesTheServicesHtmlAndBuildsOneViewForTheLoad) {
    open();
    EXPECT_EQ(server->pages, QStringList{"<p>Ohm</p>"});
    ASSERT_EQ(web->views.size(), 1u);
    EXPECT_EQ(web->views[0].load.address, server->served.value(0));
    EXPECT_TRUE(screen->isShown());
    EXPECT_NE(bookToggle(), nullptr);
    EXPECT_NE(zoomActions(), nullptr);
    // The 4 is the lesson id in the route that open() builds; the marks are filed under this key.
    EXPECT_EQ(screen->marksKey(), QStringLiteral("lesson:4"));
}

// Zoom and book mode are both set before the page exists, so the screen has to remember them and
// send them after the setup, which must come first.
TEST_F(LessonPageTest, AFinishedLoadGetsTheSetupThenBookOrZoom) {
    struct Case {
        double zoom;
        bool book;
        QStringList after; // what follows the setup
    } cases[] = {
        {1.0, false, {}},
        {1.5, false, {LessonPageZoom::script(1.5)}},
        {1.5, true, {LessonPageBook::toggle(true)}}, // a page in book mode gets no zoom
    };
    for (const Case& c : cases) {
        // The recorder outlives the page, so the scripts of the round before have to go.
        web->scripts.clear();
        open();
        screen->setZoom(c.zoom);
        screen->setBook(c.book);
        EXPECT_TRUE(web->scripts.isEmpty()) << "no page yet, nothing runs";
        load();
        EXPECT_EQ(web->scripts, QStringList{setupScript()} + c.after) << c.zoom << c.book;
        // Closes the page so that the next round begins with a new screen at the default zoom and
        // without book mode.
        navigator.reset();
        settle();
    }
}

// The range is 1.0 to 3.0. Asking for 0.5 gives 1.0, which is the zoom already set, so no script
// runs; 3.6 gives 3.0.
TEST_F(LessonPageTest, ZoomIsClampedAndAnUnchangedZoomRunsNothing) {
    open();
    load();
    web->scripts.clear();
    screen->setZoom(0.5);
    EXPECT_EQ(screen->zoom(), 1.0);
    EXPECT_TRUE(web->scripts.isEmpty());
    ASSERT_NE(zoomActions(), nullptr) << screen->isShown();
    QTest::mouseClick(zoomActions()->zoomIn(), Qt::LeftButton);
    EXPECT_EQ(screen->zoom(), 1.25);
    screen->setZoom(3.6);
    EXPECT_EQ(screen->zoom(), 3.0);
    // Already at 3.0, so this adds no script: the list below has one entry for the click and one
    // for the clamped 3.6.
    screen->setZoom(3.0);
    EXPECT_EQ(web->scripts, (QStringList{"window.__userZoom=1.25; if (window.fit) window.fit();",
                                         "window.__userZoom=3.0; if (window.fit) window.fit();"}));
    // At the upper end of the range another click could change nothing.
    EXPECT_FALSE(zoomActions()->zoomIn()->isEnabled());
}

// The width rule works in two stages. On a narrow window the toggle goes with the layout, while
// the mode itself ends only after the next frame, which is also when the page is told.
TEST_F(LessonPageTest, BookModeHidesTheZoomAndEndsBelow600AfterTheFrame) {
    open(800);
    load();
    web->scripts.clear();
    QTest::mouseClick(bookToggle(), Qt::LeftButton);
    EXPECT_TRUE(screen->bookMode());
    EXPECT_EQ(zoomActions(), nullptr);
    navigator->resize(500, 700);
    settle();
    EXPECT_TRUE(screen->bookMode()) << "not before the frame is drawn";
    EXPECT_EQ(bookToggle(), nullptr);
    // Until this call the frame has not been drawn, which is why book mode was still on above.
    graph.frames.drawFrame();
    EXPECT_FALSE(screen->bookMode());
    EXPECT_EQ(web->scripts, (QStringList{LessonPageBook::toggle(true),
                                         "if (window.zqBook) window.zqBook(false); else "
                                         "window.__zqBookPending = false;"}));
    EXPECT_NE(zoomActions(), nullptr);
    // Widening again brings the toggle back, so the narrow layout is not a lasting state.
    navigator->resize(800, 700);
    settle();
    EXPECT_NE(bookToggle(), nullptr);
}

TEST_F(LessonPageTest, AWebViewFailureShowsTheErrorAndRetryMakesANewPage) {
    open();
    load();
    web->views.back().callbacks.onFailed();
    settle();
    EXPECT_TRUE(screen->failed());
    EXPECT_FALSE(screen->isShown());
    auto* error = screen->findChild<ui::ErrorStateView*>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->model().message, l10n::Tr::tr(u"errors.unknown"));
    EXPECT_EQ(zoomActions(), nullptr);
    web->scripts.clear();
    // The value is kept although nothing can run it; the last expectation of this test finds it
    // again after the retry.
    screen->setZoom(2.0); // no page: the state only
    EXPECT_TRUE(web->scripts.isEmpty());

    QTest::mouseClick(error->button(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(screen->failed());
    // The retry serves the html a second time under a new address instead of loading the old one
    // again, and the first address is given back.
    ASSERT_EQ(server->served.size(), 2);
    ASSERT_EQ(web->views.size(), 2u);
    EXPECT_EQ(web->views.back().load.address, server->served[1]);
    EXPECT_NE(server->served[0], server->served[1]);
    EXPECT_EQ(server->released, QList<QUrl>{server->served[0]});
    load();
    // The new page knows nothing of the old one, so it gets the full setup and then the zoom
    // chosen while the error was showing.
    EXPECT_EQ(web->scripts, (QStringList{setupScript(), LessonPageZoom::script(2.0)}));
}

// Here the service call fails, not the web view, so nothing has been served and a retry has to
// start from the html request.
TEST_F(LessonPageTest, AFailedLoadRetriesTheServiceFirst) {
    graph.api->failures.insert("lessonHtml", core::ApiException(core::ApiErrorCode::network));
    open();
    EXPECT_FALSE(screen->isShown());
    EXPECT_TRUE(server->pages.isEmpty());
    auto* error = screen->findChild<ui::ErrorStateView*>();
    ASSERT_NE(error, nullptr);
    graph.api->failures.clear();
    QTest::mouseClick(error->button(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(screen->isShown());
    // A page served for a superseded load is given back; the view shows the last one.
    ASSERT_FALSE(server->served.isEmpty());
    EXPECT_EQ(web->views.back().load.address, server->served.back());
    // All served addresses but the last are expected back. With two served, the first is released;
    // with one served, the list is empty.
    EXPECT_EQ(server->released, server->served.mid(0, server->served.size() - 1));
}

// Closes the screen at two different waits: first while the environment is pending, when no page
// must be served at all, then while the server is working, when the address that still arrives
// must be given back.
TEST_F(LessonPageTest, ClosingBeforeServingServesNothingAndWhileServingReleasesThePage) {
    *environmentGate = core::SharedPromise<void>();
    open();
    // The screen goes while its load is suspended on the gate; setting the promise afterwards lets
    // that load go on with no screen left.
    navigator.reset();
    settle();
    (*environmentGate)->setValue();
    settle();
    EXPECT_TRUE(server->pages.isEmpty());

    *environmentGate = std::nullopt;
    // The server now takes the html but keeps its answer until the gate timer fires.
    server->held = true;
    server->gate.setSingleShot(true);
    // Without this the container could hand out the environment it has already resolved; the
    // provider has to run again to read the emptied gate.
    graph.container->invalidate(ui::lessonWebViewEnvironmentProvider);
    open();
    // The html has been handed over but no address has come back yet, which is the moment the
    // second half is about.
    EXPECT_EQ(server->pages.size(), 1);
    navigator.reset();
    settle();
    // Started only after the screen is gone, so the address arrives with nobody to show it.
    server->gate.start(0);
    settle();
    ASSERT_EQ(server->served.size(), 1);
    EXPECT_EQ(server->released, QList<QUrl>{server->served[0]});
}

TEST_F(LessonPageTest, ClosingAShownPageReleasesIt) {
    open();
    navigator.reset();
    settle();
    ASSERT_EQ(server->served.size(), 1);
    EXPECT_EQ(server->released, server->served);
}

// The marks arrive before the page has finished loading, and the setup still carries them: it is
// put together from the store at the end of the load, not when the screen opens.
TEST_F(LessonPageTest, MarksFromThePageAreKeptForThePupilAndReachTheNextSetup) {
    open();
    web->views.back().callbacks.onMarks(QStringLiteral("[{\"page\":2}]"));
    settle();
    // The key joins the pupil's id, 7 here, with the page's marks key, so pupils on one device
    // keep separate marks.
    const QString key = core::StoreKeys::bookMarks(7, QStringLiteral("lesson:4"));
    EXPECT_EQ(graph.base.store->getString(key), QStringLiteral("[{\"page\":2}]"));
    load();
    // value(0) gives an empty string when no script ran, so the test fails with a message instead
    // of reading past the list.
    EXPECT_TRUE(web->scripts.value(0).endsWith(",\"marks\":[{\"page\":2}]});"))
        << web->scripts.value(0).right(60).toStdString();
}

TEST(BookMarks, KeepsOnlyListsUpToTheLimitAndOnlyForASignedInPupil) {
    const auto store = std::make_shared<core::PrefsLocalStore>();
    const ui::BookMarks marks(store, 5);
    const QString key = core::StoreKeys::bookMarks(5, QStringLiteral("d"));
    // Runs the write to its end, so the store can be checked on the next line.
    const auto write = [&](const QString& text) {
        test::runTask(marks.write(QStringLiteral("d"), text));
    };
    // A list exactly at the limit: "[" + quoted padding + "]".
    const QString longest =
        QStringLiteral("[\"") + QString(ui::BookMarks::maxText - 4, QLatin1Char('a')) + "\"]";
    // Two characters open the text and two close it, so padding of maxText - 4 gives exactly
    // maxText, which is 262144.
    ASSERT_EQ(longest.size(), 262144);
    write(longest);
    EXPECT_EQ(store->getString(key), longest);
    // One more padding character makes 262145. The text is still a valid list, so its length alone
    // is the reason for refusing it.
    write(QStringLiteral("[\"") + QString(ui::BookMarks::maxText - 3, QLatin1Char('a')) + "\"]");
    EXPECT_EQ(store->getString(key), longest) << "262145 code units are ignored";
    // An object, plain words, a list cut short and a string that merely contains a list. Refusing
    // them must leave the earlier marks in place, not clear them.
    for (const char* ignored : {"{\"page\":1}", "not json", "[1,", "\"[]\""}) {
        write(QString::fromLatin1(ignored));
        EXPECT_EQ(store->getString(key), longest) << ignored;
    }
    // The longest text is a list holding one long string, hence a size of 1.
    EXPECT_EQ(marks.read(QStringLiteral("d")).size(), 1);
    // An empty list removes the key rather than storing "[]", so a pupil who clears all marks
    // leaves nothing behind.
    write(QStringLiteral("[]"));
    EXPECT_FALSE(store->getString(key).has_value());

    test::runTask(store->setString(key, QStringLiteral("[1]")));
    // Without a pupil, reading gives nothing and writing is dropped. The key checked afterwards is
    // that of pupil 5, whose marks must not be touched.
    const ui::BookMarks signedOut(store, std::nullopt);
    EXPECT_TRUE(signedOut.read(QStringLiteral("d")).isEmpty());
    test::runTask(signedOut.write(QStringLiteral("d"), QStringLiteral("[2]")));
    EXPECT_EQ(store->getString(key), QStringLiteral("[1]"));
    // Written past BookMarks on purpose: reading has to cope with stored text that write() would
    // have refused.
    test::runTask(store->setString(key, QStringLiteral("{\"a\":1}")));
    EXPECT_TRUE(marks.read(QStringLiteral("d")).isEmpty()) << "not a list reads as none";
}

TEST(LessonPageScripts, HaveTheirExactTexts) {
    EXPECT_EQ(LessonPageBook::toggle(true),
              "if (window.zqBook) window.zqBook(true); else window.__zqBookPending = true;");
    // Whole zooms keep their ".0", so a plain number format that prints 2 would not pass.
    for (const auto& [zoom, text] : {std::pair{1.25, "1.25"}, {2.0, "2.0"}, {3.0, "3.0"}})
        EXPECT_EQ(LessonPageZoom::script(zoom),
                  QStringLiteral("window.__userZoom=%1; if (window.fit) window.fit();").arg(text));
    // The quotes in the title check that texts are escaped as JSON. The contents entries add a
    // "toc" after the marks; the lesson page's own setup, in the marks test above, ends right
    // after its marks.
    const QString setup = LessonPageBook::setup(
        assets, QJsonArray{1}, QList<ui::BookTocEntry>{{QStringLiteral("Ch \"1\""), 3, 0}});
    EXPECT_EQ(setup, "/*book*/\nwindow.zqBookSetup({\"sounds\":{\"flip\":[\"f1\",\"f2\",\"f3\"],"
                     "\"open\":\"o\",\"close\":\"c\"},\"marks\":[1],"
                     "\"toc\":[{\"text\":\"Ch \\\"1\\\"\",\"page\":3,\"level\":0}]});");
    // Three bytes fill four base64 characters exactly, so no padding follows.
    EXPECT_EQ(ui::audioDataUri("abc"), "data:audio/mpeg;base64,YWJj");
}

} // namespace
} // namespace orva::features::lesson

// This program ships no web engine library beside it: the real builder cannot load one.
TEST(LessonWebWithoutEngine, TheBuilderGivesAnEmptyAreaThatReportsAFailure) {
    // Turning the fakes off makes the container hand out the real builder, which is the one tried
    // here.
    state::ProviderContainer container({providers::fakeMediaProvider.overrideWithValue(false)});
    const ui::LessonWebViewBuilder build = container.read(ui::lessonWebViewBuilderProvider);
    int failures = 0;
    ui::LessonWebCallbacks callbacks;
    callbacks.onFailed = [&failures] { ++failures; };
    // The view has no parent, so the test has to own it.
    std::unique_ptr<QWidget> view(
        build(ui::LessonPageLoad{QUrl(QStringLiteral("http://127.0.0.1:9/p/a.html")), nullptr},
              std::move(callbacks)));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(failures, 0); // reported from the event loop, once the screen holds the area
    // Runs the event loop, where the queued report is delivered. A report made inside build()
    // would have come before the caller had the widget.
    QTest::qWait(1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(platform::webEngine(), nullptr);
}
