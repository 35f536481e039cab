// Search: what counts as searchable, the 300 ms debounce on virtual time, the school-year
// filter, and the recent searches kept in the preference store.
#include "providers/search_providers.h"

#include "core/json/json.h"
#include "core/run_task.h"
#include "library_test_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace std::chrono_literals;
using models::SearchHit;
using models::SearchType;

namespace {

// One word has to be long enough by itself: "a b c" fails with three single letters, while "x  ab"
// passes on its second word. Vowel marks and tatweel are removed before counting, and the count is
// in code points, so a letter outside the basic plane counts once although it takes two UTF-16
// units.
TEST(IsSearchableTest, NeedsAWordOfTwoCodePointsAfterNormalising) {
    const struct {
        QString query;
        bool searchable;
    } cases[] = {
        {"", false},
        {"a", false},
        {"a b c", false},
        {"ab", true},
        {"x  ab", true},
        {QString::fromUtf8("بِ"), false},    // a letter and a vowel mark
        {QString::fromUtf8("بـــ"), false}, // a letter stretched with tatweel
        {QString::fromUtf8("ال"), true},
        {QString::fromUtf8("\U0001D465"), false}, // one code point, two UTF-16 units
        {QString::fromUtf8("\U0001D465y"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSearchable(c.query), c.searchable) << c.query.toStdString();
}

SearchHit hit(SearchType type, qint64 id, std::optional<qint64> year) {
    SearchHit h;
    h.type = type;
    h.id = id;
    h.schoolYearId = year;
    return h;
}

// The subscription keeps the results provider listening, so typed text and clock steps take effect
// without a read in between.
class SearchTest : public test::SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        results = container.listen(searchResultsProvider, [](const auto&) {});
    }
    void type(const QString& text) { container.notifierHandle(searchQueryProvider)->set(text); }
    // Keeps only the search calls, so other requests in the log do not disturb the counts.
    QStringList searches() { return api->calls.filter("search("); }
    state::AsyncValue<QList<SearchHit>> value() { return container.read(searchResultsProvider); }

    core::Subscription results;
};

TEST_F(SearchTest, OnlyTheTextThatStaysUnchangedFor300msIsSent) {
    type("a");
    EXPECT_TRUE(value().hasValue() && value().valueOrNull()->isEmpty()) << "empty at once";
    type("ab");
    clock.advance(299ms);
    // Comes 299 ms after "ab" and starts the wait again. The next change after 200 ms does the
    // same, so nothing has been sent 798 ms after "ab".
    type("abc");
    clock.advance(200ms);
    type("  abcd ");
    clock.advance(299ms);
    EXPECT_TRUE(searches().isEmpty());
    EXPECT_TRUE(value().isLoading());
    // Completes the 300 ms since the last change. One request goes out, with the spaces around the
    // text trimmed.
    clock.advance(1ms);
    EXPECT_EQ(searches(), QStringList({"search(abcd)"}));
    EXPECT_FALSE(value().isLoading());
    clock.advance(1s);
    EXPECT_EQ(searches().size(), 1);
}

TEST_F(SearchTest, TooShortNeedsNoSessionButASearchDoes) {
    setUser(std::nullopt);
    // No word has two letters, so the answer is an empty list before the session is even asked
    // for.
    type("a b");
    EXPECT_TRUE(value().valueOrNull() && value().valueOrNull()->isEmpty());
    // Long enough to search, so this time the missing session becomes the error, and no request
    // reaches the backend.
    type("ohm");
    clock.advance(1s);
    EXPECT_EQ(test::apiErrorOf(value()), core::ApiErrorCode::unauthenticated);
    EXPECT_TRUE(searches().isEmpty());
}

TEST_F(SearchTest, HitsOfAnotherSchoolYearAreLeftOutExceptExperiments) {
    api->answer("search",
                QList<SearchHit>{hit(SearchType::lesson, 1, 3), hit(SearchType::lesson, 2, 4),
                                 hit(SearchType::experiment, 3, 4),
                                 hit(SearchType::summary, 4, std::nullopt)});
    // Call it only once results have loaded, since the value is dereferenced unchecked. The local
    // copy keeps the list alive while the loop reads it through a pointer.
    const auto ids = [&] {
        QList<qint64> out;
        const auto current = value();
        for (const SearchHit& h : *current.valueOrNull())
            out << h.id;
        return out;
    };
    type("ohm");
    clock.advance(300ms);
    // Lesson 2 is left out for its year 4. Experiment 3 has the same year but is exempt, and
    // summary 4 names no year, so both stay.
    EXPECT_EQ(ids(), QList<qint64>({1, 3, 4}));

    setUser(test::pupil(7, std::nullopt)); // no year: everything shows
    // The changed profile runs the same query again without new typing, and that run waits its own
    // 300 ms, hence the second request.
    clock.advance(300ms);
    EXPECT_EQ(ids(), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(searches().size(), 2);
}

class RecentSearchesTest : public test::SignedInTest {
protected:
    state::NotifierHandle<RecentSearchesNotifier> recent() {
        return container.notifierHandle(recentSearchesProvider);
    }
    QStringList listed() { return container.read(recentSearchesProvider); }
    std::optional<Json> stored() { return store->getJson(recentSearchesKey); }
};

// Adding a word already in the list moves it to the front in its new spelling. After the nine
// first additions the list runs from the Arabic word through query 8 down to query 2; the two
// repeats then replace their older forms, so the size stays at 8.
TEST_F(RecentSearchesTest, NewestFirstAtMostEightAndOneEntryPerNormalisedForm) {
    for (int i = 1; i <= 8; ++i)
        test::runTask(recent()->add(QString("query %1").arg(i)));
    test::runTask(recent()->add(QString::fromUtf8("  أحمد ")));
    EXPECT_EQ(listed().size(), 8);
    EXPECT_EQ(listed().first(), QString::fromUtf8("أحمد"));
    EXPECT_FALSE(listed().contains("query 1")) << "the oldest goes";

    test::runTask(recent()->add(QString::fromUtf8("احمد"))); // the same word, another alef
    test::runTask(recent()->add("QUERY 5"));
    EXPECT_EQ(listed().mid(0, 3), QStringList({"QUERY 5", QString::fromUtf8("احمد"), "query 8"}));
    EXPECT_EQ(listed().size(), 8);
    // Blank text is ignored: it neither adds an entry nor pushes one out.
    test::runTask(recent()->add("   "));
    EXPECT_EQ(listed().size(), 8);

    ASSERT_TRUE(stored() && stored()->is_array());
    EXPECT_EQ(stored()->size(), 8u);
    // The stored array has the same order as the list, newest first.
    EXPECT_EQ(stored()->at(0).get<std::string>(), "QUERY 5");

    test::runTask(recent()->clear());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(store->getString(recentSearchesKey)) << "the key is removed";
}

// Anything but an array reads as an empty list. Within an array, numbers, nulls and blank text are
// skipped, kept text is not trimmed (" lens " keeps its spaces), and of nine entries the first
// eight are taken.
TEST_F(RecentSearchesTest, ReadsOnlyTextEntriesOfAStoredList) {
    const struct {
        const char* stored;
        QStringList expected;
    } cases[] = {
        {R"({"a": 1})", {}},
        {R"("ohm")", {}},
        {R"(["ohm", 3, " ", null, " lens "])", {"ohm", " lens "}},
        {R"(["1","2","3","4","5","6","7","8","9"])", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const auto& c : cases) {
        // Writes past the notifier, so the provider has to be invalidated before it sees the new
        // text.
        test::runTask(store->setString(recentSearchesKey, QString::fromUtf8(c.stored)));
        container.invalidate(recentSearchesProvider);
        EXPECT_EQ(listed(), c.expected) << c.stored;
    }
}

} // namespace
