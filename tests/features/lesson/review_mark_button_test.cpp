// The reader's bookmark toggle: its look follows its own mark, a press marks with the clock's
// time and confirms, and a failed store write ends the press without a confirmation.
#include "features/lesson/review_mark_button.h"

#include "core/storage/local_store.h"
#include "core/time/manual_clock.h"
#include "l10n/tr.h"
#include "models/user.h"
#include "providers/core_providers.h"
#include "providers/recording_local_store.h"
#include "providers/review_marks_notifier.h"
#include "providers/session_providers.h"
#include "ui/manual_animation_driver.h"
#include "ui/widgets/snack_bar_host.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::lesson {
namespace {

// Clicks a real ReviewMarkButton in a shown window and checks the button, the snack bar, the
// published marks and the recorded store writes together. The button reads its user, clock and
// store from one container whose providers are overridden here. A press finishes asynchronously,
// so settle() must run between a click and its checks.
class ReviewMarkButtonTest : public ::testing::Test {
protected:
    ReviewMarkButtonTest() {
        // The 750 milliseconds are deliberate: the later comparison with the clock fails if a mark
        // keeps whole seconds only.
        clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30, 750), Qt::UTC));
        auto* layout = new QVBoxLayout(&window);
        button = new ReviewMarkButton(container, 5, 2, "Ohm", "Law", 3);
        // The layout makes the window the button's parent and so its owner; the raw pointer below
        // must not be deleted.
        layout->addWidget(button);
        window.resize(300, 200);
        window.show();
    }
    static void settle() {
        // Several passes, because handling one event can queue the next step of the press.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Empty both when no snack bar host exists yet and when a host shows no text.
    QString snack() const {
        auto* host = ui::SnackBarHost::existing(button);
        return host ? host->currentText() : QString();
    }

    // The snack bar's fades stand still: how far one got never depends on the machine's speed.
    ui::ManualAnimationDriver animations;
    core::ManualClock clock;
    std::shared_ptr<test::RecordingLocalStore> store =
        std::make_shared<test::RecordingLocalStore>();
    state::ProviderContainer container{
        {providers::currentUserProvider.overrideWith([](state::Ref&) {
             models::AppUser user;
             user.id = 7;
             return std::optional(user);
         }),
         providers::clockProvider.overrideWithValue(&clock),
         providers::localStoreProvider.overrideWithValue(store)},
        &clock};
    // Declared after the container, so the window and its button are destroyed before the
    // container they use.
    QWidget window;
    ReviewMarkButton* button = nullptr;
};

TEST_F(ReviewMarkButtonTest, APressMarksConfirmsAndASecondClears) {
    EXPECT_FALSE(button->marked());
    EXPECT_EQ(button->toolTip(), l10n::Tr::tr(u"lesson.review.add"));
    EXPECT_EQ(button->icon().style, ui::IconStyle::outlined);

    button->click();
    settle();
    EXPECT_TRUE(button->marked());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->icon().style, ui::IconStyle::filled);
    EXPECT_EQ(button->toolTip(), l10n::Tr::tr(u"lesson.review.remove"));
    EXPECT_EQ(snack(), l10n::Tr::tr(u"lesson.review.added"));
    const auto marks = container.read(providers::reviewMarksProvider);
    ASSERT_EQ(marks.size(), 1);
    // The last constructor argument, 3, comes back as the unit id.
    EXPECT_EQ(marks[0].unitId, 3);
    EXPECT_EQ(marks[0].markedAt, clock.now());

    button->click();
    settle();
    EXPECT_FALSE(button->marked());
    EXPECT_EQ(snack(), l10n::Tr::tr(u"lesson.review.removed"));
    // Clearing the last mark writes an empty list; std::get throws if the stored value is not a
    // string.
    EXPECT_EQ(std::get<QString>(store->writes.constLast().second), QString("[]"));
}

TEST_F(ReviewMarkButtonTest, AFailedWriteShowsNoConfirmation) {
    // Set before the click, so the write caused by the press is the one that fails.
    store->failWrites = true;
    button->click();
    settle();
    EXPECT_TRUE(button->marked()) << "the published list keeps the change";
    EXPECT_TRUE(snack().isEmpty());
}

} // namespace
} // namespace orva::features::lesson
