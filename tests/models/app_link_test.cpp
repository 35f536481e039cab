/*
 * Checks how loosely shaped JSON, search hits and notifications become an AppLink, the value that
 * says what to open. Input that names no usable destination gives NoLink instead of an error.
 * SearchHit and AppNotification read their own JSON first and then offer the result through
 * link(), so their tests cover both steps. Links compare by kind and payload, which is what lets
 * the tests check against literal link values.
 */
#include "models/app_link.h"
#include "models/notification.h"
#include "models/search_hit.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace orva;
using namespace orva::models;

namespace {

UrlLink url(const char* address) {
    return UrlLink{QUrl(QString::fromLatin1(address))};
}

// The json text is a whole JSON document, so a bare name needs its own quotes inside the raw
// string, as in "exams".
struct LinkCase {
    const char* json;
    AppLink expected;
};

TEST(AppLink, ReadsTargetsLeniently) {
    // Up to three wrappers are opened: lab under three nested targets is found, under four it is
    // not. A null target lets action be read, but a target of 5 does not. Ids may be text or
    // fractions, so "12" gives 12 and 3.6 rounds to 4.
    const LinkCase cases[] = {
        // Wrappers are read one level deeper; "target" wins over "action".
        {R"({"target": {"action": {"type": "lesson", "id": "12"}}})", LessonLink{12}},
        {R"({"target": {"type": "unit", "id": 2}, "action": {"type": "lab"}})", UnitLink{2}},
        {R"({"target": null, "action": {"type": "lab"}})", LabLink{}},
        {R"({"target": {"target": {"target": {"type": "lab"}}}})", LabLink{}},
        {R"({"target": {"target": {"target": {"target": {"type": "lab"}}}}})", NoLink{}},
        {R"({"target": 5, "action": {"type": "lab"}})", NoLink{}},
        // Ids: at least 1, read leniently.
        {R"({"type": "unit", "id": 0})", NoLink{}},
        {R"({"type": "unit"})", NoLink{}},
        {R"({"type": "unit", "id": 3.6})", UnitLink{4}},
        {R"({"type": "quiz", "id": -2})", NoLink{}},
        {R"({"type": "mind_map", "id": 7})", MindMapLink{7}},
        {R"({"type": "exam", "id": 9, "title": "Bac 2024"})",
         ExamLink{9, QStringLiteral("Bac 2024")}},
        {R"({"type": "exam", "id": 9})", ExamLink{9, std::nullopt}},
        {R"({"type": "exam", "title": "x"})", NoLink{}},
        // Names are trimmed, then matched exactly.
        {R"({"type": "  exams "})", ExamsLink{}},
        {R"({"type": "Exams"})", NoLink{}},
        {R"({"type": "daily"})", DailyChallengeLink{}},
        {R"("exams")", ExamsLink{}},
        {R"(" reviews ")", ReviewsLink{}},
        {R"("unit")", NoLink{}},
        {R"({"type": "experiment", "slug": "rc-circuit"})",
         ExperimentLink{QStringLiteral("rc-circuit")}},
        {R"({"type": "experiment", "slug": ""})", NoLink{}},
        {R"({"type": "experiment"})", NoLink{}},
        // Addresses: http, https or mailto only; a bare mailto text is refused.
        {R"({"url": "mailto:help@example.com"})", url("mailto:help@example.com")},
        {R"("mailto:help@example.com")", NoLink{}},
        {R"(" https://example.com/a ")", url("https://example.com/a")},
        {R"({"type": "https://example.com/b"})", url("https://example.com/b")},
        {R"({"type": "url", "url": "HTTP://example.com"})", url("http://example.com")},
        {R"({"type": "url", "url": "ftp://example.com/f"})", NoLink{}},
        {R"({"type": "url", "url": "javascript:void"})", NoLink{}},
        {R"({"url": "   "})", NoLink{}},
        {R"({"url": "http://exa mple.com"})", NoLink{}},
        // http and https need a host.
        {R"({"url": "http:/x"})", NoLink{}},
        {R"({"type": "url", "url": "https:x"})", NoLink{}},
        {R"({"url": "http:///x"})", NoLink{}},
        // Anything else.
        {R"({"type": "video", "id": 3})", NoLink{}},
        {"null", NoLink{}},
        {"42", NoLink{}},
        {R"([{"type": "lab"}])", NoLink{}},
        {"{}", NoLink{}},
    };
    for (const LinkCase& c : cases) {
        // The check below reports only true or false, so the trace is what names the failing JSON.
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(AppLink::fromJson(Json::parse(c.json)) == c.expected);
    }
}

// The second argument is the depth already reached, and 3 is the last one still read. A wrapper at
// depth 3 puts its content at 4, so it gives no link.
TEST(AppLink, DepthIsCountedFromTheCallersStart) {
    EXPECT_TRUE(AppLink::fromJson(Json::parse(R"({"type": "lab"})"), 3) == LabLink{});
    EXPECT_TRUE(AppLink::fromJson(Json::parse(R"({"type": "lab"})"), 4) == NoLink{});
    EXPECT_TRUE(AppLink::fromJson(Json::parse(R"({"target": {"type": "lab"}})"), 3) == NoLink{});
}

// Ids 0 and -1 pass through unchanged here, whereas fromJson turns an id below 1 into NoLink.
TEST(AppLink, SearchHitIdsAreNotChecked) {
    const std::optional<QString> noSlug;
    const QString title = QStringLiteral("T");
    EXPECT_TRUE(AppLink::fromSearchHit(0, noSlug, title, QStringLiteral("lesson")) ==
                LessonLink{0});
    EXPECT_TRUE(AppLink::fromSearchHit(-1, noSlug, title, QStringLiteral("exam_series")) ==
                ExamSeriesLink{-1});
    // The title travels with an exam link, so it is part of the comparison.
    EXPECT_TRUE(
        (AppLink::fromSearchHit(5, noSlug, title, QStringLiteral("exam")) == ExamLink{5, title}));
    // An experiment is found by its slug, and the id 5 is not used.
    EXPECT_TRUE(
        AppLink::fromSearchHit(5, QStringLiteral("snell"), title, QStringLiteral("experiment")) ==
        ExperimentLink{QStringLiteral("snell")});
    // This slug is present but empty, unlike noSlug, and still gives no link.
    EXPECT_TRUE(AppLink::fromSearchHit(5, QString(), title, QStringLiteral("experiment")) ==
                NoLink{});
    // A mind map is not a hit type of its own; it arrives as a summary whose kind is mindmap, as
    // the SearchHit test shows.
    EXPECT_TRUE(AppLink::fromSearchHit(5, noSlug, title, QStringLiteral("mind_map")) == NoLink{});
    EXPECT_TRUE(AppLink::fromSearchHit(5, noSlug, title, QStringLiteral("unknown")) == NoLink{});
}

TEST(AppLink, EqualityAndHashFollowKindAndPayload) {
    // The same id under two kinds must stay distinct, or a set or map would mix a unit with a
    // lesson.
    EXPECT_FALSE(AppLink(UnitLink{3}) == AppLink(LessonLink{3}));
    EXPECT_FALSE((AppLink(ExamLink{3, QStringLiteral("a")}) == AppLink(ExamLink{3, std::nullopt})));
    // Five entries fold into three: one unit, one lesson and one NoLink.
    const QSet<AppLink> set{UnitLink{3}, UnitLink{3}, LessonLink{3}, NoLink{}, NoLink{}};
    EXPECT_EQ(set.size(), 3);
    EXPECT_TRUE(AppLink().isNone());
}

TEST(SearchHit, ReadsAndLinks) {
    const auto hit = SearchHit::fromJson(Json::parse(
        R"({"type": "summary", "id": "4", "kind": "mindmap", "title": "M", "school_year_id": 2})"));
    EXPECT_EQ(hit.type, SearchType::summary);
    EXPECT_EQ(hit.id, 4);
    EXPECT_EQ(hit.schoolYearId, 2);
    // The kind decides between the two summary links: mindmap opens the mind map, and the unknown
    // "x" below falls back to the plain summary.
    EXPECT_TRUE(hit.link() == MindMapLink{4});

    const auto plain =
        SearchHit::fromJson(Json::parse(R"({"type": "summary", "id": 4, "kind": "x"})"));
    EXPECT_TRUE(plain.link() == SummaryLink{4});
    const auto capital = SearchHit::fromJson(Json::parse(R"({"type": "Lesson", "id": 4})"));
    // Type names are case-sensitive, so "Lesson" is unknown and leads nowhere.
    EXPECT_EQ(capital.type, SearchType::unknown);
    EXPECT_TRUE(capital.link() == NoLink{});
    const auto experiment =
        SearchHit::fromJson(Json::parse(R"({"type": "experiment", "id": 1, "slug": "prism"})"));
    EXPECT_TRUE(experiment.link() == ExperimentLink{QStringLiteral("prism")});
}

TEST(AppNotification, TargetAndDefaults) {
    // With only an id, the type falls back to system, the notification is unread and there is
    // nothing to open.
    const auto bare = AppNotification::fromJson(Json::parse(R"({"id": 1})"));
    EXPECT_EQ(bare.type, QStringLiteral("system"));
    EXPECT_FALSE(bare.isRead);
    EXPECT_FALSE(bare.target);
    EXPECT_TRUE(bare.link() == NoLink{});

    const auto nested = AppNotification::fromJson(Json::parse(
        R"({"target": null, "data": {"target": {"type": "quiz", "id": 8}}, "read_at": "2025-01-09T07:00:00Z"})"));
    // There is no is_read key, so having a read_at time is enough to mark it read.
    EXPECT_TRUE(nested.isRead);
    EXPECT_TRUE(nested.link() == QuizLink{8});

    // The top-level value wins whenever it is not null, even when unusable.
    const auto text = AppNotification::fromJson(
        Json::parse(R"({"target": "lab", "data": {"target": {"type": "quiz", "id": 8}}})"));
    // The text "lab" is not kept as a target, and the usable quiz under data is not tried in its
    // place.
    EXPECT_FALSE(text.target);
    EXPECT_TRUE(text.link() == NoLink{});

    const auto top = AppNotification::fromJson(Json::parse(
        R"({"target": {"type": "unit", "id": 2}, "data": {"target": {"type": "quiz", "id": 8}}, "is_read": false, "read_at": "2025-01-09T07:00:00Z"})"));
    EXPECT_TRUE(top.link() == UnitLink{2});
    // An explicit is_read of false wins over the read_at time.
    EXPECT_FALSE(top.isRead);
}

} // namespace
