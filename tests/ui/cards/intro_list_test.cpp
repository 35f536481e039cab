// The list page body: the intro in every state (without data while loading and failed), the
// empty view under it, the rows in order, what a reload keeps and a failed refresh replaces,
// and which states a pull or the error view's retry refresh.
#include "../app_fonts_fixture.h"

#include "core/network/api_exception.h"
#include "ui/cards/intro_list.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/status_views.h"
#include "ui/theme/app_motion.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orva::ui {
namespace {

using Value = state::AsyncValue<QList<int>>;

// Drives an IntroListBody through the states of an async value and checks what stands on the page.
// A test calls setValue, lets settle() run the posted work, then reads the intro, the status view
// and the rows. The callbacks given to the body record what it asks for: introCalls keeps the size
// of the data passed to the intro, or -1 for none, and refreshes counts the refresh requests.
// PageIntro is also tested alone, without the fixture.
std::exception_ptr networkError() {
    return std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network));
}

struct IntroListTest : ::testing::Test {
    void SetUp() override {
        test::ensureAppFonts();
        AppMotion::setPlatformReduced(true);
        IntroListOptions options;
        // A plain lambda that returns a task, not a coroutine itself, so the count goes up at the
        // call and no captured state has to outlive a suspension.
        options.refresh = [this]() -> QCoro::Task<void> {
            ++refreshes;
            return done();
        };
        options.empty = [] { return new QLabel(QStringLiteral("nothing")); };
        options.skeletonCount = 5;
        options.skeletonHeight = 104;
        body = std::make_unique<IntroListBody<QList<int>>>(
            std::move(options),
            [this](const QList<int>* data) {
                // -1 stands for a null pointer, which keeps "no data" apart from an empty list,
                // recorded as 0.
                introCalls << (data ? int(data->size()) : -1);
                PageIntroInput in;
                in.title = LiveText::literal(QStringLiteral("Exercises"));
                in.subtitle = LiveText::literal(QStringLiteral("Easiest first"));
                // The child exists just when there is data, so a null child() in a test means that
                // the intro was built without any.
                if (data)
                    in.child = new QLabel(QStringLiteral("summary"));
                return in;
            },
            [](const QList<int>& data) {
                QList<QWidget*> rows;
                for (int n : data)
                    rows << new QLabel(QString::number(n));
                return rows;
            });
        body->resize(400, 700);
        body->show();
    }
    // The setting is static and outlives the fixture; left on, it would carry over into later
    // tests.
    void TearDown() override { AppMotion::setPlatformReduced(false); }
    // Has nothing to wait for, so the refresh is finished as soon as it runs.
    static QCoro::Task<void> done() { co_return; }
    // Work handled in one pass may post more for the next, so several passes are made. The fixed
    // number ends the wait even if events keep coming.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The cast holds because the row builder above makes nothing but QLabels.
    QStringList rowTexts() const {
        QStringList out;
        for (QWidget* w : body->items())
            out << static_cast<QLabel*>(w)->text();
        return out;
    }

    int refreshes = 0;
    QList<int> introCalls;
    // Declared last and so destroyed first: its callbacks hold this and write to the two members
    // above.
    std::unique_ptr<IntroListBody<QList<int>>> body;
};

TEST(PageIntroTest, ABlankSubtitleTakesNoRoomAndTheChildSitsUnderTheTexts) {
    test::ensureAppFonts();
    PageIntroInput blank;
    blank.title = LiveText::literal(QStringLiteral("Title"));
    blank.subtitle = LiveText::literal(QStringLiteral("   "));
    PageIntro withoutSubtitle(blank);
    EXPECT_EQ(withoutSubtitle.subtitleView(), nullptr);
    EXPECT_EQ(static_cast<KitText*>(withoutSubtitle.titleView())->role(), TextRole::header);

    PageIntroInput full = blank;
    // Spaces around the words are cut, so the view shows "Sub"; the subtitle of spaces above gets
    // no view at all.
    full.subtitle = LiveText::literal(QStringLiteral("  Sub  "));
    full.child = new QLabel(QStringLiteral("child"));
    PageIntro intro(full);
    intro.resize(300, 400);
    intro.show();
    QCoreApplication::processEvents();
    ASSERT_NE(intro.subtitleView(), nullptr);
    EXPECT_EQ(static_cast<KitText*>(intro.subtitleView())->text(), QStringLiteral("Sub"));
    EXPECT_EQ(intro.child(), full.child);
    EXPECT_GT(intro.child()->y(), intro.subtitleView()->y());
}

TEST_F(IntroListTest, LoadingShowsTheIntroWithoutDataOverThePlaceholders) {
    body->setValue(Value::loading());
    settle();
    ASSERT_NE(body->intro(), nullptr);
    EXPECT_EQ(body->intro()->child(), nullptr);
    // Compares the whole list, so the intro must have been built exactly once, without data, even
    // after five passes of the event loop.
    EXPECT_EQ(introCalls, QList<int>{-1});
    auto* skeleton = qobject_cast<CardsSkeleton*>(body->status());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->count(), 5);
    EXPECT_TRUE(body->items().isEmpty());
}

TEST_F(IntroListTest, DataShowsTheIntroWithItsSummaryThenTheRowsInOrder) {
    body->setValue(Value::data({3, 1, 2}));
    settle();
    EXPECT_EQ(introCalls.last(), 3);
    ASSERT_NE(body->intro()->child(), nullptr);
    EXPECT_EQ(body->status(), nullptr);
    EXPECT_EQ(rowTexts(), (QStringList{"3", "1", "2"}));
    // A row's y counts from its own parent, so the rows' container is what is compared with the
    // intro.
    EXPECT_LT(body->intro()->y(), body->items().first()->parentWidget()->y());
}

TEST_F(IntroListTest, AnEmptyListKeepsTheIntroOnTopAndAPullRefreshesIt) {
    body->setValue(Value::data({}));
    settle();
    ASSERT_NE(body->intro(), nullptr);
    auto* empty = qobject_cast<QLabel*>(body->status());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("nothing"));
    EXPECT_LT(body->intro()->y(), empty->y());
    // The empty view counts as loaded content: unlike the placeholders and the error view, it lets
    // a pull through to the refresh callback.
    body->page()->refresher()->trigger();
    settle();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(IntroListTest, AReloadKeepsTheRowsAndAFailedRefreshShowsTheErrorWithoutData) {
    const Value loaded = Value::data({1, 2});
    body->setValue(loaded);
    settle();
    // Both forms of loading carry the old value along, and the rows must survive each of them.
    body->setValue(loaded.asLoading(true));
    settle();
    EXPECT_EQ(rowTexts(), (QStringList{"1", "2"})) << "the list stays while it reloads";
    body->setValue(loaded.asLoading(false));
    settle();
    EXPECT_EQ(rowTexts(), (QStringList{"1", "2"})) << "and while it refreshes";

    // The error is put on a value that had rows, yet the rows go and the intro is built again with
    // null: after a failure the old data is not shown.
    body->setValue(loaded.withError(networkError()));
    settle();
    ASSERT_NE(qobject_cast<ErrorStateView*>(body->status()), nullptr);
    EXPECT_TRUE(body->items().isEmpty());
    EXPECT_EQ(introCalls.last(), -1);
    EXPECT_EQ(body->intro()->child(), nullptr);
}

TEST_F(IntroListTest, TheErrorViewRetriesButNeitherItNorThePlaceholdersCanBePulled) {
    body->setValue(Value::loading());
    settle();
    body->page()->refresher()->trigger();
    settle();
    EXPECT_EQ(refreshes, 0);

    body->setValue(Value::error(networkError()));
    settle();
    // A pull on the error view must leave the count at 0, so that the 1 at the end can come from
    // the button alone.
    body->page()->refresher()->trigger();
    settle();
    EXPECT_EQ(refreshes, 0);
    auto* error = qobject_cast<ErrorStateView*>(body->status());
    ASSERT_NE(error, nullptr);
    QTest::mouseClick(error->button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(refreshes, 1);
}

} // namespace
} // namespace orva::ui
