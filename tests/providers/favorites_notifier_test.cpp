// Favourites: the optimistic toggle, its undo on failure (only that toggle's), the fresh read
// after a toggle made before the list loaded, and the per-item answer of isFavoriteProvider.
#include "providers/favorites_notifier.h"
#include "providers/library_providers.h"

#include "core/run_task.h"
#include "library_test_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace std::chrono_literals;
using models::FavoriteItem;
using models::FavoriteType;

namespace {

FavoriteItem favorite(FavoriteType type, qint64 id, const QString& title) {
    FavoriteItem item;
    item.type = type;
    item.id = id;
    item.title = title;
    return item;
}

// Starts with two loaded favourites and a listener that keeps the list alive. Adding and removing
// take a second of manual time, which gives each test a window to see the list before the service
// answers.
class FavoritesTest : public test::SignedInTest {
protected:
    void SetUp() override {
        // The base class must set up first, and the answer must be in place before listen, which
        // triggers the first load.
        SignedInTest::SetUp();
        api->answer("favorites", QList<FavoriteItem>{favorite(FavoriteType::lesson, 1, "Ohm"),
                                                     favorite(FavoriteType::exam, 2, "Bac 2024")});
        api->slow = {"addFavorite", "removeFavorite"};
        keep = container.listen(favoritesProvider, [](const auto&) {});
    }

    // "type:id title" of every listed favourite, or "not loaded".
    QStringList shown() {
        // A value that also carries an error counts as not loaded, so a failed reload cannot pass
        // for a good list.
        const auto value = container.read(favoritesProvider);
        if (!value.hasValue() || value.hasError())
            return {"not loaded"};
        QStringList out;
        for (const FavoriteItem& item : *value.valueOrNull())
            out << QString("%1:%2 %3").arg(wire(item.type)).arg(item.id).arg(item.title);
        return out;
    }
    state::NotifierHandle<FavoritesNotifier> favorites() {
        return container.notifierHandle(favoritesProvider);
    }
    // The filter matches substrings; the added "(" makes the match end with the call's full name.
    int callsOf(const QString& name) { return int(api->calls.filter(name + "(").size()); }

    core::Subscription keep;
};

TEST_F(FavoritesTest, AToggleShowsAtOnceAndAFailureTakesItBack) {
    // Held so that an invalidated library is fetched again and can be counted.
    auto library = container.listen(libraryProvider, [](const auto&) {});
    ASSERT_EQ(callsOf("library"), 1);

    auto add = test::launch(favorites()->toggle(FavoriteType::summary, 5, QString("Waves")));
    // A new favourite goes to the front of the list.
    EXPECT_EQ(shown(), QStringList({"summary:5 Waves", "lesson:1 Ohm", "exam:2 Bac 2024"}));
    EXPECT_TRUE(favorites()->isFavorite(FavoriteType::summary, 5));
    clock.advance(1s);
    ASSERT_TRUE(add->done);
    EXPECT_EQ(add->value, true);
    EXPECT_EQ(callsOf("library"), 2) << "a successful toggle reloads the library";
    EXPECT_EQ(callsOf("favorites"), 1) << "a loaded list is not read again";

    // Calls for an id in this set fail. The outcome is settled when the call starts, so changing
    // the set later does not affect calls already running.
    api->failing = {1};
    auto remove = test::launch(favorites()->toggle(FavoriteType::lesson, 1));
    EXPECT_EQ(shown(), QStringList({"summary:5 Waves", "exam:2 Bac 2024"}));
    clock.advance(1s);
    ASSERT_TRUE(remove->done);
    EXPECT_EQ(remove->errorAs<core::ApiException>()->code(), core::ApiErrorCode::serverError);
    EXPECT_EQ(shown(), QStringList({"summary:5 Waves", "lesson:1 Ohm", "exam:2 Bac 2024"}))
        << "the removed item comes back where it was";
    EXPECT_EQ(callsOf("library"), 2) << "a failed toggle invalidates nothing";
}

// The list a failed toggle started from no longer holds the toggles made while it ran: only
// its own change is undone, others' changes stay.
TEST_F(FavoritesTest, AFailedToggleUndoesOnlyItsOwnChange) {
    api->failing = {9};
    auto failing = test::launch(favorites()->toggle(FavoriteType::exercise, 9, QString("Lens")));
    // The failing toggle runs from 0 to 1000 ms and the other two from 300 to 1300 ms, so it fails
    // while they are still waiting.
    clock.advance(300ms);
    auto other = test::launch(favorites()->toggle(FavoriteType::exam, 2));
    auto third = test::launch(favorites()->toggle(FavoriteType::quiz, 4, QString("Forces")));
    EXPECT_EQ(shown(), QStringList({"quiz:4 Forces", "exercise:9 Lens", "lesson:1 Ohm"}));
    clock.advance(700ms);
    ASSERT_TRUE(failing->done);
    EXPECT_FALSE(other->done);
    // Only the exercise disappears. Exam 2 stays removed and quiz 4 stays listed, although the
    // list from before the failing toggle had the exam and not the quiz.
    EXPECT_EQ(shown(), QStringList({"quiz:4 Forces", "lesson:1 Ohm"}));
    clock.advance(1s);
    EXPECT_EQ(shown(), QStringList({"quiz:4 Forces", "lesson:1 Ohm"}));
    EXPECT_EQ(other->value, false);
    EXPECT_EQ(third->value, true);
}

// Two toggles of one item in flight: the item ends as the service left it.
TEST_F(FavoritesTest, TogglesOfOneItemEndAsTheServiceLeftIt) {
    struct Case {
        const char* name;
        bool firstFails, secondFails;
        QStringList expected;
    };
    // The first toggle removes lesson 1 and the second adds it back. Only when the removal
    // succeeds and the addition fails does the service end without the lesson; in the other three
    // cases it is still there.
    const QList<Case> cases = {
        {"both fail", true, true, {"lesson:1 Ohm", "exam:2 Bac 2024"}},
        {"first fails", true, false, {"lesson:1 Ohm", "exam:2 Bac 2024"}},
        {"second fails", false, true, {"exam:2 Bac 2024"}},
        {"both succeed", false, false, {"lesson:1 Ohm", "exam:2 Bac 2024"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts again from the fixture's two favourites, which load at once because
        // reading the list is not slow here.
        container.invalidate(favoritesProvider);
        api->failing = c.firstFails ? QSet<qint64>{1} : QSet<qint64>{};
        auto remove = test::launch(favorites()->toggle(FavoriteType::lesson, 1));
        clock.advance(500ms);
        // Changed while the removal is still running, so this decides the outcome of the addition
        // alone.
        api->failing = c.secondFails ? QSet<qint64>{1} : QSet<qint64>{};
        auto add = test::launch(favorites()->toggle(FavoriteType::lesson, 1, QString("Ohm")));
        // The lesson was first before the removal and is put back at the front, so the list looks
        // untouched.
        EXPECT_EQ(shown(), QStringList({"lesson:1 Ohm", "exam:2 Bac 2024"}));
        // The removal ends at 1000 ms and the addition at 1500 ms, so this one step completes both
        // in that order.
        clock.advance(1s);
        ASSERT_TRUE(remove->done && add->done);
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST_F(FavoritesTest, AToggleBeforeTheListLoadedAddsThenReadsTheListAfresh) {
    // Reading the list is now slow as well, so the toggle can be made while a load is under way.
    api->slow = {"favorites", "addFavorite"};
    container.invalidate(favoritesProvider);
    ASSERT_TRUE(container.read(favoritesProvider).isLoading());
    EXPECT_FALSE(favorites()->isFavorite(FavoriteType::lesson, 1)) << "not loaded: no favourite";

    // Lesson 1 is already a favourite at the service, but with no list loaded it counts as not
    // being one. The toggle therefore adds and never removes.
    auto add = test::launch(favorites()->toggle(FavoriteType::lesson, 1, QString("Ohm")));
    EXPECT_TRUE(container.read(favoritesProvider).isLoading()) << "nothing is shown early";
    clock.advance(1s);
    ASSERT_TRUE(add->done);
    EXPECT_EQ(add->value, true);
    EXPECT_EQ(callsOf("addFavorite"), 1);
    EXPECT_EQ(callsOf("removeFavorite"), 0);
    EXPECT_EQ(callsOf("favorites"), 3) << "first load, refresh, then afresh after the toggle";
    // The fresh read started when the toggle ended and takes a second of its own.
    clock.advance(1s);
    EXPECT_EQ(shown(), QStringList({"lesson:1 Ohm", "exam:2 Bac 2024"}));
}

TEST_F(FavoritesTest, IsFavoriteNotifiesOnlyWhenItsOwnAnswerChanges) {
    QList<bool> lessonAnswers;
    // Firing immediately records the starting answer, so the list begins with true and each later
    // entry is a real change.
    auto lesson = container.listen(
        isFavoriteProvider(FavoriteKey{1, FavoriteType::lesson}),
        [&](bool favourite) { lessonAnswers << favourite; }, state::ListenFlag::fireImmediately);
    auto other = test::launch(favorites()->toggle(FavoriteType::summary, 8, QString("Heat")));
    clock.advance(1s);
    // The favourites list changed when summary 8 was added, but the answer for lesson 1 did not,
    // so its listener stays quiet.
    EXPECT_EQ(lessonAnswers, QList<bool>({true}));
    EXPECT_TRUE(container.read(isFavoriteProvider(FavoriteKey{8, FavoriteType::summary})));
    EXPECT_FALSE(container.read(isFavoriteProvider(FavoriteKey{1, FavoriteType::exam})))
        << "the key is the type and the id";

    auto remove = test::launch(favorites()->toggle(FavoriteType::lesson, 1));
    // The answer turns false with the local removal, before the service replies. The successful
    // reply changes nothing more, so no third entry follows.
    EXPECT_EQ(lessonAnswers, QList<bool>({true, false}));
    clock.advance(1s);
    EXPECT_EQ(lessonAnswers, QList<bool>({true, false}));
}

} // namespace
