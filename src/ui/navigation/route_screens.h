#pragma once
// Screens that live in features, which this layer may not include. Each feature fills its
// entries when the app starts (tests fill what they open); an empty entry opens the
// placeholder. Entries are read when a page is built, so the order of filling does not matter.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orva::ui {

struct ScreenContext;

struct RouteScreens {
    using Plain = std::function<QWidget*(ScreenContext&)>;
    using WithOptText = std::function<QWidget*(ScreenContext&, const std::optional<QString>&)>;
    using WithText = std::function<QWidget*(ScreenContext&, const QString&)>;

    inline static Plain registration;
    inline static WithOptText forgotPassword; // the e-mail typed on sign-in, if any
    inline static WithText resetPassword;     // the e-mail the code was sent to
    inline static Plain onboarding;           // edit mode
    inline static Plain profile;
    inline static Plain about;
    inline static Plain settings;
    inline static Plain fontSettings;
    inline static Plain brandSettings;
};

} // namespace orva::ui
