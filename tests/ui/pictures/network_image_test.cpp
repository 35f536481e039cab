// Content images against loopback servers: credentials only to the service, the byte cache,
// late and stale answers, fallbacks; and the pure box and glyph geometry.
#include "../app_fonts_fixture.h"
#include "core/run_task.h"
#include "support/http_test_server.h"

#include "core/async/post_frame.h"
#include "core/media/bounded_byte_cache.h"
#include "core/network/http_client.h"
#include "core/network/media_fetcher.h"
#include "core/storage/asset_bundle.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "models/font_settings.h"
#include "providers/backend_providers.h"
#include "state/provider_container.h"
#include "ui/pictures/app_glyph.h"
#include "ui/pictures/app_network_image.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"

#include <QBuffer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using namespace std::chrono_literals;
using orva::test::HttpTestServer;

// The picture is built in memory, so no image file is needed. PNG is lossless, which lets the
// tests compare the decoded colour exactly.
QByteArray pictureSolidPng(QColor color) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The delay runs on the test's manual clock. A delayed answer stays back until the test advances
// that clock, so the order of answers does not depend on real time.
HttpTestServer::Answer picturePngAnswer(QColor color, core::Millis delay = core::Millis(0)) {
    HttpTestServer::Answer answer = HttpTestServer::bytes(200, pictureSolidPng(color), "image/png");
    answer.delay = delay;
    return answer;
}

// The order of the members matters, as they are destroyed in reverse: the clock outlives the
// servers, and the container outlives the context that refers to it. Two servers are needed to
// tell the service's own origin from a foreign one.
struct NetworkImageTest : ::testing::Test {
    core::ManualClock clock;
    HttpTestServer service{clock};
    HttpTestServer elsewhere{clock};
    core::MemorySecureKeyValue secrets;
    std::shared_ptr<core::SecureStore> secure =
        std::make_shared<core::SecureStore>(secrets, nullptr);
    std::shared_ptr<core::MediaFetcher> fetcher;
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ScreenContext> context;
    std::shared_ptr<const AppTheme> theme = std::make_shared<AppTheme>(AppTheme::light({}));

    void SetUp() override {
        test::ensureAppFonts();
        // The byte cache is shared by the whole process. It is emptied before and after each test,
        // otherwise a picture left by one test would spare the next its request.
        core::imageByteCache().clear();
        const QString base = service.url(QStringLiteral("/api/v1")).toString();
        // The fetcher is given the service's base address, which is how it can tell requests to
        // the service from those to other origins. The device id comes from a function instead of
        // real storage.
        fetcher = std::make_shared<core::MediaFetcher>(
            [] { return std::optional<QString>(QStringLiteral("device-7")); }, base, clock);
        // A proxy configured on the machine could intercept the loopback requests, so it is
        // switched off.
        fetcher->transport().network().setProxy(QNetworkProxy::NoProxy);
        container = std::make_unique<state::ProviderContainer>(
            QList<state::Override>{
                providers::secureStoreProvider.overrideWithValue(secure),
                providers::mediaFetcherProvider.overrideWithValue(fetcher),
                providers::serviceBaseUrlProvider.overrideWithValue(base),
                providers::assetBundleProvider.overrideWithValue(
                    std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR))),
            },
            &clock);
        context = std::make_unique<ScreenContext>(*container, frames);
        // The token is written, and the write awaited, before a view exists. The first request can
        // then carry it.
        orva::test::runTask(secure->writeToken(QStringLiteral("secret-token")));
    }
    void TearDown() override { core::imageByteCache().clear(); }

    std::unique_ptr<AppNetworkImage> view(std::optional<QString> source) {
        NetworkImageOptions options;
        options.source = std::move(source);
        options.hue = *AppHues::byName(u"green");
        return std::make_unique<AppNetworkImage>(*context, options, theme);
    }
    // Pixel (1, 1) lies inside the 4 x 4 test picture. The test waits for ImageShown::picture
    // before asking for it.
    static QColor shownColor(const AppNetworkImage& v) { return v.picture().pixelColor(1, 1); }
};

// Both rules follow the origin: the service gets the token and the device id and its bytes are
// cached, while the other server sees neither header and its picture is not stored.
TEST_F(NetworkImageTest, ServiceImagesCarryCredentialsAndAreCachedOtherOriginsGetNeither) {
    service.on("GET", QStringLiteral("/storage/a.png"), {picturePngAnswer(Qt::red)});
    elsewhere.on("GET", QStringLiteral("/b.png"), {picturePngAnswer(Qt::blue)});

    auto api = view(QStringLiteral(" /storage/a.png "));
    EXPECT_EQ(api->shown(), ImageShown::placeholder);
    ASSERT_TRUE(orva::test::processUntil([&] { return api->shown() == ImageShown::picture; }));
    EXPECT_EQ(shownColor(*api), QColor(Qt::red));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].header("Authorization"), QByteArray("Bearer secret-token"));
    EXPECT_EQ(service.requests()[0].header("X-Device-Id"), QByteArray("device-7"));
    // The cache key is the trimmed path, not the text with spaces given to the view. The second
    // view, which passes the path without spaces, therefore finds the same entry.
    EXPECT_TRUE(core::imageByteCache().contains(QStringLiteral("/storage/a.png")));

    // A second view finds the bytes without asking again.
    auto again = view(QStringLiteral("/storage/a.png"));
    // There is no waiting here: cached bytes have to show as soon as the view is made.
    EXPECT_EQ(again->shown(), ImageShown::picture);
    EXPECT_EQ(service.requests().size(), 1);

    auto web = view(elsewhere.url(QStringLiteral("/b.png")).toString());
    ASSERT_TRUE(orva::test::processUntil([&] { return web->shown() == ImageShown::picture; }));
    EXPECT_EQ(shownColor(*web), QColor(Qt::blue));
    ASSERT_EQ(elsewhere.requests().size(), 1);
    EXPECT_FALSE(elsewhere.requests()[0].header("Authorization").has_value());
    EXPECT_FALSE(elsewhere.requests()[0].header("X-Device-Id").has_value());
    // The one entry is the service's picture, which shows that the foreign one was displayed
    // without being cached.
    EXPECT_EQ(core::imageByteCache().size(), 1);
}

TEST_F(NetworkImageTest, ASourceChangedWhileLoadingShowsOnlyTheSecondAndCachesBoth) {
    service.on("GET", QStringLiteral("/storage/1.png"), {picturePngAnswer(Qt::red, 100ms)});
    service.on("GET", QStringLiteral("/storage/2.png"), {picturePngAnswer(Qt::blue)});
    auto v = view(QStringLiteral("/storage/1.png"));
    // The first request must have reached the server before the source changes. Otherwise the test
    // might replace a load that had not begun.
    ASSERT_TRUE(orva::test::processUntil([&] { return service.requests().size() == 1; }));
    v->setSource(QStringLiteral("/storage/2.png"));
    ASSERT_TRUE(orva::test::processUntil([&] { return v->shown() == ImageShown::picture; }));
    EXPECT_EQ(shownColor(*v), QColor(Qt::blue));

    clock.advance(100ms);
    // The late answer is awaited through the cache, because the view itself must show no sign of
    // it. Its bytes remain valid for their own path even though the view has moved on.
    ASSERT_TRUE(orva::test::processUntil(
        [&] { return core::imageByteCache().contains(QStringLiteral("/storage/1.png")); }));
    EXPECT_EQ(shownColor(*v), QColor(Qt::blue));
    EXPECT_TRUE(core::imageByteCache().contains(QStringLiteral("/storage/2.png")));
}

TEST_F(NetworkImageTest, AFetchStartedBeforeAClearStoresNothingAfterIt) {
    service.on("GET", QStringLiteral("/storage/late.png"), {picturePngAnswer(Qt::red, 100ms)});
    auto v = view(QStringLiteral("/storage/late.png"));
    ASSERT_TRUE(orva::test::processUntil([&] { return service.requests().size() == 1; }));
    // The clear falls between the request and its answer. Storing the late bytes would bring a
    // picture of the previous session back into the emptied cache.
    AppNetworkImage::cache().clear(); // sign-out
    clock.advance(100ms);
    // The view that asked still gets its picture; it is the shared cache that must stay empty.
    ASSERT_TRUE(orva::test::processUntil([&] { return v->shown() == ImageShown::picture; }));
    EXPECT_FALSE(core::imageByteCache().contains(QStringLiteral("/storage/late.png")));
    EXPECT_EQ(core::imageByteCache().totalBytes(), 0);
}

TEST_F(NetworkImageTest, AGivenFallbackShowsForAMissingSourceAndAFailedFetch) {
    // The source is refused when it is parsed, so it counts as missing and the fallback shows at
    // once, without a load.
    auto missing = view(QStringLiteral("file:///etc/passwd"));
    auto* own = new QLabel(QStringLiteral("no picture"));
    missing->setFallback(own);
    EXPECT_EQ(missing->shown(), ImageShown::fallback);
    EXPECT_FALSE(own->isHidden());

    auto failing = view(QStringLiteral("/storage/gone.png")); // 404
    auto* other = new QLabel(QStringLiteral("no picture"));
    failing->setFallback(other);
    EXPECT_TRUE(other->isHidden()); // loading: the placeholder
    ASSERT_TRUE(orva::test::processUntil([&] { return failing->shown() == ImageShown::fallback; }));
    EXPECT_FALSE(other->isHidden());
    // A failed fetch leaves no entry, so the failure is not remembered as if it were a picture.
    EXPECT_FALSE(core::imageByteCache().contains(QStringLiteral("/storage/gone.png")));

    // Bundle assets are read from the bundle, never from the network; a missing one falls back.
    EXPECT_EQ(view(QStringLiteral("asset:assets/icons/gem.svg"))->shown(), ImageShown::picture);
    EXPECT_EQ(view(QStringLiteral("asset:assets/icons/none.png"))->shown(), ImageShown::fallback);
    // The single request is the one for gone.png; the refused source and the two assets made none.
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(NetworkImageTest, DefaultFallbackNamesItselfOnlyWithALabel) {
    auto plain = view(std::nullopt);
    EXPECT_TRUE(plain->accessibleName().isEmpty());
    NetworkImageOptions options;
    options.semanticLabel = QStringLiteral("Circuit diagram");
    AppNetworkImage labelled(*context, options, theme);
    EXPECT_FALSE(labelled.accessibleName().isEmpty());
    // The name must not be the label alone, or the fallback would be announced as if the diagram
    // itself were visible.
    EXPECT_NE(labelled.accessibleName(), u"Circuit diagram");
}

TEST_F(NetworkImageTest, DefaultFallbackPaintsTheGlyphInTheHueWithinItsSize) {
    auto v = view(std::nullopt);
    v->resize(100, 100);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren leaves out the window background, which would otherwise fill the corners and
    // hide their transparency.
    v->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor mark = AppHues::byName(u"green")->mark(theme->brightness);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // rounded corner
    EXPECT_NE(image.pixelColor(50, 2).alpha(), 0);
    // The rectangle grows to enclose each pixel that has exactly the mark colour. Blended edge
    // pixels do not match, so it may come out slightly smaller than the glyph.
    QRect ink;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixelColor(x, y) == mark)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // On a side of 100 the glyph gets 42, centred from (100 - 42) / 2 = 29. The height check below
    // keeps a mere speck from passing.
    EXPECT_TRUE(QRect(29, 29, 42, 42).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_GT(ink.height(), 20);
}

TEST(NetworkImageLayoutTest, FallbackGlyphAndPlaceholderSizes) {
    EXPECT_DOUBLE_EQ(fallbackGlyphSize({100, 100}), 42);
    // The glyph takes 0.42 of the shorter side, kept between 16 and 56: a side of 20 would give
    // 8.4 and is raised, and 300 would give 126 and is lowered. With no bounded side it is 40.
    EXPECT_DOUBLE_EQ(fallbackGlyphSize({20, 200}), 16);
    EXPECT_DOUBLE_EQ(fallbackGlyphSize({300, 300}), 56);
    EXPECT_DOUBLE_EQ(fallbackGlyphSize({unboundedSide, unboundedSide}), 40);
    // An unbounded list row: full width, 48 high.
    EXPECT_EQ(networkImageBox({320, unboundedSide}, std::nullopt, std::nullopt, std::nullopt),
              QSizeF(320, 48));
    EXPECT_EQ(networkImageBox({320, unboundedSide}, std::nullopt, std::nullopt, 16.0 / 9),
              QSizeF(320, 180));
    // The full width of 320 would need a height of 180, but 90 is available. The height therefore
    // decides, and the width becomes 90 * 16 / 9 = 160.
    EXPECT_EQ(networkImageBox({320, 90}, std::nullopt, std::nullopt, 16.0 / 9), QSizeF(160, 90));
    // With both sides given, the ratio is not needed, so a ratio of 0 does no harm.
    EXPECT_EQ(networkImageBox({320, 400}, 72.0, 64.0, 0.0), QSizeF(72, 64));
    EXPECT_EQ(fittedPictureRect({200, 100}, QRectF(0, 0, 100, 100), ImageFit::contain),
              QRectF(0, 25, 100, 50));
    // Cover scales by the larger factor: 1 for the height against 0.5 for the width. The picture
    // stays 200 wide and sticks out by 50 on either side, whereas contain uses 0.5 and leaves
    // bands of 25.
    EXPECT_EQ(fittedPictureRect({200, 100}, QRectF(0, 0, 100, 100), ImageFit::cover),
              QRectF(-50, 0, 200, 100));
}

// Each restart gives the load a new generation, and a result is accepted only under the current
// one. Results of the first load, bytes or failure, leave the second unchanged, and a restart also
// clears an earlier failure.
TEST(NetworkImageLayoutTest, LateResultsOfAnOlderLoadAreIgnored) {
    const ImageLoadState first = ImageLoadState{}.restarted();
    const ImageLoadState second = first.restarted();
    EXPECT_FALSE(second.withBytes(first.generation, "x").bytes.has_value());
    EXPECT_FALSE(second.withFailure(first.generation).failed);
    EXPECT_EQ(second.withBytes(second.generation, "x").bytes, QByteArray("x"));
    const ImageLoadState failed = second.withFailure(second.generation);
    EXPECT_TRUE(failed.failed);
    EXPECT_FALSE(failed.restarted().failed);
}

} // namespace
} // namespace orva::ui
