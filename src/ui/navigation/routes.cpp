#include "ui/navigation/routes.h"

#include "ui/navigation/placeholder_page.h"
#include "ui/navigation/route_screens.h"
#include "ui/screen/screen_context.h"

namespace orva::ui {

namespace {

// Each builder makes a placeholder until the route's screen exists.
AppPage placeholderRoute(QString name, PushKind kind, const QStringList& args = {}) {
    QString details = name;
    if (!args.isEmpty())
        details += QStringLiteral(" — ") + args.join(QStringLiteral(", "));
    return AppPage{
        name,
        [name, details](ScreenContext&) -> QWidget* { return new PlaceholderPage(name, details); },
        kind};
}

// A route whose screen a feature may have filled in; until it has, the placeholder. The entry
// is looked up when the page is built.
template <typename MakeScreen> AppPage featureRoute(AppPage fallback, MakeScreen makeScreen) {
    fallback.builder = [placeholder = std::move(fallback.builder),
                        makeScreen](ScreenContext& context) -> QWidget* {
        if (QWidget* screen = makeScreen(context))
            return screen;
        return placeholder(context);
    };
    return fallback;
}

QString routeArg(const char* label, const QString& value) {
    return QLatin1String(label) + QLatin1Char(' ') +
           (value.isEmpty() ? QStringLiteral("\"\"") : value);
}
QString routeArg(const char* label, qint64 value) {
    return routeArg(label, QString::number(value));
}
QString routeArg(const char* label, const std::optional<QString>& value) {
    return routeArg(label, value.value_or(QStringLiteral("none")));
}
QString routeArg(const char* label, std::optional<qint64> value) {
    return routeArg(label, value ? QString::number(*value) : QStringLiteral("none"));
}
QString routeFlag(const char* label, bool value) {
    return routeArg(label, value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

AppPage Routes::units(qint64 schoolYearId, const QString& yearTitle) {
    return featureRoute(
        placeholderRoute(QStringLiteral("units"), PushKind::deeper,
                         {routeArg("year", schoolYearId), routeArg("title", yearTitle)}),
        [schoolYearId, yearTitle](ScreenContext& c) -> QWidget* {
            const auto make = c.routes.entry<route::Units>();
            return make ? make(c, schoolYearId,
                               yearTitle.isEmpty() ? std::nullopt : std::optional(yearTitle))
                        : nullptr;
        });
}
AppPage Routes::unit(qint64 id, OptText title, OptText subtitle) {
    return featureRoute(placeholderRoute(QStringLiteral("unit"), PushKind::deeper,
                                         {routeArg("id", id), routeArg("title", title),
                                          routeArg("subtitle", subtitle)}),
                        [id, title, subtitle](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::Unit>();
                            return make ? make(c, id, title, subtitle) : nullptr;
                        });
}
AppPage Routes::search() {
    return placeholderRoute(QStringLiteral("search"), PushKind::deeper);
}
AppPage Routes::credits() {
    return placeholderRoute(QStringLiteral("credits"), PushKind::deeper);
}
AppPage Routes::lesson(qint64 id, std::optional<int> initialSection) {
    return placeholderRoute(
        QStringLiteral("lesson"), PushKind::deeper,
        {routeArg("id", id),
         routeArg("section", initialSection ? std::optional<qint64>(*initialSection)
                                            : std::optional<qint64>())});
}
AppPage Routes::lessonPage(qint64 lessonId, const QString& lessonTitle) {
    return placeholderRoute(QStringLiteral("lesson-page"), PushKind::takeover,
                            {routeArg("id", lessonId), routeArg("title", lessonTitle)});
}
AppPage Routes::summary(const SummaryRef& ref) {
    return featureRoute(
        placeholderRoute(QStringLiteral("summary"), PushKind::overShell, {describe(ref)}),
        [ref](ScreenContext& c) -> QWidget* {
            const auto make = c.routes.entry<route::Summary>();
            return make ? make(c, ref) : nullptr;
        });
}
AppPage Routes::exercise(qint64 id) {
    return placeholderRoute(QStringLiteral("exercise"), PushKind::deeper, {routeArg("id", id)});
}
AppPage Routes::lessonExercises(qint64 lessonId, OptText lessonTitle) {
    return placeholderRoute(QStringLiteral("lesson-exercises"), PushKind::deeper,
                            {routeArg("id", lessonId), routeArg("title", lessonTitle)});
}
AppPage Routes::exams(OptId schoolYearId) {
    return placeholderRoute(QStringLiteral("exams"), PushKind::deeper,
                            {routeArg("year", schoolYearId)});
}
AppPage Routes::examSeries(qint64 id, OptText title) {
    return placeholderRoute(QStringLiteral("exam-series"), PushKind::deeper,
                            {routeArg("id", id), routeArg("title", title)});
}
AppPage Routes::examPdf(qint64 id, const QString& title, bool hasSolution, ExamPdfTab initialTab) {
    return placeholderRoute(
        QStringLiteral("exam-pdf"), PushKind::takeover,
        {routeArg("id", id), routeArg("title", title), routeFlag("solution", hasSolution),
         routeArg("tab", initialTab == ExamPdfTab::solution ? QStringLiteral("solution")
                                                            : QStringLiteral("paper"))});
}
AppPage Routes::pdf(const core::PdfSource& source, const QString& title, bool downloadable,
                    std::optional<QDateTime> version) {
    return placeholderRoute(
        QStringLiteral("pdf"), PushKind::takeover,
        {routeArg("source", core::pdfDisplayName(source)), routeArg("title", title),
         routeFlag("downloadable", downloadable),
         routeArg("version", version ? std::optional(version->toString(Qt::ISODate))
                                     : std::optional<QString>())});
}
AppPage Routes::quizList(qint64 lessonId, const QString& title) {
    return featureRoute(placeholderRoute(QStringLiteral("quiz-list"), PushKind::deeper,
                                         {routeArg("lesson", lessonId), routeArg("title", title)}),
                        [lessonId, title](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::QuizList>();
                            return make ? make(c, lessonId, title) : nullptr;
                        });
}
AppPage Routes::quizIntro(qint64 id) {
    return featureRoute(
        placeholderRoute(QStringLiteral("quiz-intro"), PushKind::deeper, {routeArg("id", id)}),
        [id](ScreenContext& c) -> QWidget* {
            const auto make = c.routes.entry<route::QuizIntro>();
            return make ? make(c, id) : nullptr;
        });
}
AppPage Routes::quizPlayer(const models::QuizLaunch& launch) {
    return featureRoute(
        placeholderRoute(QStringLiteral("quiz-player"), PushKind::takeover, {launch.toString()}),
        [launch](ScreenContext& c) -> QWidget* {
            const auto make = c.routes.entry<route::QuizPlayer>();
            return make ? make(c, launch) : nullptr;
        });
}
AppPage Routes::quizReview(qint64 attemptId) {
    return featureRoute(placeholderRoute(QStringLiteral("quiz-review"), PushKind::takeover,
                                         {routeArg("attempt", attemptId)}),
                        [attemptId](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::QuizReview>();
                            return make ? make(c, attemptId) : nullptr;
                        });
}
AppPage Routes::quizHistory(OptId quizId) {
    return featureRoute(placeholderRoute(QStringLiteral("quiz-history"), PushKind::deeper,
                                         {routeArg("quiz", quizId)}),
                        [quizId](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::QuizHistory>();
                            return make ? make(c, quizId) : nullptr;
                        });
}
AppPage Routes::quizSettings() {
    return featureRoute(placeholderRoute(QStringLiteral("quiz-settings"), PushKind::deeper),
                        [](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::QuizSettings>();
                            return make ? make(c) : nullptr;
                        });
}
AppPage Routes::dailyChallenge() {
    return featureRoute(placeholderRoute(QStringLiteral("daily"), PushKind::deeper),
                        [](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::DailyChallenge>();
                            return make ? make(c) : nullptr;
                        });
}
AppPage Routes::mistakes() {
    return featureRoute(placeholderRoute(QStringLiteral("mistakes"), PushKind::deeper),
                        [](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::Mistakes>();
                            return make ? make(c) : nullptr;
                        });
}
AppPage Routes::virtualLab() {
    return placeholderRoute(QStringLiteral("virtual-lab"), PushKind::deeper);
}
AppPage Routes::experiment(const QString& slug, OptText title) {
    return placeholderRoute(QStringLiteral("experiment"), PushKind::deeper,
                            {routeArg("slug", slug), routeArg("title", title)});
}
AppPage Routes::experimentFullscreen(const QString& slug) {
    return placeholderRoute(QStringLiteral("experiment-fullscreen"), PushKind::takeover,
                            {routeArg("slug", slug)});
}
AppPage Routes::planner() {
    return placeholderRoute(QStringLiteral("planner"), PushKind::deeper);
}
AppPage Routes::reviews(OptId schoolYearId) {
    return placeholderRoute(QStringLiteral("reviews"), PushKind::deeper,
                            {routeArg("year", schoolYearId)});
}
AppPage Routes::mindMap(qint64 id, OptText title) {
    return placeholderRoute(QStringLiteral("mind-map"), PushKind::deeper,
                            {routeArg("id", id), routeArg("title", title)});
}
AppPage Routes::flashcards(OptId unitId, OptText title) {
    return placeholderRoute(QStringLiteral("flashcards"), PushKind::takeover,
                            {routeArg("unit", unitId), routeArg("title", title)});
}
namespace {
// A deeper route with no arguments whose screen a feature fills in.
template <class Route> AppPage plainFeatureRoute(const char* name) {
    return featureRoute(placeholderRoute(QLatin1String(name), PushKind::deeper),
                        [](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<Route>();
                            return make ? make(c) : nullptr;
                        });
}
} // namespace

AppPage Routes::years() {
    return plainFeatureRoute<route::Years>("years");
}
AppPage Routes::registration() {
    return plainFeatureRoute<route::Registration>("register");
}
AppPage Routes::forgotPassword(OptText email) {
    return featureRoute(placeholderRoute(QStringLiteral("forgot-password"), PushKind::deeper,
                                         {routeArg("email", email)}),
                        [email](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::ForgotPassword>();
                            return make ? make(c, email) : nullptr;
                        });
}
AppPage Routes::resetPassword(const QString& email) {
    return featureRoute(placeholderRoute(QStringLiteral("reset-password"), PushKind::deeper,
                                         {routeArg("email", email)}),
                        [email](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<route::ResetPassword>();
                            return make ? make(c, email) : nullptr;
                        });
}
AppPage Routes::onboarding() {
    return plainFeatureRoute<route::Onboarding>("onboarding");
}
AppPage Routes::profile() {
    return plainFeatureRoute<route::Profile>("profile");
}
AppPage Routes::about() {
    return plainFeatureRoute<route::About>("about");
}
AppPage Routes::settings() {
    return plainFeatureRoute<route::Settings>("settings");
}
AppPage Routes::fontSettings() {
    return plainFeatureRoute<route::FontSettings>("font-settings");
}
AppPage Routes::brandSettings() {
    return plainFeatureRoute<route::BrandSettings>("brand-settings");
}

} // namespace orva::ui
