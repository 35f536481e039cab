// The "unit" content files: one unit with its lessons, summaries, exercises, quizzes and
// flashcards. Answer keys, explanations and solutions are kept apart from the records so that
// an item can be served without its answer.

#include "core/network/json_coercion.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

namespace {

using namespace seed_fields;
using core::asBool;
using core::asInt;
using core::asMapList;
using core::asString;
using core::field;

} // namespace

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

void DemoSeedBuilder::rewriteBlock(Json& block) {
    auto url = block.find("url");
    if (asString(field(block, "type")) == u"image" && url != block.end() && url->is_string())
        *url = jsonTextOrNull(image(core::toQString(url->get_ref<const std::string&>())));
    auto nested = block.find("blocks");
    if (nested != block.end() && nested->is_array()) {
        for (Json& child : *nested) {
            if (child.is_object())
                rewriteBlock(child);
        }
    }
}

Json DemoSeedBuilder::payload(const Json& value) {
    Json copy = value.is_object() ? models::jsonCopy(value) : Json::object();
    auto items = copy.find("items");
    if (items != copy.end() && items->is_array()) {
        for (Json& item : *items) {
            if (!item.is_object())
                continue;
            auto url = item.find("image_url");
            if (url != item.end() && url->is_string())
                *url = jsonTextOrNull(image(core::toQString(url->get_ref<const std::string&>())));
        }
    }
    return copy;
}

void DemoSeedBuilder::readUnitFile(const QString& path, const Json& file) {
    const Json& unitObject = core::asMapRef(field(file, "unit"));
    SeedUnit unit;
    unit.id = next(QStringLiteral("units"));

    const QString yearSlug = textOr(file, "school_year_slug");
    const auto yearIt = yearsBySlug.constFind(yearSlug);
    const SeedYear* year = yearIt == yearsBySlug.cend() ? nullptr : &*yearIt;
    unit.number = asInt(field(unitObject, "number")).value_or(0);

    bool unitHidden = !published(unitObject);
    if (!year) {
        warn(path + QStringLiteral(": unknown school_year_slug \"") + yearSlug + u'"');
        unitHidden = true;
    } else {
        // yearsBySlug holds the last year of that slug; its flag sits at its place in years.
        for (qsizetype i = years.size() - 1; i >= 0; --i) {
            if (years.at(i).id == year->id) {
                unitHidden = unitHidden || !yearPublished.value(i);
                break;
            }
        }
    }

    for (const QString& slug : textItems(field(unitObject, "stream_slugs"))) {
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
    unit.title = textOr(unitObject, "title");
    unit.description = textOrNone(unitObject, "description");
    unit.icon = textOrNone(unitObject, "icon");
    unit.color = textOrNone(unitObject, "color");
    unit.domain = textOrNone(unitObject, "domain");
    unit.coverImageUrl = image(textOrNone(unitObject, "cover_image_url"));
    unit.sortOrder = asInt(field(unitObject, "sort_order")).value_or(unit.number);
    units.append(unit);
    if (unitHidden)
        hiddenUnitIds.insert(unit.id);
    if (year)
        unitIdsByNumber.insert(numberKey(year->id, unit.number), unit.id);

    // Lessons first: the other items refer to them by number.
    for (const Json& item : asMapList(field(file, "lessons"))) {
        SeedLesson lesson;
        lesson.id = next(QStringLiteral("lessons"));
        lesson.unitId = unit.id;
        lesson.number = asInt(field(item, "number")).value_or(0);
        lessonIdsByNumber.insert(numberKey(unit.id, lesson.number), lesson.id);

        const QList<Json> sections = asMapList(field(item, "sections"));
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const Json& s = sections.at(i);
            SeedSection section;
            section.id = next(QStringLiteral("lesson_sections"));
            section.sortOrder = asInt(field(s, "sort_order")).value_or(i + 1);
            section.title = textOr(s, "title");
            section.blocks = rewrittenBlocks(field(s, "blocks"));
            lesson.sections.append(std::move(section));
        }

        lesson.title = textOr(item, "title");
        lesson.description = textOrNone(item, "description");
        const auto provider = asString(field(item, "video_provider"));
        lesson.videoProvider =
            provider == u"youtube" || provider == u"url" ? *provider : QStringLiteral("none");
        lesson.videoUrl = textOrNone(item, "video_url");
        lesson.youtubeId = textOrNone(item, "youtube_id");
        lesson.durationSeconds = asInt(field(item, "duration_seconds"));
        lesson.thumbnailUrl = image(textOrNone(item, "thumbnail_url"));
        lesson.sortOrder = asInt(field(item, "sort_order")).value_or(lesson.number);
        if (unitHidden || !published(item))
            hiddenLessonIds.insert(lesson.id);
        lessons.append(std::move(lesson));
    }

    struct LessonRef {
        bool named = false; // the item has a "lesson_number"
        std::optional<qint64> id;
    };
    const auto lessonFor = [&](const Json& item, const char* what) {
        LessonRef ref;
        const auto it = item.find("lesson_number");
        if (it == item.end() || it->is_null())
            return ref;
        ref.named = true;
        if (const auto number = asInt(*it)) {
            const auto found = lessonIdsByNumber.constFind(numberKey(unit.id, *number));
            if (found != lessonIdsByNumber.cend()) {
                ref.id = *found;
                return ref;
            }
        }
        const QString raw = asString(*it).value_or(QString());
        warn(path + QStringLiteral(": ") + QLatin1String(what) +
             QStringLiteral(" references unknown lesson_number ") + raw);
        return ref;
    };
    const auto visible = [&](const Json& item, const LessonRef& ref) {
        if (unitHidden || !published(item))
            return false;
        if (ref.named && !ref.id)
            return false;
        return !ref.id || !hiddenLessonIds.contains(*ref.id);
    };

    const QList<Json> summaryItems = asMapList(field(file, "summaries"));
    for (qsizetype i = 0; i < summaryItems.size(); ++i) {
        const Json& item = summaryItems.at(i);
        SeedSummary summary;
        summary.id = next(QStringLiteral("summaries"));
        summary.kind = asString(field(item, "kind")) == u"mindmap" ? QStringLiteral("mindmap")
                                                                   : QStringLiteral("summary");
        const LessonRef ref = lessonFor(item, "summary");
        if (!visible(item, ref))
            continue;
        summary.unitId = unit.id;
        summary.lessonId = ref.id;
        summary.title = textOr(item, "title");
        summary.blocks = rewrittenBlocks(field(item, "blocks"));
        summary.pdfPath = textOrNone(item, "pdf_path");
        summary.sortOrder = asInt(field(item, "sort_order")).value_or(i + 1);
        summaries.append(std::move(summary));
    }

    const QList<Json> exerciseItems = asMapList(field(file, "exercises"));
    for (qsizetype i = 0; i < exerciseItems.size(); ++i) {
        const Json& item = exerciseItems.at(i);
        SeedExercise exercise;
        exercise.id = next(QStringLiteral("exercises"));
        exercise.number = asInt(field(item, "number")).value_or(0);
        const LessonRef ref = lessonFor(item, "exercise");
        const Json& solution = field(item, "solution");
        if (solution.is_array() && !solution.empty()) {
            solutions.insert(exercise.id, rewrittenBlocks(solution));
            exercise.hasSolution = true;
        }
        if (!visible(item, ref))
            continue;
        exercise.unitId = unit.id;
        exercise.lessonId = ref.id;
        exercise.title = textOr(item, "title");
        exercise.difficulty = difficultyOf(item);
        exercise.statement = rewrittenBlocks(field(item, "statement"));
        exercise.questions = textItems(field(item, "questions"));
        exercise.sortOrder = asInt(field(item, "sort_order")).value_or(i + 1);
        exercises.append(std::move(exercise));
    }

    const QList<Json> quizItems = asMapList(field(file, "quizzes"));
    for (qsizetype i = 0; i < quizItems.size(); ++i) {
        const Json& item = quizItems.at(i);
        SeedQuiz quiz;
        quiz.id = next(QStringLiteral("quizzes"));
        quiz.title = textOr(item, "title");
        const LessonRef ref = lessonFor(item, "quiz");

        const QList<Json> questionItems = asMapList(field(item, "questions"));
        for (qsizetype q = 0; q < questionItems.size(); ++q) {
            const Json& qi = questionItems.at(q);
            SeedQuestion question;
            question.id = next(QStringLiteral("quiz_questions"));
            question.quizId = quiz.id;
            question.sortOrder = asInt(field(qi, "sort_order")).value_or(q + 1);
            if (const auto key = qi.find("answer_key"); key != qi.end())
                answerKeys.insert(question.id, models::jsonCopy(*key));
            explanations.insert(question.id, textOrNone(qi, "explanation"));
            const Json& media = field(qi, "media");
            if (media.is_object()) {
                Json copy = models::jsonCopy(media);
                copy["url"] = jsonTextOrNull(image(textOrNone(media, "url")));
                question.media = std::move(copy);
            }
            question.type = textOr(qi, "type");
            question.stem = textOr(qi, "stem");
            question.payload = payload(field(qi, "payload"));
            question.points = std::clamp<qint64>(asInt(field(qi, "points")).value_or(1), 1, 20);
            question.difficulty = difficultyOf(qi);
            quiz.questions.append(std::move(question));
        }
        std::stable_sort(quiz.questions.begin(), quiz.questions.end(),
                         [](const SeedQuestion& a, const SeedQuestion& b) {
                             return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder
                                                               : a.id < b.id;
                         });
        if (!visible(item, ref))
            continue;
        quiz.schoolYearId = unit.schoolYearId;
        quiz.unitId = unit.id;
        quiz.lessonId = ref.id;
        quiz.labExperimentSlug = textOrNone(item, "lab_experiment_slug");
        quiz.description = textOrNone(item, "description");
        quiz.defaultMode = asString(field(item, "default_mode")) == u"exam"
                               ? QStringLiteral("exam")
                               : QStringLiteral("practice");
        const auto limit = asInt(field(item, "time_limit_seconds"));
        quiz.timeLimitSeconds = limit && *limit >= 1 ? limit : std::nullopt;
        quiz.shuffleQuestions = asBool(field(item, "shuffle_questions"), false);
        quiz.shuffleOptions = asBool(field(item, "shuffle_options"), true);
        quiz.passPercent =
            std::clamp<qint64>(asInt(field(item, "pass_percent")).value_or(50), 0, 100);
        const auto reveal = asString(field(item, "reveal_policy"));
        quiz.revealPolicy =
            reveal == u"after_submit" || reveal == u"never" ? *reveal : QStringLiteral("immediate");
        quiz.sortOrder = asInt(field(item, "sort_order")).value_or(i + 1);
        quizzes.append(std::move(quiz));
    }

    const QList<Json> cardItems = asMapList(field(file, "flashcards"));
    for (qsizetype i = 0; i < cardItems.size(); ++i) {
        const Json& item = cardItems.at(i);
        SeedFlashcard card;
        card.id = next(QStringLiteral("flashcards"));
        card.sortOrder = asInt(field(item, "sort_order")).value_or(i + 1);
        const LessonRef ref = lessonFor(item, "flashcard");
        if (!visible(item, ref))
            continue;
        card.unitId = unit.id;
        card.lessonId = ref.id;
        card.front = textOr(item, "front");
        card.back = textOr(item, "back");
        card.hint = textOrNone(item, "hint");
        flashcards.append(std::move(card));
    }
}

} // namespace orva::data
