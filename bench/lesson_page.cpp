// Opening a lesson's web page until its book setup has run: the first page of the process
// (the web engine and its profile start: cold) and every page after it (warm), on a lesson of
// the size the service sends (about 40 paragraphs with formulas).
#include "core/web/loopback_pages.h"
#include "platform/web/web_page_view.h"
#include "ui/web/lesson_web.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <functional>

using namespace orva;

namespace {

// Polls the condition for up to 60 s and returns whether it holds.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);
    // qWait runs the event loop, which lets coroutines and page callbacks on this thread move on;
    // a plain sleep would hold them up. The 1 ms pause also limits how finely an opening is timed.
    while (!done() && !deadline.hasExpired())
        QTest::qWait(1);
    return done();
}

QString lessonHtml() {
    QString body;
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("<h2>الفقرة %1</h2><p>يتناسب التوتر بين طرفي الناقل الأومي مع شدة "
                               "التيار الذي يجتازه: \\(U = R \\cdot I\\) حيث \\(R\\) المقاومة "
                               "بالأوم.</p>")
                    .arg(i + 1);
    return QStringLiteral("<!doctype html><html dir='rtl'><head><meta charset='utf-8'></head>"
                          "<body>") +
           body + QStringLiteral("</body></html>");
}

// If the script cannot be opened, the assets keep their default script.
ui::BookAssets bookAssets() {
    QFile script(QStringLiteral(ORVA_SOURCE_DIR "/assets/lesson_book/book.js"));
    ui::BookAssets assets;
    if (script.open(QIODevice::ReadOnly))
        assets.script = QString::fromUtf8(script.readAll());
    return assets;
}

// Makes the asynchronous call blocking. The lambda takes parameters instead of captures because a
// coroutine's captures die with the temporary closure; the address is written before the flag, so
// a true flag means it is set.
QUrl serve(core::LoopbackPages& pages, const QString& html) {
    QUrl address;
    bool ready = false;
    [](core::LoopbackPages& p, QString h, QUrl& out, bool& flag) -> QCoro::Task<void> {
        out = co_await p.serve(std::move(h));
        flag = true;
    }(pages, html, address, ready);
    waitFor([&] { return ready; });
    return address;
}

// The evaluator and script are taken by value so that the coroutine frame owns them while
// suspended; done must outlive the coroutine.
QCoro::Task<void> runSetup(platform::ScriptEvaluator run, QString script, bool& done) {
    co_await run(std::move(script));
    done = true;
}

// Keeps what successive openings share. Members are destroyed in reverse order, so the environment
// reference is released before its folder is removed.
struct Opening {
    core::LoopbackPages pages;
    QTemporaryDir folder;
    std::shared_ptr<platform::WebViewEnvironment> environment;
    QString setup = ui::LessonPageBook::setup(bookAssets(), QJsonArray());

    // Milliseconds from the view's construction to the end of its setup.
    double open() {
        // Served before the clock starts, so this is not timed.
        const QUrl address = serve(pages, lessonHtml());
        QElapsedTimer clock;
        clock.start();
        // Created by the first opening only, inside the timed span; later ones reuse it.
        if (!environment)
            environment = std::make_shared<platform::WebViewEnvironment>(
                folder.filePath(QStringLiteral("webview2")));
        // Declared before the view, so it outlives the callback that fills it.
        std::optional<platform::ScriptEvaluator> loaded;
        platform::WebPageOptions options;
        options.address = address;
        options.environment = environment;
        options.onLoaded = [&loaded](platform::ScriptEvaluator run) { loaded = std::move(run); };
        platform::WebPageView view(options);
        view.resize(420, 760);
        view.show();
        waitFor([&] { return loaded.has_value(); });
        bool done = false;
        // The dropped task keeps running; done reports its end.
        runSetup(*loaded, setup, done);
        waitFor([&] { return done; });
        // Computed before the view is destroyed, so teardown is not counted.
        return double(clock.nsecsElapsed()) / 1e6;
    }
};

// Built on first use, once main has created the application.
Opening& opening() {
    static Opening o;
    return o;
}

void BM_LessonPageOpenCold(benchmark::State& state) {
    // Manual time is in seconds: 250 ms is passed as 0.25.
    for (auto _ : state)
        state.SetIterationTime(opening().open() / 1000);
}
BENCHMARK(BM_LessonPageOpenCold)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LessonPageOpenWarm(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(opening().open() / 1000);
}
// Relies on the cold benchmark, registered first, having started the engine in this process.
BENCHMARK(BM_LessonPageOpenWarm)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The engine's sandbox cannot start as root (the CI machines run so).
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A platform chosen in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
