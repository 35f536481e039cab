#pragma once
// The persisted queue of writes made while offline (lesson progress, flashcard reviews, lab
// runs), flushed oldest first once the service can be reached again.

#include "core/async/serial_chain.h"
#include "core/async/single_flight.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace orva::core {
class LocalStore;
}

namespace orva::data {

struct OutboxEntry {
    QString id;
    QString method = QStringLiteral("POST");
    // Relative to the service's base address ("/lessons/42/progress").
    QString path;
    Json body = Json::object();
    std::optional<QString> coalesceKey;
    QDateTime createdAt;
    qint64 attempts = 0;
    // The pupil the write was made for; an entry is never sent for another one.
    std::optional<qint64> userId;
    // Sent as "Idempotency-Key" with every attempt, so that a service which applied a write
    // whose answer was lost can recognise its replay.
    QString idempotencyKey;
    // The outbox's own key for this entry while it is queued: unique in the process even where
    // a damaged store repeats an id, so that delivery removes exactly this entry. Never stored.
    quint64 queueKey = 0;

    // A new POST entry; its id is the creation time in microseconds, "-" and a counter. The
    // key of a write already tried directly is given, so that the replay carries it too.
    static OutboxEntry create(QString path, Json body, const QDateTime& now,
                              std::optional<QString> coalesceKey = std::nullopt,
                              std::optional<qint64> userId = std::nullopt,
                              QString idempotencyKey = {});
    // None when "id", "method" or "path" is missing, or the path is not a service path. An
    // entry stored without an idempotency key gets a new one.
    static std::optional<OutboxEntry> tryParse(const Json& json);
    // 32 random hexadecimal digits.
    static QString newIdempotencyKey();
    Json toJson() const;
    OutboxEntry copyWith(std::optional<qint64> attempts, std::optional<Json> body = {}) const;

    // A path relative to the service's base address: "/" and segments, no "..", no scheme,
    // host, query or fragment, not under "/storage/".
    static bool isServicePath(const QString& path);
};

// The merged body of two progress saves of one lesson: the newer keys over the older ones,
// the furthest "progress_percent" (a missing or unreadable one never wins, and null is never
// written), "completed" true when either says so.
Json mergeProgressBodies(const Json& older, const Json& newer);

class Outbox {
public:
    static inline const QString storeKey = QStringLiteral("outbox");
    static constexpr int maxEntries = 200;
    static constexpr qint64 maxAttempts = 5;

    using Merge = std::function<Json(const Json& older, const Json& newer)>;
    // Sends one entry; fails with ApiException.
    using Send = std::function<QCoro::Task<void>(OutboxEntry)>;

    // `store` must outlive the outbox.
    explicit Outbox(core::LocalStore& store);

    // A coalesced entry merges with the queued one of its key in the order the two were made
    // (by createdAt), so the values of the later one win whichever failed first.
    QCoro::Task<void> enqueue(OutboxEntry entry, Merge mergeBodies = {});
    // The number of entries sent. A flush requested for the same pupil while one runs joins it
    // (its `send` is not used); one for another pupil runs after it. Entries made for another
    // pupil than `currentUserId` are skipped, and kept for that pupil's flush.
    QCoro::Task<int> flush(Send send, std::optional<qint64> currentUserId = std::nullopt);
    QCoro::Task<void> clear();

    // The queue, oldest first (loaded on first use).
    const QList<OutboxEntry>& entries();
    // Counts clears. A write made before the last clear belongs to a session that has ended.
    quint64 generation() const { return m_generation; }
    // The queued entry with this coalesce key made for this pupil, if any.
    std::optional<OutboxEntry> find(const QString& coalesceKey, std::optional<qint64> userId);
    // Removes the entry of this queue key when it is still queued (a direct send settled it).
    QCoro::Task<void> settle(quint64 queueKey);

    // The lane of one coalesced thing of one pupil.
    static QString laneOf(const QString& coalesceKey, std::optional<qint64> userId);
    // Runs `step` (a callable giving a QCoro::Task) once every step started earlier in the same
    // lane has ended. Direct sends and the flush send a coalesced thing only through its lane,
    // so that no two writes of it are in flight at once: the network layer may resend a
    // request whose connection dropped, and the service would apply whichever came last.
    template <class Step>
    auto inLane(const QString& lane, Step step) -> std::invoke_result_t<Step&>;

private:
    QList<OutboxEntry>& queue();
    std::optional<OutboxEntry> queued(quint64 queueKey);
    QCoro::Task<void> save();
    QCoro::Task<int> runFlush(Send send, std::optional<qint64> currentUserId);
    void admit(OutboxEntry& entry);
    void replace(const OutboxEntry& entry);
    bool remove(quint64 queueKey);

    core::LocalStore& m_store;
    std::optional<QList<OutboxEntry>> m_queue;
    QHash<quint64, std::string> m_texts; // each queued entry's stored form, by queue key
    quint64 m_lastKey = 0;
    core::SingleFlight<int> m_flush;
    std::optional<qint64> m_flushUser; // the pupil of the running flush
    // Counts clears: a flush that sees it change stops, so that nothing of a pupil who signed
    // out is sent after the session ended.
    quint64 m_generation = 0;
    // Shared, so that a lane dropped while idle stays alive for the steps still ending in it.
    QHash<QString, std::shared_ptr<core::SerialChain>> m_lanes;
};

template <class Step>
auto Outbox::inLane(const QString& lane, Step step) -> std::invoke_result_t<Step&> {
    // Idle lanes hold nothing: dropped, so that the map follows what is in flight.
    m_lanes.removeIf([](const auto& item) { return !item.value()->isBusy(); });
    std::shared_ptr<core::SerialChain>& slot = m_lanes[lane];
    if (!slot)
        slot = std::make_shared<core::SerialChain>();
    const std::shared_ptr<core::SerialChain> chain = slot;
    // Made outside the co_await: GCC 12 destroys closure temporaries there too early.
    auto running = chain->run(std::move(step));
    if constexpr (std::is_void_v<typename std::invoke_result_t<Step&>::value_type>)
        co_await std::move(running);
    else
        co_return co_await std::move(running);
}

} // namespace orva::data
