// Every record reader of the models layer accepts any JSON.
#include "models/app_config_data.h"
#include "models/app_link.h"
#include "models/content_block.h"
#include "models/curriculum.h"
#include "models/download.h"
#include "models/exam.h"
#include "models/exercise.h"
#include "models/experiment.h"
#include "models/flashcard.h"
#include "models/font_settings.h"
#include "models/home.h"
#include "models/lab_run.h"
#include "models/lesson.h"
#include "models/library.h"
#include "models/notification.h"
#include "models/practice_set.h"
#include "models/quiz.h"
#include "models/quiz_attempt.h"
#include "models/quiz_settings.h"
#include "models/quiz_submission.h"
#include "models/search_hit.h"
#include "models/subject.h"
#include "models/summary.h"
#include "models/user.h"

#include "core/json/json.h"
#include "support/deep_json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {

// The test gives all these names the same value in one object, so a reader finds its listed fields
// present but ill-typed, not absent. A field whose name is not here is only ever read as missing.
// When a reader learns a new key, add it here, or its conversion is not tried with odd values.
const char* const keys[] = {
    "id",
    "slug",
    "name",
    "subtitle",
    "icon",
    "gradient_from",
    "gradient_to",
    "streams",
    "units_count",
    "lessons_count",
    "year",
    "units",
    "school_year_id",
    "number",
    "title",
    "description",
    "color",
    "domain",
    "cover_image_url",
    "completed_lessons_count",
    "progress_percent",
    "counts",
    "unit_id",
    "type",
    "text",
    "latex",
    "tex",
    "equation",
    "caption",
    "term",
    "items",
    "variant",
    "tone",
    "url",
    "aspect",
    "x",
    "y",
    "series",
    "markers",
    "headers",
    "rows",
    "n",
    "blocks",
    "root",
    "label",
    "children",
    "unit",
    "min",
    "max",
    "step",
    "points",
    "smooth",
    "video",
    "video_provider",
    "provider",
    "video_url",
    "youtube_id",
    "duration_seconds",
    "thumbnail_url",
    "has_video",
    "is_favorite",
    "progress",
    "has_page",
    "documents_count",
    "is_downloadable",
    "sections",
    "summary",
    "has_summary",
    "summary_id",
    "exercises_count",
    "quizzes",
    "experiments",
    "next",
    "html_url",
    "documents",
    "kind",
    "updated_at",
    "lesson_id",
    "watched_seconds",
    "completed",
    "completed_at",
    "last_opened_at",
    "has_pdf",
    "pdf_url",
    "lesson",
    "exercise_id",
    "solved",
    "solved_at",
    "solution_viewed",
    "solution_viewed_at",
    "lesson_title",
    "difficulty",
    "has_solution",
    "statement",
    "questions",
    "solution",
    "stream_id",
    "duration_minutes",
    "has_file",
    "solution_file_url",
    "solution_url",
    "exams_count",
    "exams",
    "category",
    "reveal_policy",
    "default_mode",
    "time_limit_seconds",
    "pass_percent",
    "max_score",
    "attempts_count",
    "best_percent",
    "last_submitted_at",
    "sort_order",
    "last_run_at",
    "target",
    "action",
    "data",
    "read_at",
    "is_read",
    "published_at",
    "body",
    "continue_learning",
    "daily_challenge",
    "streak",
    "week",
    "active",
    "current",
    "best",
    "stats",
    "recent_attempts",
    "lab_runs",
    "average_percent",
    "item",
    "email",
    "email_verified",
    "email_verified_at",
    "avatar_url",
    "has_password",
    "providers",
    "social_providers",
    "school_year",
    "stream",
    "locale",
    "created_at",
    "last_login_at",
    "is_device_account",
    "phone",
    "birth_date",
    "user",
    "token",
    "short_name",
    "shortName",
    "palette",
    "has_lab",
    "coefficient",
    "is_hidden",
    "min_version",
    "latest_version",
    "store_urls",
    "maintenance",
    "features",
    "google",
    "news",
    "links",
    "subjects",
    "windows",
    "server_client_id",
    "sheet_title",
    "review",
    "ease",
    "interval_days",
    "flashcard_decks",
    "mindmaps",
    "summaries",
    "mistakes_count",
    "default_params",
    "steps",
    "theory",
    "quiz",
    "objective",
    "key",
    "relative_path",
    "size_bytes",
    "downloaded_at",
    "finished",
    "experiment_id",
    "front",
    "back",
    "hint",
    "flashcard_id",
};

// These go into "type" one at a time. A block reader that picks its branch by type needs a real
// type name before it looks at the fields of that branch; with an odd value there, those fields
// might never be read.
const char* const blockTypes[] = {
    "heading", "section",   "paragraph", "text",    "formula",   "chem",   "equation", "definition",
    "bullets", "numbered",  "checklist", "factors", "icon_grid", "note",   "image",    "chart",
    "table",   "questions", "example",   "answer",  "mindmap",   "divider"};

// Returning at all is the whole check: results are thrown away, and the caller watches for
// exceptions. Calls chained onto a reader, such as posterUrl(), link() or toJson(), run code that
// works later on what the reader kept, so bad input that was stored quietly is caught too. The
// first throw skips the remaining readers, and the failure message shows the input, not which
// reader threw.
void readEverything(const Json& object) {
    (void)SchoolYear::fromJson(object);
    (void)YearDetail::fromJson(object);
    (void)UnitDetail::fromJson(object);
    (void)UnitRef::maybe(object);
    (void)LessonRef::maybe(object);
    (void)ContentBlock::listFromJson(Json::array({object}));
    (void)ChartAxis::fromJson(object);
    (void)LessonDetail::fromJson(object);
    (void)LessonDocument::tryParse(object);
    (void)LessonVideo::fromJson(object).posterUrl();
    (void)SummaryDetail::fromJson(object).mindmap();
    (void)ExerciseDetail::fromJson(object);
    (void)ExerciseSolution::fromJson(object, 1);
    (void)ExamListEntry::fromJson(object);
    (void)ExamSeries::fromJson(object).forStream(1);
    (void)QuizListItem::fromJson(object);
    (void)ExperimentSummary::tryParse(object);
    (void)Quiz::fromJson(object);
    // The loop casts each number from 0 up to and including unknown, so it relies on unknown being
    // the last enumerator and on the values having no gaps. A question type declared after unknown
    // would not be tried.
    for (int t = 0; t <= static_cast<int>(QuestionType::unknown); ++t) {
        // No answer is a valid outcome for ill-typed input. Only an answer that was read goes
        // through the state, text, hash and upload calls.
        if (const auto answer = QuizAnswer::fromJson(static_cast<QuestionType>(t), object)) {
            (void)answer->isAnswered();
            (void)answer->toString();
            (void)qHash(*answer);
            (void)SubmittedAnswer{1, answer, true}.toJson();
        }
    }
    (void)QuestionVerdict::fromJson(object).parsedAnswer();
    (void)QuizAttemptResult::fromJson(object);
    (void)DailyChallenge::fromJson(object);
    (void)MistakesSet::fromJson(object);
    (void)AppLink::fromJson(object);
    (void)AppNotification::fromJson(object).link();
    (void)SearchHit::fromJson(object).link();
    (void)HomeData::fromJson(object);
    (void)LibraryData::fromJson(object);
    (void)FavoriteItem::tryParse(object);
    (void)AuthResult::fromJson(object).user.toJson();
    (void)AppUser::fromJson(object).firstName();
    (void)Subject::fromJson(object).toJson();
    // The config needs a name of its own. Looping directly over the news of a temporary would
    // leave the range pointing into an object already destroyed in language modes before C++23.
    const auto config = AppConfigData::fromJson(object);
    for (const NewsItem& item : config.news)
        (void)item.uri();
    (void)Flashcard::fromJson(object);
    (void)ReviewsHub::fromJson(object);
    (void)ExperimentDetail::tryParse(object);
    (void)LabRunSummary::fromJson(object);
    (void)LabRunUpload{object, object, -1}.toJson();
    (void)LabRunUpload{object, object, 0}.finished();
    // A refused record is fine here. One that is accepted must also be writable again.
    if (const auto file = DownloadedFile::tryParse(object))
        (void)file->toJson();
}

} // namespace

// Each value is tried in four ways: under every key including "type", with each block type set,
// with each link type set, and as the whole document. That makes 1 + 22 + 1 = 24 runs of
// readEverything per value, besides the direct link checks.
TEST(ModelReaders, NeverThrowOnIllTypedFields) {
    // The values sit at the edges of conversions: 1e300 is finite but fits no integer type,
    // 18446744073709551615 is the largest unsigned 64-bit number and overflows a signed one, -0.5
    // has no whole part, and the string of two spaces is empty only once trimmed.
    const Json odd[] = {Json(),
                        Json(true),
                        Json(-1),
                        Json(1e300),
                        Json(-0.5),
                        Json(""),
                        Json("  "),
                        Json("x"),
                        Json::array(),
                        Json::array({1, "a", nullptr}),
                        Json::object(),
                        Json::parse(R"({"a": [1, {"b": null}]})"),
                        Json(18446744073709551615ull)};
    for (const Json& value : odd) {
        Json object = Json::object();
        for (const char* key : keys)
            object[key] = value;
        // At this point "type" still holds the odd value, so this run covers a type that is itself
        // ill-typed.
        EXPECT_NO_THROW(readEverything(object)) << value.dump();
        for (const char* type : blockTypes) {
            // Only "type" changes. The other keys keep the odd value, so the chosen branch meets
            // ill-typed fields.
            object["type"] = type;
            EXPECT_NO_THROW(readEverything(object)) << type << " " << value.dump();
        }
        // Link targets use another set of type names, and only "mindmap" is also a block type. The
        // three readers are called directly so that a failure points at one of them.
        for (const char* type : {"exam", "experiment", "url", "mindmap", "quiz", "lesson"}) {
            object["type"] = type;
            EXPECT_NO_THROW((void)AppLink::fromJson(object)) << type << " " << value.dump();
            EXPECT_NO_THROW((void)SearchHit::fromJson(object).link()) << type;
            EXPECT_NO_THROW((void)FavoriteItem::tryParse(object)) << type;
        }
        // Here the odd value is the root itself, so the readers meet null, a number or an array
        // where they expect an object.
        EXPECT_NO_THROW(readEverything(value)) << value.dump();
    }
}

// Values nested far past any stack: settings texts are refused where they are parsed, and a
// deep value already in hand (a notification target's title) is read without recursion.
TEST(ModelReaders, SurviveHostileNesting) {
    const QString deepText = QString::fromStdString(test::deepListText());
    // Refused text shows up as plain defaults, not as an error, so equality with a default record
    // is the sign of refusal.
    EXPECT_EQ(QuizSettings::decode(deepText), QuizSettings{});
    EXPECT_EQ(FontSettings::decode(deepText), FontSettings{});

    Json target = {{"type", "exam"}, {"id", 1}};
    // The deep list is put in as a built value and never goes through the parser, which leaves the
    // link reader alone to cope with the depth.
    target["title"] = test::deepList();
    const AppLink link = AppLink::fromJson(target);
    // The pointer is null when the link holds another alternative and otherwise points into link,
    // so link must outlive it.
    const auto* exam = std::get_if<ExamLink>(&link);
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->id, 1);
    // A title that is not a string is kept as its JSON text. Each level adds one opening and one
    // closing bracket, so three levels give "[[[]]]", 6 characters. A missing title counts as size
    // 0 and fails here.
    EXPECT_EQ(exam->title.value_or(QString()).size(), 2 * test::kHostileDepth);
}
