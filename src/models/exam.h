#pragma once
// Exam papers, the rows of an exam list (a paper or a series of papers) and the page of a
// series, with the filters by stream.

#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orva::models {

enum class ExamType { test, exam, bac, bacMock, prep, exerciseSeries, unknown };

// Exact wire texts; anything else, and none, is unknown.
ExamType examTypeFromWire(const std::optional<QString>& text);
// "bac_mock" for bacMock; "unknown" for unknown.
QString wire(ExamType value);
// "widgets.exam_type.<wire>"
QString labelKey(ExamType value);

struct Exam {
    qint64 id = 0;
    std::optional<qint64> streamId; // none: the paper is for every stream
    QString title;
    ExamType type = ExamType::unknown;
    std::optional<qint64> durationMinutes;
    bool hasFile = true;
    bool hasSolution = false;
    bool isDownloadable = true;
    std::optional<QDateTime> updatedAt;

    static Exam fromJson(const Json& json);
    // Kept for a stream when either stream is none or both are equal.
    bool isFor(std::optional<qint64> stream) const;
    bool operator==(const Exam&) const = default;
};

struct ExamSeriesEntry {
    qint64 id = 0;
    QString title;
    std::optional<QString> description;
    qint64 examsCount = 0;

    static ExamSeriesEntry fromJson(const Json& json);
    bool operator==(const ExamSeriesEntry&) const = default;
};

struct ExamEntry {
    Exam exam;
    bool operator==(const ExamEntry&) const = default;
};

using ExamListEntryKinds = std::variant<ExamSeriesEntry, ExamEntry>;

// A row of an exam list: a series (its "kind" is exactly "series") or a paper.
struct ExamListEntry : ExamListEntryKinds {
    using ExamListEntryKinds::ExamListEntryKinds;

    static ExamListEntry fromJson(const Json& json);
    // Series are always kept; papers by Exam::isFor; the order is kept.
    static QList<ExamListEntry> forStream(const QList<ExamListEntry>& entries,
                                          std::optional<qint64> streamId);
};

struct ExamSeries {
    qint64 id = 0;
    qint64 schoolYearId = 0;
    QString title;
    std::optional<QString> description;
    qint64 examsCount = 0; // as sent; the number of exams read when absent
    QList<Exam> exams;

    static ExamSeries fromJson(const Json& json);
    // The papers for a stream; the same series when nothing is filtered out, else a copy
    // whose examsCount is the number kept.
    ExamSeries forStream(std::optional<qint64> streamId) const;
};

} // namespace orva::models
