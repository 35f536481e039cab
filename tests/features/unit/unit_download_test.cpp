// The hero's download control and the download sheet, driven with QTest on a signed-in graph
// whose backend answers after virtual time: what the pupil sees and hears in each state.

#include "offline_fixture.h"

#include "core/theme/app_motion.h"
#include "features/unit/offline/unit_download_action.h"
#include "features/unit/offline/unit_download_sheet.h"
#include "features/unit/offline/unit_offline_notifier.h"
#include "features/unit/unit_hub_views.h"
#include "l10n/relative_time.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/cards/progress_views.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/modal_route.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

#include <cmath>

#include <gtest/gtest.h>

namespace orva::features::unit {
namespace {

using test::offline::OfflineGraph;
using test::offline::UnitContent;

// Language and reduced motion are global settings. The expected labels below are English literals,
// and with motion reduced the checks need not wait for animations. The destructor sets fixed
// values, Arabic and full motion, and not whatever was set before, so objects of this type should
// not overlap.
struct EnglishStill {
    EnglishStill() {
        l10n::Tr::setLanguage(u"en");
        core::AppMotion::setUserReduced(true);
    }
    ~EnglishStill() {
        l10n::Tr::setLanguage(u"ar");
        core::AppMotion::setUserReduced(false);
    }
};

// still comes first among the members, so the language is set before any widget reads a label and
// is put back only after the window and the graph are gone.
struct DownloadHarness {
    EnglishStill still;
    OfflineGraph graph;
    QWidget window;
    UnitDownloadAction* action = nullptr;

    explicit DownloadHarness(std::optional<models::AppConfigData> config = models::AppConfigData{},
                             int width = 420)
        : graph(std::move(config)) {
        // One exercise is enough for a full run and gives the tests a request to break: a failure
        // set for "exercise" makes the download fail.
        UnitContent content;
        models::ExerciseListItem e;
        e.id = 100;
        content.exercises << e;
        content.answerOn(*graph.api);
        window.resize(width, 800);
        action = new UnitDownloadAction(*graph.context, 12, &window);
        // The window has no layout, so the control is placed by hand at its preferred size;
        // without this the clicks of tap() might miss it.
        action->setGeometry(QRect(QPoint(0, 0), action->sizeHint()));
        window.show();
        graph.settle();
    }
    // The control goes while the graph it listens to is alive. Deleting it also takes it out of
    // the window's children, so the window does not delete it again. The flush then destroys
    // widgets waiting in deleteLater().
    ~DownloadHarness() {
        delete action;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    UnitOfflineState offline() { return graph.container->read(unitOfflineProvider(12)); }
    void tap() {
        // processEvents(), which settle() relies on, does not run deferred deletes by itself here,
        // so a sheet closed earlier is destroyed now, before the click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(action->button(), Qt::LeftButton);
        graph.settle();
    }
    // Looks at the topmost modal only. Null means that no modal is open, or that the top one holds
    // no download sheet.
    UnitDownloadSheet* sheet() const {
        const auto routes = ui::ModalRoute::routesOf(const_cast<QWidget*>(&window));
        return routes.isEmpty() ? nullptr : routes.last()->findChild<UnitDownloadSheet*>();
    }
    // An empty result means either that no live region exists yet or that the region has been
    // cleared.
    QString announced() const {
        const auto* region = window.findChild<ui::LiveRegion*>();
        return region ? region->text() : QString();
    }
    QStringList sheetTexts() const {
        QStringList out;
        if (auto* s = sheet())
            for (auto* text : s->body()->findChildren<ui::KitText*>())
                out << text->text();
        // findChildren() searches below the body and leaves out the body itself, which may be a
        // single text in some states.
        if (auto* s = sheet(); s && qobject_cast<ui::KitText*>(s->body()))
            out << static_cast<ui::KitText*>(s->body())->text();
        return out;
    }
    // 2000 ms at a latency of 100 has room for about twenty requests in a row, enough for the
    // small content above.
    void finishRun() { graph.advance(core::Millis(2000)); }
    // Brings the unit to its saved state through a real run, so the copy and its time are stored
    // as they would be after a tap. Failures must be set after this call, or there is no saved
    // copy.
    void saveOnce() {
        auto notifier = graph.container->notifierHandle(unitOfflineProvider(12));
        auto run = notifier->download();
        finishRun();
    }
};

// Works on the layout and paint functions alone, with no widget or graph, so sizes and pixels can
// be checked directly.
TEST(UnitDownloadControl, LaysOutTheLeadOnTheStartSideAndPaintsTheRing) {
    EnglishStill still;
    const ui::AppTheme theme = ui::AppTheme::light({});
    DownloadControlInput running;
    running.running = true;
    running.fraction = 0.25;
    running.text = QStringLiteral("25%");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "ltr" : "rtl");
        const DownloadControlState s = layoutDownloadControl(196, running, direction, theme);
        EXPECT_EQ(s.size.height(), 48);
        EXPECT_LT(s.size.width(), 196); // as wide as its content
        EXPECT_EQ(s.lead.size(), QSizeF(18, 18));
        // Whether the lead stands left of the text must flip with the direction: true for
        // left-to-right, false for right-to-left.
        const bool leadFirst = s.lead.center().x() < s.textAt.x();
        EXPECT_EQ(leadFirst, direction == Qt::LeftToRight);
        EXPECT_TRUE(s.ring);
        EXPECT_FALSE(s.icon);
    }
    // A long text is cut within the room it has; a short one still leaves a 48 target.
    DownloadControlInput saved;
    saved.saved = true;
    saved.text = QStringLiteral("Available offline for every lesson of this unit");
    const DownloadControlState cut = layoutDownloadControl(150, saved, Qt::LeftToRight, theme);
    EXPECT_LE(cut.size.width(), 150);
    EXPECT_TRUE(cut.text.elided);
    EXPECT_EQ(cut.icon->ligature, QStringLiteral("offline_pin"));
    // Without text the content is narrower than a comfortable touch target, so the minimum of 48
    // has to take over.
    saved.text.clear();
    EXPECT_GE(layoutDownloadControl(150, saved, Qt::LeftToRight, theme).size.width(), 48);

    // A quarter: the arc runs from twelve to three o'clock, the track elsewhere.
    DownloadControlState ring = layoutDownloadControl(196, running, Qt::LeftToRight, theme);
    // With the text removed, no letters can cover the points that are sampled below.
    ring.text = {};
    ring.arc = Qt::red;
    ring.track = Qt::blue;
    QImage image(ring.size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&image);
        paintDownloadControl(p, ring);
    }
    // The samples lie on a circle inset by 1.2 on each side of the 18 wide lead: 15.6 across, so
    // 7.8 from the centre.
    const QRectF c = ring.lead.adjusted(1.2, 1.2, -1.2, -1.2);
    const auto at = [&](qreal angleDeg) {
        // Angles run clockwise from twelve o'clock, hence sine for x and minus cosine for y, which
        // grows downwards. A fraction of 0.25 covers 0 to 90 degrees, so 45 lies in the arc, and
        // 180 and 270 lie outside it.
        const qreal a = qDegreesToRadians(angleDeg);
        const QPointF pt =
            c.center() + QPointF(std::sin(a) * c.width() / 2, -std::cos(a) * c.height() / 2);
        return image.pixelColor(pt.toPoint());
    };
    EXPECT_GT(at(45).red(), 200) << "inside the arc";
    EXPECT_GT(at(180).blue(), 200) << "on the track";
    EXPECT_GT(at(270).blue(), 200) << "on the track";
}

// A missing configuration counts as enabled: the control shows until a configuration says
// otherwise.
TEST(UnitDownloadControl, FollowsTheFeatureFlag) {
    models::AppConfigData off;
    off.features.unitDownload = false;
    struct Case {
        const char* name;
        std::optional<models::AppConfigData> config;
        bool shown;
    };
    for (const Case& c :
         {Case{"flag off", off, false}, Case{"flag on", models::AppConfigData{}, true},
          Case{"no configuration yet", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        DownloadHarness h(c.config);
        auto* download = new UnitDownloadAction(*h.graph.context, 12);
        auto* other = new HeroPlate(new QWidget);
        ui::AppBarOptions options;
        options.leading = ui::AppBarLeading::none;
        // The download control is last, next to the bar's end, so its width decides where the
        // plate before it stops.
        options.actions = {other, download};
        auto* bar = new ui::AppBar(std::move(options), &h.window);
        bar->setLayoutDirection(Qt::LeftToRight);
        bar->resize(420, ui::AppBar::toolbarHeight);
        bar->show();
        h.graph.settle();
        EXPECT_EQ(download->isVisibleTo(bar), c.shown);
        // A hidden control leaves its place to the next action.
        const int otherEnd = 420 - other->geometry().right() - 1;
        // QRect::right() is left + width - 1, which explains the extra 1 in otherEnd. With a
        // control 120 wide the plate ends 124 from the edge; with the control hidden only the
        // margin of 4 remains.
        EXPECT_EQ(otherEnd, c.shown ? 4 + download->width() : 4);
    }
}

TEST(UnitDownloadControl, ShowsEachStateWithItsLabel) {
    DownloadHarness h;
    UnitDownloadButton* b = h.action->button();
    EXPECT_EQ(b->input().text, QStringLiteral("Download"));
    EXPECT_EQ(b->state().icon->ligature, QStringLiteral("download"));
    EXPECT_EQ(b->accessibleName(), QStringLiteral("Download"));

    // Before any report: nothing of nothing is 0 %.
    b->setOffline(UnitOfflineState{UnitOfflinePhase::running, 0, 0});
    // The state is pushed straight into the button, past the notifier. With 0 of 0 done, the
    // percentage must come out as 0 and not as a division by zero.
    EXPECT_EQ(b->input().text, QStringLiteral("0%"));
    EXPECT_TRUE(b->state().ring);
    EXPECT_DOUBLE_EQ(b->state().fraction, 0);
    EXPECT_EQ(b->accessibleName(), QStringLiteral("Downloading the unit, 0%"));

    auto notifier = h.graph.container->notifierHandle(unitOfflineProvider(12));
    auto run = notifier->download();
    h.graph.advance(core::Millis(300));
    ASSERT_EQ(h.offline().phase, UnitOfflinePhase::running);
    // Compared with the notifier's own percentage instead of a fixed number, so the check does not
    // depend on how many requests a run makes.
    EXPECT_EQ(b->input().text, QString::number(h.offline().percent()) + QLatin1Char('%'));
    h.finishRun();
    EXPECT_EQ(b->input().text, QStringLiteral("Available offline"));
    EXPECT_EQ(b->state().icon->ligature, QStringLiteral("offline_pin"));
    EXPECT_EQ(b->accessibleName(), QStringLiteral("Available offline"));
}

// The limit is half the window, capped at 196: 200 gives 100, 300 gives 150, and 440 and 900 both
// give 196. The 48 in the check keeps the minimum target valid for windows under 96 wide.
TEST(UnitDownloadControl, StaysWithinHalfTheWindowAnd196Wide) {
    for (const int width : {200, 300, 440, 900}) {
        SCOPED_TRACE(width);
        DownloadHarness h(models::AppConfigData{}, width);
        h.saveOnce();
        for (const char* language : {"en", "fr", "ar"}) {
            l10n::Tr::setLanguage(QString::fromLatin1(language));
            // Changing the language does not reach the button by itself in this set-up; the event
            // is sent by hand so that it reads its text again before it is measured.
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(h.action->button(), &change);
            const QSize s = h.action->sizeHint();
            EXPECT_GE(s.width(), 48) << language;
            EXPECT_GE(s.height(), 48) << language;
            EXPECT_LE(s.width(), std::max(48, std::min(196, width / 2))) << language;
        }
        l10n::Tr::setLanguage(u"en");
    }
}

TEST(UnitDownloadControl, AnnouncesTheEndOfARunButNotACancel) {
    DownloadHarness h;
    auto notifier = h.graph.container->notifierHandle(unitOfflineProvider(12));
    auto first = notifier->download();
    h.finishRun();
    EXPECT_EQ(h.announced(), QStringLiteral("Available offline"));

    // The failure stays set for the rest of the test, but the first run has already left a good
    // copy behind.
    h.graph.api->failures.insert(QStringLiteral("exercise"),
                                 core::ApiException(core::ApiErrorCode::serverError));
    auto second = notifier->download();
    h.finishRun();
    EXPECT_EQ(h.announced(), QStringLiteral("The download could not finish"));

    auto third = notifier->download();
    // 150 ms is after the first answers at 100 and before the run can end, so the cancel meets a
    // download that is under way.
    h.graph.advance(core::Millis(150));
    auto* region = h.window.findChild<ui::LiveRegion*>();
    ASSERT_NE(region, nullptr);
    // Clears the failure message of the second run. Otherwise the text left in the region could
    // not be told from something said after the cancel.
    region->say(QString(), Qt::LeftToRight);
    notifier->cancel();
    h.graph.settle();
    EXPECT_EQ(h.announced(), QString());
    // Neither the failed run nor the cancelled one takes away the copy of the first run.
    EXPECT_EQ(h.action->button()->input().text, QStringLiteral("Available offline"));
}

TEST(UnitDownloadSheet, ATapOnANeverSavedUnitStartsTheDownload) {
    DownloadHarness h;
    h.tap();
    ASSERT_NE(h.sheet(), nullptr);
    // The request is counted although no virtual time has passed, because the backend records it
    // when it is asked and delays only the answer.
    EXPECT_EQ(h.graph.api->count(QStringLiteral("unit")), 1);
    EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::running);
    EXPECT_EQ(h.sheet()->primary()->content().label, QStringLiteral("Continue in the background"));
    EXPECT_EQ(h.sheet()->secondary()->content().label, QStringLiteral("Cancel download"));
    EXPECT_NE(h.sheet()->body()->findChild<ui::ThinProgress*>(), nullptr);

    // Hiding the sheet leaves the download running; its end is still announced.
    QTest::mouseClick(h.sheet()->primary(), Qt::LeftButton);
    h.graph.settle();
    // The closed sheet is destroyed here, so that sheet() cannot find a leftover.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(h.sheet(), nullptr);
    EXPECT_EQ(h.offline().phase, UnitOfflinePhase::running);
    h.finishRun();
    EXPECT_EQ(h.offline().phase, UnitOfflinePhase::saved);
    EXPECT_EQ(h.announced(), QStringLiteral("Available offline"));
}

// A saved copy changes what a tap means: the sheet opens to inform, and a new download needs a
// second, explicit choice.
TEST(UnitDownloadSheet, ASavedUnitOpensTheSavedFormAndStartsNothing) {
    DownloadHarness h;
    h.saveOnce();
    const int units = h.graph.api->count(QStringLiteral("unit"));
    // Three hours make the copy visibly old. Age alone must not start an update, and the sheet has
    // a real span of time to show.
    h.graph.base.clock.advance(core::Millis(3 * 3600 * 1000));
    h.tap();
    ASSERT_NE(h.sheet(), nullptr);
    EXPECT_EQ(h.graph.api->count(QStringLiteral("unit")), units);
    EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::saved);
    EXPECT_EQ(h.sheet()->primary()->content().label, QStringLiteral("Done"));
    EXPECT_EQ(h.sheet()->secondary()->content().label, QStringLiteral("Update the saved copy"));
    const QDateTime savedAt = *h.offline().savedAt;
    // The expected words come from the same function and the same virtual clock as the graph's, so
    // the check does not fix their wording.
    const QString when = l10n::relativeTime(savedAt, h.graph.base.clock.now());
    EXPECT_TRUE(h.sheetTexts().contains(QStringLiteral("Last downloaded: ") + when))
        << h.sheetTexts().join(u'|').toStdString();

    // Update, then cancel: back to the saved form, and the control drops its percentage.
    QTest::mouseClick(h.sheet()->secondary(), Qt::LeftButton);
    h.graph.advance(core::Millis(150));
    EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::running);
    EXPECT_TRUE(h.action->button()->state().ring);
    // The same button as in the click before, but in the running state it cancels instead of
    // updating.
    QTest::mouseClick(h.sheet()->secondary(), Qt::LeftButton);
    h.graph.settle();
    EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::saved);
    EXPECT_FALSE(h.action->button()->state().ring);
}

TEST(UnitDownloadSheet, CancelOfAFirstDownloadReturnsToTheIdleForm) {
    DownloadHarness h;
    h.tap();
    ASSERT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::running);
    QTest::mouseClick(h.sheet()->secondary(), Qt::LeftButton);
    h.graph.settle();
    EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::idle);
    EXPECT_EQ(h.sheet()->primary()->content().label, QStringLiteral("Download"));
    EXPECT_EQ(h.sheet()->secondary()->content().label, QStringLiteral("Close"));
    EXPECT_EQ(h.action->button()->input().text, QStringLiteral("Download"));
    // Lets time pass beyond the point where the open requests would be answered. Late answers must
    // not bring the cancelled download back or mark the unit as saved.
    h.finishRun();
    EXPECT_EQ(h.offline().phase, UnitOfflinePhase::idle);
}

TEST(UnitDownloadSheet, AfterAFailure) {
    struct Case {
        const char* name;
        bool savedBefore;
        core::ApiErrorCode code;
        const char* icon;
    };
    // What a tap does after a failure depends on whether an earlier copy exists. The icon depends
    // on the cause: network and timeout both show "wifi_off", a server error shows "error".
    for (const Case& c :
         {Case{"failed first attempt", false, core::ApiErrorCode::network, "wifi_off"},
          Case{"failed update, offline", true, core::ApiErrorCode::timeout, "wifi_off"},
          Case{"failed update, server", true, core::ApiErrorCode::serverError, "error"}}) {
        SCOPED_TRACE(c.name);
        DownloadHarness h;
        if (c.savedBefore)
            h.saveOnce();
        // Set after saveOnce(), so the earlier run succeeds and only the next one fails.
        h.graph.api->failures.insert(QStringLiteral("exercise"), core::ApiException(c.code));
        auto notifier = h.graph.container->notifierHandle(unitOfflineProvider(12));
        auto failing = notifier->download();
        h.finishRun();
        ASSERT_EQ(h.offline().phase, UnitOfflinePhase::failed);
        // Taken after the failed run, so that the differences below count only what the tap and
        // the retry ask for.
        const int units = h.graph.api->count(QStringLiteral("unit"));
        h.tap();
        ASSERT_NE(h.sheet(), nullptr);
        // The icon given for this case is not looked at, since the sheet goes straight to running
        // and never shows the failed form.
        if (!c.savedBefore) {
            // No earlier copy: a tap starts again at once.
            EXPECT_EQ(h.graph.api->count(QStringLiteral("unit")), units + 1);
            EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::running);
            continue;
        }
        // With an earlier copy the tap only reports the failure; no request goes out until Retry
        // is pressed.
        EXPECT_EQ(h.graph.api->count(QStringLiteral("unit")), units);
        EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::failed);
        EXPECT_EQ(h.sheet()->primary()->content().label, QStringLiteral("Retry"));
        EXPECT_TRUE(h.sheetTexts().contains(QStringLiteral("The download could not finish")));
        auto* icon = h.sheet()->body()->findChild<ui::IconView*>(QStringLiteral("outcome-icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->icon().ligature, QString::fromLatin1(c.icon));
        // The failure is still set, but no virtual time passes after this click, so its answer is
        // not due and the sheet is seen while running.
        QTest::mouseClick(h.sheet()->primary(), Qt::LeftButton); // Retry
        h.graph.settle();
        EXPECT_EQ(h.graph.api->count(QStringLiteral("unit")), units + 1);
        EXPECT_EQ(h.sheet()->shownPhase(), UnitOfflinePhase::running);
    }
}

} // namespace
} // namespace orva::features::unit
