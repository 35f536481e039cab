// The demo backend's frame: preparation, the call pipeline, contexts, the subject gate, the
// activity days and the reset handle.
#include "data/demo/demo_physics_api.h"

#include "core/json/json_coercion.h"
#include "core/network/current_subject.h"
#include "core/storage/asset_bundle.h"
#include "core/time/clock.h"
#include "core/util/local_day.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_pdf_factory.h"
#include "data/demo/demo_seed.h"
#include "grading/unit_table.h"

#include <QDebug>

#include <future>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orva::data {

// The first call's seed read, 20 to 30 ms of files and parsing that would otherwise hold up the
// window's first frame; the latency the call waits anyway covers it.
struct DemoFrame::SeedRead {
    std::future<DemoSeed::LoadResult> loaded;
};

DemoFrame::DemoFrame(DemoPhysicsApiDependencies dependencies)
    : m_deps(std::move(dependencies))
    , m_digests(m_deps.accounts.passwords)
    , m_store(*m_deps.localStore)
    , m_seed(std::make_shared<const DemoSeed>())
    , m_unitTable(std::shared_ptr<const grading::UnitTable>(std::shared_ptr<void>(),
                                                            &grading::UnitTable::empty())) {
    if (!m_deps.clock)
        m_deps.clock = &core::SystemClock::instance();
    if (!m_deps.bundle)
        m_deps.bundle =
            std::make_shared<const core::AssetBundle>(core::AssetBundle::applicationRoot());
    m_accounts =
        std::make_unique<DemoAccounts>(m_store, *m_deps.clock, m_deps.accounts, &m_digests);
}

DemoFrame::~DemoFrame() {
    m_calls.cancel();
}

void DemoFrame::startSeedRead() {
    if (m_seedRead || (m_preparation.isValid() && !m_preparation.hasError()))
        return;
    // The time is taken here: the worker must not read a clock the caller's thread moves.
    const QDateTime at = m_deps.clock->now();
    m_seedRead = std::make_unique<SeedRead>();
    m_seedRead->loaded = std::async(std::launch::async, [bundle = m_deps.bundle, at] {
        DemoSeed::LoadResult result = DemoSeed::read(*bundle, [at] { return at; });
#ifdef __GLIBC__
        // The read's documents were freed in this thread's own malloc arena, which would keep
        // their pages resident for the life of the app.
        malloc_trim(0);
#endif
        return result;
    });
}

QCoro::Task<> DemoFrame::prepare() {
    if (!m_preparation.isValid() || (m_preparation.isReady() && m_preparation.hasError())) {
        try {
            m_preparation = core::SharedFuture<void>::fromTask(prepareOnce());
        } catch (...) {
            m_preparation = core::SharedFuture<void>::failed(std::current_exception());
        }
    }
    const core::SharedFuture<void> preparation = m_preparation;
    co_await preparation;
}

QCoro::Task<> DemoFrame::prepareOnce() {
    const core::Clock* clock = m_deps.clock;
    // The read the first call started, waited for when it has not finished yet; else read now.
    const std::unique_ptr<SeedRead> started = std::move(m_seedRead);
    DemoSeed::LoadResult loaded =
        started ? started->loaded.get()
                : DemoSeed::read(*m_deps.bundle, [clock] { return clock->now(); });
    for (const QString& warning : std::as_const(loaded.warnings))
        qDebug().noquote() << "[demo]" << warning;
    auto seed = std::make_shared<const DemoSeed>(std::move(loaded.seed));

    // Only a complete load may stand for new content: a missing or broken file would otherwise
    // wipe every pupil's data and then again once the file is back.
    if (loaded.complete) {
        const std::optional<QString> stored = m_store.fingerprint();
        if (stored && *stored != seed->fingerprint())
            co_await m_store.wipeAll();
        if (stored != seed->fingerprint())
            co_await m_store.setFingerprint(seed->fingerprint());
    } else {
        qDebug() << "[demo] the content did not load completely; stored data is kept";
    }

    auto accounts =
        std::make_unique<DemoAccounts>(m_store, *m_deps.clock, m_deps.accounts, &m_digests);
    co_await accounts->hashLegacyPasswords();
    std::shared_ptr<const grading::UnitTable> table = m_unitTable;
    if (seed->physicsUnits())
        table = std::make_shared<const grading::UnitTable>(
            grading::UnitTable::fromJson(*seed->physicsUnits()));
    m_seed = std::move(seed);
    m_accounts = std::move(accounts);
    m_unitTable = std::move(table);
}

QCoro::Task<> DemoFrame::afterFailure(core::ApiException error, bool authenticated) {
    if (error.code() == core::ApiErrorCode::maintenance && m_deps.onMaintenance)
        m_deps.onMaintenance(error.message());
    const auto code = error.code();
    if (authenticated &&
        (code == core::ApiErrorCode::unauthenticated ||
         code == core::ApiErrorCode::accountDisabled || code == core::ApiErrorCode::deviceMismatch))
        co_await endSession(std::move(error));
}

QCoro::Task<> DemoFrame::endSession(core::ApiException error) {
    if (m_endingSession || !m_deps.onSessionEnded)
        co_return;
    m_endingSession = true;
    std::exception_ptr failure;
    try {
        co_await m_deps.onSessionEnded(std::move(error));
    } catch (...) {
        failure = std::current_exception();
    }
    m_endingSession = false;
    if (failure)
        std::rethrow_exception(failure);
}

QDateTime DemoFrame::now() const {
    return m_deps.clock->now().toUTC();
}

DemoPdfFactory& DemoFrame::pdf() {
    if (!m_pdf)
        m_pdf = std::make_unique<DemoPdfFactory>(m_deps.bundle);
    return *m_pdf;
}

DemoContext DemoFrame::context() {
    const qint64 userId = m_accounts->currentId();
    return DemoContext(*m_seed, m_store, *m_accounts, now(), userId,
                       m_deps.localeCode ? m_deps.localeCode() : QStringLiteral("ar"));
}

DemoContext DemoFrame::anonymousContext() {
    return DemoContext(*m_seed, m_store, *m_accounts, now(), 0,
                       m_deps.localeCode ? m_deps.localeCode() : QStringLiteral("ar"));
}

DemoResources DemoFrame::resources(const DemoContext& context) const {
    return DemoResources(context, *m_unitTable, m_deps.videoImageHost);
}

QCoro::Task<> DemoFrame::touch(const DemoContext& context) {
    const QString key = DemoStore::userKey(QStringLiteral("activity_days"), context.userId);
    QStringList days = m_store.readStrings(key);
    const QString today = core::LocalTime::localDateOf(context.now);
    if (days.contains(today))
        co_return;
    days.append(today);
    Json list = Json::array();
    for (const QString& day : std::as_const(days))
        list.push_back(core::toStdString(day));
    co_await m_store.write(key, std::move(list));
}

qint64 DemoFrame::physicsId() const {
    for (const Json& subject : m_seed->subjects())
        if (core::asString(core::field(subject, "slug")) == QStringLiteral("physics"))
            return core::asInt(core::field(subject, "id")).value_or(1);
    return 1;
}

bool DemoFrame::otherSubject() const {
    const auto active = core::currentSubjectId();
    return active && *active != physicsId();
}

QCoro::Task<> DemoFrame::resetData() {
    co_await prepare();
    co_await m_store.wipeUserData();
}

void DemoFrame::notFound() {
    throw core::ApiException(core::ApiErrorCode::notFound, {.status = 404});
}

core::ApiException DemoFrame::field(const QString& field, const QString& message) {
    return DemoAccounts::fieldError(field, message);
}

core::ApiException DemoFrame::forbidden(const QString& message) {
    return core::ApiException(core::ApiErrorCode::forbidden, {.message = message, .status = 403});
}

// ---- the backend ----

DemoPhysicsApi::DemoPhysicsApi(DemoPhysicsApiDependencies dependencies)
    : m_frame(std::make_unique<DemoFrame>(std::move(dependencies)))
    , m_controls(*m_frame) {}

DemoPhysicsApi::~DemoPhysicsApi() = default;

DemoControls& DemoPhysicsApi::controls() {
    return m_controls;
}

QCoro::Task<> DemoPhysicsApi::Controls::resetDemoData() {
    co_await m_frame->resetData();
}

namespace {

// Succeeds for a signed-in pupil; the time itself is not kept.
QCoro::Task<void> reportUsageBody(DemoFrame& frame) {
    (void)frame.context();
    co_return;
}

} // namespace

Task<void> DemoPhysicsApi::reportUsage(qint64, bool) {
    return m_frame->run(true, &reportUsageBody);
}

Task<void> DemoPhysicsApi::forgetOffline(OfflineItemKind, qint64, std::optional<qint64>) {
    co_return; // nothing is cached offline here, so there is nothing to wait for
}

} // namespace orva::data
