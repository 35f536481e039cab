// A long random run of the offline writes against a flaky loopback service, to find what short
// cases miss: each sequence makes flashcard reviews and lesson progress saves for one pupil at a
// time, overlapping, while the service refuses requests, loses answers after applying the write,
// answers late and goes through outages, and the pupils sign out and in (the session end clears
// the queue). The service honours "Idempotency-Key". At the end of a sequence the service heals,
// the queue is flushed, and the run counts
//   lost:          a write made in the last session, accepted, neither applied nor still queued
//   applied twice: one review applied under two keys
//   cross-pupil:   a write that arrived with another pupil's token
//   replayed:      a progress save applied over a newer one whose answer the pupil received
// and exits 1 when any is not 0 (or a sequence does not settle).
//
//     outbox_soak [sequences = 10000] [seed = 1] [trace]   (trace: print each failing sequence)

#include "core/network/api_client.h"
#include "core/network/api_paths.h"
#include "core/network/current_subject.h"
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

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

using namespace orva;
using namespace orva::core;
using namespace orva::data;
using orva::test::HttpTestServer;
using orva::test::launch;
using orva::test::processUntil;
using namespace std::chrono_literals;

namespace {

struct Findings {
    qint64 writes = 0;
    qint64 lost = 0;
    qint64 appliedTwice = 0;
    qint64 crossPupil = 0;
    qint64 replayed = 0;
    qint64 endedWithSession = 0; // made before a sign-out and dropped with its session
    qint64 stuck = 0;
    qint64 leftQueued = 0; // the signed-in pupil's entries still queued after the healthy flush
    qint64 requests = 0;
};

QByteArray tokenOf(qint64 pupil) {
    return "token-" + QByteArray::number(pupil);
}

// The service: applies each write once per idempotency key; faults drawn from the run's seed.
class FlakyService {
public:
    FlakyService(std::mt19937& random, Findings& findings)
        : m_random(random)
        , m_findings(findings) {}

    HttpTestServer::Answer answer(const HttpTestServer::Request& request) {
        ++m_findings.requests;
        HttpTestServer::Answer dropped;
        dropped.dropConnection = true;
        if (m_outage > 0) {
            --m_outage;
            return dropped;
        }
        const QByteArray auth = request.header("Authorization").value_or(QByteArray());
        const qint64 pupil = auth.endsWith(tokenOf(1)) ? 1 : auth.endsWith(tokenOf(2)) ? 2 : 0;
        if (pupil == 0)
            return HttpTestServer::json(401, R"({"message":"Unauthenticated."})");
        const int roll = m_healthy ? 99 : pick(0, 99);
        if (request.path.endsWith(QStringLiteral("/progress")))
            log.append(
                QStringLiteral("request %1 watched %2 key %3: %4")
                    .arg(request.path.section(QLatin1Char('/'), -2, -2))
                    .arg(
                        Json::parse(request.body.toStdString()).value("watched_seconds", qint64(0)))
                    .arg(QString::fromLatin1(
                        request.header("Idempotency-Key").value_or(QByteArray()).left(6)))
                    .arg(roll < 10   ? QStringLiteral("refused")
                         : roll < 20 ? QStringLiteral("answer lost")
                         : roll < 30 ? QStringLiteral("late")
                                     : QStringLiteral("answered")));
        if (roll < 10)
            return dropped; // refused before it was applied
        apply(request, pupil, roll >= 10 && roll < 20 ? Delivery::lost : Delivery::answered);
        if (roll < 20)
            return dropped; // applied, the answer lost
        HttpTestServer::Answer ok = HttpTestServer::json(200, R"({"data":{}})");
        if (roll < 30)
            ok.delay = Millis(pick(500, 5000));
        else
            m_pendingDelivered = true;
        return ok;
    }

    void startOutage() { m_outage = pick(1, 4); }
    void heal() {
        m_healthy = true;
        m_outage = 0;
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    QStringList log; // what this sequence did, printed with its findings when asked
    QHash<QString, int> appliedReviews; // by card path
    QHash<QString, qint64> reviewMadeBy;

private:
    enum class Delivery { answered, lost };

    void apply(const HttpTestServer::Request& request, qint64 pupil, Delivery delivery) {
        const QByteArray key = request.header("Idempotency-Key").value_or(QByteArray());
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
        const Json body = Json::parse(request.body.toStdString());
        const qint64 watched = body.value("watched_seconds", qint64(0));
        qint64& newestDelivered = m_delivered[lesson];
        log.append(QStringLiteral("applied %1 watched %2 key %3 (newest answered %4)")
                       .arg(lesson)
                       .arg(watched)
                       .arg(QString::fromLatin1(key.left(6)))
                       .arg(newestDelivered));
        if (watched < newestDelivered)
            ++m_findings.replayed;
        // Only an answer that goes out at once surely reaches the pupil.
        if (delivery == Delivery::answered && watched > newestDelivered)
            m_deliveredCandidate = {lesson, watched};
        else
            m_deliveredCandidate = {};
    }

public:
    // Called after answer(): an immediate answer counts as delivered.
    void confirmDelivery() {
        if (m_pendingDelivered && m_deliveredCandidate.first != 0) {
            m_delivered[m_deliveredCandidate.first] = m_deliveredCandidate.second;
            log.append(QStringLiteral("answered %1").arg(m_deliveredCandidate.second));
        }
        m_pendingDelivered = false;
        m_deliveredCandidate = {};
    }

private:
    std::mt19937& m_random;
    Findings& m_findings;
    QSet<QByteArray> m_keys;
    QHash<qint64, qint64> m_delivered; // newest watched seconds answered, by lesson
    std::pair<qint64, qint64> m_deliveredCandidate{};
    bool m_pendingDelivered = false;
    int m_outage = 0;
    bool m_healthy = false;
};

// One sequence: its own service, client, backend and queue.
class Sequence {
public:
    Sequence(std::mt19937& random, Findings& findings)
        : m_findings(findings)
        , m_service(random, findings) {
        m_server.onAny([this](const HttpTestServer::Request& r) {
            auto a = m_service.answer(r);
            m_service.confirmDelivery();
            return a;
        });
        m_client = ApiClient::create(
            m_server.url(QStringLiteral("/api/v1")).toString(),
            {.appVersion = QStringLiteral("1.0.0"), .secureStore = &m_secure, .timers = &m_clock});
        m_client->transport().network().setProxy(QNetworkProxy::NoProxy);
        m_backend = std::make_unique<HttpPhysicsApi>(
            HttpPhysicsApi::Dependencies{.client = m_client.get(),
                                         .cache = &m_cache,
                                         .outbox = m_outbox.get(),
                                         .readToken = [this] { return m_secure.readToken(); },
                                         .deviceId = []() -> QCoro::Task<std::optional<QString>> {
                                             co_return QStringLiteral("uuid:soak");
                                         },
                                         .clock = &m_clock,
                                         .userId = [this] { return m_pupil; }});
    }

    const QStringList& log() const { return m_service.log; }

    void run() {
        signIn(1);
        const int steps = m_service.pick(6, 16);
        for (int i = 0; i < steps; ++i) {
            step();
            spin();
            m_clock.advance(1s);
            spin();
        }
        settle();
        m_service.heal();
        for (int round = 0; round < 3 && !m_outbox->entries().isEmpty(); ++round) {
            m_tasks.append(launchVoid(flushNow()));
            settle();
        }
        judge();
    }

private:
    struct Made {
        QString path;
        qint64 pupil;
        int session;
        std::shared_ptr<bool> accepted;
    };

    void step() {
        const int roll = m_service.pick(0, 99);
        if (!m_pupil) {
            return;
        } else if (roll < 35) {
            const qint64 card = *m_pupil * 100000 + ++m_lastCard;
            const QString path = QStringLiteral("/api/v1") + ApiPaths::flashcardReview(card);
            m_service.reviewMadeBy.insert(path, *m_pupil);
            auto accepted = std::make_shared<bool>(false);
            m_made.append({path, *m_pupil, m_session, accepted});
            m_tasks.append(launchVoid(review(card, accepted)));
            ++m_findings.writes;
        } else if (roll < 65) {
            const qint64 lesson = *m_pupil * 100 + m_service.pick(1, 2);
            qint64& watched = m_watched[lesson];
            watched += m_service.pick(5, 60);
            m_service.log.append(QStringLiteral("save %1 watched %2").arg(lesson).arg(watched));
            m_tasks.append(
                launchVoid(saveProgress(lesson, watched, std::min<qint64>(100, watched / 10))));
            ++m_findings.writes;
        } else if (roll < 78) {
            m_service.log.append(QStringLiteral("flush"));
            m_tasks.append(launchVoid(flushNow()));
        } else if (roll < 88) {
            m_service.log.append(QStringLiteral("switch"));
            m_tasks.append(launchVoid(switchPupil()));
        } else if (roll < 95) {
            m_service.startOutage();
        } else {
            m_clock.advance(10s);
        }
    }

    QCoro::Task<void> review(qint64 card, std::shared_ptr<bool> accepted) {
        co_await m_backend->reviewFlashcard(card, FlashcardGrade::good, m_clock.now());
        *accepted = true;
    }
    QCoro::Task<void> saveProgress(qint64 lesson, qint64 watched, qint64 percent) {
        const LessonProgressUpdate update{.watchedSeconds = watched, .progressPercent = percent};
        co_await m_backend->saveLessonProgress(lesson, update);
    }
    QCoro::Task<void> flushNow() {
        const std::function<std::optional<qint64>()> pupil = [this] { return m_pupil; };
        co_await HttpPhysicsApi::flushOutbox(m_outbox, m_client, pupil);
    }
    // As the session end does: the token goes, the queue is cleared, the other pupil signs in.
    QCoro::Task<void> switchPupil() {
        const qint64 next = m_pupil == 1 ? 2 : 1;
        m_pupil.reset();
        co_await m_secure.clearSession();
        co_await m_outbox->clear();
        co_await m_secure.writeToken(QString::fromLatin1(tokenOf(next)));
        ++m_session;
        m_pupil = next;
    }
    void signIn(qint64 pupil) {
        orva::test::runTask(m_secure.writeToken(QString::fromLatin1(tokenOf(pupil))));
        m_pupil = pupil;
    }

    static std::shared_ptr<orva::test::Launched<void>> launchVoid(QCoro::Task<void> task) {
        return launch(std::move(task));
    }

    // Lets the loopback connections move on without waiting for them.
    static void spin() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    // Runs every started task to its end: the sockets get real time to answer, and virtual
    // time steps over retry pauses, late answers and time-outs once they are quiet.
    void settle() {
        const auto allDone = [this] {
            for (const auto& t : m_tasks)
                if (!t->done)
                    return false;
            return true;
        };
        int idle = 0;
        while (!allDone()) {
            if (processUntil(allDone, 20))
                return;
            if (const auto due = m_clock.nextDue()) {
                idle = 0;
                m_clock.advance(Millis(std::max<qint64>(0, m_clock.now().msecsTo(*due))));
            } else if (++idle > 100) {
                ++m_findings.stuck;
                return;
            }
        }
    }

    void judge() {
        QSet<QString> queued;
        for (const OutboxEntry& e : m_outbox->entries()) {
            queued.insert(QStringLiteral("/api/v1") + e.path);
            if (e.userId == m_pupil)
                ++m_findings.leftQueued;
        }
        for (const Made& m : m_made) {
            if (!*m.accepted || m_service.appliedReviews.value(m.path) > 0 ||
                queued.contains(m.path))
                continue;
            if (m.session == m_session)
                ++m_findings.lost;
            else
                ++m_findings.endedWithSession;
        }
    }

    Findings& m_findings;
    ManualClock m_clock;
    FlakyService m_service;
    HttpTestServer m_server{m_clock};
    MemorySecureKeyValue m_secrets;
    SecureStore m_secure{m_secrets, nullptr};
    QTemporaryDir m_root;
    AppDirs m_dirs{m_root.path(), m_root.filePath(QStringLiteral("cache"))};
    OfflineVault m_vault;
    FileJsonCache m_cache{m_dirs, m_vault, m_clock};
    PrefsLocalStore m_prefs;
    std::shared_ptr<Outbox> m_outbox = std::make_shared<Outbox>(m_prefs);
    std::shared_ptr<ApiClient> m_client;
    std::unique_ptr<HttpPhysicsApi> m_backend;
    std::optional<qint64> m_pupil;
    int m_session = 0;
    qint64 m_lastCard = 0;
    QHash<qint64, qint64> m_watched;
    QList<Made> m_made;
    QList<std::shared_ptr<orva::test::Launched<void>>> m_tasks;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int sequences = argc > 1 ? std::atoi(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoll(argv[2])) : 1u;
    const bool trace = argc > 3 && std::strcmp(argv[3], "trace") == 0;
    setCurrentSubjectId(1);
    Findings findings;
    for (int i = 0; i < sequences; ++i) {
        std::mt19937 random(seed * 1000003u + static_cast<unsigned>(i));
        const Findings before = findings;
        Sequence sequence(random, findings);
        sequence.run();
        if (trace &&
            (findings.lost != before.lost || findings.appliedTwice != before.appliedTwice ||
             findings.crossPupil != before.crossPupil || findings.replayed != before.replayed ||
             findings.stuck != before.stuck))
            std::printf("sequence %d:\n  %s\n", i,
                        qPrintable(sequence.log().join(QStringLiteral("\n  "))));
    }
    setCurrentSubjectId(std::nullopt);
    std::printf("sequences %d (seed %u): %lld writes, %lld requests\n", sequences, seed,
                findings.writes, findings.requests);
    std::printf("lost %lld, applied twice %lld, cross-pupil %lld, replayed over a newer "
                "delivered save %lld, stuck %lld\n",
                findings.lost, findings.appliedTwice, findings.crossPupil, findings.replayed,
                findings.stuck);
    std::printf("ended with their session (queued or unanswered at a sign-out) %lld; the "
                "signed-in pupil's entries left queued after the healthy flush %lld\n",
                findings.endedWithSession, findings.leftQueued);
    const bool clean = findings.lost == 0 && findings.appliedTwice == 0 &&
                       findings.crossPupil == 0 && findings.replayed == 0 && findings.stuck == 0;
    return clean ? 0 : 1;
}
