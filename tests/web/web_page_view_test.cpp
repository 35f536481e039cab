// The embedded web view on pages of the loopback server: loads and their scripts, the named
// handlers, links that leave the page, and which load failures count.
#include "platform/web/web_page_view.h"

#include "core/storage/asset_bundle.h"
#include "core/web/loopback_pages.h"
#include "ui/web/lesson_web.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

namespace orva::platform {
namespace {

// Runs the event loop until `done` holds (the engine works in its own processes).
bool waitFor(const std::function<bool()>& done) {
    // A condition that does not come true ends the wait after 30 seconds with false, so a test
    // fails instead of hanging.
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    // Asked once more after the loop, so a condition met during the last 20 ms wait still counts.
    // The condition is therefore evaluated again after it first held and must bear that.
    return done();
}

QUrl serve(core::LoopbackPages& pages, const QString& html) {
    QUrl address;
    bool ready = false;
    // The coroutine works on parameters, not captures: the unnamed lambda is gone at the end of
    // this statement, while the coroutine's frame, which holds the parameters, lives on across the
    // co_await.
    [](core::LoopbackPages& p, QString h, QUrl& out, bool& flag) -> QCoro::Task<void> {
        out = co_await p.serve(std::move(h));
        flag = true;
    }(pages, html, address, ready);
    // The coroutine writes through references to the two locals above, so this function stays here
    // until the flag is set.
    waitFor([&] { return ready; });
    return address;
}

// What the view's callbacks record, in order of arrival. The tests compare whole lists, so a
// report too many fails them just like a missing one.
struct Probe {
    int loads = 0, failures = 0;
    QList<QVariantList> marks;
    QList<QUrl> external;
    // Empty until the first load; dereference it only after loads has reached 1.
    std::optional<ScriptEvaluator> evaluator;
};

// The callbacks hold the probe by reference, so it must outlive the view that gets these options.
WebPageOptions optionsFor(const QUrl& address, Probe& probe,
                          std::shared_ptr<WebViewEnvironment> environment = {}) {
    WebPageOptions options;
    options.address = address;
    options.environment = std::move(environment);
    options.onLoaded = [&probe](ScriptEvaluator evaluator) {
        ++probe.loads;
        probe.evaluator = std::move(evaluator);
    };
    options.onFailed = [&probe] { ++probe.failures; };
    // One call from the page becomes one entry with its arguments: zqMarks('[1]', 2) adds a list
    // of two values, zqMarks() an empty list.
    options.handlers.insert(QStringLiteral("zqMarks"),
                            [&probe](const QVariantList& arguments) { probe.marks << arguments; });
    options.onExternal = [&probe](QUrl url) { probe.external << url; };
    return options;
}

// Turns the engine's asynchronous answer into a return value by running the event loop until it
// arrives. Other callbacks of the view can run meanwhile, so the probe may change during this
// call.
QVariant evaluate(WebPageView& view, const QString& script) {
    QVariant result;
    bool done = false;
    view.view()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

// The view is a local of each test body and so is destroyed before these members; callbacks that
// still run while it closes find the probe alive.
class WebPageViewTest : public ::testing::Test {
protected:
    core::LoopbackPages pages;
    core::LoopbackPages otherOrigin;
    Probe probe;
};

TEST_F(WebPageViewTest, ThePageCallsHandlersByNameAndScriptsRunWithCompletion) {
    const QUrl address =
        serve(pages, QStringLiteral("<html><body><script>"
                                    "window.addEventListener('load', function () {"
                                    "  zqMarks('[1]', 2); zqMarks(3); zqMarks(); });"
                                    "</script></body></html>"));
    QTemporaryDir folder;
    // Declared after the folder and so released before it: the view goes at the end of the inner
    // block, then this pointer, and the temporary directory is removed last.
    auto environment = std::make_shared<WebViewEnvironment>(folder.filePath("webview2"));
    {
        WebPageView view(optionsFor(address, probe, environment));
        view.resize(400, 300);
        view.show();
        // The load report and the three handler calls are awaited together, so the test does not
        // depend on which comes first.
        ASSERT_TRUE(waitFor([&] { return probe.loads == 1 && probe.marks.size() == 3; }));
        EXPECT_EQ(probe.marks[0], (QVariantList{QStringLiteral("[1]"), 2.0}));
        // The number 3 must not arrive as text, just as the text '[1]' above must not arrive as a
        // parsed list.
        EXPECT_NE(probe.marks[1].value(0).metaType().id(), QMetaType::QString);
        EXPECT_TRUE(probe.marks[2].isEmpty());

        bool ran = false;
        [](ScriptEvaluator run, bool& flag) -> QCoro::Task<void> {
            // The title is set before the throw, so the check of the title below shows that the
            // script really ran up to its error.
            co_await run(QStringLiteral("document.title = 'set'; throw new Error('x');"));
            flag = true;
        }(*probe.evaluator, ran);
        ASSERT_TRUE(waitFor([&] { return ran; })) << "a failing script completes too";
        EXPECT_EQ(evaluate(view, QStringLiteral("document.title")).toString(), "set");
        // An error thrown by a script is not a failed load.
        EXPECT_EQ(probe.failures, 0);
    }
    EXPECT_EQ(environment->folder(), folder.filePath("webview2"));
}

// Three links side by side, 100 by 60 pixels each, and what the page adds after them.
QString linkRow(const QString& more = QString()) {
    // The links cover x from 0 to 100, 120 to 220 and 240 to 340, with y from 0 to 60, so clicks
    // at x 50, 170 and 290 with y 30 hit their centres. The views are 400 wide to show the whole
    // row without scrolling.
    return QStringLiteral(
               "<style>body{margin:0}a,button{position:absolute;top:0;display:block;"
               "width:100px;height:60px}</style>"
               "<a id='out' style='left:0' href='https://example.org/x'>x</a>"
               "<a id='blank' style='left:120px' target='_blank' href='http://example.org/y'>y</a>"
               "<a id='file' style='left:240px' href='file:///etc/passwd'>z</a>") +
           more;
}

// Where the engine takes the pupil's input.
QWidget* inputOf(WebPageView& view) {
    // The web view hands its input to an inner widget, its focus proxy; events sent to the outer
    // view would not reach the page. It is looked up for each event, with the view itself as the
    // fallback while there is none.
    return view.view()->focusProxy() ? view.view()->focusProxy() : view.view();
}

void clickAt(WebPageView& view, QPoint at) {
    QTest::mouseClick(inputOf(view), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(WebPageViewTest, LinksThePupilFollowsStayOutOfTheViewAndReachTheOpenerOnceEach) {
    const QUrl address = serve(pages, linkRow());
    WebPageView view(optionsFor(address, probe));
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(waitFor([&] { return probe.loads == 1; }));
    // By keyboard first (a click would move the focus later): a focused link and Enter.
    inputOf(view)->setFocus();
    // Focus set by a script only selects the link; the real key press below is what follows it.
    evaluate(view, QStringLiteral("document.getElementById('out').focus()"));
    ASSERT_TRUE(waitFor([&] {
        return evaluate(view, QStringLiteral("document.activeElement.id")).toString() == "out";
    }));
    QTest::keyClick(inputOf(view), Qt::Key_Return);
    // Each expected link is awaited before the next input, which fixes the order of the list
    // compared at the end.
    ASSERT_TRUE(waitFor([&] { return probe.external.size() == 1; }));
    // The link with target _blank asks for a new window rather than a navigation, a separate path
    // that must end at the same callback.
    clickAt(view, {170, 30});
    ASSERT_TRUE(waitFor([&] { return probe.external.size() == 2; }));
    clickAt(view, {290, 30});
    // The engine's requests come in order: this one arrives after the file link's, if any.
    clickAt(view, {50, 30});
    ASSERT_TRUE(waitFor([&] { return probe.external.size() == 3; }));
    // The wait above ends at the third address; this pause gives a late duplicate time to show up
    // before the exact comparison.
    QTest::qWait(300);
    EXPECT_EQ(probe.external,
              (QList<QUrl>{QUrl("https://example.org/x"), QUrl("http://example.org/y"),
                           QUrl("https://example.org/x")}));
    EXPECT_TRUE(WebPageView::isServedPage(view.view()->page()->url(), address));
    EXPECT_EQ(probe.loads, 1);
}

// Navigations the page starts on its own (while it loads, later from a script, by a synthetic
// click, a form or a timer) go nowhere, however often it tries; a click lets out one address,
// not two.
TEST_F(WebPageViewTest, ThePageCannotLeaveWithoutThePupil) {
    // The button covers y from 100 to 160, below the links, so the click at (50, 130) hits it. The
    // last two script lines try to leave while the page is still loading.
    const QUrl address = serve(
        pages,
        linkRow(QStringLiteral("<button id='two' style='left:0;top:100px'>two</button>"
                               "<form id='f' action='https://example.org/form'></form><script>"
                               "document.getElementById('two').onclick = function () {"
                               "  window.open('https://example.org/first');"
                               "  window.open('https://example.org/second'); };"
                               "location.href = 'https://example.org/load';"
                               "window.open('https://example.org/load-open');"
                               "</script>")));
    WebPageView view(optionsFor(address, probe));
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(waitFor([&] { return probe.loads == 1; }));
    evaluate(view,
             QStringLiteral(
                 "for (var i = 0; i < 5; ++i) location.href = 'https://example.org/again' + i;"
                 "window.open('https://example.org/open');"
                 "document.getElementById('out').click();"
                 "document.getElementById('blank').click();"
                 "document.getElementById('f').submit();"
                 "setTimeout(function () { location.href = 'https://example.org/later';"
                 "  window.open('https://example.org/later-open');"
                 "  document.title = 'tried'; }, 50);"));
    // The title is the last thing the timer sets, so once it reads "tried" each of the attempts
    // above has been made. Checking earlier could pass before the timer fired.
    ASSERT_TRUE(waitFor([&] { return view.view()->page()->title() == "tried"; }));
    QTest::qWait(300);
    EXPECT_TRUE(probe.external.isEmpty()) << probe.external.value(0).toString().toStdString();

    // One real click runs two window.open calls; just the first may come out.
    clickAt(view, {50, 130});
    ASSERT_TRUE(waitFor([&] { return !probe.external.isEmpty(); }));
    // The engine's requests come in order: the clicked link arrives after anything before it.
    clickAt(view, {50, 30});
    // Waits for at least two, not exactly two: a stray address then shows up in the comparison
    // below instead of as a timeout.
    ASSERT_TRUE(waitFor([&] { return probe.external.size() >= 2; }));
    QTest::qWait(300);
    EXPECT_EQ(probe.external,
              (QList<QUrl>{QUrl("https://example.org/first"), QUrl("https://example.org/x")}));
    EXPECT_TRUE(WebPageView::isServedPage(view.view()->page()->url(), address));
    EXPECT_EQ(probe.loads, 1);
    // A refused navigation must not look like a failed load, or the page would seem broken
    // whenever its script tries to leave.
    EXPECT_EQ(probe.failures, 0);
}

// The calling frame tries both the parent's handler and one of its own. Each attempt has its own
// try block, so an error in the first does not keep the second from running.
TEST_F(WebPageViewTest, OnlyMainFrameFailuresCountAndOtherOriginsCannotCallIn) {
    // A frame of another origin that fails, and one that tries the page's handler.
    const QUrl caller =
        serve(otherOrigin, QStringLiteral("<script>try { parent.zqMarks('[9]'); } catch (e) {}"
                                          "try { zqMarks('[8]'); } catch (e) {}</script>"));
    const QUrl address =
        serve(pages, QStringLiteral("<iframe src='http://127.0.0.1:1/missing.html'></iframe>"
                                    "<iframe src='%1'></iframe>")
                         .arg(caller.toString()));
    {
        WebPageView view(optionsFor(address, probe));
        view.show();
        ASSERT_TRUE(waitFor([&] { return probe.loads == 1; }));
        // Nothing is expected here, so there is no condition to wait for; the pause gives a wrong
        // report time to arrive.
        QTest::qWait(500);
        EXPECT_EQ(probe.failures, 0);
        EXPECT_TRUE(probe.marks.isEmpty());
    }
    // The same unreachable port as in the frame, now as the page itself, which does count. The
    // probe is shared with the first view, so loads must stay at that view's 1.
    WebPageView broken(optionsFor(QUrl("http://127.0.0.1:1/p/none.html"), probe));
    broken.show();
    ASSERT_TRUE(waitFor([&] { return probe.failures == 1; }));
    EXPECT_EQ(probe.loads, 1);
}

// The shipped book script on a page: a pending request turns the book on at setup, and a mark
// goes back as the JSON text of a list.
TEST_F(WebPageViewTest, TheBookScriptHonoursAPendingRequestAndReportsMarks) {
    const core::AssetBundle bundle(QStringLiteral(ORVA_SOURCE_DIR));
    ui::BookAssets assets;
    assets.script = QString::fromUtf8(bundle.load(QStringLiteral("assets/lesson_book/book.js")));
    const QString sound =
        ui::audioDataUri(bundle.load(QStringLiteral("assets/lesson_book/book_open.mp3")));
    // One clip fills each sound slot; the test does not check what is played.
    assets.sounds = {{sound, sound, sound}, sound, sound};
    const QUrl address = serve(pages, QStringLiteral("<h1>Ohm</h1><p>U = R I</p>"));
    WebPageView view(optionsFor(address, probe));
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(waitFor([&] { return probe.loads == 1; }));
    // The order matters: toggle comes before setup, when there is no book yet, so the request has
    // to be kept until setup runs.
    evaluate(view, ui::LessonPageBook::toggle(true));
    evaluate(view, ui::LessonPageBook::setup(assets, QJsonArray{QJsonObject{{"page", 4}}}));
    // The double negation makes the answer a plain boolean, since a page element has no useful
    // QVariant form. The bar is present just while the book is on.
    EXPECT_EQ(evaluate(view, QStringLiteral("!!document.querySelector('.zq-bar')")).toBool(), true);
    evaluate(view, QStringLiteral("document.querySelector('.zq-mark').click()"));
    ASSERT_TRUE(waitFor([&] { return probe.marks.size() == 1; }));
    // The new mark for page 0, where the book opens, is appended to the list given at setup,
    // without sorting: page 4 stays first. The list travels as a single text argument.
    EXPECT_EQ(probe.marks[0], QVariantList{QStringLiteral("[{\"page\":4},{\"page\":0}]")});
    evaluate(view, ui::LessonPageBook::toggle(false));
    EXPECT_EQ(evaluate(view, QStringLiteral("!!document.querySelector('.zq-bar')")).toBool(),
              false);
}

TEST(WebPageViewAddress, IsTheServedPageWhateverItsFragmentOrQuery) {
    const QUrl page("http://127.0.0.1:5000/p/ab.html");
    EXPECT_TRUE(WebPageView::isServedPage(QUrl("http://127.0.0.1:5000/p/ab.html#s2"), page));
    EXPECT_TRUE(WebPageView::isServedPage(QUrl("http://127.0.0.1:5000/p/ab.html?x=1"), page));
    // The refused addresses each differ from the served page in one part: the port, the path, then
    // the scheme.
    EXPECT_FALSE(WebPageView::isServedPage(QUrl("http://127.0.0.1:5001/p/ab.html"), page));
    EXPECT_FALSE(WebPageView::isServedPage(QUrl("http://127.0.0.1:5000/p/cd.html"), page));
    EXPECT_FALSE(WebPageView::isServedPage(QUrl("https://127.0.0.1:5000/p/ab.html"), page));
}

} // namespace
} // namespace orva::platform
