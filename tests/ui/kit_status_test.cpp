// The asynchronous, empty, error and skeleton views, the primary button and the progress bars.

#include "brand_guard.h"
#include "manual_animation_driver.h"
#include "qt_warning_log.h"

#include "core/network/api_exception.h"
#include "l10n/tr.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/progress_track.h"
#include "ui/kit/section_header.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/motion_effect.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace orva::ui {
namespace {

using core::ApiErrorCode;
using core::ApiException;
using state::AsyncValue;

// Builds the exception pointer without throwing, which is the form that withError, errorStateOf
// and ErrorStateView take their error in.
std::exception_ptr apiError(ApiErrorCode code) {
    return std::make_exception_ptr(ApiException(code));
}

using KitStatus = BrandGuard;

// The builder returns a bare QLabel, and shownText depends on that: it reads the text back by
// casting the view's current widget.
AsyncValueView<QString>* labelView(QWidget* parent) {
    return new AsyncValueView<QString>([](const QString& s) { return new QLabel(s); }, parent);
}

// Gives an empty string while the view shows something other than a label, such as the skeleton or
// the error view, so a comparison with "A" fails instead of reading through a null pointer.
QString shownText(const AsyncValueViewBase& view) {
    auto* label = qobject_cast<QLabel*>(view.current());
    return label ? label->text() : QString();
}

// Takes one view through loading, data, refresh, reload, new data and error. Each step starts from
// the state the step before left, so the order matters.
TEST_F(KitStatus, AsyncValueViewSkeletonFirstThenDataKeptAcrossRefreshAndReload) {
    // Fades move on when the test advances this clock, so a running switch and a finished one can
    // both be checked without real waiting.
    ManualAnimationDriver clock;
    QWidget page;
    auto* view = labelView(&page);
    view->setValue(AsyncValue<QString>::loading());
    EXPECT_EQ(view->kind(), AsyncViewKind::skeleton);
    auto* skeleton = qobject_cast<SkeletonList*>(view->current());
    // An ASSERT rather than an EXPECT, because the next lines use the pointer.
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->findChildren<SkeletonBox*>().size(), 4);
    EXPECT_EQ(skeleton->findChildren<SkeletonBox*>().front()->height(), 96);

    const auto first = AsyncValue<QString>::data(QStringLiteral("A"));
    view->setValue(first);
    EXPECT_TRUE(view->switcher()->isSwitching()); // loading to data fades through
    clock.advanceBy(300);
    EXPECT_FALSE(view->switcher()->isSwitching());
    // false is a refresh and true a reload. Both are loading values that came from "A", and
    // neither may bring the skeleton back over data already on screen.
    for (bool reloading : {false, true}) {
        view->setValue(first.asLoading(reloading));
        EXPECT_EQ(view->kind(), AsyncViewKind::data) << reloading;
        EXPECT_EQ(shownText(*view), QStringLiteral("A"));
    }
    view->setValue(AsyncValue<QString>::data(QStringLiteral("B")));
    EXPECT_FALSE(view->switcher()->isSwitching()); // new data: at once
    EXPECT_EQ(shownText(*view), QStringLiteral("B"));

    // The error is set on the value that held "A", so this also checks that an error takes the
    // place of the earlier data.
    view->setValue(first.withError(apiError(ApiErrorCode::serverError)));
    EXPECT_EQ(view->kind(), AsyncViewKind::error);
    EXPECT_NE(qobject_cast<ErrorStateView*>(view->current()), nullptr);
}

TEST_F(KitStatus, AsyncValueViewSwitchesAtOnceWithoutAnimateOrUnderReducedMotion) {
    // Each round leaves one reason to skip the fade: first animation is off with normal motion,
    // then animation is on with reduced motion. Either one alone has to be enough.
    for (bool reduced : {false, true}) {
        core::AppMotion::setUserReduced(reduced);
        QWidget page;
        auto* view = labelView(&page);
        view->setAnimate(reduced); // off in the first round, reduced motion in the second
        view->setValue(AsyncValue<QString>::loading());
        view->setValue(AsyncValue<QString>::data(QStringLiteral("A")));
        EXPECT_FALSE(view->switcher()->isSwitching()) << reduced;
    }
}

TEST(ErrorStateModel, IconTextAndButtonFollowTheError) {
    // icon is the ligature name and button a translation key, so the table holds whatever the
    // language is.
    struct Case {
        std::exception_ptr error;
        bool canGoBack;
        const char* icon;
        const char16_t* button;
        bool goesBack;
    };
    // The rows pin down the choice of button. Going back needs both a notFound error and a page
    // that can go back: a timeout with a way back still offers a retry, and so does notFound
    // without one. An exception that is not an ApiException gets the general error icon.
    const Case cases[] = {
        {apiError(ApiErrorCode::network), false, "wifi_off", u"common.retry", false},
        {apiError(ApiErrorCode::timeout), true, "wifi_off", u"common.retry", false},
        {apiError(ApiErrorCode::notFound), true, "error", u"common.back", true},
        {apiError(ApiErrorCode::notFound), false, "error", u"common.retry", false},
        {std::make_exception_ptr(std::runtime_error("x")), true, "error", u"common.retry", false},
    };
    for (const Case& c : cases) {
        // The last argument says that there is a retry to run; the case after the loop passes
        // false for it.
        const ErrorStateModel m = errorStateOf(c.error, c.canGoBack, true);
        EXPECT_EQ(m.icon.ligature, QString::fromLatin1(c.icon));
        EXPECT_EQ(m.buttonLabel, l10n::Tr::tr(c.button));
        EXPECT_EQ(m.goesBack, c.goesBack);
    }
    const ErrorStateModel unknown =
        errorStateOf(std::make_exception_ptr(std::runtime_error("x")), false, false);
    EXPECT_EQ(unknown.message, l10n::Tr::tr(u"errors.unknown"));
    EXPECT_FALSE(unknown.buttonEnabled); // a retry with nothing to run
}

// installUpdateHandler takes a plain function, which cannot capture a local list, so the running
// test lends its list through this pointer. Null means that nothing is recorded.
QStringList* g_alerts = nullptr;
// Keeps alerts raised by a LiveRegion and drops other accessibility events, so the test can
// compare the whole list with the one message it expects.
void recordAlerts(QAccessibleEvent* e) {
    if (g_alerts && e->type() == QAccessible::Alert)
        if (auto* r = qobject_cast<LiveRegion*>(e->object()))
            g_alerts->append(r->text());
}

TEST_F(KitStatus, NotFoundOnAPageThatCanGoBackClosesItAndTheMessageIsAnnounced) {
    QStringList alerts;
    g_alerts = &alerts;
    // Installed before the view is built and shown, so an announcement made at either moment is
    // recorded.
    QAccessible::installUpdateHandler(recordAlerts);
    QWidget page;
    page.resize(360, 640);
    int wentBack = 0;
    // The first function answers whether the page can go back, the second does it. Both are in
    // place before the error view is built, which then offers Back instead of a retry.
    setPageBack(&page, {[] { return true; }, [&wentBack] { ++wentBack; }});
    int retried = 0;
    auto* view = new ErrorStateView(
        apiError(ApiErrorCode::notFound), [&retried] { ++retried; }, &page);
    view->resize(page.size());
    page.show();
    // Recording ends before the checks. The list is a local of this test, so the global pointer
    // must not outlive it.
    QAccessible::installUpdateHandler(nullptr);
    g_alerts = nullptr;
    EXPECT_EQ(view->button()->text(), l10n::Tr::tr(u"common.back"));
    QTest::mouseClick(view->button(), Qt::LeftButton);
    EXPECT_EQ(wentBack, 1);
    // The view was given a retry as well; the click must run the way back alone.
    EXPECT_EQ(retried, 0);
    // Comparing whole lists also fails when the message is announced twice.
    EXPECT_EQ(alerts, QStringList{view->model().message});
}

// The painted message is the view's name for a screen reader, in the language of the moment.
TEST_F(KitStatus, AScreenReaderReadsTheErrorMessageAfterALanguageChange) {
    QWidget page;
    auto* view = new ErrorStateView(apiError(ApiErrorCode::notFound), {}, &page);
    // Counts the child widgets whose accessible name is the view's message. The message is read
    // from the model on each call, so the same check serves before and after the language change.
    const auto named = [view] {
        QStringList names;
        for (const QWidget* w : view->findChildren<QWidget*>())
            if (QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w))
                    ->text(QAccessible::Name) == view->model().message)
                names << w->objectName();
        // Widgets without an object name still add an entry, so the size is the number of matches.
        return names.size();
    };
    EXPECT_EQ(named(), 1);
    const QString arabic = view->model().message;
    l10n::Tr::setLanguage(u"fr");
    // sendEvent delivers at once, so the texts have been read again by the time the checks below
    // run.
    for (QWidget* w : page.findChildren<QWidget*>()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &change);
    }
    // If both languages gave the same message, the second count would pass even with a stale name.
    ASSERT_NE(view->model().message, arabic);
    EXPECT_EQ(named(), 1);
    // The language is shared by the whole process, so it goes back to Arabic for later tests.
    l10n::Tr::setLanguage(u"ar");
}

TEST_F(KitStatus, ReducedMotionSkeletonHasNoShimmerNoLabelAndGroundColouredBoxes) {
    // Set before the list is built, so the list starts out without a shimmer effect.
    core::AppMotion::setUserReduced(true);
    SkeletonList list(2, 40);
    EXPECT_FALSE(list.shimmers());
    EXPECT_TRUE(list.accessibleName().isEmpty());
    EXPECT_TRUE(list.findChildren<ShimmerEffect*>().isEmpty());
    const auto boxes = list.findChildren<SkeletonBox*>();
    EXPECT_EQ(boxes.front()->color(), skeletonGroundColor(themeOf(&list)));
}

TEST_F(KitStatus, OneShimmerForAListAndOneOfItsOwnForALoneBox) {
    SkeletonList list(4, 96);
    EXPECT_TRUE(list.shimmers());
    EXPECT_EQ(list.accessibleName(), l10n::Tr::tr(u"common.loading"));
    EXPECT_EQ(list.findChildren<ShimmerEffect*>().size(), 1);
    // Under the list's shared effect the boxes are white and carry no effect of their own; with
    // reduced motion they take the ground colour instead.
    for (SkeletonBox* box : list.findChildren<SkeletonBox*>()) {
        EXPECT_FALSE(box->hasOwnShimmer());
        EXPECT_EQ(box->color(), QColor(Qt::white));
    }
    SkeletonBox lone(20, 100, 8);
    EXPECT_TRUE(lone.hasOwnShimmer());
}

TEST_F(KitStatus, TheShimmerSweepsOnlyWhileItsPlaceholderIsShown) {
    QWidget page;
    // show() still makes the widgets visible and sends their show events, but no window appears on
    // the screen.
    page.setAttribute(Qt::WA_DontShowOnScreen);
    auto* list = new SkeletonList(2, 40, &page);
    auto* effect = list->findChild<ShimmerEffect*>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isRunning()); // built before the page is shown
    page.show();
    EXPECT_TRUE(effect->isRunning());
    list->hide(); // the content came, or another page covers it
    EXPECT_FALSE(effect->isRunning());
    list->show();
    EXPECT_TRUE(effect->isRunning());
    // Here the list itself is not hidden, only its parent, and the sweep has to stop all the same.
    page.hide();
    EXPECT_FALSE(effect->isRunning());
}

TEST_F(KitStatus, ASkeletonInsideAMovingPartShimmersWithoutAWarning) {
    // A part mid-fade, and one whose effect came to rest, each holding a skeleton.
    for (const qreal opacity : {0.5, 1.0}) {
        SCOPED_TRACE(opacity);
        QWidget part;
        part.resize(200, 128);
        auto* list = new SkeletonList(1, 96, &part);
        list->resize(part.size());
        // The part now carries an effect of its own around the skeleton's shimmer, so the grab
        // below paints one effect inside another.
        MotionEffect::on(&part)->setOpacity(opacity);
        // Starts after the setup, so it holds only what Qt warns about while painting.
        QtWarningLog log;
        const QImage picture = part.grab().toImage();
        EXPECT_TRUE(log.messages().isEmpty()) << log.text();
        EXPECT_GT(picture.pixelColor(100, 64).alpha(), 0); // the box is drawn
    }
}

TEST_F(KitStatus, ASwitchDrawsBothViewsFromPicturesWithTheSkeletonInIt) {
    ManualAnimationDriver clock;
    FadeThroughSwitcher switcher;
    switcher.resize(200, 200);
    switcher.show();
    // Put in without a fade, so the switch under test is the one from skeleton to label.
    switcher.setView(new SkeletonList(1, 150), false);
    auto* data = new QLabel(QStringLiteral("data"));
    QtWarningLog log;
    switcher.setView(data, true);
    // Grabbed before the clock moves, so this is the first frame of the fade, with the old view
    // still showing.
    const QImage first = switcher.grab().toImage();
    EXPECT_TRUE(log.messages().isEmpty()) << log.text();
    // Still the skeleton whole: its box, not the page ground.
    EXPECT_NE(first.pixelColor(100, 100), themeOf(&switcher).colors.page);
    EXPECT_TRUE(switcher.isSwitching());
    clock.advanceBy(250);
    EXPECT_FALSE(switcher.isSwitching());
    EXPECT_TRUE(data->isVisible());
}

TEST(Shimmer, SweepsFromTheStartEdge) {
    const AppTheme& t = themeOf(nullptr);
    const ShimmerState ltrEarly = shimmerAt(0.1, 300, Qt::LeftToRight, t);
    const ShimmerState ltrLate = shimmerAt(0.9, 300, Qt::LeftToRight, t);
    EXPECT_LT(ltrEarly.bandCentre, ltrLate.bandCentre);
    // Right to left is the mirror image: at the same progress the two band centres add up to the
    // width of 300, so a centre at 40 one way is at 260 the other.
    const ShimmerState rtlEarly = shimmerAt(0.1, 300, Qt::RightToLeft, t);
    EXPECT_NEAR(rtlEarly.bandCentre, 300 - ltrEarly.bandCentre, 1e-9);
}

// A page's column of an asynchronous view showing an empty state, at a width where the
// title's line count depends on the language.
AsyncValueViewBase* emptyStateColumn(QWidget& page) {
    auto* column = new QVBoxLayout(&page);
    auto* view = new AsyncValueView<QString>(
        [](const QString&) -> QWidget* {
            EmptyStateOptions options;
            options.title = LiveText("errors.not_downloadable");
            options.icon = {QStringLiteral("school")};
            return new EmptyState(options);
        },
        &page);
    // Without a fade, the height read by the callers is that of the empty state alone.
    view->setAnimate(false);
    view->setValue(AsyncValue<QString>::data(QString()));
    column->addWidget(view);
    // The stretch takes up the spare height of the 800 high page. Without it the view could be
    // stretched to fill the page, and its height would no longer tell the languages apart.
    column->addStretch(1);
    page.resize(260, 800);
    page.show();
    // Layout requests are posted events; running them here settles the height before the caller
    // reads it.
    QCoreApplication::processEvents();
    return view;
}

TEST_F(KitStatus, AnEmptyStateInAColumnTakesTheHeightOfItsNewTexts) {
    l10n::Tr::setLanguage(u"fr");
    // Both pages are built in French. The first one then changes language, while the second only
    // supplies the French height to compare with.
    QWidget switched, french;
    AsyncValueViewBase* view = emptyStateColumn(switched);
    const int frenchHeight = emptyStateColumn(french)->height();
    l10n::Tr::setLanguage(u"ar");
    for (QWidget* w : switched.findChildren<QWidget*>()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &change);
    }
    // Each layout on the way up asks the next one in a posted event.
    for (int i = 0; i < 12; ++i)
        QCoreApplication::processEvents();
    // Built in Arabic from the start, this page gives the height that the switched one must arrive
    // at.
    QWidget arabic;
    const int arabicHeight = emptyStateColumn(arabic)->height();
    // Equal heights would let the last check pass even if the switched page had never been laid
    // out again.
    ASSERT_NE(frenchHeight, arabicHeight);
    EXPECT_EQ(view->height(), arabicHeight);
}

TEST_F(KitStatus, EmptyStateButtonNeedsLabelAndActionAndBusyButtonCannotBePressed) {
    // The fifth field is the button's label and the last its action. A label without an action
    // gives no button at all, so button() is null here.
    EmptyState noAction({LiveText::literal(QStringLiteral("t")),
                         {},
                         {QStringLiteral("school")},
                         {},
                         LiveText::literal(QStringLiteral("Go")),
                         {}});
    EXPECT_EQ(noAction.button(), nullptr);
    EmptyState both({LiveText::literal(QStringLiteral("t")),
                     {},
                     {QStringLiteral("school")},
                     {},
                     LiveText::literal(QStringLiteral("Go")),
                     [] {}});
    EXPECT_NE(both.button(), nullptr);

    int pressed = 0;
    PrimaryButton button(QStringLiteral("Go"), [&pressed] { ++pressed; });
    button.resize(200, 52);
    button.show();
    // While busy the button ignores presses, shows a spinner and reads as loading to a screen
    // reader.
    button.setBusy(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(button.accessibleName(), l10n::Tr::tr(u"common.loading"));
    EXPECT_TRUE(button.state().spinnerRect.has_value());
    button.setBusy(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    // One press, not two: the click made while busy was dropped rather than kept for later.
    EXPECT_EQ(pressed, 1);
}

TEST(ButtonLayout, TheIconTrailsACentredLabelAndArrowsFollowTheReading) {
    const AppTheme& t = themeOf(nullptr);
    const ButtonLook look = buttonLookOf(ButtonKind::primary, t);
    const ButtonContent content{QStringLiteral("Go"), MaterialIcon{QStringLiteral("arrow_forward")},
                                false};
    for (auto dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const ButtonState s =
            layoutButton({300, 52}, look, ButtonKind::primary, content, true, false, false, dir, t);
        ASSERT_TRUE(s.iconRect);
        const qreal labelLeft = s.labelOrigin.x(), labelRight = labelLeft + s.label.size.width();
        // The icon may lie on either side of the label, so the row's edges are the outermost of
        // the two.
        const qreal rowLeft = std::min(labelLeft, s.iconRect->left());
        const qreal rowRight = std::max(labelRight, s.iconRect->right());
        // A centred row has edges that add up to the width: from 120 to 180 gives 300.
        EXPECT_NEAR(rowLeft + rowRight, 300, 1.0); // the row is centred
        EXPECT_EQ(dir == Qt::RightToLeft, s.iconRect->right() < labelLeft);
        EXPECT_EQ(s.mirrorIcon, dir == Qt::RightToLeft);
    }
    // Icons that point the way of reading turn with it; the others keep their face.
    const std::pair<const char*, bool> icons[] = {{"send", true},
                                                  {"login", true},
                                                  {"chevron_left", true},
                                                  {"check", false},
                                                  {"school", false}};
    for (const auto& [name, turns] : icons) {
        const ButtonContent c{QStringLiteral("Go"), MaterialIcon{QString::fromLatin1(name)}, false};
        for (auto dir : {Qt::LeftToRight, Qt::RightToLeft}) {
            const ButtonState s =
                layoutButton({300, 52}, look, ButtonKind::primary, c, true, false, false, dir, t);
            EXPECT_EQ(s.mirrorIcon, turns && dir == Qt::RightToLeft) << name;
        }
    }
}

TEST(SegmentedTrackPlan, SegmentsUpToTwelveThenOneBarAtTheClampedAverage) {
    // No values at all still gives a plan, with three empty segments.
    EXPECT_EQ(planSegments({}).fractions, (QList<double>{0, 0, 0}));
    QList<double> twelve(12, 0.5);
    twelve[0] = 3; // clamped per segment
    // Twelve is the last count drawn as segments. The 3 in the first place is cut to 1.
    const SegmentPlan p12 = planSegments(twelve);
    EXPECT_FALSE(p12.singleBar);
    EXPECT_EQ(p12.fractions.size(), 12);
    EXPECT_EQ(p12.fractions[0], 1.0);
    QList<double> thirteen(13, 0.0);
    thirteen[0] = 5;
    const SegmentPlan p13 = planSegments(thirteen);
    EXPECT_TRUE(p13.singleBar);
    // The 5 is clamped to 1 before averaging, so the result is 1/13 and not 5/13.
    EXPECT_DOUBLE_EQ(p13.average, 1.0 / 13);
    // A value that is not a number counts as 0 but keeps its place in the count, so the average
    // stays 1/13.
    thirteen[1] = std::nan("");
    EXPECT_DOUBLE_EQ(planSegments(thirteen).average, 1.0 / 13);
}

TEST(SegmentedTrackLayout, FillsStartAtTheStartEdge) {
    const QList<double> shown{0.5, 0};
    for (auto dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const SegmentedTrackState s =
            layoutSegmentedTrack({104, 6}, shown, Qt::red, Qt::gray, {Qt::blue}, 4, dir);
        ASSERT_EQ(s.tracks.size(), 2);
        // The gap of 4 leaves 100 of the 104 for two segments, 50 each, and the first is half
        // full, so its fill is 25 wide.
        EXPECT_EQ(s.tracks[0].width(), 50);
        EXPECT_EQ(s.fills[0].width(), 25);
        // The colour list has one entry, for the first segment; the second falls back to the
        // general fill colour, red.
        EXPECT_EQ(s.fillColors[0], QColor(Qt::blue));
        EXPECT_EQ(s.fillColors[1], QColor(Qt::red));
        // Right to left, the first segment is the rightmost one: it runs from 54 to 104 and its
        // fill from 79 to 104.
        if (dir == Qt::RightToLeft) {
            EXPECT_EQ(s.tracks[0].right(), 104);
            EXPECT_EQ(s.fills[0].right(), 104);
        } else {
            EXPECT_EQ(s.tracks[0].left(), 0);
            EXPECT_EQ(s.fills[0].left(), 0);
        }
    }
}

TEST_F(KitStatus, ProgressBarTweensFromZeroAndShowsNotANumberEmpty) {
    ManualAnimationDriver clock;
    AppProgressBar bar(6);
    bar.resize(100, 6);
    bar.setValue(0.8);
    clock.advanceBy(120);
    // Loose bounds: they show that the bar is between its start and 0.8 without fixing the easing
    // curve.
    EXPECT_GT(bar.shown(), 0.1);
    EXPECT_LT(bar.shown(), 0.79);
    clock.advanceBy(200);
    EXPECT_DOUBLE_EQ(bar.shown(), 0.8);
    // With animation off the next value is shown at once, so the clock need not move.
    bar.setAnimate(false);
    bar.setValue(std::nan(""));
    EXPECT_EQ(bar.shown(), 0.0);
    EXPECT_EQ(bar.state().fill.width(), 0.0);

    SegmentedTrack track;
    track.setAnimate(false);
    // Thirteen values are one too many for segments, so the track makes a single bar, and its
    // average is 1.
    track.setValues(QList<double>(13, 1.0));
    ASSERT_NE(track.bar(), nullptr);
    EXPECT_DOUBLE_EQ(track.bar()->shown(), 1.0);
}

} // namespace
} // namespace orva::ui
