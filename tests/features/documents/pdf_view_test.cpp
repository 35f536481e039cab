// The document zoom and its buttons, full screen, and the page view: how bytes reach the
// pages, what shows while they load or fail, the retry, and the overlays in both directions.
#include "features/documents/pdf_page_column.h"
#include "features/documents/pdf_source_view.h"
#include "features/documents/pdf_zoom.h"
#include "ui/blocks/document_pieces.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/theme_lookup.h"

#include "core/async/shared_future.h"
#include "core/device/app_orientation.h"
#include "core/device/device_platform.h"
#include "l10n/tr.h"
#include "pdf_outline_pdf.h"
#include "pdf_test_pdf.h"
#include "providers/backend_providers.h"
#include "providers/document_sources.h"
#include "state/provider_container.h"

#include <QAccessible>

#include <QApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orva::features::documents {
namespace {

// Answers the zoom controller with fixed sizes and only records what setZoom asks for. The
// requested zoom is not written back to `zoom`, so currentZoom() stays at the fitted value until a
// test changes it, like a viewer whose animation has not moved yet. The 800 wide view over a 600
// wide document makes that fitted value 800 / 600 = 4/3.
class FakeViewer : public PdfZoomable {
public:
    QSizeF document{600, 800}, view{800, 600};
    double zoom = 4.0 / 3.0;
    QList<std::pair<double, int>> calls; // (zoom, duration ms)
    QSizeF documentSize() const override { return document; }
    QSizeF viewSize() const override { return view; }
    QPointF visibleCentre() const override { return {300, 400}; }
    double currentZoom() const override { return zoom; }
    void setZoom(QPointF, double z, std::chrono::milliseconds d) override {
        calls.append({z, int(d.count())});
    }
};

TEST(PdfZoom, FitZoomAndStepsFromTheRecordedZoom) {
    // A document without a width cannot be divided by, so the fit falls back to 1. A 600 wide
    // document in a 1200 wide view gets 4/3 and not 1200 / 600 = 2, the same as in an 800 wide
    // view, while a 300 wide view gives plain 300 / 600 = 0.5.
    EXPECT_DOUBLE_EQ(PdfZoomController::fitZoom({800, 600}, {0, 800}), 1.0);
    EXPECT_DOUBLE_EQ(PdfZoomController::fitZoom({1200, 600}, {600, 800}), 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(PdfZoomController::fitZoom({300, 600}, {600, 800}), 0.5);

    FakeViewer viewer;
    PdfZoomController zoom;
    PdfZoomActions actions(zoom);
    EXPECT_FALSE(actions.findChildren<QToolButton*>()[1]->isEnabled()) << "detached: disabled";
    zoom.attach({&viewer});
    // Index 1 is the zoom-in button. It is looked up on each use, so the test holds no pointer
    // across a change of state.
    auto in = [&] { return actions.findChildren<QToolButton*>()[1]; };
    in()->click();
    in()->click(); // while the first animation would still run
    // zoom() counts from the fitted zoom, and the viewer is sent the product, 4/3 * 1.5 = 2. The
    // fake still reports 4/3 at the second click, so a step taken from the viewer's zoom would
    // repeat the first one; reaching 1.5 shows that steps build on the controller's own record.
    EXPECT_DOUBLE_EQ(zoom.zoom(), 1.5);
    ASSERT_EQ(viewer.calls.size(), 2);
    EXPECT_DOUBLE_EQ(viewer.calls[1].first, 4.0 / 3.0 * 1.5);
    EXPECT_EQ(viewer.calls[1].second, 200);

    zoom.refit();
    EXPECT_EQ(viewer.calls.constLast().second, 0) << "a refit lands at once";
}

TEST(PdfZoom, SyncFollowsGesturesClampedAndIgnoresTinyOnes) {
    FakeViewer viewer;
    PdfZoomController zoom;
    PdfZoomActions actions(zoom);
    zoom.attach({&viewer});
    QSignalSpy told(&zoom, &PdfZoomController::changed);
    // A relative zoom of 1.0005 differs from the recorded 1 by too little to count, so sync()
    // neither records it nor tells listeners.
    viewer.zoom = 4.0 / 3.0 * 1.0005;
    zoom.sync();
    EXPECT_EQ(told.count(), 0);
    // Five times the fitted zoom is recorded as 3, the upper limit. The buttons follow the
    // recorded value, which is why zoom in is disabled although no button was pressed.
    viewer.zoom = 4.0 / 3.0 * 5;
    zoom.sync();
    EXPECT_EQ(told.count(), 1);
    EXPECT_DOUBLE_EQ(zoom.zoom(), 3.0);
    const auto buttons = actions.findChildren<QToolButton*>();
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_FALSE(buttons[1]->isEnabled()) << "zoom in stops at 3";
    EXPECT_TRUE(buttons[2]->isEnabled());
}

TEST(PdfZoom, ADetachTellsLaterAndNotAfterDispose) {
    FakeViewer viewer;
    PdfZoomController zoom;
    zoom.attach({&viewer});
    QSignalSpy told(&zoom, &PdfZoomController::changed);
    // The signal is put off to the event loop, so a view may detach while it is being torn down
    // without listeners running in the middle of that.
    zoom.detach();
    EXPECT_EQ(told.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(told.count(), 1);

    zoom.attach({&viewer});
    // Starts the count again from zero, so the notice from the first detach, and whatever
    // attaching sent, is not counted below.
    told.clear();
    zoom.detach();
    // Disposing comes after the detach but before any event runs, so the postponed notice is still
    // waiting at this point and has to be dropped.
    zoom.dispose();
    QCoreApplication::processEvents();
    EXPECT_EQ(told.count(), 0);
}

// Takes the orientation lists that AppOrientation hands to its platform, so the tests can open
// rotating views without turning a device.
class CountingPlatform : public core::DevicePlatform {
public:
    QList<QList<core::DeviceOrientation>> orientations;
    void setPreferredOrientations(const QList<core::DeviceOrientation>& o) override {
        orientations.append(o);
    }
};

TEST(PdfFullscreen, AsksOnceRestoresOnCloseAndSitsAtTheStart) {
    CountingPlatform platform;
    core::AppOrientation orientation(&platform);
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget content;
        content.setLayoutDirection(direction);
        content.resize(400, 300);
        bool headerHidden = false;
        // Made on the heap so that it can be deleted before its parent, as on a closed page.
        // Creating it registers one rotating view with AppOrientation, and its destructor has to
        // give that back even though full screen is still on.
        auto* fullscreen = new ui::PdfFullscreen(
            &content, [&](bool on) { headerHidden = on; }, orientation);
        EXPECT_EQ(orientation.openRotatingViews(), 1);
        fullscreen->setFullscreen(true);
        // The second call changes nothing, so the list of system UI requests holds a single entry.
        fullscreen->setFullscreen(true);
        EXPECT_TRUE(headerHidden);
        EXPECT_EQ(fullscreen->systemUiRequests(), QList{ui::SystemUiMode::immersiveSticky});
        const QRect exit = fullscreen->exitButton()->geometry();
        EXPECT_EQ(exit.top(), ui::ExitFullscreenButton::inset);
        EXPECT_GE(exit.height(), 48);
        // The button sits at the start edge, which is the right one in a right-to-left layout.
        // QRect::right() is x + width - 1, so in a 400 wide parent the last column is 399 and the
        // inset is taken from there.
        if (direction == Qt::RightToLeft)
            EXPECT_EQ(exit.right(), 400 - 1 - ui::ExitFullscreenButton::inset);
        else
            EXPECT_EQ(exit.left(), ui::ExitFullscreenButton::inset);

        delete fullscreen;
        EXPECT_EQ(orientation.openRotatingViews(), 0);
    }
    // Leaving by the pill: edge to edge again.
    QWidget content;
    // The header callback may be empty. The object is declared after its parent widget and so is
    // destroyed first, which keeps the parent from deleting an object on the stack.
    ui::PdfFullscreen fullscreen(&content, {}, orientation);
    fullscreen.setFullscreen(true);
    fullscreen.exitButton()->click();
    EXPECT_FALSE(fullscreen.isOn());
    EXPECT_EQ(fullscreen.systemUiRequests(),
              (QList{ui::SystemUiMode::immersiveSticky, ui::SystemUiMode::edgeToEdge}));
}

// A loader the test answers by hand.
struct HandLoader {
    int calls = 0;
    // The callback the view passed with its latest request; calling it reports a fraction loaded.
    std::function<void(double)> progress;
    // Optional so that each request can put a fresh promise here, since one that has been answered
    // cannot serve a retry. It is empty until the first request.
    std::optional<core::SharedPromise<QByteArray>> pending;
};

// Runs a PdfSourceView against a byte loader that the test answers. The override counts each
// request, keeps its progress callback and leaves its future open, so a test can look at the view
// while it is loading and then call answer() or set an error.
class PdfSourceViewTest : public ::testing::Test {
protected:
    PdfSourceViewTest()
        : container({providers::pdfBytesProvider.overrideWith(
              [this](state::Ref&) -> providers::PdfBytesLoader {
                  return [this](core::PdfSource, providers::PdfProgress progress) {
                      ++loader.calls;
                      loader.progress = std::move(progress);
                      loader.pending.emplace();
                      // The future is passed as a parameter and not captured, because a coroutine
                      // copies its parameters into its own frame. A capture would live in this
                      // temporary lambda, which is gone before the coroutine resumes.
                      return [](core::SharedFuture<QByteArray> f) -> QCoro::Task<QByteArray> {
                          co_return co_await f;
                      }(loader.pending->future());
                  };
              })}) {}
    std::unique_ptr<PdfSourceView> view(core::PdfSource source,
                                        Qt::LayoutDirection direction = Qt::LeftToRight) {
        auto made = std::make_unique<PdfSourceView>(container, source, zoom);
        made->setLayoutDirection(direction);
        made->resize(600, 800);
        made->show();
        return made;
    }
    // The address is only there to make the view take the loading path; the loader above answers
    // without any network.
    static core::PdfSource network() {
        return core::NetworkPdfSource{QUrl("https://h/api/v1/exams/1/file"), {}};
    }
    // Needs an open request, so a view with a network source must exist, or a retry must have been
    // pressed, before this is called; otherwise `pending` is empty or already answered.
    void answer(QByteArray bytes) {
        loader.pending->setValue(std::move(bytes));
        settle();
    }
    static void settle() {
        // One turn is not enough: an event that resumes a coroutine or lays out a widget can post
        // further events, which run in a later turn.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The order matters: the container's override writes into the loader through the fixture, so
    // the loader is made first and destroyed last.
    HandLoader loader;
    state::ProviderContainer container;
    PdfZoomController zoom;
};

TEST_F(PdfSourceViewTest, AMemorySourceGoesStraightToThePages) {
    auto shown = view(core::MemoryPdfSource{test::documents::makePdf(1), "one.pdf"});
    // The bytes are already in hand, so the view has to reach the viewer without asking the loader
    // or making a loading view.
    settle();
    EXPECT_EQ(loader.calls, 0);
    EXPECT_EQ(shown->loadingView(), nullptr);
    EXPECT_EQ(shown->shown(), PdfSourceView::Shown::viewer);
    ASSERT_NE(shown->indicator(), nullptr);
    EXPECT_EQ(shown->indicator()->text(), QString("1 / 1"));
    EXPECT_TRUE(zoom.attached());
}

TEST_F(PdfSourceViewTest, ProgressIsIndeterminateUntilATotalIsKnown) {
    auto shown = view(network());
    ASSERT_EQ(shown->shown(), PdfSourceView::Shown::loading);
    EXPECT_EQ(shown->loadingView()->fraction(), std::nullopt);
    EXPECT_EQ(shown->indicator(), nullptr) << "no indicator before the document is ready";
    // No events run between this call and the check, so the fraction has to change within the
    // callback itself.
    loader.progress(0.25);
    EXPECT_EQ(shown->loadingView()->fraction(), 0.25);
    answer(test::documents::makePdf(2));
    EXPECT_EQ(shown->shown(), PdfSourceView::Shown::viewer);
    EXPECT_EQ(shown->pageCount(), 2);
}

TEST_F(PdfSourceViewTest, AFailureOrBytesThatAreNoPdfShowTheErrorAndRetryStartsAfresh) {
    auto shown = view(network());
    // The load itself succeeds here, and the failure comes from opening the bytes as a PDF. Both
    // kinds of failure have to end in the same error view, with no zoom attached since there are
    // no pages to zoom.
    answer(QByteArray("not a pdf at all"));
    ASSERT_EQ(shown->shown(), PdfSourceView::Shown::error);
    EXPECT_FALSE(zoom.attached());

    // The button is found by its object name, and found again after the second failure, so the
    // test does not depend on the error view surviving a retry.
    auto* retry = shown->errorView()->findChild<QAbstractButton*>("pdf-retry");
    ASSERT_NE(retry, nullptr);
    retry->click();
    settle();
    EXPECT_EQ(loader.calls, 2);
    EXPECT_EQ(shown->retryCount(), 1);
    // The second attempt fails in the loader, the other way into the error state.
    loader.pending->setError(std::make_exception_ptr(std::runtime_error("offline")));
    settle();
    EXPECT_EQ(shown->shown(), PdfSourceView::Shown::error);

    shown->errorView()->findChild<QAbstractButton*>("pdf-retry")->click();
    // No events are run after the click, so this relies on the retry calling the loader before
    // click() returns; otherwise the value would go to the promise that has already failed.
    answer(test::documents::makePdf(3));
    EXPECT_EQ(loader.calls, 3);
    EXPECT_EQ(shown->currentPage(), 1);
    EXPECT_DOUBLE_EQ(zoom.zoom(), 1.0);
    // A relative zoom of 1 has to mean the fitted zoom for the view's present size, so the
    // column's real zoom is compared with a fresh fitZoom() result.
    EXPECT_DOUBLE_EQ(
        shown->column()->currentZoom(),
        PdfZoomController::fitZoom(shown->column()->viewSize(), shown->column()->documentSize()));
}

TEST_F(PdfSourceViewTest, RightToLeftPutsTheThumbLeftAndKeepsTheCountLeftToRight) {
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto shown =
            view(core::MemoryPdfSource{test::documents::makePdf(10), "ten.pdf"}, direction);
        settle();
        ASSERT_NE(shown->thumb(), nullptr);
        if (direction == Qt::RightToLeft)
            EXPECT_EQ(shown->thumb()->x(), 0);
        else
            EXPECT_EQ(shown->thumb()->geometry().right(), shown->width() - 1);
        shown->column()->scrollToFraction(0.25);
        settle();
        // The text is the same in both directions: the page comes before the total even when the
        // layout is mirrored.
        EXPECT_EQ(shown->indicator()->text(), QString("3 / 10"));
        EXPECT_GT(shown->thumb()->y(), 0);
        const QRect pill = shown->indicator()->geometry();
        EXPECT_EQ(pill.bottom(), shown->height() - 1 - PdfPageIndicator::bottomGap);
        // Halving an odd width or an odd pill width rounds, so the centres may differ by one
        // pixel.
        EXPECT_NEAR(pill.center().x(), shown->width() / 2, 1);
    }
}

// The pages and the pill read the page the pill shows, on the first page and further down.
TEST_F(PdfSourceViewTest, ThePagesAreReadAsThePillShowsThem) {
    // The language is set for the whole process. The expected names are English, so it is chosen
    // here and put back to Arabic at the end for the tests that follow.
    l10n::Tr::setLanguage(u"en");
    const struct {
        int pages;
        double fraction;
        const char* read;
    } cases[] = {{1, 0.0, "Page 1 of 1"}, {10, 0.0, "Page 1 of 10"}, {10, 0.25, "Page 3 of 10"}};
    for (const auto& c : cases) {
        auto shown = view(core::MemoryPdfSource{test::documents::makePdf(c.pages), "p.pdf"});
        settle();
        shown->column()->scrollToFraction(c.fraction);
        settle();
        ASSERT_NE(shown->indicator(), nullptr);
        EXPECT_EQ(shown->indicator()->accessibleName(), QString(c.read));
        QAccessibleInterface* pages = QAccessible::queryAccessibleInterface(shown->column());
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->text(QAccessible::Name), QString(c.read)) << c.pages << " " << c.fraction;
    }
    l10n::Tr::setLanguage(u"ar");
}

TEST(PageImageCache, DropsTheLeastRecentlyUsedBeyondItsBudget) {
    const QImage page(100, 100, QImage::Format_ARGB32); // 40,000 bytes
    PageImageCache cache(100'000);
    // Two images make 80,000 bytes and fit; the third would make 120,000, so one has to go. Page 0
    // was put in first, but the lookup before the third put makes page 1 the oldest.
    cache.put(0, 100, page);
    cache.put(1, 100, page);
    ASSERT_NE(cache.find(0, 100), nullptr); // page 0 is now the most recent
    cache.put(2, 100, page);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_NE(cache.find(0, 100), nullptr);
    EXPECT_EQ(cache.find(1, 100), nullptr);
    EXPECT_LE(cache.bytes(), 100'000);
}

TEST(PageImageCache, HoldsNoImageLargerThanItsBudget) {
    PageImageCache cache(100'000);
    EXPECT_FALSE(cache.put(0, 200, QImage(200, 200, QImage::Format_ARGB32))); // 160,000 bytes
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0);
    EXPECT_TRUE(cache.put(1, 100, QImage(100, 100, QImage::Format_ARGB32)));
    // The key is the pair of numbers passed in, not the image's own size, so this 200 by 200 image
    // aims at the entry just stored. The refusal also removes that entry, since keeping it would
    // show a picture the caller meant to replace.
    EXPECT_FALSE(cache.put(1, 100, QImage(200, 200, QImage::Format_ARGB32)))
        << "replacing an image with one over the budget drops it";
    EXPECT_EQ(cache.find(1, 100), nullptr);
}

// However tall the page or deep the zoom, no tile is over the budget and a view needs few.
TEST(PageTiles, CoverThePageInTilesWithinTheBudget) {
    const struct {
        QSizeF points;
        int width;
        QRect view; // page pixels in view
        int tilesInView;
    } cases[] = {
        {{595, 842}, 600, {0, 0, 600, 849}, 1},             // A4 fitted: one tile, as before
        {{595, 842}, 4762, {2000, 3000, 600, 800}, 4},      // A4 at zoom 8
        {{1, 10'000'000}, 24, {0, 49'999'600, 24, 800}, 2}, // 1 x 10,000,000 points
        {{200, 2000}, 536, {0, 0, 536, 800}, 1},
    };
    for (const auto& c : cases) {
        const PageTiles tiles = pageTiles(c.points, c.width);
        ASSERT_EQ(tiles.full.width(), c.width);
        // The height follows from the width and is rounded: 842 * 600 / 595 = 849.08 gives 849
        // pixels.
        EXPECT_EQ(tiles.full.height(), qRound(c.points.height() * c.width / c.points.width()));
        const QList<int> shown = tiles.within(c.view);
        EXPECT_EQ(shown.size(), c.tilesInView) << c.width;
        // Looks at the first tile, the last one and the first in view. The corners are where a
        // cut-off tile could come out empty or reach past the page, and testing each tile of a
        // very tall page would take long.
        for (int index : {0, tiles.columns * tiles.rows - 1, int(shown.value(0))}) {
            const QRect tile = tiles.tile(index);
            EXPECT_FALSE(tile.isEmpty());
            // Multiplied as 64-bit numbers so that the area itself cannot overflow an int.
            EXPECT_LE(qint64(tile.width()) * tile.height(),
                      qint64(PageTiles::side) * PageTiles::side);
            EXPECT_TRUE(QRect(QPoint(0, 0), tiles.full).contains(tile));
        }
        EXPECT_EQ(tiles.tile(tiles.columns * tiles.rows - 1).bottomRight(),
                  QRect(QPoint(0, 0), tiles.full).bottomRight())
            << "the last tile ends where the page ends";
    }
    // A page without a width has no scale, and one of 1 by 1e12 points at 600 wide would be 6e14
    // pixels tall, more than an int holds. Both give an empty size, which callers can test for.
    EXPECT_TRUE(pageTiles({0, 842}, 600).full.isEmpty());
    EXPECT_TRUE(pageTiles({1, 1e12}, 600).full.isEmpty()) << "beyond what can be drawn";
}

// Tiles render off the UI thread: each turn waits for the render in flight.
void settleTiles() {
    for (int i = 0; i < 40; ++i) {
        // The wait ends the running render, and the events after it deliver the result and may
        // start the next one. In the other order a turn could pass before the result was there.
        // Forty rounds limit the loop, so it ends even if rendering keeps being asked for.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

// The view's sheets as the plain decoration paints them, each whole, one after another.
QImage sheetsPainted(const PdfPageColumn& column, const QList<QSizeF>& pages, qreal scrollY) {
    const ui::AppTheme& theme = ui::themeOf(&column);
    const PageColumnLayout layout = layoutPageColumn(pages, PdfPageColumn::spacing);
    const qreal zoom = column.currentZoom();
    const QSizeF content = layout.size * zoom;
    // Content narrower than the view is centred, and wider content starts at the left edge. The
    // origin is rounded to whole pixels while the sheets keep their fractional edges, so scrolling
    // does not change how those edges are smoothed.
    const QPointF origin(
        std::round(content.width() < column.width() ? (column.width() - content.width()) / 2 : 0),
        std::round(-scrollY));
    QImage out(column.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(ui::DocumentLook::ground(theme));
    QPainter p(&out);
    for (const QRectF& page : layout.pages) {
        ui::BoxDecoration sheet;
        sheet.color = ui::paperWhite();
        sheet.shadows = ui::DocumentLook::sheetShadow(theme);
        ui::paintBoxDecoration(p, QRectF(origin + page.topLeft() * zoom, page.size() * zoom),
                               sheet);
    }
    return out;
}

// Before any page is rendered the view shows bare sheets: whole, or a strip of them, at the
// top or scrolled, they are the pixels of each sheet painted whole (the rows between a sheet's
// ends are copied from one row, the ends painted in bands).
TEST(PdfPageColumn, SheetsDrawnInPartsAreTheSheetsPaintedWhole) {
    const QList<QSizeF> pages{QSizeF(595, 842), QSizeF(595, 842), QSizeF(400, 300),
                              QSizeF(595, 842)};
    PdfPageColumn column;
    column.resize(611, 777);
    column.show();
    column.open(test::documents::makeOutlinedPdf(pages), "sheets.pdf");
    ASSERT_TRUE(column.isReady());
    // Guards the test's own setup: with edges on whole pixels there would be no smoothing, and a
    // wrongly drawn edge could still match.
    ASSERT_GT(std::abs(column.currentZoom() * 595 - std::round(column.currentZoom() * 595)), 0.01)
        << "the sheets' edges should fall between pixels";
    // The distance that can be scrolled, in pixels: the zoomed document height less the view's. A
    // fraction of 0.5 stands for half of it, which is how the expected image is placed.
    const qreal room = column.documentSize().height() * column.currentZoom() - column.height();
    for (const double fraction : {0.0, 0.137, 0.5, 1.0}) {
        column.scrollToFraction(fraction);
        const QImage want = sheetsPainted(column, pages, fraction * room);
        // No event is run in between: nothing rendered can arrive.
        EXPECT_EQ(column.grab().toImage().convertToFormat(want.format()), want) << fraction;
        // The first strip spans the full width and cuts sheets across; the second is narrow and
        // cuts them along their height. A partial repaint must clip the sheets and their shadows
        // without moving them.
        for (const QRect strip : {QRect(0, 123, 611, 300), QRect(40, 5, 200, 700)}) {
            EXPECT_EQ(column.grab(strip).toImage().convertToFormat(want.format()), want.copy(strip))
                << fraction << " strip at " << strip.y();
        }
    }
    EXPECT_EQ(column.cache().count(), 0);
}

// The pages just below the view are rendered while it rests, so a step down finds them there.
TEST(PdfPageColumn, RendersThePagesAhead) {
    const auto dark = [](const QImage& frame, int y) {
        return frame.pixelColor(frame.width() / 2, y).lightness() < 60;
    };
    const QList<QSizeF> pages(12, QSizeF(595, 842));
    PdfPageColumn column;
    column.resize(600, 800);
    column.show();
    column.open(test::documents::makeOutlinedPdf(pages), "ahead.pdf");
    // Painting is what asks for tiles, so the view has to be grabbed once before there is anything
    // to wait for.
    column.grab();
    settleTiles();
    // One view and a half down: the top of a page further down than the first view reached.
    const qreal zoom = column.currentZoom();
    const qreal pageStep = (842 + PdfPageColumn::spacing) * zoom;
    // With a page step taller than the 800 pixel view the quotient is below 1 and rounds up to 1,
    // the second page.
    const int next = int(std::ceil(column.height() / pageStep)); // first page not in view
    const qreal top = PdfPageColumn::spacing * zoom + next * pageStep;
    // Puts the top of that page 100 pixels below the top of the view. The grab follows with no
    // events in between, so a dark band can only come from a tile that was ready before the
    // scroll.
    column.scrollBy(QPointF(0, top - 100));
    const QImage frame = column.grab().toImage();
    EXPECT_TRUE(dark(frame, 100 + int((40) * zoom))) << "the page below was not rendered ahead";
}

// Closing the view, or opening another document in it, while a page renders on the pool: the
// render ends first and the document goes there and then, not later on a pool thread or at the
// program's exit. A result already sent is dropped, and the view renders the next document.
TEST(PdfPageColumn, ARenderInFlightEndsBeforeItsDocumentGoes) {
    const QByteArray twelve = test::documents::makeOutlinedPdf(QList<QSizeF>(12, QSizeF(595, 842)));
    const QByteArray landscape =
        test::documents::makeOutlinedPdf(QList<QSizeF>(3, QSizeF(842, 595)));
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<PdfPageColumn>&)> leave;
    };
    const Case cases[] = {
        {"view closed", [](std::unique_ptr<PdfPageColumn>& column) { column.reset(); }},
        {"another document",
         [&](std::unique_ptr<PdfPageColumn>& column) { column->open(landscape, "next.pdf"); }},
    };
    for (const Case& c : cases) {
        auto column = std::make_unique<PdfPageColumn>();
        column->resize(600, 800);
        column->show();
        column->open(twelve, "first.pdf");
        column->grab();
        // A single turn starts the render without waiting for it, so the next line can still find
        // it in flight.
        QCoreApplication::processEvents();
        ASSERT_TRUE(column->isRendering()) << c.name;
        QSignalSpy gone(column->document(), &QObject::destroyed);
        c.leave(column);
        // Checked before any event runs: the document has to be destroyed inside the call that
        // leaves it, and a postponed deletion would still count 0 here.
        EXPECT_EQ(gone.count(), 1) << c.name << ": the document outlived its view's hold";
        if (!column)
            continue;
        settleTiles();
        // Three landscape pages against twelve upright ones, so a leftover from the first document
        // would show in the count.
        ASSERT_EQ(column->pageCount(), 3);
        column->grab();
        settleTiles();
        EXPECT_GT(column->cache().count(), 0) << c.name;
        EXPECT_FALSE(column->isRendering()) << c.name;
    }
    // After the closed view, this runs whatever the render had already posted, which must not
    // reach the deleted column.
    settleTiles();
}

// A page is never one image over the tile budget, and the paint itself renders nothing: the
// tiles it asks for follow on later turns of the event loop, each where it belongs on the page.
TEST(PdfPageColumn, PaintsAtOnceAndRendersTilesAfterwardsWithinTheBudget) {
    const auto settle = [] { settleTiles(); };
    const auto dark = [](const QImage& frame, int y) {
        return frame.pixelColor(frame.width() / 2, y).lightness() < 60;
    };
    PdfPageColumn column;
    column.resize(600, 800);
    column.show();
    // One tall page (a dark band across its top), fitted: 536 by 5,357 pixels.
    column.open(test::documents::makeOutlinedPdf({QSizeF(200, 2000)}), "tall.pdf");
    ASSERT_TRUE(column.isReady());
    // The band's middle lies 40 points below the page's top, and the page itself starts one
    // spacing down; the zoom turns the sum into pixels.
    const int bandY = int((PdfPageColumn::spacing + 40) * column.currentZoom()); // its middle
    QImage frame = column.grab().toImage();
    EXPECT_EQ(column.cache().count(), 0) << "the paint rendered a page";
    EXPECT_FALSE(dark(frame, bandY));
    settle();
    frame = column.grab().toImage();
    EXPECT_GT(column.cache().count(), 0);
    EXPECT_LE(column.cache().largestPixels(), qint64(PageTiles::side) * PageTiles::side);
    EXPECT_TRUE(dark(frame, bandY)) << "the first tile holds the top of the page";

    // At the bottom, tiles from further down the page: no band there.
    column.scrollToFraction(1);
    settle();
    frame = column.grab().toImage();
    // Samples down the middle of the view. A top tile drawn at the wrong place would bring its
    // dark band in here.
    for (int y = 10; y < frame.height() - 40; y += 40)
        EXPECT_FALSE(dark(frame, y)) << y;

    // An A4 page at the largest zoom would be one 128 MB image; tiles stay in the budget.
    PdfPageColumn a4;
    a4.resize(600, 800);
    a4.show();
    a4.open(test::documents::makeOutlinedPdf({QSizeF(595, 842)}), "a4.pdf");
    // A duration of zero sets the zoom at once, so the grab that follows asks for tiles at the
    // final size and not at a step of an animation.
    a4.setZoom(a4.visibleCentre(), PdfPageColumn::maxZoom, std::chrono::milliseconds(0));
    a4.grab();
    settle();
    a4.grab();
    EXPECT_GT(a4.cache().count(), 0);
    EXPECT_LE(a4.cache().largestPixels(), qint64(PageTiles::side) * PageTiles::side);
    EXPECT_LE(a4.cache().bytes(), PdfPageColumn::cacheBytes);
}

} // namespace
} // namespace orva::features::documents
