/*
 * Builds service paths from ids and slugs, and turns such a path into a full address. The path
 * methods return text relative to the service's base; absolute joins it to the base address,
 * adding the base path where it is absent, then resolves dot segments and checks where the result
 * lies. Callers of absolute have to handle an empty QUrl, which stands for a rejected path.
 */
#include "core/network/api_paths.h"

#include "core/config/app_config.h"

namespace orva::core {
namespace {

// idPath("/units/", 7, "/exams") gives "/units/7/exams". Head and tail are read as Latin-1, so
// keep them to plain ASCII literals.
QString idPath(const char* head, qint64 id, const char* tail = "") {
    return QLatin1String(head) + QString::number(id) + QLatin1String(tail);
}

} // namespace

QString ApiPaths::year(qint64 id) {
    return idPath("/years/", id);
}
QString ApiPaths::yearUnits(qint64 id) {
    return idPath("/years/", id, "/units");
}
QString ApiPaths::unit(qint64 id) {
    return idPath("/units/", id);
}
QString ApiPaths::unitLessons(qint64 id) {
    return idPath("/units/", id, "/lessons");
}
QString ApiPaths::unitSummaries(qint64 id) {
    return idPath("/units/", id, "/summaries");
}
QString ApiPaths::unitExercises(qint64 id) {
    return idPath("/units/", id, "/exercises");
}
QString ApiPaths::unitExams(qint64 id) {
    return idPath("/units/", id, "/exams");
}
QString ApiPaths::unitQuizzes(qint64 id) {
    return idPath("/units/", id, "/quizzes");
}
QString ApiPaths::lesson(qint64 id) {
    return idPath("/lessons/", id);
}
QString ApiPaths::lessonSummary(qint64 id) {
    return idPath("/lessons/", id, "/summary");
}
QString ApiPaths::lessonExercises(qint64 id) {
    return idPath("/lessons/", id, "/exercises");
}
QString ApiPaths::lessonHtml(qint64 id) {
    return idPath("/lessons/", id, "/html");
}
QString ApiPaths::lessonProgress(qint64 id) {
    return idPath("/lessons/", id, "/progress");
}
QString ApiPaths::lessonDocumentFile(qint64 id) {
    return idPath("/lesson-documents/", id, "/file");
}
QString ApiPaths::summary(qint64 id) {
    return idPath("/summaries/", id);
}
QString ApiPaths::summaryPdf(qint64 id) {
    return idPath("/summaries/", id, "/pdf");
}
QString ApiPaths::exercise(qint64 id) {
    return idPath("/exercises/", id);
}
QString ApiPaths::exerciseSolution(qint64 id) {
    return idPath("/exercises/", id, "/solution");
}
QString ApiPaths::exerciseStatus(qint64 id) {
    return idPath("/exercises/", id, "/status");
}
QString ApiPaths::exam(qint64 id) {
    return idPath("/exams/", id);
}
QString ApiPaths::examFile(qint64 id) {
    return idPath("/exams/", id, "/file");
}
QString ApiPaths::examSolutionFile(qint64 id) {
    return idPath("/exams/", id, "/solution-file");
}
QString ApiPaths::examSeries(qint64 id) {
    return idPath("/exam-series/", id);
}
QString ApiPaths::quiz(qint64 id) {
    return idPath("/quizzes/", id);
}
QString ApiPaths::quizSubmit(qint64 id) {
    return idPath("/quizzes/", id, "/submit");
}
QString ApiPaths::quizCheck(qint64 id) {
    return idPath("/quizzes/", id, "/check");
}
QString ApiPaths::quizAttempt(qint64 id) {
    return idPath("/quiz-attempts/", id);
}
QString ApiPaths::questionCheck(qint64 id) {
    return idPath("/questions/", id, "/check");
}
QString ApiPaths::flashcardReview(qint64 id) {
    return idPath("/flashcards/", id, "/review");
}
QString ApiPaths::notificationRead(qint64 id) {
    return idPath("/notifications/", id, "/read");
}

QString ApiPaths::labExperiment(const QString& slug) {
    return QStringLiteral("/lab/experiments/") + encodeComponent(slug);
}

QString ApiPaths::labRuns(const QString& slug) {
    return labExperiment(slug) + QStringLiteral("/runs");
}

QString ApiPaths::favorite(const QString& kind, qint64 id) {
    return QStringLiteral("/favorites/") + kind + QLatin1Char('/') + QString::number(id);
}

QString ApiPaths::encodeComponent(const QString& text) {
    // The listed marks stay literal, while a slash or space is encoded, so the text remains one
    // path segment: "a/b c" becomes "a%2Fb%20c". The encoded result is ASCII, which fromLatin1
    // keeps intact.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

QUrl ApiPaths::absolute(const QString& path, const std::optional<QString>& baseUrl) {
    QString text = path.trimmed();
    const QUrl direct(text, QUrl::TolerantMode);
    // An address with both scheme and host is returned as it is; the base is not consulted.
    if (direct.isValid() && !direct.scheme().isEmpty() && !direct.host().isEmpty())
        return direct;

    const QUrl base(baseUrl ? *baseUrl : AppConfig::apiBaseUrl(), QUrl::TolerantMode);
    QString basePath = base.path(QUrl::FullyEncoded);
    // "/api/" becomes "/api" and a base path of "/" becomes empty, so the joins and prefix tests
    // below can supply their own slash.
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);

    if (!text.startsWith(QLatin1Char('/')))
        text.prepend(QLatin1Char('/'));
    // With a base path of "/api", "lessons/5" becomes "/api/lessons/5", while "/api/lessons/5" and
    // "/storage/a.png" stay as they are. The slash in the prefix test keeps "/apix" from passing
    // for a path under "/api".
    const bool keep = text.startsWith(QStringLiteral("/storage/")) || basePath.isEmpty() ||
                      text == basePath || text.startsWith(basePath + QLatin1Char('/'));
    if (!keep)
        text.prepend(basePath);

    // Parsed on its own to split off the query, since setPath would take a "?" as part of the
    // path.
    const QUrl relative(text, QUrl::TolerantMode);
    QUrl out = base;
    out.setPath(relative.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (relative.hasQuery())
        out.setQuery(relative.query(QUrl::FullyEncoded), QUrl::TolerantMode);
    out.setFragment(QString());
    // Dot segments are resolved here, where the result can still be checked: the request
    // carries the session, so it must stay under the service's path or its "/storage/".
    out = out.adjusted(QUrl::NormalizePathSegments);
    const QString resolved = out.path(QUrl::FullyEncoded);
    for (const QString& segment : resolved.split(QLatin1Char('/'))) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        // A segment that still decodes to a dot segment after normalising is refused, since a
        // server might resolve it later.
        if (decoded == u"." || decoded == u"..")
            return {};
    }
    // The test runs on the resolved path: "/api/../admin" began under "/api" but resolves to
    // "/admin", so the result is empty.
    const bool inside = basePath.isEmpty() || resolved == basePath ||
                        resolved.startsWith(basePath + QLatin1Char('/')) ||
                        resolved.startsWith(QStringLiteral("/storage/"));
    return inside ? out : QUrl();
}

} // namespace orva::core
