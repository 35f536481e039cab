// The "unit" content files: one unit with its lessons, summaries, exercises, quizzes and
// flashcards. Answer keys, explanations and solutions are kept apart from the records so that
// an item can be served without its answer.

#include "core/json/json_coercion.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

namespace {

using namespace seed_fields;

} // namespace

// Edits a copy because the input is const and belongs to the parsed file. Only objects in a
// top-level array are rewritten; any other value, null included, comes back as an unchanged copy.
Json DemoSeedBuilder::rewrittenBlocks(const Json& value) {
    Json copy = models::jsonCopy(value);
    if (copy.is_array()) {
        for (Json& block : copy) {
            if (block.is_object())
                rewriteBlock(block);
        }
    }
    return copy;
}

// Changes the block in place, so callers must pass their own copy.
void DemoSeedBuilder::rewriteBlock(Json& block) {
    auto url = block.find("url");
    // The type test matters: a "url" on a block of another type is left as written, and so is an
    // image url that is not text.
    if (optText(block, "type") == u"image" && url != block.end() && url->is_string())
        *url = image(core::toQString(url->get_ref<const std::string&>()));
    // Goes down through "blocks" at any depth, so an image inside a container within a container
    // is rewritten too.
    auto nested = block.find("blocks");
    if (nested != block.end() && nested->is_array()) {
        for (Json& child : *nested) {
            if (child.is_object())
                rewriteBlock(child);
        }
    }
}

// Returns an object in every case; a missing or malformed payload becomes an empty one, which
// spares readers a type check. Unlike rewriteBlock, it touches just the image_url of the direct
// entries in "items".
Json DemoSeedBuilder::payload(const Json& value) {
    Json copy = value.is_object() ? models::jsonCopy(value) : Json::object();
    auto items = copy.find("items");
    if (items != copy.end() && items->is_array()) {
        for (Json& item : *items) {
            if (!item.is_object())
                continue;
            auto url = item.find("image_url");
            if (url != item.end() && url->is_string())
                *url = image(core::toQString(url->get_ref<const std::string&>()));
        }
    }
    return copy;
}

// readUnit must come first, because the scope it returns carries the unit id, the hidden flag and
// the path used in warnings to the readers below.
void DemoSeedBuilder::readUnitFile(const QString& path, const Json& file) {
    const UnitScope unit = readUnit(path, file);
    // Lessons first: the other items refer to them by number.
    readLessons(unit, field(file, "lessons"));
    readSummaries(unit, field(file, "summaries"));
    readExercises(unit, field(file, "exercises"));
    readQuizzes(unit, field(file, "quizzes"));
    readFlashcards(unit, field(file, "flashcards"));
}

// Produces a unit even when the year is unknown, so the lessons and other items of the file still
// have an owner and still take their ids. That unit is hidden and has schoolYearId 0.
DemoSeedBuilder::UnitScope DemoSeedBuilder::readUnit(const QString& path, const Json& file) {
    const Json& unitObject = core::asMapRef(field(file, "unit"));
    SeedUnit unit;
    unit.id = next(QStringLiteral("units"));

    const QString yearSlug = text(file, "school_year_slug");
    const auto yearIt = yearsBySlug.constFind(yearSlug);
    const SeedYear* year = yearIt == yearsBySlug.cend() ? nullptr : &*yearIt;
    unit.number = integer(unitObject, "number");

    // Starts from the unit's own flag and can only turn true afterwards: an unknown or unpublished
    // year hides the unit whatever the unit says.
    bool unitHidden = !published(unitObject);
    if (!year) {
        warn(path + QStringLiteral(": unknown school_year_slug \"") + yearSlug + u'"');
        unitHidden = true;
    } else {
        // yearsBySlug holds the last year of that slug; its flag sits at its place in years.
        for (qsizetype i = years.size() - 1; i >= 0; --i) {
            // Matches by id, as several years may share a slug. The position i then selects the
            // flag in yearPublished, so the two lists must stay in step.
            if (years.at(i).id == year->id) {
                unitHidden = unitHidden || !yearPublished.value(i);
                break;
            }
        }
    }

    // Without a year there are no streams to search, so each slug listed is warned about and none
    // is linked.
    for (const QString& slug : stringList(field(unitObject, "stream_slugs"))) {
        const SeedStream* match = nullptr;
        if (year) {
            for (const SeedStream& s : year->streams) {
                if (s.slug == slug) {
                    match = &s;
                    break;
                }
            }
        }
        if (match)
            unit.streamIds.append(match->id);
        else
            warn(path + QStringLiteral(": unknown stream \"") + slug + u'"');
    }

    unit.schoolYearId = year ? year->id : 0;
    unit.title = text(unitObject, "title");
    unit.description = optText(unitObject, "description");
    unit.icon = optText(unitObject, "icon");
    unit.color = optText(unitObject, "color");
    unit.domain = optText(unitObject, "domain");
    unit.coverImageUrl = image(optText(unitObject, "cover_image_url"));
    unit.sortOrder = integer(unitObject, "sort_order", unit.number);
    // Appended even when hidden, and by copy, since the unit is still read below. Hiding works
    // through hiddenUnitIds, not by leaving the record out.
    units.append(unit);
    if (unitHidden)
        hiddenUnitIds.insert(unit.id);
    // A unit without a year is not registered, so no content can link to it by number. A second
    // unit with the same year and number replaces the first in the lookup, though both stay in
    // units.
    if (year)
        unitIdsByNumber.insert(numberKey(year->id, unit.number), unit.id);
    return UnitScope{path, unit.id, unit.schoolYearId, unitHidden};
}

// Hidden lessons stay in the list and in the number lookup. An item naming one therefore resolves
// without a warning, and visible() then drops it through hiddenLessonIds.
void DemoSeedBuilder::readLessons(const UnitScope& unit, const Json& items) {
    for (const Json& item : asMapList(items)) {
        SeedLesson lesson;
        lesson.id = next(QStringLiteral("lessons"));
        lesson.unitId = unit.unitId;
        lesson.number = integer(item, "number");
        // Only the id and number are needed for the lookup. If a number repeats within the unit,
        // the later lesson takes over the key.
        lessonIdsByNumber.insert(numberKey(unit.unitId, lesson.number), lesson.id);

        const QList<Json> sections = asMapList(field(item, "sections"));
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const Json& s = sections.at(i);
            SeedSection section;
            section.id = next(QStringLiteral("lesson_sections"));
            // Defaults to the place in the lesson counted from 1, while the section id comes from
            // a counter shared by the lessons.
            section.sortOrder = integer(s, "sort_order", i + 1);
            section.title = text(s, "title");
            section.blocks = rewrittenBlocks(field(s, "blocks"));
            lesson.sections.append(std::move(section));
        }

        lesson.title = text(item, "title");
        lesson.description = optText(item, "description");
        const auto provider = optText(item, "video_provider");
        // An empty optional equals neither literal, so a missing provider and an unknown one both
        // end as "none" and the dereference is reached only with a value.
        lesson.videoProvider =
            provider == u"youtube" || provider == u"url" ? *provider : QStringLiteral("none");
        lesson.videoUrl = optText(item, "video_url");
        lesson.youtubeId = optText(item, "youtube_id");
        lesson.durationSeconds = optInteger(item, "duration_seconds");
        lesson.thumbnailUrl = image(optText(item, "thumbnail_url"));
        lesson.sortOrder = integer(item, "sort_order", lesson.number);
        if (unit.hidden || !published(item))
            hiddenLessonIds.insert(lesson.id);
        lessons.append(std::move(lesson));
    }
}

// Has three outcomes. No lesson_number, or null, leaves named false and id empty: the item belongs
// to the unit. A known number gives named true and an id. Anything else gives named true with no
// id plus a warning, and visible() rejects it.
DemoSeedBuilder::LessonRef DemoSeedBuilder::lessonFor(const UnitScope& unit, const Json& item,
                                                      const char* what) {
    LessonRef ref;
    const auto it = item.find("lesson_number");
    if (it == item.end() || it->is_null())
        return ref;
    ref.named = true;
    // A value that is not a number and a number with no lesson both fall through to the same
    // warning.
    if (const auto number = asInt(*it)) {
        const auto found = lessonIdsByNumber.constFind(numberKey(unit.unitId, *number));
        if (found != lessonIdsByNumber.cend()) {
            ref.id = *found;
            return ref;
        }
    }
    const QString raw = asString(*it).value_or(QString());
    warn(unit.path + QStringLiteral(": ") + QLatin1String(what) +
         QStringLiteral(" references unknown lesson_number ") + raw);
    return ref;
}

// Decides whether an item is kept. The unit must be shown, the item published, and its lesson, if
// it names one, found and not hidden. Needs readLessons to have finished, since hiddenLessonIds is
// filled there.
bool DemoSeedBuilder::visible(const UnitScope& unit, const Json& item, const LessonRef& ref) const {
    if (unit.hidden || !published(item))
        return false;
    // Separates a bad reference from no reference: without the named flag, an item with a mistyped
    // lesson number would show up as belonging to the whole unit.
    if (ref.named && !ref.id)
        return false;
    return !ref.id || !hiddenLessonIds.contains(*ref.id);
}

void DemoSeedBuilder::readSummaries(const UnitScope& unit, const Json& items) {
    const QList<Json> summaryItems = asMapList(items);
    for (qsizetype i = 0; i < summaryItems.size(); ++i) {
        const Json& item = summaryItems.at(i);
        SeedSummary summary;
        // Taken before the visibility check so that hiding a summary does not renumber the later
        // ones.
        summary.id = next(QStringLiteral("summaries"));
        summary.kind = optText(item, "kind") == u"mindmap" ? QStringLiteral("mindmap")
                                                           : QStringLiteral("summary");
        // Runs before visible(), so an unknown lesson number is reported for unpublished summaries
        // as well.
        const LessonRef ref = lessonFor(unit, item, "summary");
        if (!visible(unit, item, ref))
            continue;
        summary.unitId = unit.unitId;
        summary.lessonId = ref.id;
        summary.title = text(item, "title");
        summary.blocks = rewrittenBlocks(field(item, "blocks"));
        summary.pdfPath = optText(item, "pdf_path");
        summary.sortOrder = integer(item, "sort_order", i + 1);
        summaries.append(std::move(summary));
    }
}

void DemoSeedBuilder::readExercises(const UnitScope& unit, const Json& items) {
    const QList<Json> exerciseItems = asMapList(items);
    for (qsizetype i = 0; i < exerciseItems.size(); ++i) {
        const Json& item = exerciseItems.at(i);
        SeedExercise exercise;
        exercise.id = next(QStringLiteral("exercises"));
        exercise.number = integer(item, "number");
        const LessonRef ref = lessonFor(unit, item, "exercise");
        const Json& solution = field(item, "solution");
        // An empty list counts as no solution. The solution is stored under the exercise id before
        // the visibility check, so a dropped exercise can still have an entry in solutions.
        if (solution.is_array() && !solution.empty()) {
            solutions.insert(exercise.id, rewrittenBlocks(solution));
            exercise.hasSolution = true;
        }
        if (!visible(unit, item, ref))
            continue;
        exercise.unitId = unit.unitId;
        exercise.lessonId = ref.id;
        exercise.title = text(item, "title");
        exercise.difficulty = difficultyOf(item);
        exercise.statement = rewrittenBlocks(field(item, "statement"));
        exercise.questions = stringList(field(item, "questions"));
        exercise.sortOrder = integer(item, "sort_order", i + 1);
        exercises.append(std::move(exercise));
    }
}

void DemoSeedBuilder::readQuizzes(const UnitScope& unit, const Json& items) {
    const QList<Json> quizItems = asMapList(items);
    for (qsizetype i = 0; i < quizItems.size(); ++i) {
        const Json& item = quizItems.at(i);
        SeedQuiz quiz;
        quiz.id = next(QStringLiteral("quizzes"));
        quiz.title = text(item, "title");
        const LessonRef ref = lessonFor(unit, item, "quiz");

        // Hidden quizzes still take their question ids, keys and explanations.
        const QList<Json> questionItems = asMapList(field(item, "questions"));
        for (qsizetype q = 0; q < questionItems.size(); ++q)
            quiz.questions.append(readQuestion(quiz.id, questionItems.at(q), q));
        // Equal sort orders fall back to the id, which follows file order. Sort orders 2, 1, 1 on
        // ids 10, 11, 12 give 11, 12, 10.
        std::stable_sort(quiz.questions.begin(), quiz.questions.end(),
                         [](const SeedQuestion& a, const SeedQuestion& b) {
                             return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder
                                                               : a.id < b.id;
                         });
        // Comes after the questions on purpose: leaving earlier would shift the question ids of
        // the quizzes that follow.
        if (!visible(unit, item, ref))
            continue;
        quiz.schoolYearId = unit.schoolYearId;
        quiz.unitId = unit.unitId;
        quiz.lessonId = ref.id;
        quiz.labExperimentSlug = optText(item, "lab_experiment_slug");
        quiz.description = optText(item, "description");
        quiz.defaultMode = optText(item, "default_mode") == u"exam" ? QStringLiteral("exam")
                                                                    : QStringLiteral("practice");
        const auto limit = optInteger(item, "time_limit_seconds");
        // A limit of 0 or less would end the quiz at once, so it is read as no limit.
        quiz.timeLimitSeconds = limit && *limit >= 1 ? limit : std::nullopt;
        quiz.shuffleQuestions = flag(item, "shuffle_questions");
        quiz.shuffleOptions = flag(item, "shuffle_options", true);
        // Missing means 50; values outside the range are pulled to its edge, so 120 becomes 100
        // and -5 becomes 0.
        quiz.passPercent = std::clamp<qint64>(integer(item, "pass_percent", 50), 0, 100);
        const auto reveal = optText(item, "reveal_policy");
        // Any value other than the two named ones, a missing one included, becomes "immediate".
        quiz.revealPolicy =
            reveal == u"after_submit" || reveal == u"never" ? *reveal : QStringLiteral("immediate");
        quiz.sortOrder = integer(item, "sort_order", i + 1);
        quizzes.append(std::move(quiz));
    }
}

// Fills answerKeys and explanations under the new question id as a side effect; the returned
// record holds neither. The index counts from 0, so the default sort order is index + 1.
SeedQuestion DemoSeedBuilder::readQuestion(qint64 quizId, const Json& item, qsizetype index) {
    SeedQuestion question;
    question.id = next(QStringLiteral("quiz_questions"));
    question.quizId = quizId;
    question.sortOrder = integer(item, "sort_order", index + 1);
    // Without an answer_key no entry is made, so a lookup by question id may find nothing. The
    // explanation below is inserted regardless, possibly empty.
    if (const auto key = item.find("answer_key"); key != item.end())
        answerKeys.insert(question.id, models::jsonCopy(*key));
    explanations.insert(question.id, optText(item, "explanation"));
    const Json& media = field(item, "media");
    if (media.is_object()) {
        Json copy = models::jsonCopy(media);
        // Sets "url" even if the media had none, so the key is present whenever media is.
        copy["url"] = image(optText(media, "url"));
        question.media = std::move(copy);
    }
    question.type = text(item, "type");
    question.stem = text(item, "stem");
    // Takes just the "payload" object; answer_key sits beside it in the item and so does not
    // travel with it.
    question.payload = payload(field(item, "payload"));
    // Missing points count as 1; 0 becomes 1 and 50 becomes 20.
    question.points = std::clamp<qint64>(integer(item, "points", 1), 1, 20);
    question.difficulty = difficultyOf(item);
    return question;
}

// Follows the pattern of the other item readers: take the id, resolve the lesson, then skip the
// card if it is not visible. Keep that order, or hiding one card changes the ids of the later
// ones.
void DemoSeedBuilder::readFlashcards(const UnitScope& unit, const Json& items) {
    const QList<Json> cardItems = asMapList(items);
    for (qsizetype i = 0; i < cardItems.size(); ++i) {
        const Json& item = cardItems.at(i);
        SeedFlashcard card;
        card.id = next(QStringLiteral("flashcards"));
        card.sortOrder = integer(item, "sort_order", i + 1);
        const LessonRef ref = lessonFor(unit, item, "flashcard");
        if (!visible(unit, item, ref))
            continue;
        card.unitId = unit.unitId;
        card.lessonId = ref.id;
        card.front = text(item, "front");
        card.back = text(item, "back");
        card.hint = optText(item, "hint");
        flashcards.append(std::move(card));
    }
}

} // namespace orva::data
