/*
 * Reads the demo content from the source tree once, reshapes its records into one JSON tree and
 * walks that tree for the tests. The seed is loaded on first use and kept for the whole run, and
 * the tree is built from it, also once, when a test first asks for it. Both are handed out as
 * const references to shared data, so tests can run in any order and none can change what another
 * sees. The two walkers take any JSON value and build a path as they go down, which lets a failing
 * check name the place in the content.
 */
#include "content_fixture.h"

#include "core/storage/asset_bundle.h"

namespace orva::content::test {

namespace {

Json text(const QString& value) {
    return value.toStdString();
}

// A missing text becomes JSON null and not an empty string, so forEachText passes over it while an
// empty text that is present is still visited.
Json text(const std::optional<QString>& value) {
    return value ? text(*value) : Json();
}

// Starts from an explicit array, so an empty list stays [] and does not turn into null.
Json texts(const QStringList& values) {
    Json list = Json::array();
    for (const QString& value : values)
        list.push_back(text(value));
    return list;
}

// Picks out the fields by hand, so a text field added to a record is seen by the tests only after
// it is added here too. Block lists, statements and payloads are JSON already and go in as they
// are, which lets the walkers descend into them.
Json gather(const data::DemoSeed& seed) {
    Json all = Json::object();
    // Keys join the record's name and id, as in "quiz 3". A second record with the same name and
    // id would replace the first, so each kind of record needs its own name.
    const auto put = [&all](const QString& name, qint64 id, Json value) {
        all[QStringLiteral("%1 %2").arg(name).arg(id).toStdString()] = std::move(value);
    };
    for (const auto& year : seed.years())
        put(QStringLiteral("year"), year.id, {{"name", text(year.name)}});
    for (const auto& unit : seed.units())
        put(QStringLiteral("unit"), unit.id,
            {{"title", text(unit.title)},
             {"description", text(unit.description)},
             {"cover", text(unit.coverImageUrl)}});
    for (const auto& lesson : seed.lessons()) {
        Json sections = Json::array();
        for (const auto& section : lesson.sections)
            sections.push_back({{"title", text(section.title)}, {"blocks", section.blocks}});
        put(QStringLiteral("lesson"), lesson.id,
            {{"title", text(lesson.title)},
             {"description", text(lesson.description)},
             {"thumbnail", text(lesson.thumbnailUrl)},
             {"sections", sections}});
    }
    for (const auto& summary : seed.summaries())
        put(QStringLiteral("summary"), summary.id,
            {{"title", text(summary.title)}, {"blocks", summary.blocks}});
    for (const auto& exercise : seed.exercises()) {
        // Solutions are kept apart from the exercises and looked up by id. A null pointer means
        // there is none, and null is stored in its place.
        const Json* solution = seed.solutionOf(exercise.id);
        put(QStringLiteral("exercise"), exercise.id,
            {{"title", text(exercise.title)},
             {"statement", exercise.statement},
             {"questions", texts(exercise.questions)},
             {"solution", solution ? *solution : Json()}});
    }
    for (const auto& quiz : seed.quizzes()) {
        // Questions stay nested in their quiz, so a path reads like ".quiz 3.questions[0].stem"
        // and leads straight to the text.
        Json questions = Json::array();
        for (const auto& question : quiz.questions) {
            // The answer key and the explanation are not part of the question record. They are
            // fetched by the question's id and joined to it here.
            const Json* key = seed.answerKeyOf(question.id);
            questions.push_back({{"stem", text(question.stem)},
                                 {"payload", question.payload},
                                 {"media", question.media.value_or(Json())},
                                 {"answer_key", key ? *key : Json()},
                                 {"explanation", text(seed.explanationOf(question.id))}});
        }
        put(QStringLiteral("quiz"), quiz.id,
            {{"title", text(quiz.title)},
             {"description", text(quiz.description)},
             {"questions", questions}});
    }
    for (const auto& card : seed.flashcards())
        put(QStringLiteral("flashcard"), card.id,
            {{"front", text(card.front)}, {"back", text(card.back)}, {"hint", text(card.hint)}});
    for (const auto& experiment : seed.experiments())
        put(QStringLiteral("experiment"), experiment.id,
            {{"title", text(experiment.title)},
             {"subtitle", text(experiment.subtitle)},
             {"description", text(experiment.description)},
             {"objective", text(experiment.objective)},
             {"thumbnail", text(experiment.thumbnailUrl)},
             {"steps", texts(experiment.steps)},
             {"theory", experiment.theory.value_or(Json())}});
    for (const auto& exam : seed.exams())
        put(QStringLiteral("exam"), exam.id, {{"title", text(exam.title)}});
    for (const auto& notification : seed.notifications())
        put(QStringLiteral("notification"), notification.id,
            {{"title", text(notification.title)}, {"body", text(notification.body)}});
    for (const auto& news : seed.news())
        put(QStringLiteral("news"), news.id, {{"text", text(news.text)}});
    return all;
}

} // namespace

// The static local is filled on the first call and lives until the program ends, so the reference
// and pointers into the seed stay valid across tests. Load warnings are kept in the result for a
// test to report, and do not stop the load here.
const data::DemoSeed::LoadResult& shippedContent() {
    static const data::DemoSeed::LoadResult result = [] {
        const core::AssetBundle bundle(QStringLiteral(ORVA_SOURCE_DIR));
        return data::DemoSeed::read(bundle, [] { return QDateTime::currentDateTimeUtc(); });
    }();
    return result;
}

// The two literals are joined at compile time, so ORVA_SOURCE_DIR has to be defined as a quoted
// string.
QString demoFolder() {
    return QStringLiteral(ORVA_SOURCE_DIR "/assets/demo");
}

const Json& everything() {
    static const Json all = gather(shippedContent().seed);
    return all;
}

// Goes depth first and calls visit for string values. Object keys are not visited but appear in
// the path; numbers, booleans and nulls are skipped. Starting at "root", the value {"a": ["x"]}
// gives one visit, with path "root.a[0]" and text "x".
void forEachText(const Json& value, const QString& where,
                 const std::function<void(const QString& where, const QString& text)>& visit) {
    if (value.is_string()) {
        visit(where, qs(value));
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            forEachText(item, where + u'.' + QString::fromStdString(key), visit);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            forEachText(value[i], where + QStringLiteral("[%1]").arg(i), visit);
    }
}

// Visits an object before the objects inside it, and looks through arrays without visiting them.
// Starting at "root", the value {"a": [{}]} gives "root" and then "root.a[0]".
void forEachObject(const Json& value, const QString& where,
                   const std::function<void(const QString& where, const Json& object)>& visit) {
    if (value.is_object()) {
        visit(where, value);
        for (const auto& [key, item] : value.items())
            forEachObject(item, where + u'.' + QString::fromStdString(key), visit);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            forEachObject(value[i], where + QStringLiteral("[%1]").arg(i), visit);
    }
}

} // namespace orva::content::test
