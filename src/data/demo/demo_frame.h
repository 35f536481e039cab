#pragma once
// What every demo operation shares: the one-time preparation of seed, store and accounts, the
// call pipeline (preparation, fixed latency, errors as ApiException, session end), the per-call
// context, the subject gate, the activity days and the error values. Included only by the demo
// backend's own sources.

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "core/network/run_api.h"
#include "core/time/delay.h"
#include "data/demo/demo_context.h"
#include "data/demo/demo_physics_api.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_store.h"

#include <memory>
#include <optional>
#include <type_traits>

namespace orva::grading {
class UnitTable;
}

namespace orva::data {

class DemoPdfFactory;
class DemoSeed;

class DemoFrame {
public:
    static constexpr core::Millis latency{250};

    explicit DemoFrame(DemoPhysicsApiDependencies dependencies);
    ~DemoFrame();

    // Shared by every caller while it runs and once it has succeeded; a failed preparation is
    // not kept, so the next call prepares again.
    QCoro::Task<> prepare();

    // Runs one operation: the latency (the first one reads the seed meanwhile on a worker
    // thread, off the caller's frame), the preparation, then `body(*this, args...)`; any failure
    // of the body leaves as ApiException. An authenticated operation failing because the
    // session is gone ends the application's session first.
    template <class T, class... P, class... A>
    QCoro::Task<T> run(bool authenticated, QCoro::Task<T> (*body)(DemoFrame&, P...), A... args);

    // The signed-in pupil's context; unauthenticated (401) when nobody is signed in.
    DemoContext context();
    // A context without a pupil (user id 0), for the operations that need none.
    DemoContext anonymousContext();
    DemoResources resources(const DemoContext& context) const;
    QDateTime now() const;

    // Adds the context's day to the pupil's activity days (read afresh) when it is missing.
    QCoro::Task<> touch(const DemoContext& context);

    // The seed holds physics only: while another subject is active, content lists are empty.
    bool otherSubject() const;
    qint64 physicsId() const;

    QCoro::Task<> endSession(core::ApiException error);
    QCoro::Task<> resetData();

    // The error values.
    [[noreturn]] static void notFound();
    static core::ApiException field(const QString& field, const QString& message);
    static core::ApiException forbidden(const QString& message);

    const DemoSeed& seed() const { return *m_seed; }
    DemoStore& store() { return m_store; }
    DemoAccounts& accounts() { return *m_accounts; }
    // Password work a call starts on a worker before its latency (see DemoDigests).
    DemoDigests& digests() { return m_digests; }
    const grading::UnitTable& unitTable() const { return *m_unitTable; }
    const DemoPhysicsApiDependencies& dependencies() const { return m_deps; }
    // The placeholder PDFs, made on first use.
    DemoPdfFactory& pdf();

private:
    struct SeedRead;
    // Starts reading the seed on a worker thread unless it is read or being read.
    void startSeedRead();
    QCoro::Task<> prepareOnce();
    QCoro::Task<> afterFailure(core::ApiException error, bool authenticated);

    DemoPhysicsApiDependencies m_deps;
    DemoDigests m_digests; // before the accounts, which use it
    DemoStore m_store;
    std::shared_ptr<const DemoSeed> m_seed;
    std::unique_ptr<DemoAccounts> m_accounts;
    std::shared_ptr<const grading::UnitTable> m_unitTable;
    core::SharedFuture<void> m_preparation;
    std::unique_ptr<DemoPdfFactory> m_pdf;
    std::unique_ptr<SeedRead> m_seedRead; // joins the worker when the frame goes
    bool m_endingSession = false;
    core::CancelScope m_calls; // the calls' latency waits
};

template <class T, class... P, class... A>
QCoro::Task<T> DemoFrame::run(bool authenticated, QCoro::Task<T> (*body)(DemoFrame&, P...),
                              A... args) {
    startSeedRead();
    // Ended with the backend: a call still waiting when it goes fails, and never touches it.
    co_await core::delay(*m_deps.clock, latency, m_calls);
    co_await prepare();
    std::optional<core::ApiException> failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await body(*this, std::move(args)...);
            co_return;
        } else {
            co_return co_await body(*this, std::move(args)...);
        }
    } catch (...) {
        failure = core::toApiException(std::current_exception());
    }
    co_await afterFailure(*failure, authenticated);
    throw *failure;
}

} // namespace orva::data
