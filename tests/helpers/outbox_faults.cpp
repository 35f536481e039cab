#include "helpers/outbox_faults.h"

#include "core/network/api_client.h"
#include "core/network/api_paths.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "data/http_physics_api.h"
#include "support/http_test_server.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <random>
#include <vector>

namespace orva::test::outbox_faults {

using namespace orva::core;
using namespace orva::data;
using namespace std::chrono_literals;
using Request = HttpTestServer::Request;
using Answer = HttpTestServer::Answer;

Findings& Findings::operator+=(const Findings& other) {
    sequences += other.sequences;
    writes += other.writes;
    requests += other.requests;
    restarts += other.restarts;
    lost += other.lost;
    appliedTwice += other.appliedTwice;
    crossPupil += other.crossPupil;
    replayed += other.replayed;
    leftQueued += other.leftQueued;
    stuck += other.stuck;
    endedWithSession += other.endedWithSession;
    return *this;
}

QString Findings::summary() const {
    return QStringLiteral("%1 sequences: %2 writes, %3 requests, %4 restarts\n"
                          "lost %5, applied twice %6, cross-pupil %7, replayed over a newer "
                          "delivered save %8, left queued after the healthy flush %9, stuck %10 "
                          "(ended with their session %11)")
        .arg(sequences)
        .arg(writes)
        .arg(requests)
        .arg(restarts)
        .arg(lost)
        .arg(appliedTwice)
        .arg(crossPupil)
        .arg(replayed)
        .arg(leftQueued)
        .arg(stuck)
        .arg(endedWithSession);
}

namespace {

// How long the sockets may take, in real time, to bring every open request to the service.
constexpr int quietGuardMs = 30'000;

QByteArray tokenOf(qint64 pupil) {
    return "token-" + QByteArray::number(pupil);
}

qint64 watchedOf(const QByteArray& body) {
    return Json::parse(body.toStdString(), nullptr, false).value("watched_seconds", qint64(0));
}

// The service: applies each write once per idempotency key; faults drawn from the run's seed, in
// the order the requests are served.
class FlakyService {
public:
    FlakyService(std::mt19937& random, Findings& findings, QStringList& log)
        : m_random(random)
        , m_findings(findings)
        , m_log(log) {}

    Answer answer(const Request& request) {
        ++m_findings.requests;
        Answer dropped;
        dropped.dropConnection = true;
        if (m_outage > 0) {
            --m_outage;
            m_log.append(QStringLiteral("request %1: outage").arg(request.path));
            return dropped;
        }
        const QByteArray auth = request.header("Authorization").value_or(QByteArray());
        const qint64 pupil = auth.endsWith(tokenOf(1)) ? 1 : auth.endsWith(tokenOf(2)) ? 2 : 0;
        if (pupil == 0) {
            m_log.append(QStringLiteral("request %1: no token").arg(request.path));
            return HttpTestServer::json(401, R"({"message":"Unauthenticated."})");
        }
        const int roll = m_healthy ? 99 : pick(0, 99);
        const QByteArray key = request.header("Idempotency-Key").value_or(QByteArray());
        const bool progress = request.path.endsWith(QStringLiteral("/progress"));
        m_log.append(QStringLiteral("request %1%2 key %3: %4%5")
                         .arg(request.path)
                         .arg(progress ? QStringLiteral(" watched %1").arg(watchedOf(request.body))
                                       : QString())
                         .arg(keyName(key))
                         .arg(roll < 10   ? QStringLiteral("refused")
                              : roll < 20 ? QStringLiteral("answer lost")
                              : roll < 27 ? QStringLiteral("late")
                              : roll < 30 ? QStringLiteral("after the client gave up")
                                          : QStringLiteral("answered"))
                         .arg(crashing ? QStringLiteral(" (nobody waits)") : QString()));
        if (roll < 10)
            return dropped; // refused before it was applied
        // Only an answer that goes out at once to a running application surely reaches the pupil.
        apply(request, key, pupil, roll >= 30 && !crashing);
        if (roll < 20)
            return dropped; // applied, the answer lost
        Answer ok = HttpTestServer::json(200, R"({"data":{}})");
        if (roll < 27)
            ok.delay = Millis(pick(500, 5000));
        else if (roll < 30)
            ok.delay = Millis(pick(25'000, 40'000)); // past the client's 20 s time-out
        return ok;
    }

    void startOutage() { m_outage = pick(1, 4); }
    void heal() {
        m_healthy = true;
        m_outage = 0;
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    qint64 furthestApplied(const QString& path) const { return m_furthest.value(path, -1); }

    // Set while the requests of an application that went are served: their answers go nowhere.
    bool crashing = false;
    QHash<QString, int> appliedReviews; // by card path
    QHash<QString, qint64> reviewMadeBy;

private:
    // Keys are random: named by order of first use, so that a trace is the same on every run.
    QString keyName(const QByteArray& key) {
        const auto found = m_keyNames.constFind(key);
        if (found != m_keyNames.cend())
            return *found;
        return *m_keyNames.insert(key, QStringLiteral("k%1").arg(m_keyNames.size() + 1));
    }

    void apply(const Request& request, const QByteArray& key, qint64 pupil, bool delivered) {
        if (m_keys.contains(key))
            return;
        m_keys.insert(key);
        if (request.path.endsWith(QStringLiteral("/review"))) {
            if (reviewMadeBy.value(request.path) != pupil)
                ++m_findings.crossPupil;
            if (++appliedReviews[request.path] > 1)
                ++m_findings.appliedTwice;
            return;
        }
        // "/api/v1/lessons/<pupil * 100 + n>/progress"
        const qint64 lesson = request.path.section(QLatin1Char('/'), -2, -2).toLongLong();
        if (lesson / 100 != pupil)
            ++m_findings.crossPupil;
        const qint64 watched = watchedOf(request.body);
        qint64& newestDelivered = m_delivered[lesson];
        m_log.append(QStringLiteral("applied %1 watched %2 (newest answered %3)")
                         .arg(lesson)
                         .arg(watched)
                         .arg(newestDelivered));
        if (watched < newestDelivered)
            ++m_findings.replayed;
        if (delivered && watched > newestDelivered)
            newestDelivered = watched;
        qint64& furthest = m_furthest[request.path];
        furthest = std::max(furthest, watched);
    }

    std::mt19937& m_random;
    Findings& m_findings;
    QStringList& m_log;
    QSet<QByteArray> m_keys;
    QHash<QByteArray, QString> m_keyNames;
    QHash<qint64, qint64> m_delivered; // newest watched seconds answered, by lesson
    QHash<QString, qint64> m_furthest; // furthest watched seconds applied, by progress path
    int m_outage = 0;
    bool m_healthy = false;
};

// One sequence: its own service, clock and stores; one application per start.
class Sequence {
public:
    Sequence(std::mt19937& random, Findings& findings, QStringList& log)
        : m_findings(findings)
        , m_log(log)
        , m_service(random, findings, log) {}

    void run() {
        signIn(1);
        start(m_root.filePath(QStringLiteral("prefs-0.json")));
        const int steps = m_service.pick(6, 16);
        for (int i = 0; i < steps && !m_stuck; ++i) {
            const Millis extra = step();
            advanceBy(1s + extra);
        }
        settle();
        m_service.heal();
        m_log.append(QStringLiteral("healed; flush"));
        m_tasks.append(launch(flushNow()));
        settle();
        judge();
    }

private:
    struct Made {
        QString path;
        qint64 watched; // progress: the seconds saved; reviews: -1
        int session;
        std::shared_ptr<bool> accepted;
    };

    // One start of the application: its preferences, outbox, client and backend. Each has its
    // own endpoint of the service, so that what a gone one still sends can be told apart.
    struct App {
        std::shared_ptr<bool> running = std::make_shared<bool>(true);
        QString storePath;
        std::unique_ptr<PrefsLocalStore> prefs;
        std::shared_ptr<Outbox> outbox;
        std::unique_ptr<HttpTestServer> server;
        std::shared_ptr<ApiClient> client;
        std::unique_ptr<HttpPhysicsApi> backend;
    };

    App& app() { return *m_apps.back(); }

    void start(const QString& storePath) {
        auto started = std::make_unique<App>();
        App& a = *started;
        a.storePath = storePath;
        a.prefs = std::make_unique<PrefsLocalStore>(storePath);
        a.outbox = std::make_shared<Outbox>(*a.prefs);
        a.server = std::make_unique<HttpTestServer>(m_clock);
        a.server->holdArrivals(true);
        a.server->onAny([this, running = a.running](const Request& r) {
            if (*running)
                return m_service.answer(r);
            Answer gone; // nothing of a stopped application leaves it any more
            gone.dropConnection = true;
            return gone;
        });
        a.client = ApiClient::create(
            a.server->url(QStringLiteral("/api/v1")).toString(),
            {.appVersion = QStringLiteral("1.0.0"), .secureStore = &m_secure, .timers = &m_clock});
        a.client->transport().network().setProxy(QNetworkProxy::NoProxy);
        m_watch.watch(a.client->transport().network());
        m_watch.watch(*a.server);
        a.backend = std::make_unique<HttpPhysicsApi>(
            HttpPhysicsApi::Dependencies{.client = a.client.get(),
                                         .cache = &m_cache,
                                         .outbox = a.outbox.get(),
                                         .readToken = [this] { return m_secure.readToken(); },
                                         .deviceId = []() -> QCoro::Task<std::optional<QString>> {
                                             co_return QStringLiteral("uuid:soak");
                                         },
                                         .clock = &m_clock,
                                         .userId = [this] { return m_pupil; }});
        m_apps.push_back(std::move(started));
    }

    // The application stops at once: the service still serves what reached it (the answers go
    // nowhere), nothing else of it arrives, and the next start reads the stored preferences as
    // they are on disk now. The stopped one runs on against its own copy, unheard.
    void restart() {
        ++m_findings.restarts;
        App& gone = app();
        m_service.crashing = true;
        while (!gone.server->arrivals().isEmpty())
            gone.server->release(firstArrival(*gone.server));
        m_service.crashing = false;
        *gone.running = false;
        const QString next =
            m_root.filePath(QStringLiteral("prefs-%1.json").arg(m_findings.restarts));
        if (QFile::exists(gone.storePath))
            QFile::copy(gone.storePath, next);
        start(next);
    }

    Millis step() {
        const int roll = m_service.pick(0, 99);
        if (!m_pupil)
            return 0ms;
        if (roll < 33) {
            const qint64 card = *m_pupil * 100000 + ++m_lastCard;
            const QString path = QStringLiteral("/api/v1") + ApiPaths::flashcardReview(card);
            m_service.reviewMadeBy.insert(path, *m_pupil);
            auto accepted = std::make_shared<bool>(false);
            m_made.append({path, -1, m_session, accepted});
            m_log.append(QStringLiteral("review %1").arg(card));
            m_tasks.append(launch(review(card, accepted, app().running)));
            ++m_findings.writes;
        } else if (roll < 62) {
            const qint64 lesson = *m_pupil * 100 + m_service.pick(1, 2);
            qint64& watched = m_watched[lesson];
            watched += m_service.pick(5, 60);
            const QString path = QStringLiteral("/api/v1") + ApiPaths::lessonProgress(lesson);
            auto accepted = std::make_shared<bool>(false);
            m_made.append({path, watched, m_session, accepted});
            m_log.append(QStringLiteral("save %1 watched %2").arg(lesson).arg(watched));
            m_tasks.append(launch(saveProgress(lesson, watched, accepted, app().running)));
            ++m_findings.writes;
        } else if (roll < 74) {
            m_log.append(QStringLiteral("flush"));
            m_tasks.append(launch(flushNow()));
        } else if (roll < 84) {
            m_log.append(QStringLiteral("switch"));
            m_tasks.append(launch(switchPupil()));
        } else if (roll < 90) {
            m_log.append(QStringLiteral("restart"));
            restart();
        } else if (roll < 95) {
            m_log.append(QStringLiteral("outage"));
            m_service.startOutage();
        } else {
            return 10s;
        }
        return 0ms;
    }

    // Accepted: the pupil was answered, by the service or locally, while the application ran.
    QCoro::Task<void> review(qint64 card, std::shared_ptr<bool> accepted,
                             std::shared_ptr<bool> running) {
        PhysicsApi& backend = *app().backend;
        co_await backend.reviewFlashcard(card, FlashcardGrade::good, m_clock.now());
        *accepted = *running;
    }
    QCoro::Task<void> saveProgress(qint64 lesson, qint64 watched, std::shared_ptr<bool> accepted,
                                   std::shared_ptr<bool> running) {
        PhysicsApi& backend = *app().backend;
        const LessonProgressUpdate update{.watchedSeconds = watched,
                                          .progressPercent = std::min<qint64>(100, watched / 10)};
        co_await backend.saveLessonProgress(lesson, update);
        *accepted = *running;
    }
    QCoro::Task<void> flushNow() {
        const std::function<std::optional<qint64>()> pupil = [this] { return m_pupil; };
        co_await HttpPhysicsApi::flushOutbox(app().outbox, app().client, pupil);
    }
    // As the session end does: the token goes, the queue is cleared, the other pupil signs in.
    QCoro::Task<void> switchPupil() {
        const qint64 next = m_pupil == 1 ? 2 : 1;
        const std::shared_ptr<Outbox> outbox = app().outbox;
        m_pupil.reset();
        co_await m_secure.clearSession();
        co_await outbox->clear();
        co_await m_secure.writeToken(QString::fromLatin1(tokenOf(next)));
        ++m_session;
        m_pupil = next;
    }
    void signIn(qint64 pupil) {
        runTask(m_secure.writeToken(QString::fromLatin1(tokenOf(pupil))));
        m_pupil = pupil;
    }

    // Runs the event loop until nothing is left to do at the current instant.
    bool quiesce() {
        // Until a pass finds nothing to do: a chain of posted events (a store's write, then
        // the task that waited for it) runs to its end before time may move.
        const auto drain = [] {
            QAbstractEventDispatcher* events = QThread::currentThread()->eventDispatcher();
            for (int pass = 0; pass < 10'000; ++pass) {
                QCoreApplication::sendPostedEvents();
                if (!events->processEvents(QEventLoop::AllEvents))
                    return;
            }
        };
        // A store writes its file on a worker: its end comes back as a posted event.
        const auto writing = [this] {
            return std::any_of(m_apps.begin(), m_apps.end(),
                               [](const auto& a) { return a->prefs && a->prefs->isWriting(); });
        };
        QDeadlineTimer guard(quietGuardMs);
        for (;;) {
            drain();
            if (!writing() && m_watch.quiet()) {
                drain();
                if (!writing() && m_watch.quiet())
                    return true;
            }
            if (guard.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }

    // The request a server serves first among those waiting: by path, then body.
    static qsizetype firstArrival(const HttpTestServer& server) {
        const QList<Request> waiting = server.arrivals();
        qsizetype first = -1;
        for (qsizetype i = 0; i < waiting.size(); ++i) {
            const Request& r = waiting.at(i);
            if (first < 0 ||
                std::tie(r.path, r.body) < std::tie(waiting.at(first).path, waiting.at(first).body))
                first = i;
        }
        return first;
    }

    // Serves one waiting request, oldest application first.
    bool releaseOne() {
        for (const auto& a : m_apps) {
            const qsizetype first = firstArrival(*a->server);
            if (first >= 0) {
                a->server->release(first);
                return true;
            }
        }
        return false;
    }

    void markStuck(const QString& why) {
        if (!m_stuck)
            ++m_findings.stuck;
        m_stuck = true;
        m_log.append(QStringLiteral("stuck: ") + why);
    }

    // Moves virtual time on by `duration`, one waiting request or timer at a time.
    void advanceBy(Millis duration) {
        const QDateTime target = m_clock.now().addMSecs(duration.count());
        for (;;) {
            if (!quiesce())
                return markStuck(QStringLiteral("the sockets never went quiet"));
            if (releaseOne())
                continue;
            const auto due = m_clock.nextDue();
            if (!due || *due > target)
                break;
            m_clock.fireNext();
        }
        m_clock.advance(Millis(m_clock.now().msecsTo(target)));
    }

    // Runs every started task to its end.
    void settle() {
        const auto allDone = [this] {
            for (const auto& t : m_tasks)
                if (!t->done)
                    return false;
            return true;
        };
        while (!m_stuck) {
            if (!quiesce())
                return markStuck(QStringLiteral("the sockets never went quiet"));
            if (allDone())
                return;
            if (!releaseOne() && !m_clock.fireNext())
                return markStuck(QStringLiteral("tasks wait for nothing"));
        }
    }

    void judge() {
        const Findings before = m_findings;
        judgeQueue();
        const Findings& now = m_findings;
        m_log.append(QStringLiteral("judged: lost %1, left queued %2, ended with their session %3")
                         .arg(now.lost - before.lost)
                         .arg(now.leftQueued - before.leftQueued)
                         .arg(now.endedWithSession - before.endedWithSession));
    }

    void judgeQueue() {
        QSet<QString> queued;
        // A healthy flush sends every entry; a write of an ended session is never queued.
        for (const OutboxEntry& e : app().outbox->entries()) {
            queued.insert(QStringLiteral("/api/v1") + e.path);
            ++m_findings.leftQueued;
            m_log.append(QStringLiteral("left queued: %1 of pupil %2")
                             .arg(e.path)
                             .arg(e.userId.value_or(0)));
        }
        for (const Made& m : m_made) {
            const bool applied = m.watched < 0 ? m_service.appliedReviews.value(m.path) > 0
                                               : m_service.furthestApplied(m.path) >= m.watched;
            if (!*m.accepted || applied || queued.contains(m.path))
                continue;
            if (m.session == m_session) {
                ++m_findings.lost;
                m_log.append(QStringLiteral("lost: %1 watched %2").arg(m.path).arg(m.watched));
            } else {
                ++m_findings.endedWithSession;
            }
        }
    }

    Findings& m_findings;
    QStringList& m_log;
    ManualClock m_clock;
    FlakyService m_service;
    LoopbackWatch m_watch{m_clock};
    MemorySecureKeyValue m_secrets;
    SecureStore m_secure{m_secrets, nullptr};
    QTemporaryDir m_root;
    AppDirs m_dirs{m_root.path(), m_root.filePath(QStringLiteral("cache"))};
    OfflineVault m_vault;
    FileJsonCache m_cache{m_dirs, m_vault, m_clock};
    std::vector<std::unique_ptr<App>> m_apps;
    std::optional<qint64> m_pupil;
    int m_session = 0;
    qint64 m_lastCard = 0;
    bool m_stuck = false;
    QHash<qint64, qint64> m_watched;
    QList<Made> m_made;
    QList<std::shared_ptr<Launched<void>>> m_tasks;
};

} // namespace

Findings runSequence(unsigned seed, int index, QStringList* trace) {
    std::mt19937 random(seed * 1000003u + static_cast<unsigned>(index));
    Findings findings;
    findings.sequences = 1;
    QStringList log;
    {
        Sequence sequence(random, findings, log);
        sequence.run();
    }
    // What the sequence's sockets and replies left to delete goes before the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (trace)
        *trace = std::move(log);
    return findings;
}

} // namespace orva::test::outbox_faults
