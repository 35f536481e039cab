#pragma once
// Where a notification, search hit or saved item points: an in-app page or an outside
// address. Records only build links; the app frame opens them.

#include "core/json/json_fwd.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace orva::models {

struct NoLink {
    bool operator==(const NoLink&) const = default;
};
struct YearsLink {
    bool operator==(const YearsLink&) const = default;
};
struct UnitLink {
    qint64 id = 0;
    bool operator==(const UnitLink&) const = default;
};
struct LessonLink {
    qint64 id = 0;
    bool operator==(const LessonLink&) const = default;
};
struct SummaryLink {
    qint64 id = 0;
    bool operator==(const SummaryLink&) const = default;
};
struct MindMapLink {
    qint64 id = 0; // the summary that holds the mind map
    bool operator==(const MindMapLink&) const = default;
};
struct ExerciseLink {
    qint64 id = 0;
    bool operator==(const ExerciseLink&) const = default;
};
struct ExamLink {
    qint64 id = 0;
    std::optional<QString> title;
    bool operator==(const ExamLink&) const = default;
};
struct ExamSeriesLink {
    qint64 id = 0;
    bool operator==(const ExamSeriesLink&) const = default;
};
struct QuizLink {
    qint64 id = 0;
    bool operator==(const QuizLink&) const = default;
};
struct ExperimentLink {
    QString slug;
    bool operator==(const ExperimentLink&) const = default;
};
struct ExamsLink {
    bool operator==(const ExamsLink&) const = default;
};
struct LabLink {
    bool operator==(const LabLink&) const = default;
};
struct DailyChallengeLink {
    bool operator==(const DailyChallengeLink&) const = default;
};
struct MistakesLink {
    bool operator==(const MistakesLink&) const = default;
};
struct ReviewsLink {
    bool operator==(const ReviewsLink&) const = default;
};
struct LibraryLink {
    bool operator==(const LibraryLink&) const = default;
};
struct UrlLink {
    QUrl uri; // http, https or mailto
    bool operator==(const UrlLink&) const = default;
};

using AppLinkKinds =
    std::variant<NoLink, YearsLink, UnitLink, LessonLink, SummaryLink, MindMapLink, ExerciseLink,
                 ExamLink, ExamSeriesLink, QuizLink, ExperimentLink, ExamsLink, LabLink,
                 DailyChallengeLink, MistakesLink, ReviewsLink, LibraryLink, UrlLink>;

struct AppLink : AppLinkKinds {
    using AppLinkKinds::AppLinkKinds;
    AppLink()
        : AppLinkKinds(NoLink{}) {}

    // Any JSON value; callers start at depth 0. Never fails: anything unusable is NoLink.
    static AppLink fromJson(const Json& value, int depth = 0);
    // The link of a search result; ids are taken as given.
    static AppLink fromSearchHit(qint64 id, const std::optional<QString>& slug,
                                 const QString& title, const QString& type);

    bool isNone() const { return std::holds_alternative<NoLink>(*this); }

    friend bool operator==(const AppLink& a, const AppLink& b) {
        return static_cast<const AppLinkKinds&>(a) == static_cast<const AppLinkKinds&>(b);
    }
};

size_t qHash(const AppLink& link, size_t seed = 0);

} // namespace orva::models
