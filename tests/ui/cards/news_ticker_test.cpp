// The news band: copies and offsets, the loop back to the start, links and when it runs.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"
#include "../manual_animation_driver.h"

#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/cards/news_ticker.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

#include <QTest>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

struct NewsTickerTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    AppTheme theme = AppTheme::light({});
    QList<QUrl> opened;
    NewsTicker::Opener opener = [this](const QUrl& u) { opened << u; };
};

TEST_F(NewsTickerTest, EmptyDrawsNothingAndDoesNotRun) {
    EXPECT_TRUE(layoutNewsTicker(360, {}, 0, Qt::LeftToRight, theme).empty);
    NewsTicker ticker({}, opener);
    ticker.resize(360, 48);
    ticker.show();
    EXPECT_FALSE(ticker.running());
}

TEST_F(NewsTickerTest, ShortItemFillsTheBandAndRunsRightToLeft) {
    const auto s = layoutNewsTicker(360, {{QStringLiteral("Bac")}}, 0, Qt::LeftToRight, theme);
    EXPECT_DOUBLE_EQ(s.copyWidth, s.running.width());
    ASSERT_FALSE(s.items.isEmpty());
    EXPECT_DOUBLE_EQ(s.items[0].target.right(), s.running.right()); // first item at the right
    EXPECT_LT(s.badgeIcon.left(), s.running.left());                // badge at the start (LTR)
    const auto moved = layoutNewsTicker(360, {{QStringLiteral("Bac")}}, 10, Qt::LeftToRight, theme);
    EXPECT_DOUBLE_EQ(moved.items[0].target.right(), s.running.right() + 10); // moves right
    const auto rtl = layoutNewsTicker(360, {{QStringLiteral("Bac")}}, 0, Qt::RightToLeft, theme);
    EXPECT_GT(rtl.badgeIcon.left(), rtl.running.right());
}

TEST_F(NewsTickerTest, OffsetWrapsByOneCopy) {
    EXPECT_DOUBLE_EQ(advanceTicker(0, 1, 100), 36);
    EXPECT_NEAR(advanceTicker(90, 0.5, 100), 8, 1e-9);
    EXPECT_EQ(advanceTicker(50, 0, 100), 50);
    EXPECT_EQ(advanceTicker(50, -1, 100), 50);
}

TEST_F(NewsTickerTest, AfterOneCopyTheBandIsBackAtItsStart) {
    ManualAnimationDriver clock;
    QList<NewsTickerItem> items{{QStringLiteral("Résultats du bac")},
                                {QStringLiteral("Nouveau cours"), QUrl("https://orva.dz/n")}};
    NewsTicker ticker(items, opener);
    ticker.resize(300, 48);
    ticker.show();
    ASSERT_TRUE(ticker.running());
    const qreal copy = ticker.state().copyWidth;
    clock.advanceBy(16); // joins the clock
    const qreal start = ticker.offset();
    const int total = static_cast<int>(std::lround(copy / tickerSpeed * 1000));
    for (int t = 0; t + 16 <= total; t += 16)
        clock.advanceBy(16);
    clock.advanceBy(total % 16);
    const qreal moved = std::fmod(ticker.offset() - start + copy, copy);
    EXPECT_LT(std::min(moved, copy - moved), 0.5);
}

TEST_F(NewsTickerTest, TapsOpenOnlyWebLinks) {
    QList<NewsTickerItem> items{{QStringLiteral("Sans lien")},
                                {QStringLiteral("FTP"), QUrl("ftp://orva.dz/f")},
                                {QStringLiteral("Lien"), QUrl("https://orva.dz/a")}};
    NewsTicker ticker(items, opener);
    ticker.resize(900, 48);
    const auto s = ticker.state();
    for (const auto& t : s.items) {
        if (!ticker.state().running.contains(t.target.center()))
            continue;
        QTest::mouseClick(&ticker, Qt::LeftButton, {}, t.target.center().toPoint());
    }
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://orva.dz/a")});
    opened.clear();
    NewsTicker ftpFirst({items[0], items[1]}, opener);
    EXPECT_TRUE(ftpFirst.activateFirstLink()); // the ftp item: refused
    EXPECT_TRUE(opened.isEmpty());
    NewsTicker second({items[0], items[2]}, opener);
    second.activateFirstLink();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://orva.dz/a")});
    l10n::ScopedLanguage fr(u"fr");
    second.setItems({items[0], items[2]});
    EXPECT_EQ(second.accessibleName(), QStringLiteral("Infos : Sans lien، Lien"));
}

TEST_F(NewsTickerTest, RunsUnderReducedMotionAndStopsWhenHidden) {
    ManualAnimationDriver clock;
    AppMotion::setPlatformReduced(true);
    QWidget page;
    auto* ticker = new NewsTicker({{QStringLiteral("Bac")}}, opener, &page);
    ticker->resize(300, 48);
    page.show();
    clock.advanceBy(16);
    clock.advanceBy(500);
    EXPECT_GT(ticker->offset(), 0);
    page.hide(); // a hidden tab
    EXPECT_FALSE(ticker->running());
    const qreal at = ticker->offset();
    clock.advanceBy(500);
    EXPECT_EQ(ticker->offset(), at);
    page.show();
    EXPECT_TRUE(ticker->running());
    ticker->setItems({});
    EXPECT_FALSE(ticker->running());
}

// The largest difference of a channel between two pictures seen at a quarter of their size,
// where a text half a pixel to the side no longer shows but a wrong place or colour does.
int coarseDifference(const QImage& a, const QImage& b) {
    const auto coarse = [](const QImage& i) {
        return i.convertToFormat(QImage::Format_ARGB32)
            .scaled(i.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage x = coarse(a), y = coarse(b);
    int most = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

// The widget draws its frames from pictures it keeps; each frame must look like the band
// painted whole at the same offset, through the loop back to the start, in both directions,
// and in the colours of a theme changed while it runs.
TEST_F(NewsTickerTest, AKeptPictureLooksLikeTheBandPaintedWhole) {
    ManualAnimationDriver clock;
    ThemeHost host;
    const QList<NewsTickerItem> items{
        {QStringLiteral("نتائج البكالوريا يوم 15 جويلية")},
        {QStringLiteral("Nouveau cours d'optique"), QUrl("https://orva.dz/n")},
        {QStringLiteral("مسابقة الفيزياء الوطنية")}};
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        host.setBrightness(Brightness::light);
        NewsTicker ticker(items, opener);
        setWindowThemeHost(&ticker, &host);
        ticker.setLayoutDirection(direction);
        ticker.resize(360, 48);
        ticker.show();
        clock.advanceBy(16);
        const qreal copy = ticker.state().copyWidth;
        for (const int step : {0, 1500, 9000, int(copy / tickerSpeed * 1000) - 700}) {
            if (step == 9000)
                host.setBrightness(Brightness::dark);
            for (int t = 0; t < step; t += 100)
                clock.advanceBy(std::min(100, step - t));
            SCOPED_TRACE(testing::Message() << "direction " << direction << " after " << step
                                            << " ms at " << ticker.offset());
            const QImage shown = ticker.grab().toImage();
            // A window's grab lies on the window's ground.
            QImage whole(shown.size(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(ticker.palette().color(QPalette::Window));
            QPainter painter(&whole);
            paintNewsTicker(painter, layoutNewsTicker(360, items, std::round(ticker.offset()),
                                                      direction, host.theme()));
            painter.end();
            EXPECT_LE(coarseDifference(shown, whole), 24);
        }
        setWindowThemeHost(&ticker, nullptr);
    }
}

// Paint events a widget gets.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

// At 36 px a second a 60 Hz frame moves the band about half a pixel: only a step that reaches
// the next whole pixel is drawn.
TEST_F(NewsTickerTest, AFrameIsDrawnOnlyWhenTheBandReachesAnotherPixel) {
    ManualAnimationDriver clock;
    NewsTicker ticker({{QStringLiteral("Résultats du bac")}}, opener);
    ticker.resize(300, 48);
    ticker.show();
    clock.advanceBy(16);
    QCoreApplication::processEvents();
    PaintCount count(&ticker);
    const qreal start = ticker.offset();
    for (int t = 0; t < 2000; t += 16) {
        clock.advanceBy(16);
        QCoreApplication::processEvents();
    }
    const qreal moved = ticker.offset() - start;
    EXPECT_NEAR(moved, 125 * 16 * tickerSpeed / 1000, 0.5);
    EXPECT_GT(count.paints, 0);
    EXPECT_LE(count.paints, std::ceil(moved) + 1);
}

} // namespace
} // namespace orva::ui
