#pragma once
// Every screen as an openable page: one factory per screen with its route name, push kind and
// defaults. A factory only captures its arguments; the screen is built when the page is pushed.

#include "core/media/pdf_source.h"
#include "models/quiz_launch.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/route_args.h"

#include <QDateTime>

#include <optional>

namespace orva::ui {

struct Routes {
    using OptText = std::optional<QString>;
    using OptId = std::optional<qint64>;

    static AppPage years();
    static AppPage units(qint64 schoolYearId, const QString& yearTitle);
    static AppPage unit(qint64 id, OptText title = {}, OptText subtitle = {});
    static AppPage search();
    static AppPage credits();
    static AppPage lesson(qint64 id, std::optional<int> initialSection = {});
    static AppPage lessonPage(qint64 lessonId, const QString& lessonTitle);
    static AppPage summary(const SummaryRef& ref);
    static AppPage exercise(qint64 id);
    static AppPage lessonExercises(qint64 lessonId, OptText lessonTitle = {});
    // No school year: the pupil's own.
    static AppPage exams(OptId schoolYearId = {});
    static AppPage examSeries(qint64 id, OptText title = {});
    static AppPage examPdf(qint64 id, const QString& title, bool hasSolution = false,
                           ExamPdfTab initialTab = ExamPdfTab::paper);
    // `version`: the document's update time.
    static AppPage pdf(const core::PdfSource& source, const QString& title,
                       bool downloadable = true, std::optional<QDateTime> version = {});
    static AppPage quizList(qint64 lessonId, const QString& title);
    static AppPage quizIntro(qint64 id);
    static AppPage quizPlayer(const models::QuizLaunch& launch);
    static AppPage quizReview(qint64 attemptId);
    // No quiz: every quiz.
    static AppPage quizHistory(OptId quizId = {});
    static AppPage quizSettings();
    static AppPage dailyChallenge();
    static AppPage mistakes();
    static AppPage virtualLab();
    static AppPage experiment(const QString& slug, OptText title = {});
    static AppPage experimentFullscreen(const QString& slug);
    static AppPage planner();
    static AppPage reviews(OptId schoolYearId = {});
    // `id`: the summary that holds the mind map.
    static AppPage mindMap(qint64 id, OptText title = {});
    // No unit: every unit.
    static AppPage flashcards(OptId unitId = {}, OptText title = {});
    // The route "register" (a reserved word in C++).
    static AppPage registration();
    // The e-mail typed on the sign-in screen, trimmed; none when empty.
    static AppPage forgotPassword(OptText email = {});
    static AppPage resetPassword(const QString& email);
    static AppPage onboarding();
    static AppPage profile();
    static AppPage about();
    static AppPage settings();
    static AppPage fontSettings();
    static AppPage brandSettings();
};

} // namespace orva::ui
