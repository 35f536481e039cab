// The "exams" content file: exam series, then exam papers. Both name their school year by slug
// and exams name their unit by number, series by title and stream by slug.

#include "core/json/json_coercion.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"

namespace orva::data {

namespace {

using namespace seed_fields;

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Builds "3/Finals" from owner 3 and "Finals". The id is digits only, so the first slash ends it
// and a slash inside the title cannot cause a clash.
QString idKey(qint64 owner, const QString& part) {
    return QString::number(owner) + u'/' + part;
}

} // namespace

void DemoSeedBuilder::readExams(const Json& content) {
    // Series go first, because the exams below find them through the title map filled here.
    for (const Json& item : asMapList(field(content, "exam_series"))) {
        SeedExamSeries series;
        // Taken before the year check, so a skipped series still uses up its number: if the second
        // of three is skipped, the others keep 1 and 3.
        series.id = next(QStringLiteral("exam_series"));
        const QString yearSlug = text(item, "school_year_slug");
        series.title = text(item, "title");
        const auto year = yearsBySlug.constFind(yearSlug);
        if (year == yearsBySlug.cend()) {
            warn(QStringLiteral("exams.json: series ") + quoted(series.title) +
                 QStringLiteral(" has an unknown year"));
            continue;
        }
        series.schoolYearId = year->id;
        // Keyed by year, so the same title may occur in two years; repeated within one year, the
        // later series is the one exams find.
        seriesIdsByTitle.insert(idKey(year->id, series.title), series.id);
        series.description = optText(item, "description");
        // Falls back to the id, which keeps the order of the file.
        series.sortOrder = integer(item, "sort_order", series.id);
        examSeries.append(std::move(series));
    }

    for (const Json& item : asMapList(field(content, "exams"))) {
        SeedExam exam;
        exam.id = next(QStringLiteral("exams"));
        const QString yearSlug = text(item, "school_year_slug");
        exam.title = text(item, "title");
        // Registered before any check: a notification may name an exam that is skipped.
        key(QStringLiteral("exams"), yearSlug + u'/' + exam.title, exam.id);

        const auto yearIt = yearsBySlug.constFind(yearSlug);
        if (yearIt == yearsBySlug.cend()) {
            warn(QStringLiteral("exams.json: exam ") + quoted(exam.title) +
                 QStringLiteral(" has an unknown year"));
            continue;
        }
        // Skipped without a warning. An unpublished exam of an unknown year was already reported
        // above.
        if (!published(item))
            continue;
        const SeedYear& year = *yearIt;

        // Gathers the outcome of all three references, so an exam with several bad ones gets one
        // warning. A reference the item leaves out is no failure.
        bool resolved = true;
        if (const auto number = optInteger(item, "unit_number")) {
            const auto it = unitIdsByNumber.constFind(numberKey(year.id, *number));
            if (it != unitIdsByNumber.cend())
                exam.unitId = *it;
            else
                resolved = false;
        }
        auto seriesTitle = optText(item, "exam_series_title");
        // The fallback value is looked up as a series title too.
        if (!seriesTitle)
            seriesTitle = optText(item, "series_key");
        if (seriesTitle) {
            const auto it = seriesIdsByTitle.constFind(idKey(year.id, *seriesTitle));
            if (it != seriesIdsByTitle.cend())
                exam.examSeriesId = *it;
            else
                resolved = false;
        }
        if (const auto streamSlug = optText(item, "stream_slug")) {
            // Only this year's streams are searched; a slug that exists just in another year stays
            // unresolved.
            for (const SeedStream& stream : year.streams) {
                if (stream.slug == *streamSlug) {
                    exam.streamId = stream.id;
                    break;
                }
            }
            // The conjunction keeps an earlier failure; assigning the stream's result alone would
            // lose it.
            resolved = resolved && exam.streamId.has_value();
        }
        if (!resolved) {
            warn(QStringLiteral("exams.json: exam ") + quoted(exam.title) +
                 QStringLiteral(" has an unresolved reference"));
            continue;
        }

        // Nothing from here on rejects the exam; absent optional fields simply stay empty.
        exam.schoolYearId = year.id;
        exam.type = text(item, "type", QStringLiteral("test"));
        exam.term = optInteger(item, "term");
        exam.year = optInteger(item, "year");
        exam.durationMinutes = optInteger(item, "duration_minutes");
        exam.filePath = optText(item, "file_path");
        exam.solutionFilePath = optText(item, "solution_file_path");
        exam.sortOrder = integer(item, "sort_order", exam.id);
        // Not final yet: build() still drops it if its year or unit is hidden.
        exams.append(std::move(exam));
    }
}

} // namespace orva::data
