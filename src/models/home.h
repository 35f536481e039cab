#pragma once
// The home screen: the lesson to continue, today's challenge and the study streak.

#include "core/json/json_fwd.h"
#include "models/practice_set.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

struct ContinueLearning {
    qint64 lessonId = 0;
    QString title;
    qint64 unitNumber = 0;
    QString unitTitle;
    std::optional<QString> thumbnailUrl;
    qint64 progressPercent = 0; // 0..100
    std::optional<QDateTime> lastOpenedAt;

    static ContinueLearning fromJson(const Json& json);
};

struct StreakDay {
    bool active = false; // studied on that day of the week

    static StreakDay fromJson(const Json& json);
    bool operator==(const StreakDay&) const = default;
};

struct Streak {
    qint64 current = 0;
    qint64 best = 0;
    QList<StreakDay> week;

    static Streak fromJson(const Json& json);
    bool operator==(const Streak&) const = default;
};

struct HomeData {
    std::optional<ContinueLearning> continueLearning;
    DailyChallengeState dailyChallenge;
    Streak streak;

    static HomeData fromJson(const Json& json);
};

} // namespace orva::models
