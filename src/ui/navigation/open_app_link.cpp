/*
 * Sends a link one of three ways: to the external opener, to the library tab, or to a page pushed
 * in the home tab. Outside addresses and the library are settled first because they have no
 * AppPage; the other kinds are mapped to a route and passed to openInTab. A link that maps to no
 * page ends quietly.
 */
#include "ui/navigation/open_app_link.h"

#include "core/util/overloaded.h"
#include "state/provider_container.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"

namespace orva::ui {

namespace {

// The page of an in-app link; none for the links that open no page.
std::optional<AppPage> pageOfLink(const models::AppLink& link) {
    // There is no catch-all lambda, so a kind added to the variant does not compile until it gets
    // its own choice here. That is also why the outside and library kinds are listed, although
    // openAppLink has dealt with them before it calls this.
    return std::visit(
        overloaded{
            [](const models::NoLink&) { return std::optional<AppPage>(); },
            [](const models::UrlLink&) { return std::optional<AppPage>(); },
            [](const models::LibraryLink&) { return std::optional<AppPage>(); },
            [](const models::YearsLink&) { return std::optional(Routes::years()); },
            [](const models::UnitLink& l) { return std::optional(Routes::unit(l.id)); },
            [](const models::LessonLink& l) { return std::optional(Routes::lesson(l.id)); },
            [](const models::SummaryLink& l) {
                return std::optional(Routes::summary(SummaryById{l.id}));
            },
            [](const models::MindMapLink& l) { return std::optional(Routes::mindMap(l.id)); },
            [](const models::ExerciseLink& l) { return std::optional(Routes::exercise(l.id)); },
            [](const models::ExamLink& l) {
                // A missing title is passed on as an empty string.
                return std::optional(Routes::examPdf(l.id, l.title.value_or(QString())));
            },
            [](const models::ExamSeriesLink& l) { return std::optional(Routes::examSeries(l.id)); },
            [](const models::QuizLink& l) { return std::optional(Routes::quizIntro(l.id)); },
            [](const models::ExperimentLink& l) {
                return std::optional(Routes::experiment(l.slug));
            },
            [](const models::ExamsLink&) { return std::optional(Routes::exams()); },
            [](const models::LabLink&) { return std::optional(Routes::virtualLab()); },
            [](const models::DailyChallengeLink&) {
                return std::optional(Routes::dailyChallenge());
            },
            [](const models::MistakesLink&) { return std::optional(Routes::mistakes()); },
            [](const models::ReviewsLink&) { return std::optional(Routes::reviews()); },
        },
        static_cast<const models::AppLinkKinds&>(link));
}

} // namespace

// The link is taken by value, so `url` points into the coroutine's own copy and stays valid while
// the opener is awaited.
QCoro::Task<void> openAppLink(ScreenContext& context, models::AppLink link) {
    if (const auto* url = std::get_if<models::UrlLink>(&link)) {
        const ExternalUrlOpener opener = context.container.read(externalUrlOpenerProvider);
        co_await opener(url->uri);
        co_return;
    }
    if (std::holds_alternative<models::LibraryLink>(link)) {
        goTab(context, AppTab::library, true);
        co_return;
    }
    // A page that is not deeper still switches to the home tab, but is pushed on the root
    // navigator. The task lasts until the page is popped, because openInTab does.
    if (auto page = pageOfLink(link))
        co_await openInTab(context, AppTab::home, std::move(*page));
}

} // namespace orva::ui
