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
#include <memory>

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

// Serves a PDF book page and shows it in a web view of the given size.
class BookPage {
public:
    BookPage(const QString& html, QSize size) {
        bool served = false;
        [](core::LoopbackPages& p, QString h, QUrl& out, bool& flag) -> QCoro::Task<void> {
            out = co_await p.serve(std::move(h));
            flag = true;
        }(m_pages, html, m_address, served);
        m_ready = waitUntil([&] { return served; });
        platform::WebPageOptions options;
        options.address = m_address;
        options.onLoaded = [this](platform::ScriptEvaluator) { ++m_loads; };
        m_view = std::make_unique<platform::WebPageView>(std::move(options));
        m_view->resize(size);
        m_view->show();
        m_ready = m_ready && waitUntil([this] { return m_loads == 1; });
    }
    bool ready() const { return m_ready; }
    platform::WebPageView& view() { return *m_view; }
    // Runs the shipped book script with these contents and turns the book on.
    void openBook(const QList<ui::BookTocEntry>& toc) {
        const core::AssetBundle bundle(QStringLiteral(ORVA_SOURCE_DIR));
        ui::BookAssets assets;
        assets.script =
            QString::fromUtf8(bundle.load(QStringLiteral("assets/lesson_book/book.js")));
        run(*m_view, ui::LessonPageBook::setup(assets, {}, toc));
        run(*m_view, ui::LessonPageBook::toggle(true));
    }

private:
    core::LoopbackPages m_pages;
    QUrl m_address;
    int m_loads = 0;
    bool m_ready = false;
    std::unique_ptr<platform::WebPageView> m_view;
};

TEST(PdfBookWeb, TheBookScriptShowsTheHiddenPagesAndListsTheContents) {
    BookPage book(PdfBook::html({pngOf({110, 155}), pngOf({110, 155}), pngOf({110, 77})}),
                  {900, 600});
    ASSERT_TRUE(book.ready());
    auto& view = book.view();
    const QString hidden =
        QStringLiteral("getComputedStyle(document.body).visibility === 'hidden'");
    EXPECT_TRUE(run(view, hidden).toBool()) << "hidden until the book is on";

    book.openBook({{QStringLiteral("Ohm"), 0, 0}, {QStringLiteral("Power"), 2, 1}});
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
    EXPECT_EQ(run(view, QStringLiteral("document.querySelector('.zq-at').textContent")).toString(),
              QStringLiteral("3 / 3"));
    // The page is right to left: its second spread lies a whole spread to the left of the
    // first, and the columns scroll inside the body.
    EXPECT_EQ(run(view, QStringLiteral("document.body.scrollLeft")).toInt(), -900)
        << "the view moved to the spread it names";
}

// The counter of a one-page book reads "1 / 1" and keeps its numbers in reading order inside
// the right-to-left page.
TEST(PdfBookWeb, AOnePageBookCountsOnePageLeftToRight) {
    BookPage book(PdfBook::html({pngOf({110, 155})}), {901, 600}); // an odd width counted a third
    ASSERT_TRUE(book.ready());
    auto& view = book.view();
    book.openBook({{QStringLiteral("Ohm"), 0, 0}});
    EXPECT_EQ(run(view, QStringLiteral("document.querySelector('.zq-at').textContent")).toString(),
              QStringLiteral("1 / 1"));
    EXPECT_EQ(run(view, QStringLiteral("getComputedStyle(document.querySelector('.zq-at'))"
                                       ".direction"))
                  .toString(),
              QStringLiteral("ltr"));
}

} // namespace
} // namespace orva::features::documents
