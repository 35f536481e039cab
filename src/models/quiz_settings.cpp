/*
 * Converts the player settings between the record and its stored JSON text. Writing goes from
 * toJson to encode; reading goes from decode to fromJson, which pulls each field through a typed
 * reader. Those readers throw a private marker type on a wrong type, and fromJson catches it and
 * returns the defaults, so the exception does not leave this code.
 */
#include "models/quiz_settings.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orva::models {

namespace {

// A stored value that does not have the expected type: the record falls back as a whole.
struct WrongType {};

// Null gives the fallback, but any other value that is not a boolean, such as 1 or "true", throws
// and so discards the whole record.
bool readBool(const Json& map, const char* key, bool fallback) {
    const Json& v = core::field(map, key);
    if (v.is_null())
        return fallback;
    if (!v.is_boolean())
        throw WrongType{};
    return v.get<bool>();
}

// Truncated toward zero, saturating at the int range.
int readInt(const Json& map, const char* key, int fallback) {
    const Json& v = core::field(map, key);
    if (v.is_null())
        return fallback;
    if (!v.is_number())
        throw WrongType{};
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    // Clamped while still a double, since converting a double outside the int range is undefined
    // behaviour. For example 12.9 gives 12, -12.9 gives -12 and 1e12 gives 2147483647.
    if (v.is_number_float())
        return int(std::clamp(std::trunc(v.get<double>()), double(lo), double(hi)));
    // Tested before the signed read: a number above the qint64 range would turn negative there and
    // clamp to the lowest int instead of the highest. No lower bound is needed here.
    if (v.is_number_unsigned())
        return int(std::min<quint64>(v.get<quint64>(), quint64(hi)));
    return int(std::clamp<qint64>(v.get<qint64>(), lo, hi));
}

} // namespace

QString quizRevealName(QuizReveal reveal) {
    // These names are the stored format. fromJson compares with "atEnd", so changing it in one
    // place only would make saved records read back as immediate.
    return reveal == QuizReveal::atEnd ? QStringLiteral("atEnd") : QStringLiteral("immediate");
}

Json QuizSettings::toJson() const {
    Json out = Json::object();
    out["timerEnabled"] = timerEnabled;
    out["timerMinutes"] = timerMinutes;
    out["autoNext"] = autoNext;
    out["animations"] = animations;
    out["vibration"] = vibration;
    out["sound"] = sound;
    out["shuffleQuestions"] = shuffleQuestions;
    out["shuffleOptions"] = shuffleOptions;
    out["revealMode"] = quizRevealName(revealMode);
    out["revealDelaySeconds"] = revealDelaySeconds;
    return out;
}

QString QuizSettings::encode() const {
    return core::toQString(toJson().dump());
}

QuizSettings QuizSettings::fromJson(const Json& value) {
    if (!value.is_object())
        return {};
    // The record is filled inside the try block, so a half-read one is dropped when a reader
    // throws. Each field's default serves as its own fallback.
    try {
        QuizSettings s;
        s.timerEnabled = readBool(value, "timerEnabled", s.timerEnabled);
        s.timerMinutes = readInt(value, "timerMinutes", s.timerMinutes);
        s.autoNext = readBool(value, "autoNext", s.autoNext);
        s.animations = readBool(value, "animations", s.animations);
        s.vibration = readBool(value, "vibration", s.vibration);
        s.sound = readBool(value, "sound", s.sound);
        s.shuffleQuestions = readBool(value, "shuffleQuestions", s.shuffleQuestions);
        s.shuffleOptions = readBool(value, "shuffleOptions", s.shuffleOptions);
        const Json& reveal = core::field(value, "revealMode");
        // Does not throw, unlike the other fields: null, a number or an unfamiliar string all read
        // as immediate, and the rest of the record is kept.
        s.revealMode = reveal.is_string() && reveal.get_ref<const std::string&>() == "atEnd"
                           ? QuizReveal::atEnd
                           : QuizReveal::immediate;
        s.revealDelaySeconds = readInt(value, "revealDelaySeconds", s.revealDelaySeconds);
        return s;
    } catch (const WrongType&) {
        return {};
    }
}

QuizSettings QuizSettings::decode(const QString& text) {
    return fromJson(core::parseJson(core::toStdString(text)));
}

// An unset change keeps the current value, while one set to false or 0 does replace it. Fields
// without a counterpart in Changes come along with the copy.
QuizSettings QuizSettings::copyWith(const Changes& c) const {
    QuizSettings s = *this;
    s.timerEnabled = c.timerEnabled.value_or(s.timerEnabled);
    s.timerMinutes = c.timerMinutes.value_or(s.timerMinutes);
    s.animations = c.animations.value_or(s.animations);
    s.vibration = c.vibration.value_or(s.vibration);
    s.sound = c.sound.value_or(s.sound);
    s.revealMode = c.revealMode.value_or(s.revealMode);
    s.revealDelaySeconds = c.revealDelaySeconds.value_or(s.revealDelaySeconds);
    return s;
}

size_t qHash(const QuizSettings& s, size_t seed) {
    return qHashMulti(seed, s.timerEnabled, s.timerMinutes, s.autoNext, s.animations, s.vibration,
                      s.sound, s.shuffleQuestions, s.shuffleOptions, int(s.revealMode),
                      s.revealDelaySeconds);
}

} // namespace orva::models
