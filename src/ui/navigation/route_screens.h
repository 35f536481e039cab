#pragma once
// Screens that live in features, which this layer may not include. Entries are keyed by route:
// one small tag per route names the route, how its page is pushed, and what it is opened with;
// Routes opens it (one line in routes.h's list), and the feature that owns the screen fills the
// entry when the app starts (tests fill what they open); an empty entry opens the
// placeholder. Entries are read when a page is built, so the order of filling does not matter.

#include "core/media/pdf_source.h"
#include "models/quiz_launch.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/route_args.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <typeindex>
#include <unordered_map>

class QWidget;

namespace orva::ui {

struct ScreenContext;

namespace route {

// The route's name, how its page is pushed, and a label per argument for the placeholder's
// details (none: the value alone).
struct RouteInfo {
    const char* name;
    PushKind kind = PushKind::deeper;
    std::array<const char*, 4> labels{};
};

// A route whose page is a screen opened with these arguments. Arguments left out at the end
// take the tag's `defaults()` when it has them, else their empty value.
template <class... Args> struct Screen {
    using Arguments = std::tuple<Args...>;
    using Entry = std::function<QWidget*(ScreenContext&, const Args&...)>;
    // The entry that builds `Page` from the context and the arguments.
    template <class Page> static Entry make() {
        return [](ScreenContext& context, const Args&... args) -> QWidget* {
            return new Page(context, args...);
        };
    }
};

struct Registration : Screen<> {
    static constexpr RouteInfo info{"register"};
};
// The e-mail typed on sign-in, if any.
struct ForgotPassword : Screen<std::optional<QString>> {
    static constexpr RouteInfo info{"forgot-password", PushKind::deeper, {"email"}};
};
// The e-mail the code was sent to.
struct ResetPassword : Screen<QString> {
    static constexpr RouteInfo info{"reset-password", PushKind::deeper, {"email"}};
};
struct Years : Screen<> {
    static constexpr RouteInfo info{"years"};
};
// The year's title as the caller knows it; none (never empty): the year's own name.
struct Units : Screen<qint64, std::optional<QString>> {
    static constexpr RouteInfo info{"units", PushKind::deeper, {"year", "title"}};
};
// The unit as the opener names it, and the unit's title; none: not known yet.
struct Unit : Screen<qint64, std::optional<QString>, std::optional<QString>> {
    static constexpr RouteInfo info{"unit", PushKind::deeper, {"id", "title", "subtitle"}};
};
struct Onboarding : Screen<> { // edit mode
    static constexpr RouteInfo info{"onboarding"};
};
struct Profile : Screen<> {
    static constexpr RouteInfo info{"profile"};
};
struct About : Screen<> {
    static constexpr RouteInfo info{"about"};
};
struct Settings : Screen<> {
    static constexpr RouteInfo info{"settings"};
};
struct FontSettings : Screen<> {
    static constexpr RouteInfo info{"font-settings"};
};
struct BrandSettings : Screen<> {
    static constexpr RouteInfo info{"brand-settings"};
};
struct Summary : Screen<SummaryRef> {
    static constexpr RouteInfo info{"summary", PushKind::overShell};
};
struct QuizPlayer : Screen<models::QuizLaunch> {
    static constexpr RouteInfo info{"quiz-player", PushKind::takeover};
};
// The lesson and its title as the opener shows it.
struct QuizList : Screen<qint64, QString> {
    static constexpr RouteInfo info{"quiz-list", PushKind::deeper, {"lesson", "title"}};
};
// None: the attempts of every quiz.
struct QuizHistory : Screen<std::optional<qint64>> {
    static constexpr RouteInfo info{"quiz-history", PushKind::deeper, {"quiz"}};
};
struct QuizSettings : Screen<> {
    static constexpr RouteInfo info{"quiz-settings"};
};
struct DailyChallenge : Screen<> {
    static constexpr RouteInfo info{"daily"};
};
struct Mistakes : Screen<> {
    static constexpr RouteInfo info{"mistakes"};
};
struct Planner : Screen<> {
    static constexpr RouteInfo info{"planner"};
};
struct QuizIntro : Screen<qint64> {
    static constexpr RouteInfo info{"quiz-intro", PushKind::deeper, {"id"}};
};
struct QuizReview : Screen<qint64> {
    static constexpr RouteInfo info{"quiz-review", PushKind::takeover, {"attempt"}};
};
// None: the pupil's own year.
struct Reviews : Screen<std::optional<qint64>> {
    static constexpr RouteInfo info{"reviews", PushKind::deeper, {"year"}};
};
// None: every unit of the pupil's year; the title is the unit's, shown under the page's.
struct Flashcards : Screen<std::optional<qint64>, std::optional<QString>> {
    static constexpr RouteInfo info{"flashcards", PushKind::takeover, {"unit", "title"}};
};
// The summary that holds the map, and its title as the opener knows it.
struct MindMap : Screen<qint64, std::optional<QString>> {
    static constexpr RouteInfo info{"mind-map", PushKind::deeper, {"id", "title"}};
};
struct VirtualLab : Screen<> {
    static constexpr RouteInfo info{"virtual-lab"};
};
// The experiment's slug and the title the opener shows (none: the page's own once loaded).
struct Experiment : Screen<QString, std::optional<QString>> {
    static constexpr RouteInfo info{"experiment", PushKind::deeper, {"slug", "title"}};
};
struct ExperimentFullscreen : Screen<QString> {
    static constexpr RouteInfo info{"experiment-fullscreen", PushKind::takeover, {"slug"}};
};
// The section to open at; none: the remembered one.
struct Lesson : Screen<qint64, std::optional<int>> {
    static constexpr RouteInfo info{"lesson", PushKind::deeper, {"id", "section"}};
};
// The lesson and its title as the opener shows it (none: not known).
struct LessonExercises : Screen<qint64, std::optional<QString>> {
    static constexpr RouteInfo info{"lesson-exercises", PushKind::deeper, {"id", "title"}};
};
struct Exercise : Screen<qint64> {
    static constexpr RouteInfo info{"exercise", PushKind::deeper, {"id"}};
};
// None: the pupil's own year; the segment is the tab it opens on.
struct Exams : Screen<std::optional<qint64>, ExamsSegment> {
    static constexpr RouteInfo info{"exams", PushKind::deeper, {"year", "segment"}};
};
// The series and its title as the opener shows it (none: the series' own once loaded).
struct ExamSeries : Screen<qint64, std::optional<QString>> {
    static constexpr RouteInfo info{"exam-series", PushKind::deeper, {"id", "title"}};
};
// The exam, its title, whether the opener knows of a solution, and the tab it opens on.
struct ExamPdf : Screen<qint64, QString, bool, ExamPdfTab> {
    static constexpr RouteInfo info{
        "exam-pdf", PushKind::takeover, {"id", "title", "solution", "tab"}};
};
// The lesson and its title as the opener shows it.
struct LessonPage : Screen<qint64, QString> {
    static constexpr RouteInfo info{"lesson-page", PushKind::takeover, {"id", "title"}};
};
// The document, its title, whether it may be saved, and the version a saved copy must match.
struct Pdf : Screen<core::PdfSource, QString, bool, std::optional<QDateTime>> {
    static constexpr RouteInfo info{
        "pdf", PushKind::takeover, {"source", "title", "downloadable", "version"}};
    // Left out, a document may be saved.
    static Arguments defaults() { return {{}, {}, true, {}}; }
};
// Not a page: opens the notifications sheet over `from`; ends once it has closed.
struct NotificationsSheet {
    using Entry = std::function<QCoro::Task<void>(ScreenContext&, QWidget* from)>;
};
struct Search : Screen<> {
    static constexpr RouteInfo info{"search"};
};
struct Credits : Screen<> {
    static constexpr RouteInfo info{"credits"};
};
// Not a page: opens the subject switcher over `from`; ends once it has closed.
struct SubjectSwitcher {
    using Entry = std::function<QCoro::Task<void>(ScreenContext&, QWidget* from)>;
};

} // namespace route

class RouteScreens {
public:
    template <class Route> void install(typename Route::Entry entry) {
        m_entries[typeid(Route)] = std::make_shared<const typename Route::Entry>(std::move(entry));
    }
    // The route opens a `Page` built from the context and the route's arguments.
    template <class Route, class Page> void install() {
        install<Route>(Route::template make<Page>());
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
