/*
 * Turns a route's tag and arguments into an AppPage. routePage unpacks the argument tuple,
 * featurePage writes the arguments out as text for the placeholder, and featureRoute wraps a
 * builder that asks the feature's entry for a screen before it falls back to the placeholder. The
 * arguments are copied when the page is made, while the widget is created only when the builder
 * runs with a ScreenContext.
 */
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
    // The old builder moves into the new one's capture before the member is overwritten, so the
    // placeholder stays reachable. A null from makeScreen, whether no entry exists or the entry
    // itself returned null, leads to it.
    fallback.builder = [placeholder = std::move(fallback.builder),
                        makeScreen](ScreenContext& context) -> QWidget* {
        if (QWidget* screen = makeScreen(context))
            return screen;
        return placeholder(context);
    };
    return fallback;
}

// An empty string is written as "" so that it can be told apart from a missing value, which the
// optional overloads write as "none".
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
    // The overloads of routeArg must stay declared above this template: for types such as QString,
    // argument-dependent lookup does not search this namespace.
    constexpr route::RouteInfo info = Route::info;
    QStringList details;
    // The fold below runs left to right, so label n goes with argument n; labels has room for
    // four. An exam 7 titled Algebra gives "exam-pdf — id 7, title Algebra, solution true, tab
    // solution".
    [[maybe_unused]] std::size_t label = 0;
    ((details << routeArg(info.labels[label++], args)), ...);
    return featureRoute(placeholderRoute(QLatin1String(info.name), info.kind, details),
                        [args...](ScreenContext& c) -> QWidget* {
                            const auto make = c.routes.entry<Route>();
                            return make ? make(c, args...) : nullptr;
                        });
}

} // namespace

template <class Route> AppPage routePage(const typename Route::Arguments& arguments) {
    return std::apply([](const auto&... args) { return featurePage<Route>(args...); }, arguments);
}

// The template's body is visible only here, so other sources link against these instantiations. A
// tag left out of ORVA_ROUTES compiles where it is used but fails to link.
#define ORVA_ROUTE_PAGE(function, Tag)                                                             \
    template AppPage routePage<route::Tag>(const route::Tag::Arguments&);
ORVA_ROUTES(ORVA_ROUTE_PAGE)
#undef ORVA_ROUTE_PAGE

} // namespace orva::ui
