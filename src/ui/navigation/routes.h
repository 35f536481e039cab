#pragma once
// Every screen as an openable page: one factory per route, made from the route's tag (its name,
// push kind, arguments and defaults). A factory only captures its arguments; the screen is built
// when the page is pushed.

#include "core/media/pdf_source.h"
#include "models/quiz_launch.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/route_args.h"
#include "ui/navigation/route_screens.h"

#include <QDateTime>

#include <optional>
#include <tuple>
#include <utility>

namespace orva::ui {

// Every route with its Routes function: the function's name and the route's tag. A new route
// is its tag in route_screens.h and a line here.
#define ORVA_ROUTES(X)                                                                             \
    X(years, Years)                                                                                \
    X(units, Units)                                                                                \
    X(unit, Unit)                                                                                  \
    X(search, Search)                                                                              \
    X(credits, Credits)                                                                            \
    X(lesson, Lesson)                                                                              \
    X(lessonPage, LessonPage)                                                                      \
    X(summary, Summary)                                                                            \
    X(exercise, Exercise)                                                                          \
    X(lessonExercises, LessonExercises)                                                            \
    X(exams, Exams)                                                                                \
    X(examSeries, ExamSeries)                                                                      \
    X(examPdf, ExamPdf)                                                                            \
    X(pdf, Pdf)                                                                                    \
    X(quizList, QuizList)                                                                          \
    X(quizIntro, QuizIntro)                                                                        \
    X(quizPlayer, QuizPlayer)                                                                      \
    X(quizReview, QuizReview)                                                                      \
    X(quizHistory, QuizHistory)                                                                    \
    X(quizSettings, QuizSettings)                                                                  \
    X(dailyChallenge, DailyChallenge)                                                              \
    X(mistakes, Mistakes)                                                                          \
    X(virtualLab, VirtualLab)                                                                      \
    X(experiment, Experiment)                                                                      \
    X(experimentFullscreen, ExperimentFullscreen)                                                  \
    X(planner, Planner)                                                                            \
    X(reviews, Reviews)                                                                            \
    X(mindMap, MindMap)                                                                            \
    X(flashcards, Flashcards)                                                                      \
    X(registration, Registration)                                                                  \
    X(forgotPassword, ForgotPassword)                                                              \
    X(resetPassword, ResetPassword)                                                                \
    X(onboarding, Onboarding)                                                                      \
    X(profile, Profile)                                                                            \
    X(about, About)                                                                                \
    X(settings, Settings)                                                                          \
    X(fontSettings, FontSettings)                                                                  \
    X(brandSettings, BrandSettings)

// The page of a route opened with all its arguments (built in routes.cpp for every route above).
template <class Route> AppPage routePage(const typename Route::Arguments& arguments);

// A route's Routes function: called with the tag's arguments in order; those left out at the
// end take the tag's defaults.
template <class Route> struct RouteOpener {
    template <class... Given> AppPage operator()(Given&&... given) const {
        using Arguments = typename Route::Arguments;
        static_assert(sizeof...(Given) <= std::tuple_size_v<Arguments>, "too many arguments");
        Arguments all = defaults();
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((std::get<I>(all) = std::forward<Given>(given)), ...);
        }
        (std::index_sequence_for<Given...>{});
        return routePage<Route>(all);
    }

private:
    static typename Route::Arguments defaults() {
        if constexpr (requires { Route::defaults(); })
            return Route::defaults();
        else
            return {};
    }
};

struct Routes {
#define ORVA_ROUTE_OPENER(function, Tag) static constexpr RouteOpener<route::Tag> function{};
    ORVA_ROUTES(ORVA_ROUTE_OPENER)
#undef ORVA_ROUTE_OPENER
};

} // namespace orva::ui
