/*
 * Lets a test call DemoPhysicsApi as ordinary blocking code and look at its effects. The JSON
 * constants are written out before each test, api() builds the backend on first use, and settle()
 * or failure() turns an asynchronous call into a value or an error. Maintenance notices and ended
 * sessions are collected in vectors on the fixture. A test that wants other seed files writes them
 * before its first api() call, or resets m_api first. Changing a constant can shift the ids given
 * in the comments above the seeds, which run on from one unit to the next.
 */
#pragma once
// The demo backend over a small seed written to a throw-away asset root, a recording
// preference store and virtual time. Calls settle by advancing the clock past the latency.

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "core/network/current_subject.h"
#include "core/run_task.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_physics_api.h"
#include "demo_seed_fixture.h"
#include "providers/recording_local_store.h"

#include <stdexcept>
#include <vector>

namespace orva::data::test {

// Years: 1as (id 1, sort 2, streams sci = 1, let = 2), 2as (id 2, sort 1, no streams),
// 3as (id 3, sort 2, stream m = 3). Subjects: physics = 1, chemistry = 2.
inline const char* kDemoYears = R"({
  "school_years": [
    {"slug": "1as", "name": "First", "short_name": "1AS", "sort_order": 2,
     "streams": [{"slug": "sci", "name": "Sciences"}, {"slug": "let", "name": "Letters"}]},
    {"slug": "2as", "name": "Second", "sort_order": 1, "streams": []},
    {"slug": "3as", "name": "Third", "sort_order": 2, "streams": [{"slug": "m", "name": "Maths"}]}],
  "subjects": [{"slug": "physics", "name": "Physics"}, {"slug": "chemistry", "name": "Chem"}]})";

// Unit 1 (1as, sci only): lessons 1 (YouTube, 240 s), 2 (no video), 3 (URL video, empty
// thumbnail); summaries 1 "S1b" and 2 "S1a" (lesson 1; 2 sorts first and has a PDF),
// mind map 3 (lesson 2), unit-wide summary 4; exercises 1, 2 (lesson 1) and 3; quizzes 1
// (lesson 1, points 1 + 2 + 2, sort 2) and 2 (no lesson, sort 1).
inline const char* kDemoUnit1 = R"({
  "school_year_slug": "1as",
  "unit": {"number": 1, "title": "Light", "stream_slugs": ["sci"]},
  "lessons": [
    {"number": 1, "title": "L1", "video_provider": "youtube", "youtube_id": "abc",
     "duration_seconds": 240,
     "sections": [{"title": "B", "sort_order": 2},
                  {"title": "A", "sort_order": 1, "blocks": [{"type": "text", "text": "x"}]}]},
    {"number": 2, "title": "L2"},
    {"number": 3, "title": "L3", "video_provider": "url", "video_url": "https://v.example/x.mp4",
     "thumbnail_url": ""}],
  "summaries": [
    {"lesson_number": 1, "kind": "summary", "title": "S1b", "sort_order": 2},
    {"lesson_number": 1, "kind": "summary", "title": "S1a", "sort_order": 1,
     "pdf_path": "files/pdf/s.pdf"},
    {"lesson_number": 2, "kind": "mindmap", "title": "M2", "sort_order": 1},
    {"kind": "summary", "title": "Unit-wide", "sort_order": 1}],
  "exercises": [{"number": 1, "lesson_number": 1}, {"number": 2, "lesson_number": 1},
                {"number": 3}],
  "quizzes": [
    {"title": "Q1", "lesson_number": 1, "sort_order": 2, "questions": [
      {"type": "true_false", "points": 1}, {"type": "true_false", "points": 2},
      {"type": "true_false", "points": 2}]},
    {"title": "Q2", "sort_order": 1, "questions": [{"type": "true_false"}]}]})";

// Unit 2 (1as, let only): lesson 4; quiz 3 (lesson 4).
inline const char* kDemoUnit2 = R"({
  "school_year_slug": "1as",
  "unit": {"number": 2, "title": "Energy", "stream_slugs": ["let"]},
  "lessons": [{"number": 1, "title": "E1"}],
  "quizzes": [{"title": "Q3", "lesson_number": 1, "questions": [{"type": "true_false"}]}]})";

// Unit 3 (1as, every stream, no lessons); unit 4 (2as) with eight lessons, 5 to 12.
inline const char* kDemoUnit3 = R"({"school_year_slug": "1as", "unit": {"number": 3}})";
// Its own number is 1 because it is the first unit of its school year; the id 4 comes from its
// place among all units. Units 1 and 2 hold 3 + 1 lessons and unit 3 none, so these eight start at
// 5.
inline const char* kDemoUnit4 = R"({
  "school_year_slug": "2as", "unit": {"number": 1, "title": "Eight"},
  "lessons": [{"number": 1}, {"number": 2}, {"number": 3}, {"number": 4},
              {"number": 5}, {"number": 6}, {"number": 7}, {"number": 8}]})";

// All seven belong to 1as. T2 leaves out its type and Loose its unit number, so the handling of
// both missing fields can be tested.
inline const char* kDemoExams = R"({"exams": [
  {"school_year_slug": "1as", "title": "P1", "unit_number": 1, "type": "prep"},
  {"school_year_slug": "1as", "title": "P2", "unit_number": 1, "type": "prep"},
  {"school_year_slug": "1as", "title": "Series", "unit_number": 1, "type": "exercise_series"},
  {"school_year_slug": "1as", "title": "Bac", "unit_number": 1, "type": "bac"},
  {"school_year_slug": "1as", "title": "T1", "unit_number": 1, "type": "test"},
  {"school_year_slug": "1as", "title": "T2", "unit_number": 1},
  {"school_year_slug": "1as", "title": "Loose", "type": "prep"}]})";

// Experiments 1 (sort 2) and 2 (sort 1), both of lesson 1.
inline const char* kDemoExperiments = R"({"lab_experiments": [
  {"slug": "snell", "category": "optics", "title": "Snell", "school_year_slug": "1as",
   "unit_number": 1, "lesson_number": 1, "sort_order": 2},
  {"slug": "prism", "category": "optics", "title": "Prism", "school_year_slug": "1as",
   "unit_number": 1, "lesson_number": 1, "sort_order": 1}]})";

// The smallest useful catalogue: one family whose only unit is its own base, with factor 1.
inline const char* kDemoPhysicsUnits = R"({
  "families": [{"key": "length", "base": "m", "name": "Length"}],
  "units": [{"symbol": "m", "family": "length", "factor": 1, "name": "metre"}]})";

// This and the two helpers below set a single field and leave the others as constructed, so a test
// can tell which field caused a change.
inline LessonProgressUpdate percentUpdate(qint64 percent) {
    LessonProgressUpdate update;
    update.progressPercent = percent;
    return update;
}

inline LessonProgressUpdate watchedUpdate(qint64 seconds) {
    LessonProgressUpdate update;
    update.watchedSeconds = seconds;
    return update;
}

inline LessonProgressUpdate completedUpdate() {
    LessonProgressUpdate update;
    update.completed = true;
    return update;
}

// The ids of records, in order.
template <class T> QList<qint64> idsOf(const QList<T>& items) {
    QList<qint64> ids;
    for (const T& item : items)
        ids.append(item.id);
    return ids;
}

class DemoBackendFixture : public DemoSeedFixture {
protected:
    void SetUp() override {
        // The current subject lives outside the fixture, so it is cleared before and after each
        // test; otherwise a value set by one test could reach the next.
        core::setCurrentSubjectId(std::nullopt);
        writeSeed();
    }
    void TearDown() override { core::setCurrentSubjectId(std::nullopt); }

    void writeSeed() {
        writeFile("school_years.json", Json::parse(kDemoYears));
        writeFile("physics_units.json", Json::parse(kDemoPhysicsUnits));
        writeFile("units/u1.json", Json::parse(kDemoUnit1));
        writeFile("units/u2.json", Json::parse(kDemoUnit2));
        writeFile("units/u3.json", Json::parse(kDemoUnit3));
        writeFile("units/u4.json", Json::parse(kDemoUnit4));
        writeFile("exams.json", Json::parse(kDemoExams));
        writeFile("lab_experiments.json", Json::parse(kDemoExperiments));
        // The second value gives the kind of content, which need not follow the file name: the
        // four unit files share the kind "unit". They are listed in the order in which the seed
        // comments number the units.
        writeManifest({{"school_years.json", "school_years"},
                       {"physics_units.json", "physics_units"},
                       {"units/u1.json", "unit"},
                       {"units/u2.json", "unit"},
                       {"units/u3.json", "unit"},
                       {"units/u4.json", "unit"},
                       {"exams.json", "exams"},
                       {"lab_experiments.json", "lab_experiments"}});
    }

    // Built late so that a test can still change files or members first. After m_api.reset() the
    // next call builds a new backend over the same preferences and clock, much like a restart of
    // the app. References from before the reset are then dangling.
    DemoPhysicsApi& api() {
        if (!m_api)
            m_api = makeApi();
        return *m_api;
    }
    // The result points at the clock and the preferences of this fixture and its callbacks capture
    // this, so it must not outlive the fixture. Calling it directly gives a further backend that
    // shares the same stored data.
    std::unique_ptr<DemoPhysicsApi> makeApi() {
        DemoPhysicsApiDependencies deps;
        deps.appVersion = QStringLiteral("1.0.3");
        deps.bundle = std::make_shared<const core::AssetBundle>(rootPath());
        deps.clock = &m_clock;
        // Read at each call, so a test can switch m_locale without building a new backend.
        deps.localeCode = [this] { return m_locale; };
        deps.onMaintenance = [this](std::optional<QString> message) {
            m_maintenance.push_back(message);
        };
        deps.onSessionEnded = [this](core::ApiException error) {
            return sessionEnded(this, std::move(error));
        };
        deps.localStore = &m_prefs;
        deps.accounts.passwords.iterations = 1000; // fast digests
        return std::make_unique<DemoPhysicsApi>(std::move(deps));
    }

    // Runs a call through its latency on virtual time.
    template <class T> T settle(QCoro::Task<T> task) {
        // Launching starts the task, and the single step of the clock then carries it past the
        // simulated latency. The result is read only after that.
        auto launched = ::orva::test::launch(std::move(task));
        m_clock.advance(DemoFrame::latency);
        // Reached when the call waits for something besides the latency, such as a held session
        // end. It throws because this function has to return a T, and failure() lets a logic_error
        // through, so the test still fails.
        if (!launched->done)
            throw std::logic_error("the call is still running after the latency");
        if (launched->error)
            std::rethrow_exception(launched->error);
        // A task of void has no value to hand out, so this branch is compiled only for other
        // types.
        if constexpr (!std::is_void_v<T>)
            return std::move(*launched->value);
    }
    template <class T> core::ApiException failure(QCoro::Task<T> task) {
        try {
            settle(std::move(task));
        } catch (const core::ApiException& e) {
            return e;
        }
        // This records the failure without ending the test, so the caller still needs something to
        // compare; it gets an error with the code unknown.
        ADD_FAILURE() << "the call succeeded";
        return core::ApiException(core::ApiErrorCode::unknown);
    }

    // Signs in (creating the account on first use) and gives the user id.
    qint64 signIn(const QString& email = QStringLiteral("pupil@example.com"),
                  const QString& password = QStringLiteral("secret12")) {
        return settle(api().login(email, password)).user.id;
    }

    // An absent key reads as JSON null, so tests can compare without checking for presence first.
    Json stored(const QString& key) const { return m_prefs.getJson(key).value_or(Json()); }
    // Seeds the preferences directly, as if the value came from an earlier run, without going
    // through the backend.
    void storeJson(const QString& key, const Json& value) {
        m_prefs.seed(key, QString::fromStdString(value.dump()));
    }

    // A static function rather than a coroutine lambda: parameters are copied into the coroutine
    // frame, while captures would live in the lambda object and could be gone when the wait ends.
    // The error is recorded before any waiting, so a test can see it while the callback is still
    // held.
    static QCoro::Task<void> sessionEnded(DemoBackendFixture* self, core::ApiException error) {
        self->m_sessionEnds.push_back(error);
        if (self->m_holdSessionEnd) {
            // The local keeps the future in the coroutine frame for as long as the wait lasts.
            const auto held = self->m_holdSessionEnd->future();
            co_await held;
        }
    }

    ::orva::test::RecordingLocalStore m_prefs;
    QString m_locale = QStringLiteral("ar");
    std::vector<std::optional<QString>> m_maintenance;
    std::vector<core::ApiException> m_sessionEnds;
    // Empty by default, so the session callback finishes at once. A test that sets a promise here
    // keeps the callback open until it fulfils it.
    std::optional<core::SharedPromise<void>> m_holdSessionEnd;
    // Declared last so that it is destroyed first, while the preferences and the vectors it uses
    // still exist.
    std::unique_ptr<DemoPhysicsApi> m_api;
};

} // namespace orva::data::test
