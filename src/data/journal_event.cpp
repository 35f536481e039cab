/*
 * Converts journal events to compact JSON and back, gives related events a common key and defines
 * their display order. The type table serves both directions, so an event written by toJson is
 * recognised again by tryParse. Optional fields are left out when unset and come back unset, while
 * an event lacking its id, type or time is rejected whole.
 */
#include "data/journal_event.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "models/wire_table.h"

namespace orva::data {

using namespace core::read;
using models::WireName;

namespace {

// These texts are what stored events carry. Changing one makes tryParse reject the events already
// written with it.
constexpr std::array<WireName<JournalEventType>, 9> types{{
    {JournalEventType::lessonStudied, u"lesson"},
    {JournalEventType::lessonCompleted, u"lesson_done"},
    {JournalEventType::exerciseSolved, u"exercise_solved"},
    {JournalEventType::exerciseAttempted, u"exercise_tried"},
    {JournalEventType::quiz, u"quiz"},
    {JournalEventType::dailyChallenge, u"daily"},
    {JournalEventType::mistakes, u"mistakes"},
    {JournalEventType::labRun, u"lab"},
    {JournalEventType::flashcards, u"flashcards"},
}};

// Only a real JSON boolean counts; 1 or "true" gives nullopt, which differs from false.
std::optional<bool> jsonBool(const Json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    return std::nullopt;
}

template <class T> void putValue(Json& out, const char* key, const std::optional<T>& value) {
    if (value)
        out[key] = *value;
}

} // namespace

QString wire(JournalEventType type) {
    return models::wireOf(types, type);
}

std::optional<JournalEventType> journalEventTypeFromWire(const QString& text) {
    return models::lookupWire(types, std::optional<QString>(text));
}

// Studying and completing lesson 7 both give "lesson:7", and solved and attempted exercises share
// a key likewise. Flashcards without a reference use "flashcards:0", so they still coalesce; other
// types get no key.
std::optional<QString> JournalEvent::coalesceKey() const {
    switch (type) {
    case JournalEventType::lessonStudied:
    case JournalEventType::lessonCompleted:
        if (refId)
            return QStringLiteral("lesson:") + QString::number(*refId);
        return std::nullopt;
    case JournalEventType::exerciseSolved:
    case JournalEventType::exerciseAttempted:
        if (refId)
            return QStringLiteral("exercise:") + QString::number(*refId);
        return std::nullopt;
    case JournalEventType::flashcards:
        return QStringLiteral("flashcards:") + QString::number(refId.value_or(0));
    default:
        return std::nullopt;
    }
}

Json JournalEvent::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["type"] = wire(type);
    // Milliseconds always; QDateTime holds no finer digits, so the microsecond part is zero.
    out["at"] = at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
    putValue(out, "ref", refId);
    putValue(out, "slug", slug);
    putValue(out, "title", title);
    putValue(out, "sub", subtitle);
    putValue(out, "pct", percent);
    putValue(out, "score", score);
    putValue(out, "max", maxScore);
    putValue(out, "passed", passed);
    putValue(out, "finished", finished);
    putValue(out, "attempt", attemptId);
    putValue(out, "sec", seconds);
    // A count of 1 is implied by absence, and tryParse restores it.
    if (count != 1)
        out["n"] = count;
    return out;
}

std::optional<JournalEvent> JournalEvent::tryParse(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    const std::optional<QString> typeText = optText(value, "type");
    const auto type = typeText ? journalEventTypeFromWire(*typeText) : std::nullopt;
    const auto at = core::asDate(field(value, "at"));
    const auto id = optText(value, "id");
    // Checked before anything is filled in, so a returned event has a known type, a valid time and
    // a non-empty id.
    if (!type || !at || !at->isValid() || !id || id->isEmpty())
        return std::nullopt;
    JournalEvent e;
    e.id = *id;
    e.type = *type;
    e.at = at->toUTC();
    e.refId = optInteger(value, "ref");
    e.slug = optText(value, "slug");
    e.title = optText(value, "title");
    e.subtitle = optText(value, "sub");
    e.percent = asDouble(field(value, "pct"));
    e.score = asDouble(field(value, "score"));
    e.maxScore = asDouble(field(value, "max"));
    e.passed = jsonBool(field(value, "passed"));
    e.finished = jsonBool(field(value, "finished"));
    e.attemptId = optInteger(value, "attempt");
    e.seconds = optInteger(value, "sec");
    const std::optional<qint64> n = optInteger(value, "n");
    // Missing, zero or negative counts become 1, and values above INT_MAX are clamped before the
    // cast: 5 stays 5, -3 gives 1.
    e.count = n && *n > 1 ? static_cast<int>(std::min<qint64>(*n, INT_MAX)) : 1;
    return e;
}

// Negative puts a first. Equal times fall back to the id in descending order, which keeps the
// order stable between runs.
int JournalEvent::newestFirst(const JournalEvent& a, const JournalEvent& b) {
    if (a.at != b.at)
        return a.at > b.at ? -1 : 1;
    return b.id.compare(a.id, Qt::CaseSensitive);
}

} // namespace orva::data
