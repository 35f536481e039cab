/*
 * Turns loosely shaped JSON and search results into one typed link, with NoLink for whatever
 * cannot be used. AppLink::fromJson unwraps nested objects until it finds a type name or an
 * address; fromTypeName then picks the link kind and checks the fields that kind needs. Outside
 * addresses pass through addressOf, which limits their schemes. fromSearchHit is a separate,
 * shorter path that does not check ids, and qHash lets links serve as keys in hashed containers.
 */
#include "models/app_link.h"

#include "core/util/overloaded.h"
#include "models/model_json.h"

namespace orva::models {

namespace {

// Beyond three wrappings of "target" or "action" a link is refused.
constexpr int maxDepth = 4;

// http, https or mailto, in any letter case; nothing else leaves the application.
std::optional<QUrl> addressOf(const std::optional<QString>& value) {
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https" && scheme != u"mailto")
        return std::nullopt;
    // "http:/x" parses, but names no server.
    if (scheme != u"mailto" && url.host().isEmpty())
        return std::nullopt;
    return url;
}

AppLink urlLinkOf(const std::optional<QString>& value) {
    if (auto url = addressOf(value))
        return UrlLink{*url};
    return NoLink{};
}

// A type name with the fields of its object (`fields` is null for a bare text).
AppLink fromTypeName(const QString& type, const Json& fields) {
    // A bare text may be the address itself instead of a type name.
    if (type.startsWith(u"http://") || type.startsWith(u"https://"))
        return urlLinkOf(type);

    const std::optional<qint64> id = optInteger(fields, "id");
    // Ids start at 1; zero, negative and missing ones count alike as no id.
    const bool hasId = id && *id >= 1;
    // Sets the id on a link of the given kind, or yields NoLink. A bare text such as "unit" has no
    // fields to take an id from, so it ends as NoLink, whereas "years" needs none.
    auto withId = [&](auto link) -> AppLink {
        if (!hasId)
            return NoLink{};
        link.id = *id;
        return link;
    };

    if (type == u"years")
        return YearsLink{};
    if (type == u"unit")
        return withId(UnitLink{});
    if (type == u"lesson")
        return withId(LessonLink{});
    if (type == u"summary")
        return withId(SummaryLink{});
    if (type == u"mindmap" || type == u"mind_map")
        return withId(MindMapLink{});
    if (type == u"exercise")
        return withId(ExerciseLink{});
    // Handled apart from withId because the title has to be carried along.
    if (type == u"exam")
        return hasId ? AppLink(ExamLink{*id, optText(fields, "title")}) : AppLink(NoLink{});
    if (type == u"exam_series")
        return withId(ExamSeriesLink{});
    if (type == u"quiz")
        return withId(QuizLink{});
    if (type == u"experiment") {
        const QString slug = text(fields, "slug");
        return slug.isEmpty() ? AppLink(NoLink{}) : AppLink(ExperimentLink{slug});
    }
    if (type == u"exams")
        return ExamsLink{};
    if (type == u"lab")
        return LabLink{};
    if (type == u"daily" || type == u"daily_challenge")
        return DailyChallengeLink{};
    if (type == u"mistakes")
        return MistakesLink{};
    if (type == u"reviews")
        return ReviewsLink{};
    if (type == u"library")
        return LibraryLink{};
    if (type == u"url")
        return urlLinkOf(optText(fields, "url"));
    return NoLink{};
}

} // namespace

AppLink AppLink::fromJson(const Json& value, int depth) {
    // Checked before anything is read, so it also bounds the recursion: depths 0 to 3 are parsed,
    // and a fourth wrapping reaches 4 and gives NoLink.
    if (depth >= maxDepth)
        return NoLink{};
    if (value.is_string())
        return fromTypeName(asString(value).value_or(QString()).trimmed(), Json());
    if (!value.is_object())
        return NoLink{};

    // A wrapper outranks the object's own fields: with type "lab" and a target of type "unit" and
    // id 7, the result is UnitLink 7. A target that is present but unusable gives NoLink; neither
    // action nor type is tried after it.
    if (const Json& target = field(value, "target"); !target.is_null())
        return fromJson(target, depth + 1);
    if (const Json& action = field(value, "action"); !action.is_null())
        return fromJson(action, depth + 1);

    const QString type = text(value, "type").trimmed();
    // Once a type is named it decides alone: an unknown type gives NoLink even when a url stands
    // beside it. The url is read without a type only when the type is blank or missing.
    if (!type.isEmpty())
        return fromTypeName(type, value);
    return urlLinkOf(optText(value, "url"));
}

AppLink AppLink::fromSearchHit(qint64 id, const std::optional<QString>& slug, const QString& title,
                               const QString& type) {
    if (type == u"unit")
        return UnitLink{id};
    if (type == u"lesson")
        return LessonLink{id};
    if (type == u"summary")
        return SummaryLink{id};
    if (type == u"mindmap")
        return MindMapLink{id};
    if (type == u"exercise")
        return ExerciseLink{id};
    if (type == u"exam_series")
        return ExamSeriesLink{id};
    if (type == u"quiz")
        return QuizLink{id};
    if (type == u"exam")
        return ExamLink{id, title};
    if (type == u"experiment" && slug && !slug->isEmpty())
        return ExperimentLink{*slug};
    return NoLink{};
}

size_t qHash(const AppLink& link, size_t seed) {
    // The kind goes into the hash because ids repeat across kinds: unit 7 and lesson 7 should not
    // collide.
    const auto kind = link.index();
    return std::visit(overloaded{
                          [&](const UrlLink& l) { return qHashMulti(seed, kind, l.uri); },
                          [&](const ExperimentLink& l) { return qHashMulti(seed, kind, l.slug); },
                          [&](const ExamLink& l) {
                              // Hashing has_value separately tells a missing title from an empty
                              // one, as operator== does.
                              return qHashMulti(seed, kind, l.id, l.title.has_value(),
                                                l.title.value_or(QString()));
                          },
                          [&](const auto& l) {
                              // Serves the kinds that have just an id or no field at all. A new
                              // kind with other fields needs its own branch above, or those fields
                              // will not spread the hash.
                              if constexpr (requires { l.id; })
                                  return qHashMulti(seed, kind, l.id);
                              else
                                  return qHashMulti(seed, kind);
                          },
                      },
                      static_cast<const AppLinkKinds&>(link));
}

} // namespace orva::models
