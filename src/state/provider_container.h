#pragma once
// The provider graph. A provider is an immutable, typed description declared once (see
// provider.h, future_provider.h, notifier_provider.h); a ProviderContainer holds the live
// state of every provider that is in use:
//
// - A provider is built on its first read and kept; an auto-disposed one goes once nothing
//   watches or listens to it and no keep-alive link is open (checked on the next turn of the
//   container's timer source, so a re-subscription within one turn keeps it).
// - `Ref::watch` inside a build records a dependency (also after a co_await): the provider is
//   rebuilt when that value changes, and only then. Values are compared with ==; an equal new
//   value notifies nobody.
// - Rebuilding is immediate while somebody listens (directly or through dependents), lazy
//   (at the next read) otherwise; `invalidate` works the same way.
// - A build's onDispose callbacks, ref.listen subscriptions and keep-alive links end when the
//   provider is rebuilt or disposed. A late result of a superseded or disposed async build is
//   dropped.
// - Outside a build, hold what you use: `listen` (or state::follow) for values,
//   `notifierHandle` for a notifier's operations, `future` for one async result. A plain read
//   of an auto-disposed provider nothing holds is lost on the next turn (debug checks say so).
//
// Everything runs on one thread. The container is the only owner of services: the entry point
// and tests make one with overrides.

#include "core/async/shared_future.h"
#include "core/async/subscription.h"
#include "core/time/clock.h"
#include "state/async_value.h"
#include "state/detail/element.h"

#include <QList>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace orva::state {

// Thrown by a Ref whose build has been superseded or whose provider (or container) is gone,
// and given to awaiters of a provider that went before its computation finished.
class ProviderDisposedError : public std::runtime_error {
public:
    ProviderDisposedError()
        : std::runtime_error("the provider is no longer in use") {}
};

enum class ListenFlag { none = 0, fireImmediately = 1 };

// Debug checks of how the graph is used (today: a read that cannot keep what it reads). On in
// debug builds and when the environment sets ORVA_STATE_CHECKS=1; tests switch them on.
void setDebugChecks(bool on);
namespace detail {
extern bool gDebugChecks;
} // namespace detail
inline bool debugChecks() {
    return detail::gDebugChecks;
}

// A replacement for one provider or family in one container: a fixed value or another
// builder. Made by the providers' overrideWith… functions.
class Override {
public:
    using Create = std::function<std::unique_ptr<detail::Element>(const void* argument)>;
    Override(const void* target, Create create)
        : m_target(target)
        , m_create(std::move(create)) {}

private:
    friend class ProviderContainer;
    const void* m_target;
    Create m_create;
};

namespace detail {
// Calls a listener with (previous, next) or (next); previous is null the first time.
template <class V, class F> void invokeListener(F& callback, const V* previous, const V& next) {
    if constexpr (std::is_invocable_v<F&, const V*, const V&>)
        callback(previous, next);
    else
        callback(next);
}

// A listener as the container stores it: values, and failures for those that can show them.
struct ListenerFunctions {
    std::function<void(const void* previous, const void* next)> onValue;
    std::function<void(std::exception_ptr)> onError;
};
} // namespace detail

// Keeps a provider alive without listeners until closed or until the build that took it ends.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    void close();
    bool isOpen() const { return m_state && m_state->element; }

private:
    friend class Ref;
    friend class ProviderContainer;
    std::shared_ptr<detail::LinkState> m_state;
};

// A notifier held for its operations: the provider stays alive while the handle lives (also an
// auto-disposed one that nothing listens to), and the object stays valid after the provider or
// the container is gone (its operations then do nothing; mounted() says so). Move-only.
//
//     container.notifierHandle(sessionEpochProvider)->update([](int e) { return e + 1; });
template <class N> class NotifierHandle {
public:
    NotifierHandle() = default;
    NotifierHandle(std::shared_ptr<N> notifier, KeepAliveLink link)
        : m_notifier(std::move(notifier))
        , m_link(std::move(link)) {}
    NotifierHandle(NotifierHandle&&) noexcept = default;
    NotifierHandle& operator=(NotifierHandle&& other) noexcept {
        if (this != &other) {
            m_link.close();
            m_notifier = std::move(other.m_notifier);
            m_link = std::move(other.m_link);
        }
        return *this;
    }
    NotifierHandle(const NotifierHandle&) = delete;
    NotifierHandle& operator=(const NotifierHandle&) = delete;
    ~NotifierHandle() { m_link.close(); }

    N* operator->() const { return m_notifier.get(); }
    N& operator*() const { return *m_notifier; }
    N* get() const { return m_notifier.get(); }
    explicit operator bool() const { return m_notifier != nullptr; }
    // Whether the provider still holds this notifier (false once the container is gone).
    bool mounted() const { return m_notifier && m_notifier->mounted(); }

private:
    std::shared_ptr<N> m_notifier;
    KeepAliveLink m_link;
};

// A reference to a container that knows when the container is gone: what work that outlives
// a co_await keeps instead of a raw pointer.
class ContainerHandle {
public:
    ContainerHandle() = default;
    // None once the container is gone (or being torn down).
    ProviderContainer* get() const { return m_slot ? *m_slot : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class ProviderContainer;
    explicit ContainerHandle(std::shared_ptr<ProviderContainer* const> slot)
        : m_slot(std::move(slot)) {}
    std::shared_ptr<ProviderContainer* const> m_slot;
};

// The handle a provider's computation gets: one per build. It stays valid for coroutines that
// hold it; once the build is superseded or the provider is gone, its graph operations throw
// ProviderDisposedError (so a stale async build ends at its next use of the graph).
class Ref {
public:
    Ref(ProviderContainer& container, detail::Element& element);
    ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // The value of `provider`; this provider is rebuilt when it changes.
    template <class P> typename P::Value watch(const P& provider);
    // The value of `provider`, without a dependency.
    template <class P> typename P::Value read(const P& provider);
    // The notifier of a notifier provider, held while the handle lives (see NotifierHandle).
    template <class P> auto notifierHandle(const P& provider);
    // Calls `onChange(next)` or `onChange(previous, next)` on every change of `provider` until
    // this build ends.
    template <class P, class F>
    void listen(const P& provider, F onChange, ListenFlag flags = ListenFlag::none);
    template <class P> void invalidate(const P& provider);
    void invalidateSelf();

    // Runs when this build ends (rebuild or disposal), newest first.
    void onDispose(std::function<void()> callback);
    // Keeps this provider alive without listeners until the link closes or this build ends.
    KeepAliveLink keepAlive();
    // Keeps this provider alive for `duration` after this build starts, even without listeners.
    void cacheFor(core::Millis duration);

    // False once this build has been superseded or the provider is gone.
    bool mounted() const { return m_element != nullptr; }
    ProviderContainer& container() const;
    core::TimerSource& timers() const;

private:
    friend class ProviderContainer;
    void check() const {
        if (!m_element)
            throw ProviderDisposedError();
    }
    void end(); // called by the container when the build ends

    ProviderContainer* m_container;
    detail::Element* m_element;
    std::vector<std::function<void()>> m_onDispose;
    std::vector<core::Subscription> m_subscriptions;
    std::vector<std::shared_ptr<detail::LinkState>> m_links;
    std::shared_ptr<const void> m_keep;
};

class ProviderContainer {
public:
    // `timers` drives keep-alive durations and disposal checks (the system clock when none);
    // it must outlive the container.
    explicit ProviderContainer(std::initializer_list<Override> overrides = {},
                               core::TimerSource* timers = nullptr);
    explicit ProviderContainer(const QList<Override>& overrides,
                               core::TimerSource* timers = nullptr);
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // The current value (building the provider when needed). An auto-disposed provider that
    // nothing holds goes on the next turn: listen to it instead, or read its future().
    template <class P> typename P::Value read(const P& provider) {
        detail::Element& element = mountFresh(provider);
        if (debugChecks() && P::edgeKind == detail::EdgeKind::value) [[unlikely]]
            checkUnheldRead(element);
        scheduleDisposeCheck(element);
        return P::valueOf(element);
    }

    // The notifier of a notifier provider (or family member), kept alive while the handle
    // lives: `container.notifierHandle(p)->operation()`.
    template <class P> auto notifierHandle(const P& provider) {
        using N = typename decltype(provider.notifier())::Notifier;
        detail::Element& element = mountFresh(provider);
        return NotifierHandle<N>(std::static_pointer_cast<N>(element.notifier), keepAlive(element));
    }

    // Calls `onChange(next)` or `onChange(previous, next)` on every change, until the
    // subscription ends; with fireImmediately also now, with the current value. A listener of
    // a synchronous provider may take `const AsyncValue<T>&` instead: it then also hears of a
    // build that threw, as an error (never loading). Keep the subscription: dropped, it ends
    // at once, and an auto-disposed provider goes on the next turn.
    template <class P, class F>
    [[nodiscard]] core::Subscription listen(const P& provider, F onChange,
                                            ListenFlag flags = ListenFlag::none) {
        using V = std::remove_cvref_t<typename P::Value>;
        detail::Element& element = provider.mount(*this);
        refreshQuietly(element);
        auto record = addListener(element, wrapListener<P>(std::move(onChange)));
        if (flags == ListenFlag::fireImmediately) {
            if (const V* current = P::currentOrNull(element))
                record->callback(nullptr, current);
            else if (const auto failure = element.failure(); failure && record->onError)
                record->onError(failure);
        }
        return subscriptionFor(record);
    }

    // Drops the value of a provider, a family member or every member of a family; it is
    // computed afresh at once while somebody listens, else at the next read.
    template <class P> void invalidate(const P& provider) {
        std::vector<detail::Element*> found;
        provider.collect(*this, found);
        for (detail::Element* element : found)
            invalidateElement(*element);
        flush();
    }

    // The outcome of the current (or next) computation of an async provider.
    template <class P> auto future(const P& provider) {
        detail::Element& element = provider.mount(*this);
        refresh(element);
        return P::futureOf(element, true);
    }

    // Invalidates an async provider, then waits for its new computation; a failure is
    // swallowed (listeners see it).
    template <class P> QCoro::Task<void> reload(const P& provider) {
        invalidate(provider);
        auto outcome = future(provider);
        try {
            co_await outcome;
        } catch (...) {
        }
    }

    // Whether the provider (or member) is alive in this container now.
    template <class P> bool exists(const P& provider) const {
        return provider.find(*this) != nullptr;
    }
    int liveCount() const { return static_cast<int>(m_elements.size()); }
    core::TimerSource& timers() const { return *m_timers; }
    // A reference that outlives a co_await safely: it tells when this container is gone.
    ContainerHandle handle() const { return ContainerHandle(m_self); }

    // --- used by provider kinds (not by application code) ---------------------------------
    detail::Element& mountSingleton(const void* identity, bool autoDispose,
                                    const std::function<std::unique_ptr<detail::Element>()>& make,
                                    const std::source_location& declaredAt = {});
    detail::Element* findSingleton(const void* identity) const;
    template <class Table, class Arg, class Make>
    detail::Element& mountMember(const void* family, bool autoDispose, const Arg& arg, Make make,
                                 const std::source_location& declaredAt = {});
    template <class Table, class Arg>
    detail::Element* findMember(const void* family, const Arg& arg) const;
    void collectFamily(const void* family, std::vector<detail::Element*>& out) const;
    void refresh(detail::Element& element);
    void addDependency(detail::Element& target, detail::Element& source, detail::EdgeKind kind);
    // A typed element published a new value (or a new computation for future edges); a
    // synchronous build that threw publishes no value and its failure.
    void changed(detail::Element& element, detail::EdgeKind kind, const void* previous,
                 const void* next, std::exception_ptr failure = nullptr);
    void settled(detail::Element& element); // an async build ended
    void scheduleDisposeCheck(detail::Element& element);
    void releaseHold(detail::Element& element);

private:
    friend class Ref;
    friend class KeepAliveLink;

    template <class P> detail::Element& mountFresh(const P& provider) {
        static_assert(P::edgeKind != detail::EdgeKind::presence,
                      "read(p.notifier()) dangles once nothing holds the provider: use "
                      "notifierHandle(p), or ref.watch(p.notifier()) inside a build");
        detail::Element& element = provider.mount(*this);
        refresh(element);
        return element;
    }
    template <class P> typename P::Value readInBuild(const P& provider) {
        detail::Element& element = mountFresh(provider);
        scheduleDisposeCheck(element);
        return P::valueOf(element);
    }
    template <class P, class F> static detail::ListenerFunctions wrapListener(F onChange) {
        using V = std::remove_cvref_t<typename P::Value>;
        if constexpr (std::is_invocable_v<F&, const V*, const V&> ||
                      std::is_invocable_v<F&, const V&>) {
            return {[cb = std::move(onChange)](const void* previous, const void* next) mutable {
                        detail::invokeListener<V>(cb, static_cast<const V*>(previous),
                                                  *static_cast<const V*>(next));
                    },
                    {}};
        } else {
            static_assert(std::is_invocable_v<F&, const AsyncValue<V>&>,
                          "a listener takes (next), (previous, next) or, for a synchronous "
                          "provider, (const AsyncValue<T>&)");
            auto cb = std::make_shared<F>(std::move(onChange));
            return {[cb](const void*, const void* next) {
                        (*cb)(AsyncValue<V>::data(*static_cast<const V*>(next)));
                    },
                    [cb](std::exception_ptr error) { (*cb)(AsyncValue<V>::error(error)); }};
        }
    }
    std::shared_ptr<detail::ListenerRecord> addListener(detail::Element& element,
                                                        detail::ListenerFunctions functions);
    static core::Subscription
    subscriptionFor(const std::shared_ptr<detail::ListenerRecord>& record);
    void removeListener(detail::ListenerRecord& record);
    detail::Element& adopt(std::unique_ptr<detail::Element> element, const void* identity,
                           bool autoDispose, const std::source_location& declaredAt);
    const Override* overrideFor(const void* identity) const;
    void refreshQuietly(detail::Element& element);
    void rebuild(detail::Element& element);
    void endBuild(detail::Element& element);
    void removeDependencies(detail::Element& element);
    void markCheck(detail::Element& element);
    void enqueue(detail::Element& element);
    void invalidateElement(detail::Element& element);
    void flush();
    void runDisposeChecks();
    void dispose(detail::Element& element);
    KeepAliveLink keepAlive(detail::Element& element);
    void checkUnheldRead(const detail::Element& element);

    core::TimerSource* m_timers;
    std::shared_ptr<ProviderContainer*> m_self; // cleared when the teardown starts
    std::unordered_map<const void*, Override> m_overrides;
    std::unordered_map<const void*, detail::Element*> m_singletons;
    std::unordered_map<const void*, std::unique_ptr<detail::FamilyTableBase>> m_families;
    std::unordered_map<detail::Element*, std::unique_ptr<detail::Element>> m_elements;
    std::vector<detail::Element*> m_queue;
    std::vector<detail::Element*> m_disposeCandidates;
    core::TimerSource::TimerId m_disposeTimer = 0;
    quint64 m_nextOrder = 0;
    int m_rebuildDepth = 0;
    bool m_flushing = false;
    bool m_tearingDown = false;
    std::vector<const void*> m_warnedReads; // providers a debug check already named
};

// --- Ref templates ---------------------------------------------------------------------------

template <class P> typename P::Value Ref::watch(const P& provider) {
    check();
    detail::Element& source = provider.mount(*m_container);
    m_container->refresh(source); // before the edge: its first value is no change to us
    m_container->addDependency(*m_element, source, P::edgeKind);
    return P::valueOf(source);
}

template <class P> typename P::Value Ref::read(const P& provider) {
    check();
    return m_container->readInBuild(provider);
}

template <class P> auto Ref::notifierHandle(const P& provider) {
    check();
    return m_container->notifierHandle(provider);
}

template <class P, class F> void Ref::listen(const P& provider, F onChange, ListenFlag flags) {
    check();
    m_subscriptions.push_back(m_container->listen(provider, std::move(onChange), flags));
}

template <class P> void Ref::invalidate(const P& provider) {
    check();
    m_container->invalidate(provider);
}

// --- family tables ---------------------------------------------------------------------------

namespace detail {

template <class Arg, class Hash> class FamilyTable final : public FamilyTableBase {
public:
    std::unordered_map<Arg, Element*, Hash> members;
    void erase(const void* key) override { members.erase(*static_cast<const Arg*>(key)); }
    void collect(std::vector<Element*>& out) const override {
        for (const auto& [key, element] : members)
            out.push_back(element);
    }
};

} // namespace detail

template <class Table, class Arg, class Make>
detail::Element& ProviderContainer::mountMember(const void* family, bool autoDispose,
                                                const Arg& arg, Make make,
                                                const std::source_location& declaredAt) {
    auto& slot = m_families[family];
    if (!slot)
        slot = std::make_unique<Table>();
    auto& table = static_cast<Table&>(*slot);
    if (auto it = table.members.find(arg); it != table.members.end())
        return *it->second;
    if (m_tearingDown)
        throw ProviderDisposedError();
    std::unique_ptr<detail::Element> created;
    if (const Override* replacement = overrideFor(family))
        created = replacement->m_create(&arg);
    else
        created = make();
    const auto [it, inserted] = table.members.emplace(arg, nullptr);
    detail::Element& element = adopt(std::move(created), family, autoDispose, declaredAt);
    it->second = &element;
    element.family = &table;
    element.familyKey = &it->first;
    return element;
}

template <class Table, class Arg>
detail::Element* ProviderContainer::findMember(const void* family, const Arg& arg) const {
    const auto slot = m_families.find(family);
    if (slot == m_families.end())
        return nullptr;
    const auto& table = static_cast<const Table&>(*slot->second);
    const auto it = table.members.find(arg);
    return it == table.members.end() ? nullptr : it->second;
}

} // namespace orva::state
