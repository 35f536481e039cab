/*
 * Keeps JSON values as text in the string slots of the store, and builds the keys of records that
 * carry an id or other suffix. getJson and setJson work through the virtual getString and
 * setString, so JSON needs no storage type of its own.
 */
#include "core/storage/local_store.h"

#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"

namespace orva::core {

std::optional<Json> LocalStore::getJson(const QString& key) const {
    const std::optional<QString> text = getString(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    Json value = parseJson(toStdString(*text));
    // Only unparsable text counts as missing; a stored "null" comes back as a null value.
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QCoro::Task<> LocalStore::setJson(QString key, Json value) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default would throw.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    co_await setString(std::move(key), toQString(text));
}

QString StoreKeys::quizDraft(qint64 quizId) {
    return QStringLiteral("quiz.draft.") + QString::number(quizId);
}

QString StoreKeys::dailyDraft(const QString& date) {
    // Also starts with "quiz.draft.", so a prefix search for that returns daily drafts too.
    return QStringLiteral("quiz.draft.daily.") + date;
}

QString StoreKeys::unitOffline(qint64 userId, qint64 unitId) {
    // User 1 with unit 23 gives "unit.offline.1.23"; the dot keeps it apart from user 12 with unit
    // 3.
    return QStringLiteral("unit.offline.") + QString::number(userId) + QLatin1Char('.') +
           QString::number(unitId);
}

QString StoreKeys::reviewMarks(qint64 userId) {
    return QStringLiteral("review.marks.") + QString::number(userId);
}

QString StoreKeys::plannerTasks(qint64 userId) {
    return QStringLiteral("planner.tasks.") + QString::number(userId);
}

QString StoreKeys::bookMarks(qint64 userId, const QString& documentKey) {
    // The document key comes last, so dots inside it cannot blur the user id.
    return QStringLiteral("book.marks.") + QString::number(userId) + QLatin1Char('.') + documentKey;
}

QString StoreKeys::lessonPage(qint64 lessonId) {
    return QStringLiteral("lesson.page.") + QString::number(lessonId);
}

QString StoreKeys::softUpdateSeen(const QString& version) {
    return QStringLiteral("app.soft_update_seen.") + version;
}

} // namespace orva::core
