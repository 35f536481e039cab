// The hotspot view over fixed records: the point limit, clicks that place, move and remove
// markers (with the answer fed back as a host would), undo and clear-all, marks, the picture
// box, the double-click zoom and the drawable regions.

#include "question_view_fixture.h"

#include "features/quiz/views/hotspot_view.h"
#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointingDevice>

namespace orva::test::quiz {
namespace {

using features::quiz::HotspotView;

// A null limit leaves "max_points" out of the payload, so the view falls back to one point.
models::QuizQuestion spotQuestion(Json maxPoints, std::optional<models::QuizMedia> media = {}) {
    Json payload = Json::object();
    if (!maxPoints.is_null())
        payload["max_points"] = std::move(maxPoints);
    auto q = question(QuestionType::hotspot, {}, payload);
    q.media = std::move(media);
    return q;
}

// Coordinates are fractions of the picture from 0 to 1, not pixels.
models::QuizAnswer pts(std::initializer_list<models::AnswerPoint> p) {
    return models::PointsAnswer{QList<models::AnswerPoint>(p)};
}

// The view reports a new answer and shows it once it is set back through setArgs(), so tests that
// make several clicks in a row go through host().
class HotspotViewTest : public QuestionViewTest {
protected:
    HotspotView* host(QuestionViewArgs a) {
        m_view = show<HotspotView>(a);
        QuestionViewArgs looped = m_view->args();
        const auto record = looped.onChanged;
        // Logs the answer, then sets it on the view with the other args unchanged. Without this
        // step a second click would still work from the old points.
        looped.onChanged = [this, record](std::optional<models::QuizAnswer> answer) {
            record(answer);
            QuestionViewArgs next = m_view->args();
            next.answer = answer;
            m_view->setArgs(next);
        };
        m_view->setArgs(looped);
        return m_view;
    }
    QList<models::AnswerPoint> now() const { return m_view->points(); }
    HotspotView* m_view = nullptr;
    // The picture size handed to onTap(), which makes the expected fractions independent of the
    // real layout: (100, 150) becomes 0.25 and 0.5.
    const QSizeF box{400, 300};
};

TEST(HotspotParse, MaxPointsAspectAndRegions) {
    // The limit is held between 1 and 5, so 9 gives 5 and -2 gives 1. Values that are not whole
    // numbers, such as "3" and 2.5, are not converted and give 1.
    const std::pair<Json, int> cases[] = {{nullptr, 1}, {0, 1},   {3, 3},  {9, 5},
                                          {-2, 1},      {"3", 1}, {2.5, 1}};
    for (const auto& [value, expected] : cases) {
        Json payload = Json::object();
        if (!value.is_null())
            payload["max_points"] = value;
        EXPECT_EQ(features::quiz::hotspotMaxPoints(payload), expected) << value.dump();
    }
    models::QuizMedia media;
    media.url = QStringLiteral("x");
    EXPECT_DOUBLE_EQ(features::quiz::hotspotAspect(media), 4.0 / 3.0);
    // A size with a zero side counts as no size, so the 4:3 default applies and nothing is divided
    // by zero.
    media.width = 0;
    media.height = 600;
    EXPECT_DOUBLE_EQ(features::quiz::hotspotAspect(media), 4.0 / 3.0);
    media.width = 1200;
    EXPECT_DOUBLE_EQ(features::quiz::hotspotAspect(media), 2.0);

    // Four of the six entries cannot be drawn: a polygon with two points, a circle without a
    // radius, an unknown shape and a string. They are skipped without stopping the rest.
    const Json regions =
        Json::array({{{"shape", "polygon"}, {"points", {{0.1, 0.1}, {0.2, 0.2}}}},
                     {{"shape", "circle"}, {"cx", 0.5}, {"cy", 0.5}},
                     {{"shape", "star"}, {"x", 0.1}},
                     "not a map",
                     {{"shape", "rect"}, {"x", 0.1}, {"y", 0.2}, {"w", 0.5}, {"h", 0.25}},
                     {{"shape", "polygon"}, {"points", {{0, 0}, {1, 0}, "skip", {1, 1}}}}});
    const auto paths = features::quiz::hotspotRegionPaths(
        features::quiz::HotspotRegion::listOf(regions), QSizeF(200, 100));
    ASSERT_EQ(paths.size(), 2);
    // Fractions scaled to 200 by 100: x 0.1 gives 20, y 0.2 gives 20, width 0.5 gives 100 and
    // height 0.25 gives 25.
    EXPECT_EQ(paths[0].boundingRect(), QRectF(20, 20, 100, 25));
    // The "skip" entry is ignored, and the three points left are enough for a polygon.
    EXPECT_EQ(paths[1].boundingRect(), QRectF(0, 0, 200, 100));
}

TEST_F(HotspotViewTest, OnePointMovesOrIsRemoved) {
    host(args(spotQuestion(nullptr)));
    m_view->onTap({100, 150}, box);
    // 300 / 400 is 0.75 and 60 / 300 is 0.2. With a limit of one, a click elsewhere replaces the
    // point instead of being ignored.
    m_view->onTap({300, 60}, box); // away: moves
    ASSERT_EQ(now().size(), 1);
    EXPECT_DOUBLE_EQ(now()[0].x, 0.75);
    EXPECT_DOUBLE_EQ(now()[0].y, 0.2);
    EXPECT_FALSE(m_view->markers()[0]->number()); // one point: no number
    // 10 px across and 15 px down from the marker is a distance of about 18 px.
    m_view->onTap({310, 75}, box);                // within 24 px: removed
    EXPECT_EQ(log.calls.last(), QStringLiteral("changed:none"));
    // An edge click is clamped to 0 or 1.
    m_view->onTap({-5, 320}, box);
    EXPECT_DOUBLE_EQ(now()[0].x, 0.0);
    EXPECT_DOUBLE_EQ(now()[0].y, 1.0);
}

TEST_F(HotspotViewTest, AtTheMaximumOnlyRemovingWorks) {
    host(args(spotQuestion(2)));
    m_view->onTap({40, 40}, box);
    m_view->onTap({200, 200}, box);
    const int calls = int(log.calls.size());
    // With a limit above one a further click does not move a marker, as there would be no telling
    // which one is meant.
    m_view->onTap({350, 40}, box); // ignored
    EXPECT_EQ(log.calls.size(), calls);
    // Markers carry numbers, counted from 1, once more than one point is allowed.
    EXPECT_EQ(m_view->markers()[1]->number(), 2);
    // About 7 px from the first marker. The point left is the one at (200, 200), whose x is 200 /
    // 400.
    m_view->onTap({45, 45}, box); // on a marker: removed
    ASSERT_EQ(now().size(), 1);
    EXPECT_DOUBLE_EQ(now()[0].x, 0.5);
}

TEST_F(HotspotViewTest, UndoAndClearAll) {
    host(args(spotQuestion(5)));
    EXPECT_FALSE(m_view->undoButton()->isEnabled());
    EXPECT_FALSE(m_view->clearButton()->isEnabled());
    for (const QPointF p : {QPointF(40, 40), QPointF(120, 40), QPointF(200, 40)})
        m_view->onTap(p, box);
    m_view->undoButton()->click();
    ASSERT_EQ(now().size(), 2);
    // Undo took away the last point placed, so the second one, at 120 / 400, now ends the list.
    EXPECT_DOUBLE_EQ(now()[1].x, 0.3);
    m_view->clearButton()->click();
    EXPECT_EQ(log.calls.last(), QStringLiteral("changed:none"));
    EXPECT_FALSE(m_view->undoButton()->isEnabled());
}

TEST_F(HotspotViewTest, MarksColourMarkersAndLockHidesControls) {
    // Two marks for three points: the third has no mark and keeps the plain marker colour. The
    // feedback under "q" is blank, so one feedback line is expected.
    auto* view = show<HotspotView>(args(spotQuestion(3), pts({{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}}),
                                        verdict(Json::object(), Json{{"points", {true, false}}},
                                                {{QStringLiteral("p"), QStringLiteral("بعيدة")},
                                                 {QStringLiteral("q"), QStringLiteral("  ")}}),
                                        true));
    ASSERT_EQ(view->markers().size(), 3);
    EXPECT_EQ(view->markers()[0]->color(), features::quiz::quizRight(ui::themeOf(view)));
    EXPECT_EQ(view->markers()[1]->color(), features::quiz::quizWrong());
    EXPECT_EQ(view->markers()[2]->color(), ui::themeOf(view).scheme.primary);
    // isVisibleTo() asks whether the button itself is hidden, whether or not the window is on
    // screen.
    EXPECT_FALSE(view->undoButton()->isVisibleTo(view));
    ASSERT_EQ(view->feedbackLines().size(), 1);
    // Locked: a click changes nothing.
    view->onTap({10, 10}, box);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(HotspotViewTest, ClicksPlaceAndDoubleClickZooms) {
    host(args(spotQuestion(3)));
    auto* stage = m_view->stage();
    // 4:3 without a media size.
    EXPECT_EQ(stage->height(), stage->width() * 3 / 4);
    QTest::mouseClick(stage, Qt::LeftButton, {}, QPoint(100, 60));
    // Waits until a second press can no longer turn this click into a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ASSERT_EQ(now().size(), 1);
    EXPECT_DOUBLE_EQ(now()[0].x, 100.0 / stage->width());
    // A double click zooms 2.5 at the place and keeps that place under the pointer.
    QTest::mouseDClick(stage, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_TRUE(m_view->zoomed());
    EXPECT_DOUBLE_EQ(m_view->transform().m11(), 2.5);
    // The clicked place is the fixed point of the zoom, so it maps to itself.
    EXPECT_EQ(m_view->transform().map(QPointF(200, 100)), QPointF(200, 100));
    // Placing while zoomed reads box coordinates.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The fixed point is clicked again, so the expected fraction is simply 200 / width.
    QTest::mouseClick(stage, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_TRUE(m_view->zoomed());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // One point from before the zoom and one from after it: the double click itself placed none.
    ASSERT_EQ(now().size(), 2);
    EXPECT_NEAR(now()[1].x, 200.0 / stage->width(), 1e-9);
    m_view->toggleZoom({0, 0});
    EXPECT_FALSE(m_view->zoomed());
    EXPECT_TRUE(m_view->transform().isIdentity());
}

TEST_F(HotspotViewTest, TheKeyboardMovesACursorAndPlacesAtIt) {
    host(args(spotQuestion(3)));
    auto* before = new QLineEdit(&window); // the last stop: Tab goes round to the picture
    before->show();
    // Without an active window Tab would not give the picture the focus.
    QApplication::setActiveWindow(&window);
    before->setFocus();
    auto* stage = m_view->stage();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(stage->hasFocus());
    EXPECT_TRUE(stage->showsCursor());
    // The description gives the cursor in whole percent, so (50, 50) is the centre, where it
    // starts.
    const auto described = [&](int x, int y) {
        return l10n::Tr::tr(u"quiz.input.hotspot_cursor",
                            {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}});
    };
    EXPECT_EQ(stage->accessibleDescription(), described(50, 50));
    // Small steps, and ten times larger with Shift; kept on the picture.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(stage, Qt::Key_Right);
    // An arrow key moves by 0.01 and with Shift by 0.1: five steps right give 0.55, one large step
    // down gives 0.6.
    QTest::keyClick(stage, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(m_view->cursor().x(), 0.55, 1e-9);
    EXPECT_NEAR(m_view->cursor().y(), 0.6, 1e-9);
    EXPECT_EQ(stage->accessibleDescription(), described(55, 60));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(stage);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_EQ(node->text(QAccessible::Description), described(55, 60));
    QTest::keyClick(stage, Qt::Key_Return);
    ASSERT_EQ(now().size(), 1);
    EXPECT_NEAR(now()[0].x, 0.55, 1e-9);
    EXPECT_NEAR(now()[0].y, 0.6, 1e-9);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(stage, Qt::Key_Up, Qt::ShiftModifier);
    // The eight large steps up would pass the edge, so y stops at 0. This step takes x from 0.55
    // to 0.45, far enough from the first marker to place a new one.
    QTest::keyClick(stage, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(m_view->cursor().y(), 0.0, 1e-9);
    QTest::keyClick(stage, Qt::Key_Space);
    ASSERT_EQ(now().size(), 2);
    EXPECT_NEAR(now()[1].x, 0.45, 1e-9);
    EXPECT_EQ(now()[1].y, 0.0);
    EXPECT_EQ(stage->accessibleDescription(), described(45, 0));
    // Space on a placed marker removes it, as a click there does.
    QTest::keyClick(stage, Qt::Key_Space);
    EXPECT_EQ(now().size(), 1);
    // Zoomed in, the picture pans to keep the cursor in view.
    m_view->toggleZoom({0, 0});
    // Brings the cursor to y 0.9. At 2.5 times from the top left corner that is 2.25 picture
    // heights down, out of view unless the picture pans.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(stage, Qt::Key_Down, Qt::ShiftModifier);
    const QPointF shown = m_view->transform().map(
        QPointF(m_view->cursor().x() * stage->width(), m_view->cursor().y() * stage->height()));
    EXPECT_TRUE(QRectF(stage->rect()).contains(shown));
}

TEST_F(HotspotViewTest, ALockedPictureTakesNoFocusAndNoKeys) {
    auto* view = show<HotspotView>(args(spotQuestion(3), std::nullopt, std::nullopt, true));
    EXPECT_EQ(view->stage()->focusPolicy(), Qt::NoFocus);
    // Sent straight to the picture although it cannot take the focus, so the key handling has to
    // respect the lock too.
    QTest::keyClick(view->stage(), Qt::Key_Return);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(HotspotViewTest, TheHelpNamesPinchingOnlyWithATouchScreen) {
    auto* desk = show<HotspotView>(args(spotQuestion(1)));
    const QString wheel = l10n::Tr::tr(u"quiz.input.hotspot_help_desktop");
    QStringList shown;
    for (const ui::KitText* t : desk->findChildren<ui::KitText*>())
        shown << t->text();
    EXPECT_TRUE(shown.contains(wheel));
    EXPECT_TRUE(desk->stage()->accessibleName().contains(wheel));

    // The touch device is registered before the second view is built, so that view finds a touch
    // screen from the start.
    QPointingDevice* touch = QTest::createTouchDevice();
    auto* tablet = show<HotspotView>(args(spotQuestion(1)));
    const QString pinch = l10n::Tr::tr(u"quiz.input.hotspot_help");
    shown.clear();
    for (const ui::KitText* t : tablet->findChildren<ui::KitText*>())
        shown << t->text();
    EXPECT_TRUE(shown.contains(pinch));
    EXPECT_FALSE(shown.contains(wheel));
    // Removes the device again, or later tests would run as if a touch screen were there.
    delete touch;
}

} // namespace
} // namespace orva::test::quiz
