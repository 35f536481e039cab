#pragma once
// Physical feedback of selections, successes and errors, honouring the pupil's vibration and
// sound switches. Any settings record with `vibration` and `sound` fields can be passed.

#include <concepts>
#include <optional>

namespace orva::core {

struct FeedbackSwitches {
    bool vibration = true;
    bool sound = true;
};

template <class S>
concept HasFeedbackSwitches = requires(const S& s) {
    { s.vibration } -> std::convertible_to<bool>;
    { s.sound } -> std::convertible_to<bool>;
};

class Haptics {
public:
    // A selection click unless vibration is off (no settings: on).
    static void selection() { selectionWith(nullptr); }
    template <HasFeedbackSwitches S> static void selection(const S& settings) {
        const FeedbackSwitches f = switchesOf(settings);
        selectionWith(&f);
    }
    template <HasFeedbackSwitches S> static void selection(const std::optional<S>& settings) {
        settings ? selection(*settings) : selection();
    }

    // A medium impact unless vibration is off (no settings: on), then the click sound only
    // when settings are given and their sound is on.
    static void success() { successWith(nullptr); }
    template <HasFeedbackSwitches S> static void success(const S& settings) {
        const FeedbackSwitches f = switchesOf(settings);
        successWith(&f);
    }
    template <HasFeedbackSwitches S> static void success(const std::optional<S>& settings) {
        settings ? success(*settings) : success();
    }

    // A heavy impact when vibration is on; no sound.
    template <HasFeedbackSwitches S> static void error(const S& settings) {
        errorWith(switchesOf(settings));
    }

    // A medium impact, always.
    static void medium();
    // A light impact, always.
    static void light();

private:
    template <class S> static FeedbackSwitches switchesOf(const S& s) {
        return {static_cast<bool>(s.vibration), static_cast<bool>(s.sound)};
    }
    static void selectionWith(const FeedbackSwitches* settings);
    static void successWith(const FeedbackSwitches* settings);
    static void errorWith(const FeedbackSwitches& settings);
};

} // namespace orva::core
