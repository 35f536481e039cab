/*
 * Reduces raw library data to what the tabs display. recentActivity keeps one entry per quiz and
 * per experiment through the Latest helper, then merges both kinds and sorts them with
 * newestFirst, which relies on the time, rank and title accessors. The remaining functions are
 * independent mappings with a fallback for absent or unknown values. Nothing is remembered between
 * calls, and the inputs are left unchanged.
 */
#include "features/library/library_rules.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"
#include "models/lab_category.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace orva::features::library {

using models::FavoriteType;

// A run without a creation time gets the undated() value, so callers can always compare two times.
QDateTime activityTime(const ContinueActivity& activity) {
    if (const auto* quiz = std::get_if<QuizActivity>(&activity))
        return quiz->attempt.submittedAt;
    const auto& run = std::get<ExperimentActivity>(activity).run;
    return run.createdAt.value_or(ExperimentActivity::undated());
}

int activityKindRank(const ContinueActivity& activity) {
    return std::holds_alternative<QuizActivity>(activity) ? 0 : 1;
}

QString activityTitle(const ContinueActivity& activity) {
    if (const auto* quiz = std::get_if<QuizActivity>(&activity))
        return quiz->attempt.title;
    return std::get<ExperimentActivity>(activity).run.title;
}

// Returns 0 only when time, kind and title all match; the stable sort then keeps the order of the
// input.
int newestFirst(const ContinueActivity& a, const ContinueActivity& b) {
    const qint64 ta = activityTime(a).toMSecsSinceEpoch();
    const qint64 tb = activityTime(b).toMSecsSinceEpoch();
    if (ta != tb)
        return ta > tb ? -1 : 1;
    // With equal times a quiz against a run gives 0 - 1 = -1, so the quiz goes first.
    const int ra = activityKindRank(a), rb = activityKindRank(b);
    if (ra != rb)
        return ra - rb;
    // QString compares UTF-16 code units.
    return QString::compare(activityTitle(a), activityTitle(b), Qt::CaseSensitive);
}

namespace {

// Kept per key in the order keys first appear; a later item replaces only a strictly older one.
template <class T> struct Latest {
    // The separate key list preserves the order of arrival, which iterating a QHash would not.
    QList<QString> keys;
    QHash<QString, T> kept;
    void offer(const QString& key, const T& item, qint64 (*time)(const T&)) {
        // For one key with times 10, 30 and 30, the second item replaces the first and the third
        // is dropped. A replacement does not move the key in the list.
        const auto it = kept.find(key);
        if (it == kept.end()) {
            keys << key;
            kept.insert(key, item);
        } else if (time(*it) < time(item)) {
            *it = item;
        }
    }
};

qint64 attemptTime(const models::QuizAttemptSummary& a) {
    return a.submittedAt.toMSecsSinceEpoch();
}

qint64 runTime(const models::LabRunSummary& r) {
    return r.createdAt.value_or(ExperimentActivity::undated()).toMSecsSinceEpoch();
}

} // namespace

QList<ContinueActivity> recentActivity(const models::LibraryData& data) {
    Latest<models::QuizAttemptSummary> attempts;
    for (const auto& attempt : data.recentAttempts) {
        // The prefixes keep the two kinds of key apart: quiz 12 gives "quiz:12", while a source
        // named "12" gives "source:12".
        const QString key = attempt.quizId
                                ? QStringLiteral("quiz:") + QString::number(*attempt.quizId)
                                : QStringLiteral("source:") + attempt.source;
        attempts.offer(key, attempt, attemptTime);
    }
    Latest<models::LabRunSummary> runs;
    QSet<QString> finished;
    for (const auto& run : data.labRuns) {
        // A run without a slug is grouped by its experiment id, with a prefix so that the number
        // is not taken for a slug.
        const QString key = run.slug.isEmpty()
                                ? QStringLiteral("experiment:") + QString::number(run.experimentId)
                                : run.slug;
        // Recorded for each run before offer() may drop it. If an older run finished and the
        // newest did not, the newest is kept and its everFinished is still true.
        if (run.finished)
            finished.insert(key);
        runs.offer(key, run, runTime);
    }
    QList<ContinueActivity> out;
    for (const QString& key : attempts.keys)
        out << QuizActivity{attempts.kept.value(key)};
    for (const QString& key : runs.keys)
        out << ExperimentActivity{runs.kept.value(key), finished.contains(key)};
    // The sort needs a yes-or-no "goes before" test, so the three-way result is compared with 0.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return newestFirst(a, b) < 0; });
    // The cut must follow the sort, or newer entries could be lost. The size check matters because
    // resize would pad a shorter list with default entries.
    if (out.size() > 5)
        out.resize(5);
    return out;
}

// An exam link also carries the title; the experiment link is built from the slug instead of the
// id.
models::AppLink savedItemLink(const models::FavoriteItem& favorite) {
    switch (favorite.type) {
    case FavoriteType::lesson:
        return models::LessonLink{favorite.id};
    case FavoriteType::summary:
        return models::SummaryLink{favorite.id};
    case FavoriteType::exercise:
        return models::ExerciseLink{favorite.id};
    case FavoriteType::exam:
        return models::ExamLink{favorite.id, favorite.title};
    case FavoriteType::experiment:
        // An absent slug and an empty one are treated alike.
        if (favorite.slug && !favorite.slug->isEmpty())
            return models::ExperimentLink{*favorite.slug};
        return models::NoLink{};
    case FavoriteType::quiz:
        return models::QuizLink{favorite.id};
    }
    // Reached only if the type holds a value that none of the cases handles.
    return models::NoLink{};
}

namespace {

// A missing field and one that is not a string both give an empty text, so callers need a single
// fallback. The type is tested before the value is read as a string.
QString itemText(const models::FavoriteItem& favorite, const char* field) {
    const auto it = favorite.item.find(field);
    if (it == favorite.item.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

SavedLook savedLook(const models::FavoriteItem& favorite) {
    switch (favorite.type) {
    case FavoriteType::lesson:
        return {QStringLiteral("lesson"), QStringLiteral("blue"), std::nullopt};
    case FavoriteType::summary:
        return {QStringLiteral("summary"), QStringLiteral("sky"), QStringLiteral("pink")};
    case FavoriteType::exercise: {
        const QString difficulty = itemText(favorite, "difficulty");
        // Violet covers every other difficulty, including a missing one.
        const QString hue = difficulty == u"easy"   ? QStringLiteral("blue")
                            : difficulty == u"hard" ? QStringLiteral("pink")
                                                    : QStringLiteral("violet");
        return {QStringLiteral("exercise"), hue, std::nullopt};
    }
    case FavoriteType::exam: {
        const QString type = itemText(favorite, "type");
        // An unknown or missing type falls through to red.
        const QString hue = type == u"test" ? QStringLiteral("orange")
                            : type == u"prep" || type == u"exercise_series" ? QStringLiteral("blue")
                                                                            : QStringLiteral("red");
        return {QStringLiteral("exam"), hue, std::nullopt};
    }
    case FavoriteType::experiment: {
        const QString name = itemText(favorite, "category");
        // An empty name skips the parser. No category and an unrecognised one both end in the
        // general experiment look.
        const auto category = name.isEmpty() ? std::nullopt : models::tryParseLabCategory(name);
        if (!category)
            return {QStringLiteral("experiment"), QStringLiteral("violet"), std::nullopt};
        using models::LabCategory;
        switch (*category) {
        case LabCategory::electricity:
            return {QStringLiteral("bolt"), QStringLiteral("red"), std::nullopt};
        case LabCategory::mechanics:
            return {QStringLiteral("pendulum"), QStringLiteral("green"), std::nullopt};
        case LabCategory::optics:
            return {QStringLiteral("prism"), QStringLiteral("indigo"), std::nullopt};
        case LabCategory::heat:
            return {QStringLiteral("thermometer"), QStringLiteral("orange"), std::nullopt};
        case LabCategory::chemistry:
            return {QStringLiteral("flask"), QStringLiteral("sky"), std::nullopt};
        case LabCategory::nuclear:
            return {QStringLiteral("atom"), QStringLiteral("violet"), std::nullopt};
        }
        return {QStringLiteral("experiment"), QStringLiteral("violet"), std::nullopt};
    }
    case FavoriteType::quiz:
        return {QStringLiteral("quiz"), QStringLiteral("indigo"), std::nullopt};
    }
    return {QStringLiteral("lesson"), QStringLiteral("blue"), std::nullopt};
}

// Takes the list by value and sorts that copy, so the caller's list keeps its order. Marks with
// equal times stay in their given order.
QList<providers::ReviewMark> newestMarksFirst(QList<providers::ReviewMark> marks) {
    std::stable_sort(marks.begin(), marks.end(),
                     [](const auto& a, const auto& b) { return a.markedAt > b.markedAt; });
    return marks;
}

QString downloadSizeLabel(qint64 bytes) {
    using l10n::Tr;
    constexpr qint64 kib = 1024, mib = 1024 * 1024;
    // The largest unit is tested first, since a size in megabytes would also pass the kilobyte
    // test. 1572864 bytes give 1.5 with one decimal, 12288 bytes give 12 with none, and anything
    // below 1024 is printed as a plain byte count. The conversion to double keeps the fraction
    // that integer division would drop.
    if (bytes >= mib)
        return Tr::tr(u"library.downloads.size.mb",
                      {{QStringLiteral("n"), core::formatNumber(double(bytes) / mib, 1)}});
    if (bytes >= kib)
        return Tr::tr(u"library.downloads.size.kb",
                      {{QStringLiteral("n"), core::formatNumber(double(bytes) / kib, 0)}});
    return Tr::tr(u"library.downloads.size.b", {{QStringLiteral("n"), QString::number(bytes)}});
}

} // namespace orva::features::library
