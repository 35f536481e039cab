// Searching the seeded content.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_search.h"

namespace orva::data {

namespace {

// Searches the seeded content and returns typed hits. searchBody checks the query, then runs
// DemoSearch over the seed's entries with the optional type and the user's year. searchTypeName
// turns a missing or unknown type into no type filter.
std::optional<QString> searchTypeName(std::optional<SearchType> type) {
    static const char* const names[] = {"unit",     "lesson", "summary",
                                        "exercise", "exam",   "experiment"};
    if (!type || *type == SearchType::unknown)
        return std::nullopt;
    // The enum value is the index, so names must follow the order of SearchType.
    return QString::fromLatin1(names[int(*type)]);
}

Task<QList<SearchHit>> searchBody(DemoFrame& frame, QString query, std::optional<SearchType> type) {
    const DemoContext context = frame.context();
    // Checked before the subject, so a query without usable tokens is an error even where the
    // result would be empty.
    if (DemoSearch::tokens(query).isEmpty())
        throw DemoFrame::field(QStringLiteral("q"), QStringLiteral("اكتب حرفين على الأقل للبحث."));
    QList<SearchHit> hits;
    if (frame.otherSubject())
        co_return hits;
    for (const DemoSearchEntry& entry : DemoSearch::run(DemoSearch::entries(frame.seed()), query,
                                                        searchTypeName(type), context.userYearId()))
        hits.append(SearchHit::fromJson(entry.toJson()));
    co_return hits;
}

} // namespace

Task<QList<SearchHit>> DemoPhysicsApi::search(QString query, std::optional<SearchType> type) {
    return m_frame->run(true, &searchBody, std::move(query), type);
}

} // namespace orva::data
