#pragma once
// Asynchronous providers: the value is an AsyncValue<T> of a coroutine's result.
//
//     inline const FutureProviderFamily<UnitDetail, int> unitProvider(
//         autoDispose, [](Ref& ref, int unitId) -> QCoro::Task<UnitDetail> {
//             requireSession(ref);
//             ref.cacheFor(std::chrono::seconds(300));
//             const auto api = ref.watch(physicsApiProvider);
//             co_return co_await api->unit(unitId);
//         });
//
// A computation that completes before its first suspension publishes its data directly;
// otherwise the value goes to loading (keeping the previous result, flagged refreshing or
// reloading) and then to data or error (an error keeps the previous data). `future()` is the
// outcome of the current computation; a superseded computation hands its waiters over to the
// one that replaced it. `ref.watch(p.future())` rebuilds the watcher when a new computation
// starts, not when it completes. The builder's Ref (and a family's argument) stay valid for
// the whole coroutine; copy other references before the first co_await.

#include "state/async_value.h"
#include "state/provider.h"

namespace orva::state {

namespace detail {

template <class T> class FutureElement : public Element {
public:
    using Builder = std::function<QCoro::Task<T>(Ref&)>;
    explicit FutureElement(Builder builder, std::shared_ptr<const void> keep = {})
        : m_builder(std::move(builder))
        , m_keep(std::move(keep)) {}

    void performBuild(Ref& ref, BuildReason reason) override {
        const bool newComputation = m_promise.isSettled();
        if (newComputation)
            m_promise = core::SharedPromise<T>();
        m_completed = false;
        QCoro::Task<T> task;
        try {
            task = m_builder(ref);
        } catch (...) {
            task = failedTask(std::current_exception());
        }
        drive(this, scope, std::move(task));
        if (!m_completed && !m_value.isLoading())
            publish(reason == BuildReason::first
                        ? AsyncValue<T>::loading()
                        : m_value.asLoading(reason == BuildReason::reload));
        if (newComputation && everBuilt)
            container->changed(*this, EdgeKind::future, nullptr, nullptr);
    }
    std::shared_ptr<const void> buildKeep() const override { return m_keep; }
    bool buildPending() const override { return !m_completed; }

    void onDisposed() override {
        m_promise.setError(std::make_exception_ptr(ProviderDisposedError()));
    }

    // Replaces the value; dependents and listeners hear of it when it differs.
    void publish(AsyncValue<T> next) {
        if (m_value == next)
            return;
        AsyncValue<T> previous = std::move(m_value);
        m_value = std::move(next);
        container->changed(*this, EdgeKind::value, &previous, &m_value);
    }
    // A value set from outside a build (an async notifier): also settles the pending future.
    void publishFinal(AsyncValue<T> next) {
        publish(next);
        if (!next.isLoading())
            settle(next);
    }

    const AsyncValue<T>& value() const { return m_value; }

    core::SharedFuture<T> future(bool hold) {
        if (hold && !m_promise.isSettled() && !m_futureHeld) {
            m_futureHeld = true;
            ++holds;
        }
        return m_promise.future();
    }

private:
    static QCoro::Task<T> failedTask(std::exception_ptr error) {
        std::rethrow_exception(error);
        co_return co_await core::SharedFuture<T>::failed(error); // not reached
    }

    static QCoro::Task<void> drive(FutureElement* self, std::shared_ptr<Ref> scope,
                                   QCoro::Task<T> task) {
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
        if (!scope->mounted() || self->scope != scope)
            co_return; // superseded or gone: the result falls away
        self->m_completed = true;
        const AsyncValue<T> next =
            error ? self->m_value.withError(error) : AsyncValue<T>::data(std::move(*result));
        self->publish(next);
        self->settle(next);
        self->container->settled(*self);
    }

    void settle(const AsyncValue<T>& outcome) {
        core::SharedPromise<T> promise = m_promise;
        if (m_futureHeld) {
            m_futureHeld = false;
            container->releaseHold(*this);
        }
        if (outcome.hasError())
            promise.setError(outcome.error());
        else if (const T* value = outcome.valueOrNull())
            promise.setValue(*value);
    }

    Builder m_builder;
    std::shared_ptr<const void> m_keep;
    AsyncValue<T> m_value;
    core::SharedPromise<T> m_promise;
    bool m_completed = false;
    bool m_futureHeld = false;
};

template <class T>
QCoro::Task<Done> toDone(Ref& ref, const std::function<QCoro::Task<void>(Ref&)>* build) {
    co_await (*build)(ref);
    co_return Done{};
}

// The outcome of an async provider (or member) as something to read or watch.
template <class P> class FutureView {
public:
    using Value = decltype(P::futureOf(std::declval<Element&>(), true));
    static constexpr EdgeKind edgeKind = EdgeKind::future;

    explicit FutureView(const P& provider)
        : m_provider(store(provider)) {}
    Element& mount(ProviderContainer& container) const { return handle().mount(container); }
    // Awaiting the future keeps the provider alive until it settles.
    static Value valueOf(Element& element) { return P::futureOf(element, true); }

private:
    static constexpr bool kCopy = std::is_copy_constructible_v<P>;
    using Stored = std::conditional_t<kCopy, P, const P*>;
    static Stored store(const P& p) {
        if constexpr (kCopy)
            return p;
        else
            return &p;
    }
    const P& handle() const {
        if constexpr (kCopy)
            return m_provider;
        else
            return *m_provider;
    }
    Stored m_provider;
};

} // namespace detail

// An async value kept for the run unless auto-disposed. T may be void (the value is then
// AsyncValue<Done>).
template <class T> class FutureProvider : public detail::SingletonBase {
public:
    using Result = ResultOf<T>;
    using Value = AsyncValue<Result>;
    using Builder = std::function<QCoro::Task<T>(Ref&)>;
    static constexpr detail::EdgeKind edgeKind = detail::EdgeKind::value;

    explicit FutureProvider(Builder build,
                            std::source_location where = std::source_location::current())
        : SingletonBase(false, where)
        , m_build(std::move(build)) {}
    FutureProvider(AutoDispose, Builder build,
                   std::source_location where = std::source_location::current())
        : SingletonBase(true, where)
        , m_build(std::move(build)) {}

    // The outcome of the current computation: `co_await ref.watch(p.future())`.
    detail::FutureView<FutureProvider> future() const { return detail::FutureView(*this); }

    // A computation that gives `value` at once.
    Override overrideWithValue(Result value) const {
        return Override(this, [value](const void*) {
            return std::make_unique<detail::FutureElement<Result>>(
                [value](Ref&) -> QCoro::Task<Result> { co_return value; });
        });
    }
    Override overrideWith(Builder build) const {
        return Override(this, [build](const void*) { return element(build); });
    }

    detail::Element& mount(ProviderContainer& container) const {
        return mountWith(container, [this] { return element(m_build, true); });
    }
    static Value valueOf(detail::Element& element) { return cast(element).value(); }
    static const Value* currentOrNull(detail::Element& element) { return &cast(element).value(); }
    static core::SharedFuture<Result> futureOf(detail::Element& element, bool hold) {
        return cast(element).future(hold);
    }

    // How a builder becomes an element (shared with families and async notifiers).
    static std::unique_ptr<detail::Element> element(const Builder& build, bool borrowed = false,
                                                    std::shared_ptr<const void> keep = {}) {
        using E = detail::FutureElement<Result>;
        if constexpr (std::is_void_v<T>) {
            if (borrowed)
                return std::make_unique<E>(
                    [b = &build](Ref& ref) { return detail::toDone<T>(ref, b); }, keep);
            auto owned = std::make_shared<Builder>(build);
            return std::make_unique<E>(
                [owned](Ref& ref) { return detail::toDone<T>(ref, owned.get()); }, keep);
        } else {
            if (borrowed)
                return std::make_unique<E>([b = &build](Ref& ref) { return (*b)(ref); }, keep);
            return std::make_unique<E>(build, keep);
        }
    }
    static detail::FutureElement<Result>& cast(detail::Element& element) {
        return static_cast<detail::FutureElement<Result>&>(element);
    }

private:
    Builder m_build;
};

// A family of async providers, one per argument.
template <class T, class A> class FutureProviderFamily : public detail::FamilyBase {
public:
    using Arg = A;
    using Result = ResultOf<T>;
    using Value = AsyncValue<Result>;
    using Builder = std::function<QCoro::Task<T>(Ref&, const A&)>;
    static constexpr detail::EdgeKind edgeKind = detail::EdgeKind::value;

    explicit FutureProviderFamily(Builder build,
                                  std::source_location where = std::source_location::current())
        : FamilyBase(false, where)
        , m_build(std::move(build)) {}
    FutureProviderFamily(AutoDispose, Builder build,
                         std::source_location where = std::source_location::current())
        : FamilyBase(true, where)
        , m_build(std::move(build)) {}

    detail::Member<FutureProviderFamily> operator()(A arg) const { return {*this, std::move(arg)}; }

    // Replaces the builder of every member.
    Override overrideWith(Builder build) const {
        return Override(this, [build = std::move(build)](const void* arg) {
            return make(build, *static_cast<const A*>(arg));
        });
    }

    std::unique_ptr<detail::Element> createMember(const A& arg) const { return make(m_build, arg); }
    static Value valueOf(detail::Element& element) { return FutureProvider<T>::valueOf(element); }
    static const Value* currentOrNull(detail::Element& element) {
        return FutureProvider<T>::currentOrNull(element);
    }
    static core::SharedFuture<Result> futureOf(detail::Element& element, bool hold) {
        return FutureProvider<T>::futureOf(element, hold);
    }
    static auto futureView(const detail::Member<FutureProviderFamily>& member) {
        return detail::FutureView(member);
    }

private:
    static std::unique_ptr<detail::Element> make(const Builder& build, const A& arg) {
        auto kept = std::make_shared<const A>(arg);
        return FutureProvider<T>::element([build, kept](Ref& ref) { return build(ref, *kept); },
                                          false, kept);
    }
    Builder m_build;
};

} // namespace orva::state
