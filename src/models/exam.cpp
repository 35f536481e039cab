/*
 * Reads exam papers, the mixed rows of an exam list and the page of a series from JSON, then
 * narrows them to one stream. Exam::fromJson serves both list rows and series pages, and
 * Exam::isFor is the one stream rule behind both forStream filters, so a list and a series page
 * agree on which papers to show. The filters return new values and leave their input unchanged.
 */
#include "models/exam.h"

#include "models/model_json.h"
#include "models/wire_table.h"

namespace orva::models {

namespace {

// `unknown` is left out: it is never matched by a text.
constexpr std::array<WireName<ExamType>, 6> examTypes{{
    {ExamType::test, u"test"},
    {ExamType::exam, u"exam"},
    {ExamType::bac, u"bac"},
    {ExamType::bacMock, u"bac_mock"},
    {ExamType::prep, u"prep"},
    {ExamType::exerciseSeries, u"exercise_series"},
}};

} // namespace

ExamType examTypeFromWire(const std::optional<QString>& text) {
    return lookupWire(examTypes, text).value_or(ExamType::unknown);
}

QString wire(ExamType value) {
    // This member has no row in the table, so it is answered before the lookup.
    if (value == ExamType::unknown)
        return QStringLiteral("unknown");
    return wireOf(examTypes, value);
}

QString labelKey(ExamType value) {
    return QStringLiteral("widgets.exam_type.") + wire(value);
}

Exam Exam::fromJson(const Json& json) {
    Exam e;
    e.id = integer(json, "id");
    e.streamId = optInteger(json, "stream_id");
    e.title = text(json, "title");
    e.type = examTypeFromWire(optText(json, "type"));
    e.durationMinutes = optInteger(json, "duration_minutes");
    e.hasFile = flag(json, "has_file", true);
    const Json* solution = firstOfRef(json, {"solution_file_url", "solution_url"});
    // The solution link only supplies the fallback for has_solution, and the pointer is tested
    // before it is read.
    e.hasSolution = flag(json, "has_solution", solution && asString(*solution).has_value());
    e.isDownloadable = flag(json, "is_downloadable", true);
    e.updatedAt = instant(json, "updated_at");
    return e;
}

bool Exam::isFor(std::optional<qint64> stream) const {
    // A paper for stream 2 is dropped for stream 3 but kept when no stream is asked for. Both
    // values are read only once they are known to be set.
    return !streamId || !stream || *streamId == *stream;
}

ExamSeriesEntry ExamSeriesEntry::fromJson(const Json& json) {
    return {integer(json, "id"), text(json, "title"), optText(json, "description"),
            integer(json, "exams_count")};
}

ExamListEntry ExamListEntry::fromJson(const Json& json) {
    const auto kind = optText(json, "kind");
    if (kind && *kind == u"series")
        return ExamSeriesEntry::fromJson(json);
    // A row with a missing or unfamiliar kind is not dropped but read as a paper.
    return ExamEntry{Exam::fromJson(json)};
}

QList<ExamListEntry> ExamListEntry::forStream(const QList<ExamListEntry>& entries,
                                              std::optional<qint64> streamId) {
    QList<ExamListEntry> out;
    for (const ExamListEntry& entry : entries) {
        const auto* paper = std::get_if<ExamEntry>(&entry);
        // The pointer is null for a series, which is kept before any paper is looked at.
        if (!paper || paper->exam.isFor(streamId))
            out.append(entry);
    }
    return out;
}

ExamSeries ExamSeries::fromJson(const Json& json) {
    ExamSeries s;
    s.id = integer(json, "id");
    s.schoolYearId = integer(json, "school_year_id");
    s.title = text(json, "title");
    s.description = optText(json, "description");
    s.exams = parseList(field(json, "exams"), &Exam::fromJson);
    // The list has to be read first, as its size is the fallback. With exams_count 10 and 4 papers
    // listed, the count stays 10.
    s.examsCount = integer(json, "exams_count", s.exams.size());
    return s;
}

ExamSeries ExamSeries::forStream(std::optional<qint64> streamId) const {
    QList<Exam> kept;
    for (const Exam& e : exams)
        if (e.isFor(streamId))
            kept.append(e);
    // Papers are only ever left out, so equal sizes mean that none was, and the count as sent
    // survives.
    if (kept.size() == exams.size())
        return *this;
    const qint64 count = kept.size();
    return ExamSeries{id, schoolYearId, title, description, count, std::move(kept)};
}

} // namespace orva::models
