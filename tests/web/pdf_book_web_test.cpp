// The PDF book page in the real web view with the shipped book script: the page stays hidden
// until the book is on, then shows its page images and offers the table of contents.
#include "features/documents/pdf_book_view.h"
#include "platform/web/web_page_view.h"

#include "core/storage/asset_bundle.h"
#include "core/web/loopback_pages.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImage>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

namespace orva::features::documents {
namespace {

bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

QVariant run(platform::WebPageView& view, const QString& script) {
    QVariant result;
    bool done = false;
    view.view()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; });
    return result;
}

QString pngOf(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 210, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

TEST(PdfBookWeb, TheBookScriptShowsTheHiddenPagesAndListsTheContents) {
    core::LoopbackPages pages;
    QUrl address;
    bool served = false;
    [](core::LoopbackPages& p, QString h, QUrl& out, bool& flag) -> QCoro::Task<void> {
        out = co_await p.serve(std::move(h));
        flag = true;
    }(pages, PdfBook::html({pngOf({110, 155}), pngOf({110, 155}), pngOf({110, 77})}), address,
                                                                 served);
    ASSERT_TRUE(waitUntil([&] { return served; }));

    int loads = 0;
    platform::WebPageOptions options;
    options.address = address;
    options.onLoaded = [&loads](platform::ScriptEvaluator) { ++loads; };
    platform::WebPageView view(std::move(options));
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return loads == 1; }));
    const QString hidden =
        QStringLiteral("getComputedStyle(document.body).visibility === 'hidden'");
    EXPECT_TRUE(run(view, hidden).toBool()) << "hidden until the book is on";

    const core::AssetBundle bundle(QStringLiteral(ORVA_SOURCE_DIR));
    ui::BookAssets assets;
    assets.script = QString::fromUtf8(bundle.load(QStringLiteral("assets/lesson_book/book.js")));
    const QList<ui::BookTocEntry> toc{{QStringLiteral("Ohm"), 0, 0},
                                      {QStringLiteral("Power"), 2, 1}};
    run(view, ui::LessonPageBook::setup(assets, {}, toc));
    run(view, ui::LessonPageBook::toggle(true));
    EXPECT_FALSE(run(view, hidden).toBool());
    EXPECT_EQ(
        run(view, QStringLiteral("document.querySelectorAll('section.page img').length")).toInt(),
        3);
    EXPECT_EQ(
        run(view, QStringLiteral("document.querySelectorAll('.zq-toc option').length")).toInt(), 3)
        << "a heading and one entry per contents line";
    // Jumping to the last entry turns to the spread that holds its page.
    run(view, QStringLiteral("var t = document.querySelector('.zq-toc'); t.value = '2';"
                             "t.dispatchEvent(new Event('change'));"));
    EXPECT_EQ(run(view, QStringLiteral("document.querySelector('.zq-at').textContent"))
                  .toString()
                  .left(1),
              QStringLiteral("3"));
}

} // namespace
} // namespace orva::features::documents
