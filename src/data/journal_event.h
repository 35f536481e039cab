#pragma once
// One entry of the local activity journal and the rules that decide which entries merge.

#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orva::data {

// The order is fixed: the planner styles rows by the member's index.
enum class JournalEventType {
    lessonStudied,
    lessonCompleted,
    exerciseSolved,
    exerciseAttempted,
    quiz,
    dailyChallenge,
    mistakes,
    labRun,
    flashcards,
};

QString wire(JournalEventType type);
// Exactly a wire text; none otherwise.
std::optional<JournalEventType> journalEventTypeFromWire(const QString& text);

struct JournalEvent {
    QString id{};
    JournalEventType type = JournalEventType::quiz;
    QDateTime at{}; // UTC
    std::optional<qint64> refId{};
    std::optional<QString> slug{};
    std::optional<QString> title{};
    std::optional<QString> subtitle{};
    std::optional<double> percent{};
    std::optional<double> score{};
    std::optional<double> maxScore{};
    std::optional<bool> passed{};
    std::optional<bool> finished{};
    std::optional<qint64> attemptId{};
    std::optional<qint64> seconds{};
    int count = 1;

    // What may be merged: events with equal keys on one local day; none never merges.
    std::optional<QString> coalesceKey() const;

    Json toJson() const;
    // None for anything but an object with a known type, a readable instant and an id.
    static std::optional<JournalEvent> tryParse(const Json& value);

    // Negative when `a` sorts before `b`: the later instant first, then the greater id.
    static int newestFirst(const JournalEvent& a, const JournalEvent& b);

    bool operator==(const JournalEvent&) const = default;
};

} // namespace orva::data
