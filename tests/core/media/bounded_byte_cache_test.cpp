// The size-bounded, least-recently-used byte cache.
#include "core/media/bounded_byte_cache.h"

#include <gtest/gtest.h>

using namespace orva::core;

namespace {

QByteArray bytes(int n) {
    return QByteArray(n, 'x');
}

TEST(BoundedByteCacheTest, EvictsLeastRecentlyUsedUntilTheTotalFits) {
    BoundedByteCache cache(10);
    cache.put("a", bytes(4));
    cache.put("b", bytes(4));
    // Reading counts as use. Without this line "a" would be the oldest and would be the one to
    // leave when "c" brings the total to 12.
    ASSERT_TRUE(cache.get("a")); // "b" is now the oldest
    cache.put("c", bytes(4));
    EXPECT_TRUE(cache.contains("a"));
    EXPECT_FALSE(cache.contains("b"));
    EXPECT_TRUE(cache.contains("c"));
    EXPECT_EQ(cache.totalBytes(), 8);

    // One large item pushes out several.
    cache.put("d", bytes(9));
    // With "a" and "c" the total would be 17, and dropping one still leaves 13, so both have to go
    // before 9 fits.
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.totalBytes(), 9);
    EXPECT_FALSE(cache.get("missing"));
}

TEST(BoundedByteCacheTest, ReplacingAKeyCountsOnlyTheNewBytes) {
    BoundedByteCache cache(10);
    cache.put("a", bytes(6));
    cache.put("b", bytes(2));
    cache.put("a", bytes(7)); // 6 leaves before 7 comes: 9 fits, nothing evicted
    EXPECT_EQ(cache.totalBytes(), 9);
    EXPECT_TRUE(cache.contains("b"));
    EXPECT_EQ(cache.get("a")->size(), 7);
    // The replaced entry became the most recent: "b" goes first.
    cache.put("c", bytes(3));
    // Adding 3 to the 9 held makes 12. Dropping the 2 bytes of "b" gives exactly 10, which fits,
    // so "a" stays.
    EXPECT_FALSE(cache.contains("b"));
    EXPECT_TRUE(cache.contains("a"));
}

TEST(BoundedByteCacheTest, ItemsAtTheLimitAreStoredLargerOnesAreNot) {
    BoundedByteCache cache(10);
    cache.put("keep", bytes(3));
    cache.put("huge", bytes(11));
    EXPECT_FALSE(cache.contains("huge"));
    EXPECT_TRUE(cache.contains("keep")); // an oversized put evicts nothing
    // An item of exactly the limit is accepted, but it needs the whole cache, so "keep" is
    // evicted.
    cache.put("exact", bytes(10));
    EXPECT_TRUE(cache.contains("exact"));
    EXPECT_EQ(cache.totalBytes(), 10);
    cache.put("empty", QByteArray());
    // An empty item takes no room, so it fits into a full cache. It is found as a present value
    // and is not mistaken for a miss.
    EXPECT_TRUE(cache.get("empty"));

    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_FALSE(cache.get("exact"));
}

TEST(BoundedByteCacheTest, APutFromBeforeAClearIsDropped) {
    BoundedByteCache cache(10);
    // A caller takes the generation before it starts to fetch and hands it back with the bytes.
    // clear() changes it, so bytes fetched earlier no longer match and put returns false.
    const auto before = cache.generation();
    EXPECT_TRUE(cache.put("a", bytes(2), before));
    cache.clear(); // sign-out, while a fetch that took `before` is still out
    EXPECT_FALSE(cache.put("late", bytes(2), before));
    EXPECT_FALSE(cache.contains("late"));
    EXPECT_EQ(cache.totalBytes(), 0);
    const auto after = cache.generation();
    EXPECT_TRUE(cache.put("fresh", bytes(2), after));
    // A current generation does not lift the size limit: false also means that the item was too
    // large.
    EXPECT_FALSE(cache.put("huge", bytes(11), after));
    EXPECT_EQ(cache.totalBytes(), 2);
}

TEST(BoundedByteCacheTest, TheImageCacheIsOneSixteenMebibyteInstance) {
    // Both calls give the same address, so all callers share one cache and one limit.
    EXPECT_EQ(&imageByteCache(), &imageByteCache());
    EXPECT_EQ(imageByteCache().limit(), 16 * 1024 * 1024);
}

} // namespace
