#pragma once
// Screens that live in features, which this layer may not include. Entries are keyed by route:
// one small type per route names what the route is opened with and what its entry makes. Each
// feature fills its own entries when the app starts (tests fill what they open); an empty
// entry opens the placeholder. Entries are read when a page is built, so the order of filling
// does not matter.

#include "models/quiz_launch.h"
#include "ui/navigation/route_args.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

class QWidget;

namespace orva::ui {

struct ScreenContext;

namespace route {

using MakeScreen = std::function<QWidget*(ScreenContext&)>;

struct Registration {
    using Entry = MakeScreen;
};
struct ForgotPassword {
    // The e-mail typed on sign-in, if any.
    using Entry = std::function<QWidget*(ScreenContext&, const std::optional<QString>& email)>;
};
struct ResetPassword {
    // The e-mail the code was sent to.
    using Entry = std::function<QWidget*(ScreenContext&, const QString& email)>;
};
struct Years {
    using Entry = MakeScreen;
};
struct Units {
    // The year's title as the caller knows it; none: the year's own name.
    using Entry =
        std::function<QWidget*(ScreenContext&, qint64 yearId, const std::optional<QString>& title)>;
};
struct Unit {
    // The unit as the opener names it, and the unit's title; none: not known yet.
    using Entry =
        std::function<QWidget*(ScreenContext&, qint64 unitId, const std::optional<QString>& title,
                               const std::optional<QString>& subtitle)>;
};
struct Onboarding { // edit mode
    using Entry = MakeScreen;
};
struct Profile {
    using Entry = MakeScreen;
};
struct About {
    using Entry = MakeScreen;
};
struct Settings {
    using Entry = MakeScreen;
};
struct FontSettings {
    using Entry = MakeScreen;
};
struct BrandSettings {
    using Entry = MakeScreen;
};
struct Summary {
    using Entry = std::function<QWidget*(ScreenContext&, const SummaryRef& ref)>;
};
struct QuizPlayer {
    using Entry = std::function<QWidget*(ScreenContext&, const models::QuizLaunch& launch)>;
};
struct QuizList {
    // The lesson and its title as the opener shows it.
    using Entry = std::function<QWidget*(ScreenContext&, qint64 lessonId, const QString& title)>;
};
struct QuizHistory {
    // None: the attempts of every quiz.
    using Entry = std::function<QWidget*(ScreenContext&, std::optional<qint64> quizId)>;
};
struct QuizSettings {
    using Entry = MakeScreen;
};
struct DailyChallenge {
    using Entry = MakeScreen;
};
struct Mistakes {
    using Entry = MakeScreen;
};
struct QuizIntro {
    using Entry = std::function<QWidget*(ScreenContext&, qint64 quizId)>;
};
struct QuizReview {
    using Entry = std::function<QWidget*(ScreenContext&, qint64 attemptId)>;
};
// Not a page: opens the notifications sheet over `from`.
struct NotificationsSheet {
    using Entry = std::function<void(ScreenContext&, QWidget* from)>;
};

} // namespace route

class RouteScreens {
public:
    template <class Route> void install(typename Route::Entry entry) {
        m_entries[typeid(Route)] = std::make_shared<const typename Route::Entry>(std::move(entry));
    }
    // The route's entry; empty while no feature filled it.
    template <class Route> typename Route::Entry entry() const {
        const auto found = m_entries.find(typeid(Route));
        if (found == m_entries.end())
            return {};
        return *std::static_pointer_cast<const typename Route::Entry>(found->second);
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<const void>> m_entries;
};

} // namespace orva::ui
