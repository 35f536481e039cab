// The quiz number formats, the score ring (painted arcs read back from pixels, its fill on the
// animation clock) and the confetti burst's life.
#include "core/format/numbers.h"
#include "core/theme/app_motion.h"
#include "features/quiz/widgets/quiz_formats.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "features/quiz/widgets/score_ring.h"
#include "l10n/tr.h"
#include "ui/manual_animation_driver.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/confetti_burst.h"
#include "ui/widgets/theme_lookup.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orva::features::quiz {
namespace {

// Unicode's left-to-right isolate and the mark that closes it. Text between them keeps its own
// order inside right-to-left text such as Arabic.
const QString isolateOpen(QChar(0x2066));
const QString isolateClose(QChar(0x2069));

TEST(QuizFormats, PercentsAreIsolatedWithAtMostTwoDecimals) {
    // The cases cover rounding up at the second decimal (66.666 to 66.67) and dropping unneeded
    // zeros (50, not 50.00).
    const std::pair<double, const char*> cases[] = {
        {66.666, "66.67%"}, {50, "50%"}, {12.5, "12.5%"}, {100, "100%"}, {0, "0%"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(isolatedPercent(value), isolateOpen + QString::fromLatin1(text) + isolateClose)
            << value;
    EXPECT_EQ(ltrIsolate(QString()), isolateOpen + isolateClose);
    EXPECT_EQ(ltrIsolate(QStringLiteral("7.5 / 10")),
              isolateOpen + QStringLiteral("7.5 / 10") + isolateClose);
}

TEST(QuizFormats, DurationLabelRoundsMinutesOutsideArabic) {
    l10n::ScopedLanguage french(u"fr");
    // Seconds go to the nearest minute with halves going up: 90 s is 1.5 and gives 2, 89 s gives
    // 1, 30 s gives 1 and 29 s gives 0.
    const std::pair<qint64, qint64> cases[] = {{600, 10}, {90, 2}, {29, 0},
                                               {30, 1},   {89, 1}, {900, 15}};
    for (const auto& [seconds, minutes] : cases)
        EXPECT_EQ(quizDurationLabel(seconds), l10n::Tr::trCount(u"minutes", minutes)) << seconds;
    // The loop compares against the translator itself, so one literal label is pinned here in case
    // both sides were wrong together.
    EXPECT_EQ(quizDurationLabel(600), QStringLiteral("10 minutes"));
}

TEST(QuizFormats, DurationLabelIsInWordsInArabic) {
    l10n::ScopedLanguage arabic(u"ar");
    EXPECT_EQ(quizDurationLabel(600), core::formatDurationAr(600));
    EXPECT_EQ(quizDurationLabel(29), core::formatDurationAr(29));
}

// --- ring pixels -------------------------------------------------------------------------------

constexpr int ringSide = 160;
constexpr qreal ringStroke = 14;
// Two opaque, clearly different colours, so that a pixel can be matched exactly to one or the
// other.
const QColor ringTrack(0x20, 0x40, 0xE0);
const QColor ringProgress(0xE0, 0x20, 0x20);

// The ring's middle line at a clock position (12 is the top), in the ring's square.
QPoint clockPoint(double hour) {
    // The stroke is centred on this radius, 80 - 7 = 73. Three o'clock then lands on (153, 80) and
    // twelve on (80, 7); the cosine is subtracted because y grows downwards.
    const double radius = ringSide / 2.0 - ringStroke / 2;
    const double a = hour / 12.0 * 2 * std::numbers::pi; // clockwise from the top
    return QPoint(static_cast<int>(std::lround(ringSide / 2.0 + radius * std::sin(a))),
                  static_cast<int>(std::lround(ringSide / 2.0 - radius * std::cos(a))));
}

QImage paintedRing(double value) {
    QImage image(ringSide, ringSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RingPainter{value, ringStroke, ringTrack, ringProgress}.paint(painter,
                                                                  QSizeF(ringSide, ringSide));
    return image;
}

// Which colour covers each octant's middle, from half past twelve clockwise: 'p' progress,
// 't' track.
std::string ringOctants(const QImage& image, const QColor& track, const QColor& progress) {
    std::string out;
    for (int i = 0; i < 8; ++i) {
        // Octants are 1.5 hours wide, so their middles fall at 0.75, 2.25 and so on up to 11.25.
        // Sampling there stays clear of the arc's ends at the quarter marks, where caps and
        // smoothing blend colours. A pixel matching neither colour gives '?', which fails the
        // comparison visibly.
        const QColor c = image.pixelColor(clockPoint(0.75 + 1.5 * i));
        out += c == progress ? 'p' : c == track ? 't' : '?';
    }
    return out;
}

TEST(RingPainterPaint, TheArcRunsClockwiseFromTwelveForItsFraction) {
    // A quarter covers two octants, hence "pp" and six "t". Values outside 0 to 1 are held to the
    // range: 1.2 paints a full ring and -0.3 an empty one, and NaN also counts as empty.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "tttttttt"},    {0.25, "pptttttt"}, // twelve to three
        {0.5, "pppptttt"},  {0.75, "pppppptt"},
        {1, "pppppppp"},    {1.2, "pppppppp"},
        {-0.3, "tttttttt"}, {std::numeric_limits<double>::quiet_NaN(), "tttttttt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ringOctants(paintedRing(c.value), ringTrack, ringProgress), c.expected)
            << c.value;
}

TEST(RingPainterPaint, NoValueLeavesNoCapAtTwelve) {
    // An arc of no length drawn with a cap would still leave a dot at twelve, so zero has to show
    // bare track there.
    const QImage image = paintedRing(0);
    EXPECT_EQ(image.pixelColor(clockPoint(0)), ringTrack);
    const QImage quarter = paintedRing(0.25);
    EXPECT_EQ(quarter.pixelColor(clockPoint(0.1)), ringProgress);
    // Hour 11.6 is about 15 px before twelve along the middle line, beyond the 7 px that a cap of
    // half the stroke could reach back.
    EXPECT_EQ(quarter.pixelColor(clockPoint(11.6)), ringTrack);
}

TEST(RingPainterPaint, RepaintsOnlyForAnotherFractionOrColour) {
    const RingPainter base{0.5, 14, ringTrack, ringProgress};
    EXPECT_FALSE(base.shouldRepaint(base));
    // A different stroke alone, 20 against 14, does not ask for a repaint; only the fraction and
    // the two colours do.
    EXPECT_FALSE((RingPainter{0.5, 20, ringTrack, ringProgress}.shouldRepaint(base)));
    EXPECT_TRUE((RingPainter{0.6, 14, ringTrack, ringProgress}.shouldRepaint(base)));
    EXPECT_TRUE((RingPainter{0.5, 14, ringProgress, ringProgress}.shouldRepaint(base)));
    EXPECT_TRUE((RingPainter{0.5, 14, ringTrack, ringTrack}.shouldRepaint(base)));
}

// --- the ring widget ---------------------------------------------------------------------------

class ScoreRingTest : public ::testing::Test {
protected:
    // The reduced-motion setting is static and would outlive the test that turns it on, making
    // later animated rings jump straight to their value.
    void TearDown() override { core::AppMotion::setUserReduced(false); }
    // Being a fixture member, the clock exists before a test body creates its ring and outlives
    // it.
    ui::ManualAnimationDriver clock;
};

TEST_F(ScoreRingTest, AFailedThreeQuartersIsRedFromTwelveToNine) {
    core::AppMotion::setUserReduced(true);
    ScoreRing ring(0.75, false, nullptr, ringSide, ringStroke);
    ring.show();
    EXPECT_DOUBLE_EQ(ring.shownFraction(), 0.75); // at once under reduced motion
    const ui::AppTheme& theme = ui::themeOf(&ring);
    const QImage image = ring.grab().toImage();
    // 0.75 of eight octants is six, and the `false` given to the ring selects the wrong-answer
    // colour.
    EXPECT_EQ(ringOctants(image, theme.tokens->brandSoft, quizWrong()), "pppppptt");
}

TEST_F(ScoreRingTest, APassedRingIsGreenAndFillsOverItsDuration) {
    ScoreRing ring(1.0, true, nullptr, ringSide, ringStroke);
    EXPECT_EQ(ring.shownFraction(), 0); // nothing until shown
    ring.show();
    clock.advanceBy(0);
    EXPECT_EQ(ring.shownFraction(), 0);
    // This is half of the 900 ms run. A linear fill would stand at exactly 0.5 here, so a larger
    // fraction shows the easing; the second 450 ms completes it.
    clock.advanceBy(450);
    EXPECT_GT(ring.shownFraction(), 0.5); // eased out: past half at half time
    EXPECT_LT(ring.shownFraction(), 1.0);
    clock.advanceBy(450);
    EXPECT_DOUBLE_EQ(ring.shownFraction(), 1.0);
    const ui::AppTheme& theme = ui::themeOf(&ring);
    EXPECT_EQ(ring.painterFor(theme).progressColor, quizRight(theme));
    // Half past ten is 0.875 of the way round, so it takes the progress colour only once the ring
    // is filled past that point.
    EXPECT_EQ(ring.grab().toImage().pixelColor(clockPoint(10.5)), quizRight(theme));

    ring.setValue(0.5); // a new value runs from the shown fraction
    clock.advanceBy(900);
    EXPECT_DOUBLE_EQ(ring.shownFraction(), 0.5);
}

// --- confetti ----------------------------------------------------------------------------------

TEST(ConfettiFieldRun, SameSeedSameBurstAndItEnds) {
    // Both fields get the same seed and the same sequence of advance() calls; the comparison below
    // holds only while the two stay in step.
    ui::ConfettiField a(ui::ConfettiSettings{}, 7), b(ui::ConfettiSettings{}, 7);
    const QPointF origin(200, 0);
    a.advance(origin, true, 800);
    b.advance(origin, true, 800);
    ASSERT_EQ(a.particles().size(), ui::ConfettiSettings{}.particlesPerEmission); // the first step
    for (int i = 0; i < 40; ++i) {
        a.advance(origin, true, 800);
        b.advance(origin, true, 800);
    }
    // Stops the test on a mismatch before the last particles are compared.
    ASSERT_EQ(a.particles().size(), b.particles().size());
    EXPECT_EQ(a.particles().last().position, b.particles().last().position);
    for (const ui::ConfettiParticle& p : a.particles()) {
        EXPECT_GE(p.size.width(), 20);
        EXPECT_LE(p.size.width(), 30);
        EXPECT_GE(p.size.height(), 10);
        EXPECT_LE(p.size.height(), 15);
    }
    // The `false` ends emission, so no new particles join, and lifeSteps further steps are enough
    // for even the youngest to expire.
    for (int i = 0; i < ui::ConfettiField::lifeSteps; ++i)
        a.advance(origin, false, 800);
    EXPECT_TRUE(a.particles().isEmpty());
}

TEST(ConfettiBurstLife, PlaysOnceWhenShownPassesTapsAndStopsByItself) {
    ui::ManualAnimationDriver clock;
    QWidget screen;
    screen.resize(400, 800);
    auto* burst = new ui::ConfettiBurst(&screen);
    burst->resize(screen.size());
    EXPECT_TRUE(burst->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(burst->isPlaying());
    // Showing the parent shows the child with it, and that is what starts the burst; construction
    // and resizing leave it idle.
    screen.show();
    EXPECT_TRUE(burst->isPlaying());
    clock.advanceBy(100);
    EXPECT_FALSE(burst->field().particles().isEmpty());
    // The loop is capped at 40 x 200 = 8000 ms of manual time, so a burst that never ended would
    // fail the next check instead of hanging the test.
    for (int i = 0; i < 40 && burst->isPlaying(); ++i)
        clock.advanceBy(200);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_TRUE(burst->field().particles().isEmpty());
    burst->hide();
    burst->show();
    EXPECT_FALSE(burst->isPlaying()); // one burst only
}

// Keeps the region of every paint a widget gets.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* target) { target->installEventFilter(this); }
    QRegion painted;
    // Regions are added up over all paints since the spy was installed. Returning false lets the
    // event go on to the widget, which therefore still paints.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The rectangles of a QRegion do not overlap, so their areas can simply be summed.
qint64 pixelsOf(const QRegion& region) {
    qint64 n = 0;
    for (const QRect& r : region)
        n += qint64(r.width()) * r.height();
    return n;
}

TEST(ConfettiBurstLife, AStepRepaintsWhereParticlesWereAndAreAndNoMore) {
    ui::ManualAnimationDriver clock;
    QWidget screen;
    screen.resize(400, 800);
    auto* burst = new ui::ConfettiBurst(&screen);
    burst->resize(screen.size());
    screen.show();
    // Qt does not paint a window that is not exposed yet, so the regions below would stay empty
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    clock.advanceBy(160);
    // Flushes the repaints already pending, so that the spy installed afterwards sees the next
    // step's paint alone.
    QCoreApplication::processEvents();
    const QRegion before = burst->field().area();
    ASSERT_FALSE(before.isEmpty());
    PaintSpy spy(burst);
    clock.advanceBy(16);
    // An UpdateRequest sent directly makes the window paint its dirty region at once, without
    // waiting for the event loop to deliver one.
    QEvent frame(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&screen, &frame);
    const QRegion after = burst->field().area();
    // Old places must be repainted to erase the particles and new ones to draw them. Both are
    // clipped to the widget, since particles may fly past its edge; whatever remains after
    // subtracting the painted region was missed.
    EXPECT_TRUE((((before + after) & burst->rect()) - spy.painted).isEmpty())
        << "a particle would leave a trail";
    // The window has 400 x 800 = 320000 pixels, so a step must paint fewer than 160000. Repainting
    // the whole widget would satisfy the trail check but fail here.
    EXPECT_LT(pixelsOf(spy.painted), pixelsOf(QRegion(screen.rect())) / 2);

    // Nothing is drawn outside the area, whatever a particle's turn.
    QImage image(burst->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background, so any pixel with alpha above zero in
    // the transparent image was drawn by the burst itself.
    burst->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    qint64 outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0 && !after.contains(QPoint(x, y)))
                ++outside;
    EXPECT_EQ(outside, 0);
}

TEST(ConfettiBurstLife, LeavingMidBurstDisposesItCleanly) {
    ui::ManualAnimationDriver clock;
    auto* screen = new QWidget;
    screen->resize(400, 800);
    // The parent owns the burst and deletes it; the QPointer turns null at that moment, which lets
    // the test observe it without a dangling pointer.
    QPointer<ui::ConfettiBurst> burst = new ui::ConfettiBurst(screen);
    screen->show();
    clock.advanceBy(300);
    // Makes sure the deletion below really happens while the animation is running.
    ASSERT_TRUE(burst->isPlaying());
    delete screen;
    EXPECT_TRUE(burst.isNull());
    clock.advanceBy(300); // the clock runs on with nothing left to step
}

} // namespace
} // namespace orva::features::quiz
