// The remote configuration and the pupil's subjects.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Applied after filtering and sorting, so inactive or expired news never uses up a place.
constexpr qsizetype kNewsCap = 10;

// Works on pointers into the seed's news, so the sort moves no texts and the seed stays untouched.
Json configNewsJson(const DemoSeed& seed, const QDateTime& now) {
    QList<const SeedNews*> active;
    for (const SeedNews& news : seed.news()) {
        // The window includes its start and excludes its end: news running from 10:00 to 12:00
        // shows at 10:00 and is gone at 12:00. A missing bound leaves that side open.
        if (!news.isActive || (news.startsAt && *news.startsAt > now) ||
            (news.endsAt && *news.endsAt <= now))
            continue;
        active.append(&news);
    }
    // std::sort is not stable, so the id settles equal sort orders and keeps the list the same on
    // every call.
    std::sort(active.begin(), active.end(), [](const SeedNews* a, const SeedNews* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
    // Created as an array so that no active news gives an empty list and not null.
    Json list = Json::array();
    for (qsizetype i = 0; i < active.size() && i < kNewsCap; ++i) {
        const SeedNews& news = *active.at(i);
        list.push_back(
            Json{{"id", news.id}, {"text", text(news.text)}, {"url", textOrNull(news.url)}});
    }
    return list;
}

Task<AppConfigData> appConfigBody(DemoFrame& frame) {
    const Json& settings = frame.seed().settings();
    const auto setting = [&settings](const char* key) { return field(settings, key); };
    // Three layers in fixed order: these defaults, then the seed's overrides, then the two forced
    // switches. A "lab": false in the settings turns the lab off, and a key not listed here is
    // simply added.
    Json features{{"google_login", true},  {"email_login", true}, {"lab", true},
                  {"search", true},        {"flashcards", true},  {"news_ticker", true},
                  {"usage_tracking", true}};
    const Json& overrides = asMapRef(field(settings, "features"));
    for (const auto& [key, value] : overrides.items())
        features[key] = value;
    // Sign-in with Google and the ticker are always offered by the demo.
    features["google_login"] = true;
    // Has to follow the override loop, or a "news_ticker": false in the settings would win.
    features["news_ticker"] = true;
    // With a minimum version of 0.0.0 and maintenance off, this answer never asks an app to update
    // or wait. News is filtered by the frame's clock, without a pupil's context, so the
    // configuration can be served before sign-in.
    Json config{
        {"min_version", "0.0.0"},
        {"latest_version", text(frame.dependencies().appVersion)},
        {"store_urls",
         {{"android", setting("store_url_android")}, {"ios", setting("store_url_ios")}}},
        {"maintenance", {{"active", false}, {"message", nullptr}}},
        {"features", std::move(features)},
        {"google", {{"server_client_id", "demo"}}},
        {"news", configNewsJson(frame.seed(), frame.now())},
        {"links",
         {{"privacy", nullptr},
          {"terms", nullptr},
          {"account_delete", nullptr},
          {"support_email", setting("support_email")},
          {"instagram", setting("social_instagram")},
          {"telegram", setting("social_telegram")}}},
    };
    co_return AppConfigData::fromJson(config);
}

// Chooses subjects by the pupil's stream, then applies the saved order and hidden flags. Hidden
// subjects are flagged and still returned, so the caller can offer to show them again.
Task<QList<Subject>> mySubjectsBody(DemoFrame& frame) {
    const Json user = frame.accounts().current();
    const std::optional<qint64> streamId = asInt(field(user, "stream_id"));
    QList<Subject> all;
    for (const Json& json : frame.seed().subjects())
        all.append(Subject::fromJson(json));
    QList<Subject> subjects;
    // Without a stream the list stays empty here and the fallback below fills it.
    if (streamId) {
        for (const Subject& subject : std::as_const(all)) {
            const auto entry =
                std::find_if(subject.streams.begin(), subject.streams.end(),
                             [&](const SubjectStream& s) { return s.streamId == *streamId; });
            if (entry == subject.streams.end())
                continue;
            // A copy, because the stream's coefficient may replace the subject's own, and the
            // fallback list must keep the original values.
            Subject chosen = subject;
            if (entry->coefficient)
                chosen.coefficient = entry->coefficient;
            subjects.append(chosen);
        }
    }
    // Covers both a pupil with no stream and a stream that no subject names: either gets the full
    // list rather than an empty one.
    if (subjects.isEmpty())
        subjects = all;

    const qint64 userId = asInt(field(user, "id")).value_or(0);
    // Maps a subject id to its rank in the saved preferences.
    QHash<qint64, qsizetype> position;
    QSet<qint64> hidden;
    const QList<Json> prefs = frame.store().readList(DemoStore::subjectsKey(userId));
    qsizetype index = 0;
    for (const Json& pref : prefs) {
        if (!pref.is_object())
            continue;
        // An entry without an id is filed under -1 and still takes a rank, which leaves gaps but
        // does not change the order of the rest.
        const qint64 id = asInt(field(pref, "id")).value_or(-1);
        // A repeated id keeps its last rank: preferences 7, 3, 7 give 3 rank 1 and 7 rank 2.
        position.insert(id, index++);
        // Only a JSON true hides a subject; a 1 or a text "true" does not.
        if (field(pref, "is_hidden") == Json(true))
            hidden.insert(id);
    }
    std::stable_sort(subjects.begin(), subjects.end(),
                     [&position](const Subject& a, const Subject& b) {
                         const auto pa = position.constFind(a.id);
                         const auto pb = position.constFind(b.id);
                         // Ranked subjects go before unranked ones, and two unranked ones compare
                         // as equal so the stable sort keeps their order. Subjects 1, 2, 3, 4 with
                         // preferences 3, 1 come out as 3, 1, 2, 4.
                         if (pa == position.cend() || pb == position.cend())
                             return pa != position.cend() && pb == position.cend();
                         return *pa < *pb;
                     });
    for (Subject& subject : subjects)
        subject.isHidden = hidden.contains(subject.id);
    co_return subjects;
}

} // namespace

Task<AppConfigData> DemoPhysicsApi::appConfig() {
    return m_frame->run(false, &appConfigBody);
}

Task<QList<Subject>> DemoPhysicsApi::mySubjects() {
    return m_frame->run(true, &mySubjectsBody);
}

} // namespace orva::data
