// The transport of HttpPhysicsApi: the call wrapper, sending and network reports, the cached
// GET, writes, document sources and the offline queue. The operations are in
// http_physics_api_operations.cpp.
#include "data/http_physics_api.h"

#include "core/json/json_coercion.h"
#include "core/network/api_client.h"
#include "core/network/api_paths.h"
#include "core/network/current_subject.h"
#include "core/network/run_api.h"
#include "core/storage/json_cache.h"
#include "data/outbox.h"

#include <algorithm>

namespace orva::data {

using core::ApiErrorCode;
using core::ApiException;
using core::HttpRequest;
using core::HttpResponse;

namespace {

// Only these two codes lead to a cached answer or a queued write. Every other failure goes on to
// the caller.
bool isOffline(const ApiException& e) {
    return e.code() == ApiErrorCode::network || e.code() == ApiErrorCode::timeout;
}

core::QueryItems presentValues(const HttpPhysicsApi::Query& query) {
    core::QueryItems out;
    for (const auto& [name, value] : query) {
        if (value)
            out.append({name, *value});
    }
    return out;
}

} // namespace

HttpPhysicsApi::HttpPhysicsApi(Dependencies dependencies)
    : m_deps(std::move(dependencies)) {
    // These three are used without a null test, unlike the optional dependencies. They are raw
    // pointers, so their objects must outlive this one and its running tasks.
    Q_ASSERT(m_deps.client && m_deps.cache && m_deps.outbox);
}

QDateTime HttpPhysicsApi::now() const {
    return m_deps.clock ? m_deps.clock->now() : core::SystemClock::instance().now();
}

void HttpPhysicsApi::reportMaintenance(const ApiException& e) const {
    if (e.code() == ApiErrorCode::maintenance && m_deps.onMaintenance)
        m_deps.onMaintenance(e.message());
}

Task<HttpResponse> HttpPhysicsApi::sendRaw(HttpRequest request) {
    std::optional<ApiException> failure;
    try {
        HttpResponse response = co_await m_deps.client->send(std::move(request));
        if (m_deps.onNetwork)
            m_deps.onNetwork(true);
        co_return response;
    } catch (const core::HttpFailure& f) {
        failure = ApiException::fromHttpError(f);
    }
    // Failures with another code leave the last network report as it was.
    if (isOffline(*failure) && m_deps.onNetwork)
        m_deps.onNetwork(false);
    throw *failure;
}

Task<Json> HttpPhysicsApi::send(HttpRequest request) {
    const HttpResponse response = co_await sendRaw(std::move(request));
    co_return response.json();
}

QString HttpPhysicsApi::cacheKey(const QString& path, const core::QueryItems& query) {
    if (query.isEmpty())
        return path;
    core::QueryItems sorted = query;
    // Sorting gives the same key whatever order a caller lists its values in: year=2, stream=1 on
    // /exams becomes "/exams?stream=1&year=2". The sort is stable, so values that share a name
    // keep their order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList parts;
    for (const auto& [name, value] : sorted)
        parts.append(name + QLatin1Char('=') + value);
    return path + QLatin1Char('?') + parts.join(QLatin1Char('&'));
}

QString HttpPhysicsApi::readKey(const QString& path, const core::QueryItems& query) const {
    core::QueryItems withSubject = query;
    // Keeps the answers of different subjects apart in the cache: with subject 3 current, /me is
    // stored as "/me?subject_id=3". A subject_id already in the query is replaced, so the key
    // holds just one. Only the key changes; get sends the query as it was given.
    if (const auto subject = core::currentSubjectId()) {
        withSubject.removeIf([](const auto& item) { return item.first == u"subject_id"; });
        withSubject.append({QStringLiteral("subject_id"), QString::number(*subject)});
    }
    return cacheKey(path, withSubject);
}

// Either the header or the body can forbid keeping. The header does so with the value 0, spaces
// around it ignored; the body does so with a boolean false in data.is_downloadable. A flag of
// another type forbids nothing.
bool HttpPhysicsApi::keepsOffline(const HttpResponse& response, const Json& body) {
    if (response.headers.value("x-downloadable").value_or("").trimmed() == "0")
        return false;
    const Json& data = core::field(body, "data");
    const Json& flag = core::field(data, "is_downloadable");
    return !(data.is_object() && flag.is_boolean() && !flag.get<bool>());
}

// An answer that may not be kept also removes the copy stored earlier under its key. Otherwise a
// document that was downloadable once would still be served offline.
Task<void> HttpPhysicsApi::keep(QString key, HttpResponse response, Json body, qint64 generation) {
    if (keepsOffline(response, body))
        co_await m_deps.cache->write(key, std::move(body), generation);
    else
        co_await m_deps.cache->remove(key);
}

Task<Json> HttpPhysicsApi::get(QString path, Query query, GetOptions options) {
    const core::QueryItems present = presentValues(query);
    // Key and generation are both taken before the request leaves. If the current subject changes
    // while it is on its way, the answer is still filed under the subject it was asked for, and
    // the write names the cache generation of that moment rather than of its arrival.
    const QString key = readKey(path, present);
    const qint64 generation = m_deps.cache->generation();
    HttpRequest request = HttpRequest::get(path, present);
    request.flags = options.flags;
    request.receiveTimeout = options.receiveTimeout;
    std::optional<ApiException> failure;
    try {
        const HttpResponse response = co_await sendRaw(std::move(request));
        Json body = response.json();
        // A null body is handed back but not stored, so an earlier copy stays in place.
        if (options.cached && !body.is_null())
            co_await keep(key, response, body, generation);
        co_return body;
    } catch (const ApiException& e) {
        // co_await is not allowed inside a catch handler, so the failure is carried out of it
        // before the cache is read.
        failure = e;
    }
    // A stored copy replaces only an offline failure. Any other error is thrown even when a copy
    // exists, and so is the offline failure itself when nothing is stored.
    if (options.cached && isOffline(*failure)) {
        if (std::optional<Json> stored = co_await m_deps.cache->read(key))
            co_return std::move(*stored);
    }
    throw *failure;
}

Task<Json> HttpPhysicsApi::post(QString path, std::optional<Json> body, core::RequestFlags flags) {
    // Without a body the request starts out blank, which is why method and path are set below for
    // both cases.
    HttpRequest request = body ? HttpRequest::withJson("POST", path, *body) : HttpRequest();
    request.method = "POST";
    request.path = path;
    request.flags = flags;
    co_return co_await send(std::move(request));
}

Task<Json> HttpPhysicsApi::patchMe(Json body) {
    co_return co_await send(HttpRequest::withJson("PATCH", QStringLiteral("/me"), body));
}

Task<Json> HttpPhysicsApi::del(QString path, std::optional<Json> body) {
    HttpRequest request = body ? HttpRequest::withJson("DELETE", path, *body) : HttpRequest();
    request.method = "DELETE";
    request.path = path;
    co_return co_await send(std::move(request));
}

Task<std::optional<QString>> HttpPhysicsApi::device() {
    if (!m_deps.deviceId)
        co_return std::nullopt;
    std::optional<QString> id;
    // The device id is optional: a source that fails and one that gives an empty text both end as
    // none, and the caller goes on without the header.
    try {
        id = co_await m_deps.deviceId();
    } catch (...) {
    }
    if (id && id->isEmpty())
        id.reset();
    co_return id;
}

// Downloads nothing: it gives the address and headers with which the document can be fetched
// later. The token is read once, here, so the source keeps that one even if the stored token
// changes afterwards. A failure to read the token is passed on, while a missing or empty one just
// leaves the header out.
Task<PdfSource> HttpPhysicsApi::pdf(QString path) {
    std::optional<QString> token;
    if (m_deps.readToken)
        token = co_await m_deps.readToken();
    const std::optional<QString> deviceId = co_await device();
    core::NetworkPdfSource source;
    source.uri = core::ApiPaths::absolute(path, m_deps.client->baseUrl());
    if (token && !token->isEmpty())
        source.headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token);
    source.headers.insert(QStringLiteral("Accept"), QStringLiteral("application/pdf"));
    if (deviceId)
        source.headers.insert(QStringLiteral("X-Device-Id"), *deviceId);
    co_return PdfSource(std::move(source));
}

Task<std::optional<Json>> HttpPhysicsApi::postOrQueue(QString path, Json body,
                                                      std::optional<QString> coalesceKey,
                                                      Outbox::Merge merge) {
    // When it was made: queued saves of one thing merge in this order, not in the order
    // their sends failed.
    const QDateTime made = now();
    // Taken now, before any wait in a lane, so that postOrQueueNow can tell whether the session
    // the write was made in is still the current one.
    const quint64 session = m_deps.outbox->generation();
    const std::optional<qint64> userId = m_deps.userId ? m_deps.userId() : std::nullopt;
    // Writes without a key are independent of each other: they take no lane, are never merged and
    // may be in flight together.
    if (!coalesceKey) {
        const Outbox::Merge noMerge;
        co_return co_await postOrQueueNow(std::move(path), std::move(body), made, session, userId,
                                          std::nullopt, noMerge);
    }
    // One save of a thing in flight at a time, in the order they were made: a newer one
    // starts once the older one was delivered, failed or was queued.
    const QString lane = Outbox::laneOf(*coalesceKey, userId);
    auto running = m_deps.outbox->inLane(
        lane, [this, path = std::move(path), body = std::move(body), made, session, userId,
               coalesceKey = std::move(coalesceKey), merge = std::move(merge)]() {
            // This closure is a plain function, not a coroutine. The captures are copied into the
            // parameters of postOrQueueNow, so the send does not depend on how long the closure
            // lives.
            return postOrQueueNow(path, body, made, session, userId, coalesceKey, merge);
        });
    co_return co_await std::move(running);
}

Task<std::optional<Json>> HttpPhysicsApi::postOrQueueNow(QString path, Json body, QDateTime made,
                                                         quint64 session,
                                                         std::optional<qint64> userId,
                                                         std::optional<QString> coalesceKey,
                                                         Outbox::Merge merge) {
    // Either sign is enough: the outbox moved to another generation, or another pupil, or none, is
    // signed in. Without a userId source only the generation counts. It is asked twice, before
    // sending and again after an offline failure, because the session can end during the send.
    const auto sessionEnded = [&] {
        return m_deps.outbox->generation() != session ||
               (m_deps.userId && m_deps.userId() != userId);
    };
    // Its session ended while it waited for its turn: it would leave under another token.
    if (sessionEnded())
        throw ApiException(ApiErrorCode::unknown, {.cancelled = true});
    const QString idempotencyKey = OutboxEntry::newIdempotencyKey();
    // An older queued save of the same thing is settled by this one: merged into it here and
    // removed once it is delivered, so that its replay can never land after it.
    std::optional<quint64> settled;
    if (coalesceKey && merge) {
        // Only a queued save that is not newer than this one is taken in. One queued at 10:00 is
        // merged into a save made at 10:05 and settled by it; one queued at 10:07 stays in the
        // queue and this save leaves with its own body.
        if (const auto queued = m_deps.outbox->find(*coalesceKey, userId);
            queued && queued->createdAt <= made) {
            body = merge(queued->body, body);
            settled = queued->queueKey;
        }
    }
    const QString deliveredKey = coalesceKey ? Outbox::laneOf(*coalesceKey, userId) : QString();
    std::optional<ApiException> failure;
    try {
        HttpRequest request = HttpRequest::withJson("POST", path, body);
        request.headers.set("Idempotency-Key", idempotencyKey.toUtf8());
        Json answer = co_await send(std::move(request));
        if (coalesceKey) {
            // The first delivery of a thing inserts an invalid time here, hence the validity test.
            // The recorded time only moves forward. The reference must not be used past the next
            // co_await, since another save may then insert into the hash and invalidate it.
            QDateTime& newest = m_delivered[deliveredKey];
            if (!newest.isValid() || newest < made)
                newest = made;
        }
        // Settled only after the delivery. When the send fails, this is not reached and the older
        // save stays in the queue.
        if (settled)
            co_await m_deps.outbox->settle(*settled);
        co_return answer;
    } catch (const ApiException& e) {
        failure = e;
    }
    // A write the service refused is not queued: its error goes to the caller.
    if (!isOffline(*failure))
        throw *failure;
    // Its session ended while it was on its way: the session end dropped that session's queued
    // writes, and this one goes with them. Queued, it would stay for a pupil who is gone.
    if (sessionEnded())
        throw ApiException(ApiErrorCode::unknown, {.cancelled = true});
    // A newer save of the same thing was delivered while this one waited: queued, this one
    // would be replayed over it.
    if (coalesceKey) {
        // If a save made at 10:05 was delivered and this one was made at 10:00, this one is
        // dropped, and the caller gets none just as for a queued write.
        const auto newest = m_delivered.constFind(deliveredKey);
        if (newest != m_delivered.cend() && made < *newest)
            co_return std::nullopt;
    }
    // The same key as the attempt just made: the service may have applied it already.
    co_await m_deps.outbox->enqueue(OutboxEntry::create(path, std::move(body), made,
                                                        std::move(coalesceKey), userId,
                                                        idempotencyKey),
                                    std::move(merge));
    co_return std::nullopt;
}

Task<void> HttpPhysicsApi::sendOutboxEntry(core::ApiClient& client, OutboxEntry entry) {
    HttpRequest request = HttpRequest::withJson(entry.method.toUtf8(), entry.path, entry.body);
    request.headers.set("Idempotency-Key", entry.idempotencyKey.toUtf8());
    // Made outside the co_await: GCC 12 destroys closure temporaries there too early.
    auto sending =
        core::runApi([&client, request]() -> Task<void> { co_await client.send(request); });
    co_await std::move(sending);
}

namespace {

Task<void> sendAsItsPupil(std::shared_ptr<core::ApiClient> client,
                          std::function<std::optional<qint64>()> signedIn, OutboxEntry entry) {
    // Asked again right before each entry is sent, because the pupil may change while earlier
    // entries are on their way. An entry without a pupil is sent for whoever is signed in.
    if (entry.userId && entry.userId != signedIn())
        throw ApiException(core::ApiErrorCode::unknown, {.cancelled = true});
    co_await HttpPhysicsApi::sendOutboxEntry(*client, std::move(entry));
}

} // namespace

Task<int> HttpPhysicsApi::flushOutbox(std::shared_ptr<Outbox> outbox,
                                      std::shared_ptr<core::ApiClient> client,
                                      std::function<std::optional<qint64>()> signedIn) {
    // Entries carry the pupil they were made for, and a flush skips those of another one;
    // before a session is back nothing is sent.
    const std::optional<qint64> userId = signedIn();
    if (!userId)
        co_return 0;
    // The flush selects entries by the pupil read above, and the sender then checks each one
    // against the pupil of that moment. The client is shared with every send, which keeps it alive
    // until the last one ends.
    auto flushing = outbox->flush(
        [client, signedIn](OutboxEntry entry) {
            return sendAsItsPupil(client, signedIn, std::move(entry));
        },
        userId);
    co_return co_await std::move(flushing);
}

Task<void> HttpPhysicsApi::forgetOffline(OfflineItemKind kind, qint64 id,
                                         std::optional<qint64> lessonId) {
    using core::ApiPaths;
    QStringList paths;
    // Each kind lists the paths under which its content may have been cached; a value outside
    // these cases would leave the list empty and remove nothing.
    switch (kind) {
    case OfflineItemKind::lesson:
        paths = {ApiPaths::lesson(id), ApiPaths::lessonHtml(id)};
        break;
    case OfflineItemKind::summary:
        paths = {ApiPaths::summary(id)};
        // The same summary can also be cached under its lesson's path, which can be cleared only
        // when the caller knows the lesson.
        if (lessonId)
            paths.append(ApiPaths::lessonSummary(*lessonId));
        break;
    case OfflineItemKind::exercise:
        paths = {ApiPaths::exercise(id), ApiPaths::exerciseSolution(id)};
        break;
    case OfflineItemKind::exam:
        paths = {ApiPaths::exam(id)};
        break;
    case OfflineItemKind::quiz:
        paths = {ApiPaths::quiz(id)};
        break;
    }
    for (const QString& path : paths) {
        // Built with readKey, as in get, so that it names the entry stored for the current
        // subject. The bare path would miss it whenever a subject is set.
        const QString key = readKey(path, core::QueryItems());
        co_await m_deps.cache->remove(key);
    }
}

} // namespace orva::data
