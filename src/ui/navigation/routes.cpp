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
// Shown whole, without a label.
QString routeArg(const char*, const SummaryRef& ref) {
    return describe(ref);
}
QString routeArg(const char*, const models::QuizLaunch& launch) {
    return launch.toString();
}
QString routeArg(const char* label, std::optional<int> value) {
    return routeArg(label, value ? std::optional<qint64>(*value) : std::optional<qint64>());
}
QString routeArg(const char* label, bool value) {
    return routeFlag(label, value);
}
QString routeArg(const char* label, ExamPdfTab tab) {
    return routeArg(label, tab == ExamPdfTab::solution ? QStringLiteral("solution")
                                                       : QStringLiteral("paper"));
}
QString routeArg(const char* label, ExamsSegment segment) {
    return routeArg(label, segment == ExamsSegment::compositions ? QStringLiteral("compositions")
                                                                 : QStringLiteral("devoirs"));
}
QString routeArg(const char* label, const core::PdfSource& source) {
    return routeArg(label, core::pdfDisplayName(source));
}
QString routeArg(const char* label, const std::optional<QDateTime>& version) {
    return routeArg(label, version ? std::optional(version->toString(Qt::ISODate))
                                   : std::optional<QString>());
}

// The page of a route whose screen a feature fills in; its name, push kind and argument labels
// come from the route's tag.
template <class Route, class... Args> AppPage featurePage(const Args&... args) {
    constexpr route::RouteInfo info = Route::info;
    QStringList details;
    [[maybe_unused]] std::size_t label = 0;
    ((details << routeArg(info.labels[label++], args)), ...);
    return featureRoute(placeholderRoute(QLatin1String(info.name), info.kind, details),
                        [args...](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<Route>();
                            return make ? make(c, args...) : nullptr;
                        });
}

std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

AppPage Routes::years() {
    return featurePage<route::Years>();
}
AppPage Routes::units(qint64 schoolYearId, const QString& yearTitle) {
    return featurePage<route::Units>(schoolYearId, nonEmpty(yearTitle));
}
AppPage Routes::unit(qint64 id, OptText title, OptText subtitle) {
    return featurePage<route::Unit>(id, title, subtitle);
}
AppPage Routes::search() {
    return featurePage<route::Search>();
}
AppPage Routes::credits() {
    return featurePage<route::Credits>();
}
AppPage Routes::lesson(qint64 id, std::optional<int> initialSection) {
    return featurePage<route::Lesson>(id, initialSection);
}
AppPage Routes::lessonPage(qint64 lessonId, const QString& lessonTitle) {
    return featurePage<route::LessonPage>(lessonId, lessonTitle);
}
AppPage Routes::summary(const SummaryRef& ref) {
    return featurePage<route::Summary>(ref);
}
AppPage Routes::exercise(qint64 id) {
    return featurePage<route::Exercise>(id);
}
AppPage Routes::lessonExercises(qint64 lessonId, OptText lessonTitle) {
    return featurePage<route::LessonExercises>(lessonId, lessonTitle);
}
AppPage Routes::exams(OptId schoolYearId) {
    return featurePage<route::Exams>(schoolYearId, ExamsSegment::devoirs);
}
AppPage Routes::examSeries(qint64 id, OptText title) {
    return featurePage<route::ExamSeries>(id, title);
}
AppPage Routes::examPdf(qint64 id, const QString& title, bool hasSolution, ExamPdfTab initialTab) {
    return featurePage<route::ExamPdf>(id, title, hasSolution, initialTab);
}
AppPage Routes::pdf(const core::PdfSource& source, const QString& title, bool downloadable,
                    std::optional<QDateTime> version) {
    return featurePage<route::Pdf>(source, title, downloadable, version);
}
AppPage Routes::quizList(qint64 lessonId, const QString& title) {
    return featurePage<route::QuizList>(lessonId, title);
}
AppPage Routes::quizIntro(qint64 id) {
    return featurePage<route::QuizIntro>(id);
}
AppPage Routes::quizPlayer(const models::QuizLaunch& launch) {
    return featurePage<route::QuizPlayer>(launch);
}
AppPage Routes::quizReview(qint64 attemptId) {
    return featurePage<route::QuizReview>(attemptId);
}
AppPage Routes::quizHistory(OptId quizId) {
    return featurePage<route::QuizHistory>(quizId);
}
AppPage Routes::quizSettings() {
    return featurePage<route::QuizSettings>();
}
AppPage Routes::dailyChallenge() {
    return featurePage<route::DailyChallenge>();
}
AppPage Routes::mistakes() {
    return featurePage<route::Mistakes>();
}
AppPage Routes::virtualLab() {
    return featurePage<route::VirtualLab>();
}
AppPage Routes::experiment(const QString& slug, OptText title) {
    return featurePage<route::Experiment>(slug, title);
}
AppPage Routes::experimentFullscreen(const QString& slug) {
    return featurePage<route::ExperimentFullscreen>(slug);
}
AppPage Routes::planner() {
    return featurePage<route::Planner>();
}
AppPage Routes::reviews(OptId schoolYearId) {
    return featurePage<route::Reviews>(schoolYearId);
}
AppPage Routes::mindMap(qint64 id, OptText title) {
    return featurePage<route::MindMap>(id, title);
}
AppPage Routes::flashcards(OptId unitId, OptText title) {
    return featurePage<route::Flashcards>(unitId, title);
}

AppPage Routes::registration() {
    return featurePage<route::Registration>();
}
AppPage Routes::forgotPassword(OptText email) {
    return featurePage<route::ForgotPassword>(email);
}
AppPage Routes::resetPassword(const QString& email) {
    return featurePage<route::ResetPassword>(email);
}
AppPage Routes::onboarding() {
    return featurePage<route::Onboarding>();
}
AppPage Routes::profile() {
    return featurePage<route::Profile>();
}
AppPage Routes::about() {
    return featurePage<route::About>();
}
AppPage Routes::settings() {
    return featurePage<route::Settings>();
}
AppPage Routes::fontSettings() {
    return featurePage<route::FontSettings>();
}
AppPage Routes::brandSettings() {
    return featurePage<route::BrandSettings>();
}

} // namespace orva::ui
