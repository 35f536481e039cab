// How long-lived owners hold the graph: follow and track on a lifetime, notifier handles,
// container handles, and the debug check of reads that hold nothing.
#include "state/follow.h"
#include "state/notifier_provider.h"

#include "core/async/lifetime.h"
#include "core/async/listeners.h"
#include "core/time/delay.h"
#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

using namespace orva::state;
using orva::core::delay;
using orva::core::Lifetime;
using orva::core::ManualClock;
using namespace std::chrono_literals;

namespace {

// Collects the lines logged with a tag while it lives.
class LogCapture {
public:
    explicit LogCapture(QString tag)
        : m_tag(std::move(tag)) {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (s_current && message.startsWith(s_current->m_tag))
            s_current->lines << message;
    }
    static inline LogCapture* s_current = nullptr;
    QString m_tag;
    QtMessageHandler m_previous = nullptr;
};

int gFollowBuilds = 0;
int gDisposals = 0;

const FutureProvider<int> lessonProvider(autoDispose, [](Ref& ref) -> QCoro::Task<int> {
    ++gFollowBuilds;
    ref.onDispose([] { ++gDisposals; });
    co_await delay(ref.timers(), 1s);
    co_return 7;
});

// An operation that takes 1 s and fails on a negative value.
class DraftNotifier : public Notifier<int> {
public:
    QCoro::Task<int> save(int value) {
        const auto self = retain();
        co_await delay(ref().timers(), 1s);
        if (value < 0)
            throw std::runtime_error("refused");
        setState(value);
        co_return value;
    }

protected:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<DraftNotifier> draftProvider(autoDispose);

class HoldingTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFollowBuilds = 0;
        gDisposals = 0;
    }
    ManualClock clock;
    ProviderContainer container{{}, &clock};
};

TEST_F(HoldingTest, FollowFiresAtOnceAndKeepsTheProviderExactlyAsLongAsItsLifetime) {
    auto lifetime = std::make_unique<Lifetime>();
    QStringList seen;
    follow(*lifetime, container, lessonProvider, [&](const AsyncValue<int>& v) {
        seen << (v.isLoading() ? QString("loading") : QString::number(v.valueOr(-1)));
    });
    EXPECT_EQ(seen, QStringList({"loading"}));
    clock.advance(1s);
    clock.advance(10min); // nothing else holds it: the lifetime does
    EXPECT_EQ(seen, QStringList({"loading", "7"}));
    EXPECT_TRUE(container.exists(lessonProvider));
    EXPECT_EQ(gFollowBuilds, 1);

    lifetime.reset();
    container.invalidate(lessonProvider); // no longer heard
    clock.flush();
    EXPECT_FALSE(container.exists(lessonProvider));
    EXPECT_EQ(gDisposals, 1);
    EXPECT_EQ(seen.size(), 2);

    // end() works the same, and the lifetime can follow again afterwards.
    Lifetime reused;
    int calls = 0;
    follow(reused, container, lessonProvider, [&](const AsyncValue<int>&) { ++calls; });
    reused.end();
    clock.advance(1s);
    EXPECT_FALSE(container.exists(lessonProvider));
    EXPECT_EQ(calls, 1); // only the immediate call
    follow(reused, container, lessonProvider, [&](const AsyncValue<int>&) { ++calls; });
    clock.advance(1s);
    EXPECT_TRUE(container.exists(lessonProvider));
    EXPECT_EQ(calls, 3);
}

// A value outside the graph that tells its own listeners.
class Tally {
public:
    int value() const { return m_value; }
    void set(int value) {
        m_value = value;
        m_listeners.notify(m_value);
    }
    orva::core::Subscription listen(std::function<void(const int&)> callback) {
        return m_listeners.add(std::move(callback));
    }
    int listeners() const { return m_listeners.size(); }

private:
    int m_value = 0;
    orva::core::Listeners<int> m_listeners;
};

TEST(FollowValueTest, AValueOutsideTheGraphIsFollowedOnlyWhileTheLifetimeRuns) {
    Tally tally;
    tally.set(3);
    auto first = std::make_unique<Lifetime>();
    auto second = std::make_unique<Lifetime>();
    QList<int> heard, heardSecond;
    follow(*first, tally, [&](int v) {
        heard << v;
        if (v == 5)
            second.reset(); // the next follower goes in the middle of a change
    });
    follow(*second, tally, [&](int v) { heardSecond << v; });
    EXPECT_EQ(heard, QList<int>{3});
    tally.set(4);
    tally.set(5);
    EXPECT_EQ(heard, (QList<int>{3, 4, 5}));
    EXPECT_EQ(heardSecond, (QList<int>{3, 4})); // gone before its turn

    // A teardown that changes the value while the lifetime ends is not heard.
    first->add([&] { tally.set(6); });
    first->end();
    tally.set(7);
    EXPECT_EQ(heard, (QList<int>{3, 4, 5}));
    EXPECT_EQ(tally.listeners(), 0);
}

TEST_F(HoldingTest, TrackDeliversDoneAndErrorOnlyWhileTheLifetimeLives) {
    const auto drafts = container.notifierHandle(draftProvider);
    auto lifetime = std::make_unique<Lifetime>();
    QStringList heard;
    const auto onDone = [&](int v) { heard << QString("done %1").arg(v); };
    const auto onError = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            heard << QString("error %1").arg(x.what());
        }
    };
    lifetime->track(drafts->save(1), onDone, onError);
    lifetime->track(drafts->save(-1), onDone, onError);
    EXPECT_TRUE(heard.isEmpty());
    clock.advance(1s);
    EXPECT_EQ(heard, QStringList({"done 1", "error refused"}));

    heard.clear();
    lifetime->track(drafts->save(2), onDone, onError);
    lifetime->track(drafts->save(-2), onDone, onError);
    lifetime.reset();
    clock.advance(1s);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(container.read(draftProvider), 2); // the operation itself still ran

    // Without onError, or when a callback throws: one "[async]" line each.
    LogCapture log("[async]");
    Lifetime quiet;
    quiet.track(drafts->save(-3), onDone);
    quiet.track(drafts->save(4), [](int) { throw std::runtime_error("render failed"); });
    clock.advance(1s);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines[0].contains("refused"));
    EXPECT_TRUE(log.lines[1].contains("render failed"));
}

TEST_F(HoldingTest, NotifierHandleKeepsAnAutoDisposedProviderUntilDroppedAndOutlivesTheGraph) {
    auto handle = container.notifierHandle(draftProvider);
    clock.advance(1min);
    ASSERT_TRUE(container.exists(draftProvider));
    auto saving = handle->save(5);
    clock.advance(1s);
    EXPECT_EQ(container.read(draftProvider), 5); // the same notifier all along

    handle = {};
    clock.flush();
    EXPECT_FALSE(container.exists(draftProvider));

    // A handle left over when its container goes: the object stays, unmounted.
    NotifierHandle<DraftNotifier> leftover;
    {
        ProviderContainer shortLived({}, &clock);
        leftover = shortLived.notifierHandle(draftProvider);
        EXPECT_TRUE(leftover.mounted());
    }
    EXPECT_FALSE(leftover.mounted());
    EXPECT_THROW(leftover->state(), ProviderDisposedError);
}

TEST_F(HoldingTest, ContainerHandleTellsWhenTheContainerIsGone) {
    ContainerHandle handle;
    {
        ProviderContainer shortLived({}, &clock);
        handle = shortLived.handle();
        EXPECT_EQ(handle.get(), &shortLived);
    }
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(HoldingTest, DebugCheckNamesAnUnheldReadOfAnAutoDisposedProviderOnce) {
    setDebugChecks(true);
    LogCapture log("[state]");
    const FutureProvider<int> plain([](Ref&) -> QCoro::Task<int> { co_return 1; });
    const Provider<int> reader([](Ref& ref) { return ref.read(lessonProvider).valueOr(0); });

    container.read(plain);  // kept for the run: fine
    container.read(reader); // a read inside a build: fine
    clock.flush();
    auto held = container.listen(lessonProvider, [](const AsyncValue<int>&) {});
    container.read(lessonProvider);                  // listened: fine
    auto awaited = container.future(lessonProvider); // the way to wait for one result
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();

    held.cancel();
    clock.advance(1s);
    container.read(lessonProvider);
    container.read(lessonProvider);
    setDebugChecks(false);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains("tests/state/follow_test.cpp:"))
        << log.lines[0].toStdString();
}

} // namespace
