#include "data/outbox.h"

#include "core/json/json_coercion.h"
#include "core/network/api_exception.h"
#include "core/storage/local_store.h"
#include "core/util/secure_random.h"
#include "models/model_json.h"
#include <QUrl>

#include <algorithm>

namespace orva::data {

using core::ApiErrorCode;
using core::ApiException;

namespace {

// Process-wide, so that ids made in one microsecond still differ.
int g_entryCounter = 0;

QDateTime epoch() {
    return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

// The same fields with the same values, in whatever order (a merge keeps the older's order).
bool sameOutboxBody(const Json& a, const Json& b) {
    if (!a.is_object() || !b.is_object())
        return a == b;
    if (a.size() != b.size())
        return false;
    for (const auto& [key, value] : a.items()) {
        const auto other = b.find(key);
        if (other == b.end() || *other != value)
            return false;
    }
    return true;
}

} // namespace

QString OutboxEntry::newIdempotencyKey() {
    return core::secureRandomHex(16);
}

OutboxEntry OutboxEntry::create(QString path, Json body, const QDateTime& now,
                                std::optional<QString> coalesceKey, std::optional<qint64> userId,
                                QString idempotencyKey) {
    g_entryCounter = (g_entryCounter + 1) % 1'000'000;
    OutboxEntry entry;
    const QDateTime utc = now.toUTC();
    entry.id = QString::number(utc.toMSecsSinceEpoch() * 1000) + QLatin1Char('-') +
               QString::number(g_entryCounter);
    entry.path = std::move(path);
    entry.body = body.is_object() ? std::move(body) : Json::object();
    entry.coalesceKey = std::move(coalesceKey);
    entry.createdAt = utc;
    entry.userId = userId;
    entry.idempotencyKey =
        idempotencyKey.isEmpty() ? newIdempotencyKey() : std::move(idempotencyKey);
    return entry;
}

bool OutboxEntry::isServicePath(const QString& path) {
    // "/storage/..." would resolve outside the service's base path.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QStringLiteral("//")) ||
        path.startsWith(QStringLiteral("/storage/")))
        return false;
    for (const QChar c : path) {
        if (c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('\\') ||
            c == QLatin1Char(':') || c.unicode() < 0x21 || c.unicode() == 0x7f)
            return false;
    }
    const QStringList segments = path.mid(1).split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        if (decoded == u"." || decoded == u".." || decoded.contains(QLatin1Char('/')))
            return false;
    }
    return true;
}

std::optional<OutboxEntry> OutboxEntry::tryParse(const Json& json) {
    using namespace core;
    const auto id = asString(field(json, "id"));
    const auto method = asString(field(json, "method"));
    const auto path = asString(field(json, "path"));
    if (!id || !method || !path || path->isEmpty() || !isServicePath(*path))
        return std::nullopt;
    OutboxEntry entry;
    entry.id = *id;
    entry.method = *method;
    entry.path = *path;
    entry.body = asMap(models::jsonCopy(field(json, "body")));
    entry.coalesceKey = asString(field(json, "coalesce_key"));
    entry.createdAt = core::utcDate(field(json, "created_at")).value_or(epoch());
    entry.attempts = read::integer(json, "attempts");
    entry.userId = asInt(field(json, "user_id"));
    // Entries stored before keys existed get theirs now; it is kept from the next save on.
    entry.idempotencyKey = asString(field(json, "idempotency_key")).value_or(QString());
    if (entry.idempotencyKey.isEmpty())
        entry.idempotencyKey = newIdempotencyKey();
    return entry;
}

Json OutboxEntry::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["method"] = method;
    out["path"] = path;
    out["body"] = body;
    out["coalesce_key"] = coalesceKey;
    out["created_at"] = models::isoUtc(createdAt);
    out["attempts"] = attempts;
    if (userId)
        out["user_id"] = *userId;
    out["idempotency_key"] = core::toStdString(idempotencyKey);
    return out;
}

OutboxEntry OutboxEntry::copyWith(std::optional<qint64> newAttempts,
                                  std::optional<Json> newBody) const {
    OutboxEntry copy = *this;
    if (newAttempts)
        copy.attempts = *newAttempts;
    if (newBody)
        copy.body = std::move(*newBody);
    return copy;
}

Json mergeProgressBodies(const Json& older, const Json& newer) {
    Json merged = older.is_object() ? older : Json::object();
    if (newer.is_object()) {
        for (const auto& [key, value] : newer.items())
            merged[key] = value;
    }
    const auto p = core::asInt(core::field(older, "progress_percent"));
    const auto q = core::asInt(core::field(newer, "progress_percent"));
    // The furthest readable value; ties go to the newer body.
    if (p && (!q || *q < *p))
        merged["progress_percent"] = *p;
    else if (q)
        merged["progress_percent"] = *q;
    else if (merged.contains("progress_percent") && merged["progress_percent"].is_null())
        merged.erase("progress_percent");
    const auto completed = [](const Json& body) {
        const Json& value = core::field(body, "completed");
        return value.is_boolean() && value.get<bool>();
    };
    if (completed(older) || completed(newer))
        merged["completed"] = true;
    return merged;
}

Outbox::Outbox(core::LocalStore& store)
    : m_store(store) {}

QList<OutboxEntry>& Outbox::queue() {
    if (!m_queue) {
        m_queue.emplace();
        const std::optional<Json> stored = m_store.getJson(storeKey);
        if (stored && stored->is_array()) {
            // Read from the newest end: a queue stored longer than enqueue allows keeps its
            // newest readable entries, as enqueue does, and the older ones are never decoded.
            for (auto item = stored->rbegin();
                 item != stored->rend() && m_queue->size() < maxEntries; ++item) {
                if (!item->is_object())
                    continue;
                if (auto entry = OutboxEntry::tryParse(*item))
                    m_queue->append(std::move(*entry));
            }
            std::reverse(m_queue->begin(), m_queue->end());
            for (OutboxEntry& entry : *m_queue)
                admit(entry);
        }
    }
    return *m_queue;
}

void Outbox::admit(OutboxEntry& entry) {
    entry.queueKey = ++m_lastKey;
}

const QList<OutboxEntry>& Outbox::entries() {
    return queue();
}

QCoro::Task<void> Outbox::save() {
    // The bytes of one compact dump of the whole array, built from each entry's own dump kept
    // since it last changed: a flush re-encodes nothing but the one entry it touched.
    std::string text = "[";
    for (const OutboxEntry& entry : queue()) {
        if (text.size() > 1)
            text += ',';
        auto cached = m_texts.find(entry.queueKey);
        if (cached == m_texts.end())
            cached =
                m_texts.insert(entry.queueKey,
                               entry.toJson().dump(-1, ' ', false, Json::error_handler_t::replace));
        text += *cached;
    }
    text += ']';
    co_await m_store.setString(storeKey, core::toQString(text));
}

void Outbox::replace(const OutboxEntry& entry) {
    for (OutboxEntry& queued : queue()) {
        if (queued.queueKey == entry.queueKey) {
            queued = entry;
            m_texts.remove(entry.queueKey);
            return;
        }
    }
}

bool Outbox::remove(quint64 queueKey) {
    m_texts.remove(queueKey);
    return queue().removeIf([&](const OutboxEntry& e) { return e.queueKey == queueKey; }) > 0;
}

QCoro::Task<void> Outbox::enqueue(OutboxEntry entry, Merge mergeBodies) {
    QList<OutboxEntry>& q = queue();
    qsizetype match = -1;
    if (entry.coalesceKey) {
        for (qsizetype i = 0; i < q.size(); ++i) {
            if (q[i].coalesceKey == entry.coalesceKey) {
                match = i;
                break;
            }
        }
    }
    if (match < 0) {
        admit(entry);
        q.append(std::move(entry));
    } else if (entry.createdAt < q[match].createdAt) {
        // Made before the queued one (its send failed later): the queued values win.
        if (mergeBodies) {
            Json merged = mergeBodies(entry.body, q[match].body);
            // The service may have applied the queued body under its key already: the merged
            // one is another write.
            if (!sameOutboxBody(merged, q[match].body)) {
                q[match].body = std::move(merged);
                q[match].idempotencyKey = OutboxEntry::newIdempotencyKey();
                m_texts.remove(q[match].queueKey);
            }
        }
    } else {
        if (mergeBodies) {
            Json merged = mergeBodies(q[match].body, entry.body);
            // The key of the failed direct attempt names its own body, which may have landed.
            if (!sameOutboxBody(merged, entry.body)) {
                entry.body = std::move(merged);
                entry.idempotencyKey = OutboxEntry::newIdempotencyKey();
            }
        }
        m_texts.remove(q[match].queueKey);
        admit(entry);
        q[match] = std::move(entry);
    }
    while (q.size() > maxEntries) {
        m_texts.remove(q.first().queueKey);
        q.removeFirst();
    }
    co_await save();
}

QCoro::Task<int> Outbox::flush(Send send, std::optional<qint64> currentUserId) {
    // Another pupil's flush would skip this pupil's entries: wait for it to end.
    while (m_flush.isRunning() && m_flushUser != currentUserId) {
        const core::SharedFuture<int> other = *m_flush.running();
        try {
            co_await other;
        } catch (const core::CancelledError&) {
            throw;
        } catch (...) {
        }
    }
    // Joined outside the co_await: GCC 12 destroys closure temporaries there too early.
    const core::SharedFuture<int> running =
        m_flush.join([this, send = std::move(send), currentUserId] {
            m_flushUser = currentUserId;
            return runFlush(send, currentUserId);
        });
    co_return co_await running;
}

std::optional<OutboxEntry> Outbox::find(const QString& coalesceKey, std::optional<qint64> userId) {
    for (const OutboxEntry& entry : queue())
        if (entry.coalesceKey == coalesceKey && entry.userId == userId)
            return entry;
    return std::nullopt;
}

std::optional<OutboxEntry> Outbox::queued(quint64 queueKey) {
    for (const OutboxEntry& entry : queue())
        if (entry.queueKey == queueKey)
            return entry;
    return std::nullopt;
}

QString Outbox::laneOf(const QString& coalesceKey, std::optional<qint64> userId) {
    return coalesceKey + QLatin1Char('@') + (userId ? QString::number(*userId) : QString());
}

QCoro::Task<void> Outbox::settle(quint64 queueKey) {
    if (remove(queueKey))
        co_await save();
}

QCoro::Task<int> Outbox::runFlush(Send send, std::optional<qint64> currentUserId) {
    // Made for another pupil: never replayed under this session, but kept for that pupil.
    const auto ours = [&currentUserId](const OutboxEntry& e) {
        return !e.userId || e.userId == currentUserId;
    };
    const quint64 generation = m_generation;
    int sent = 0;
    // Checked after every wait: once cleared, the session this flush ran for has ended, and
    // what is queued now belongs to the next one.
    for (;;) {
        if (generation != m_generation)
            break;
        // Read afresh at each step: enqueues may run while a send waits.
        const QList<OutboxEntry>& q = queue();
        const auto next = std::find_if(q.cbegin(), q.cend(), ours);
        if (next == q.cend())
            break;
        // A coalesced entry waits for its lane: a direct send of the same thing may be in
        // flight, and may settle or replace it meanwhile. It is sent as queued when its turn
        // comes.
        std::optional<OutboxEntry> current = *next;
        std::optional<ApiException> failure;
        bool failed = false;
        try {
            if (next->coalesceKey) {
                auto sending = inLane(laneOf(*next->coalesceKey, next->userId),
                                      [this, &send, &current]() -> QCoro::Task<void> {
                                          current = queued(current->queueKey);
                                          if (current)
                                              co_await send(*current);
                                      });
                co_await std::move(sending);
            } else {
                co_await send(*current);
            }
        } catch (const ApiException& e) {
            failure = e;
            failed = true;
        } catch (...) {
            failed = true;
        }
        if (!current)
            continue; // settled while it waited
        const OutboxEntry entry = *current;
        if (!failed) {
            ++sent;
            // A merge while it was in flight made it another write: that one is still owed.
            const std::optional<OutboxEntry> now = queued(entry.queueKey);
            if (generation == m_generation && now && now->idempotencyKey == entry.idempotencyKey) {
                remove(entry.queueKey);
                co_await save();
            }
            continue;
        }
        if (generation != m_generation)
            break;
        if (failure) {
            const ApiErrorCode code = failure->code();
            if (code == ApiErrorCode::network || code == ApiErrorCode::timeout ||
                code == ApiErrorCode::tooManyRequests || failure->cancelled())
                break; // offline or throttled: costs nothing
            const std::optional<int> status = failure->status();
            if (status && *status >= 400 && *status <= 499) {
                remove(entry.queueKey); // refused: never retried
                co_await save();
                continue;
            }
        }
        const qint64 attempts = entry.attempts + 1;
        if (attempts < maxAttempts) {
            // As queued now: a merge made while it was in flight is kept.
            if (const std::optional<OutboxEntry> now = queued(entry.queueKey))
                replace(now->copyWith(attempts));
            co_await save();
            break;
        }
        remove(entry.queueKey);
        co_await save();
    }
    co_return sent;
}

QCoro::Task<void> Outbox::clear() {
    ++m_generation;
    queue().clear();
    m_texts.clear();
    co_await m_store.remove(storeKey);
}

} // namespace orva::data
