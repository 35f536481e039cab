#pragma once
// Providers that own a notifier (notifier.h). Reading or watching gives the state (an
// AsyncValue<S> for an AsyncNotifier); `notifier()` gives the object for its operations.
//
//     inline const NotifierProvider<NetworkStatusNotifier> networkStatusProvider;
//     inline const NotifierProviderFamily<QuizSessionController, QuizLaunch> quizSessionProvider(
//         autoDispose);                                  // made with QuizSessionController(launch)
//     inline const StateProvider<int> sessionEpochProvider(0);
//
//     ref.watch(networkStatusProvider);                  // NetworkState
//     container.notifierHandle(networkStatusProvider)->report(false);
//     container.notifierHandle(sessionEpochProvider)->update([](int e) { return e + 1; });
//
// `read(p.notifier())` does not compile: the reference would dangle once nothing holds an
// auto-disposed provider. A handle keeps it alive; inside a build `ref.watch(p.notifier())`
// gives the object for the build's length.

#include "state/notifier.h"

namespace orva::state {

namespace detail {

// The notifier object of a notifier provider (or member), for read and watch. Watching it
// keeps the provider alive but never rebuilds the watcher.
template <class P, class N> class NotifierView {
public:
    using Notifier = N;
    using Value = N&;
    static constexpr EdgeKind edgeKind = EdgeKind::presence;

    explicit NotifierView(const P& provider)
        : m_provider(store(provider)) {}
    Element& mount(ProviderContainer& container) const { return handle().mount(container); }
    static Value valueOf(Element& element) { return static_cast<N&>(*element.notifier); }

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

template <class N> struct NotifierKind {
    using State = typename N::StateType;
    using Value = std::conditional_t<N::kAsync, AsyncValue<State>, State>;

    static std::unique_ptr<Element> element(std::shared_ptr<N> notifier) {
        N* raw = notifier.get();
        std::unique_ptr<Element> made;
        if constexpr (N::kAsync) {
            made = FutureProvider<State>::element(
                [raw](Ref& ref) { return NotifierAccess::build(*raw, ref); }, false, notifier);
        } else {
            made = std::make_unique<ValueElement<State>>(
                [raw](Ref& ref) { return NotifierAccess::build(*raw, ref); }, notifier);
        }
        NotifierAccess::attach(*raw, *made);
        made->notifier = std::move(notifier);
        return made;
    }
    static Value valueOf(Element& element) {
        if constexpr (N::kAsync)
            return FutureProvider<State>::valueOf(element);
        else
            return Provider<State>::valueOf(element);
    }
    static const Value* currentOrNull(Element& element) {
        if constexpr (N::kAsync)
            return FutureProvider<State>::currentOrNull(element);
        else
            return Provider<State>::currentOrNull(element);
    }
    static core::SharedFuture<State> futureOf(Element& element, bool hold) {
        static_assert(N::kAsync, "future() is for async notifiers");
        return FutureProvider<State>::futureOf(element, hold);
    }
};

} // namespace detail

// A provider owning one notifier N (a Notifier<S> or an AsyncNotifier<S>).
template <class N> class NotifierProvider : public detail::SingletonBase {
    using Kind = detail::NotifierKind<N>;

public:
    using NotifierType = N;
    using Value = typename Kind::Value;
    using Factory = std::function<std::unique_ptr<N>()>;
    static constexpr detail::EdgeKind edgeKind = detail::EdgeKind::value;

    explicit NotifierProvider(Factory make = {},
                              std::source_location where = std::source_location::current())
        : SingletonBase(false, where)
        , m_make(std::move(make)) {}
    explicit NotifierProvider(AutoDispose, Factory make = {},
                              std::source_location where = std::source_location::current())
        : SingletonBase(true, where)
        , m_make(std::move(make)) {}

    detail::NotifierView<NotifierProvider, N> notifier() const {
        return detail::NotifierView<NotifierProvider, N>(*this);
    }
    auto future() const { return detail::FutureView(*this); }

    // Another notifier (a test double deriving from N, or N made differently).
    Override overrideWith(Factory make) const {
        return Override(this, [make](const void*) { return Kind::element(make()); });
    }

    detail::Element& mount(ProviderContainer& container) const {
        return mountWith(container, [this] {
            if constexpr (std::is_default_constructible_v<N>) {
                if (!m_make)
                    return Kind::element(std::make_shared<N>());
            }
            return Kind::element(std::shared_ptr<N>(m_make()));
        });
    }
    static Value valueOf(detail::Element& element) { return Kind::valueOf(element); }
    static const Value* currentOrNull(detail::Element& element) {
        return Kind::currentOrNull(element);
    }
    static auto futureOf(detail::Element& element, bool hold) {
        return Kind::futureOf(element, hold);
    }

private:
    Factory m_make;
};

// A family of notifier providers; each member's notifier is made from the argument
// (`N(arg)` unless a factory is given).
template <class N, class A> class NotifierProviderFamily : public detail::FamilyBase {
    using Kind = detail::NotifierKind<N>;

public:
    using NotifierType = N;
    using Arg = A;
    using Value = typename Kind::Value;
    using Factory = std::function<std::unique_ptr<N>(const A&)>;
    static constexpr detail::EdgeKind edgeKind = detail::EdgeKind::value;

    explicit NotifierProviderFamily(Factory make = {},
                                    std::source_location where = std::source_location::current())
        : FamilyBase(false, where)
        , m_make(std::move(make)) {}
    explicit NotifierProviderFamily(AutoDispose, Factory make = {},
                                    std::source_location where = std::source_location::current())
        : FamilyBase(true, where)
        , m_make(std::move(make)) {}

    detail::Member<NotifierProviderFamily> operator()(A arg) const {
        return {*this, std::move(arg)};
    }

    Override overrideWith(Factory make) const {
        return Override(this, [make](const void* arg) {
            return Kind::element(make(*static_cast<const A*>(arg)));
        });
    }

    std::unique_ptr<detail::Element> createMember(const A& arg) const {
        if constexpr (std::is_constructible_v<N, const A&>) {
            if (!m_make)
                return Kind::element(std::make_shared<N>(arg));
        }
        return Kind::element(std::shared_ptr<N>(m_make(arg)));
    }
    static Value valueOf(detail::Element& element) { return Kind::valueOf(element); }
    static const Value* currentOrNull(detail::Element& element) {
        return Kind::currentOrNull(element);
    }
    static auto futureOf(detail::Element& element, bool hold) {
        return Kind::futureOf(element, hold);
    }
    static auto notifierOf(const detail::Member<NotifierProviderFamily>& member) {
        return detail::NotifierView<detail::Member<NotifierProviderFamily>, N>(member);
    }
    static auto futureView(const detail::Member<NotifierProviderFamily>& member) {
        return detail::FutureView(member);
    }

private:
    Factory m_make;
};

// A value that callers set through its StateController: `notifierHandle(p)->set(v)`. The
// initial value may watch other providers; it is taken again when they change.
template <class T> class StateProvider : public NotifierProvider<StateController<T>> {
    using Base = NotifierProvider<StateController<T>>;
    using Where = std::source_location;

public:
    explicit StateProvider(T initial, Where where = Where::current())
        : Base(fixed(std::move(initial)), where) {}
    explicit StateProvider(std::function<T(Ref&)> initial, Where where = Where::current())
        : Base(from(std::move(initial)), where) {}
    StateProvider(AutoDispose, T initial, Where where = Where::current())
        : Base(autoDispose, fixed(std::move(initial)), where) {}
    StateProvider(AutoDispose, std::function<T(Ref&)> initial, Where where = Where::current())
        : Base(autoDispose, from(std::move(initial)), where) {}

    // Starts from `value` instead.
    Override overrideWithValue(T value) const {
        return Base::overrideWith(fixed(std::move(value)));
    }

private:
    static typename Base::Factory fixed(T value) {
        return from([value](Ref&) { return value; });
    }
    static typename Base::Factory from(std::function<T(Ref&)> initial) {
        return [initial = std::move(initial)] {
            return std::make_unique<StateController<T>>(initial);
        };
    }
};

} // namespace orva::state
