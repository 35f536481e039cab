#pragma once
// Paths of the service's resources, relative to the base address, and address resolution.

#include <QString>
#include <QUrl>

#include <optional>

namespace orva::core {

class ApiPaths {
public:
    static QString year(qint64 id);
    static QString yearUnits(qint64 id);
    static QString unit(qint64 id);
    static QString unitLessons(qint64 id);
    static QString unitSummaries(qint64 id);
    static QString unitExercises(qint64 id);
    static QString unitExams(qint64 id);
    static QString unitQuizzes(qint64 id);
    static QString lesson(qint64 id);
    static QString lessonSummary(qint64 id);
    static QString lessonExercises(qint64 id);
    static QString lessonHtml(qint64 id);
    static QString lessonProgress(qint64 id);
    static QString lessonDocumentFile(qint64 id);
    static QString summary(qint64 id);
    static QString summaryPdf(qint64 id);
    static QString exercise(qint64 id);
    static QString exerciseSolution(qint64 id);
    static QString exerciseStatus(qint64 id);
    static QString exam(qint64 id);
    static QString examFile(qint64 id);
    static QString examSolutionFile(qint64 id);
    static QString examSeries(qint64 id);
    static QString quiz(qint64 id);
    static QString quizSubmit(qint64 id);
    static QString quizCheck(qint64 id);
    static QString quizAttempt(qint64 id);
    static QString questionCheck(qint64 id);
    static QString flashcardReview(qint64 id);
    static QString labExperiment(const QString& slug);
    static QString labRuns(const QString& slug);
    // `kind` is the wire name of the favourite's kind.
    static QString favorite(const QString& kind, qint64 id);
    static QString notificationRead(qint64 id);

    // URI-component encoding: everything but ASCII letters, digits and -_.!~*'() is
    // percent-encoded from its UTF-8 bytes.
    static QString encodeComponent(const QString& text);

    // Resolves a service path or address against the base address (the setting when
    // `baseUrl` is none). A full address with a host is returned unchanged. A path whose dot
    // segments lead out of both the base path and "/storage/" gives an invalid address.
    static QUrl absolute(const QString& path, const std::optional<QString>& baseUrl = std::nullopt);
};

} // namespace orva::core
