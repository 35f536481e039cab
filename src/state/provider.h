#pragma once
// Synchronous providers: a value computed from other providers.
//
//     inline const Provider<std::optional<int>> sessionUserIdProvider([](Ref& ref) {
//         const auto user = ref.watch(currentUserProvider);
//         return user ? std::optional(user->id) : std::nullopt;
//     });
//     inline const ProviderFamily<bool, FavoriteKey> isFavoriteProvider(
//         autoDispose, [](Ref& ref, const FavoriteKey& key) { ... });
//
// Dependents hear of a provider only when its value changes (by ==; values without == always
// count as changed). A computation that throws makes reading the provider rethrow; listeners
// that take `const AsyncValue<T>&` hear of it as an error (see ProviderContainer::listen).
//
// Every kind records where it is declared (a defaulted source_location), so that diagnostics
// can name it without a name of its own.

#include "state/key_hash.h"
#include "state/provider_container.h"

#include <concepts>
#include <optional>
#include <source_location>

namespace orva::state {

// Marks a provider or family as auto-disposed (see ProviderContainer).
struct AutoDispose {};
inline constexpr AutoDispose autoDispose{};

namespace detail {

template <class T> bool sameValue(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

template <class T> class ValueElement : public Element {
public:
    using Builder = std::function<T(Ref&)>;
    explicit ValueElement(Builder builder, std::shared_ptr<const void> keep = {})
        : m_builder(std::move(builder))
        , m_keep(std::move(keep)) {}

    void performBuild(Ref& ref, BuildReason) override {
        std::optional<T> next;
        try {
            next.emplace(m_builder(ref));
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        publish(std::move(*next));
    }
    std::shared_ptr<const void> buildKeep() const override { return m_keep; }

    // Replaces the value; dependents and listeners hear of it when it differs.
    void publish(T next) {
        if (m_value && !m_error && sameValue(*m_value, next))
            return;
        std::optional<T> previous = std::move(m_value);
        m_value.emplace(std::move(next));
        m_error = nullptr;
        container->changed(*this, EdgeKind::value, previous ? &*previous : nullptr, &*m_value);
    }
    void fail(std::exception_ptr error) {
        m_value.reset();
        m_error = error;
        container->changed(*this, EdgeKind::value, nullptr, nullptr, error);
    }
    std::exception_ptr failure() const override { return m_error; }

    const T& value() const {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("provider read during its own first build");
        return *m_value;
    }
    const T* valueOrNull() const { return m_error ? nullptr : (m_value ? &*m_value : nullptr); }

private:
    Builder m_builder;
    std::shared_ptr<const void> m_keep;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

// The parts every singleton kind shares: identity, lifespan, lookup.
class SingletonBase {
public:
    bool isAutoDispose() const { return m_autoDispose; }
    Element* find(const ProviderContainer& container) const {
        return container.findSingleton(this);
    }
    void collect(ProviderContainer& container, std::vector<Element*>& out) const {
        if (Element* element = container.findSingleton(this))
            out.push_back(element);
    }

protected:
    SingletonBase(bool autoDispose, std::source_location where)
        : m_autoDispose(autoDispose)
        , m_where(where) {}
    template <class Make> Element& mountWith(ProviderContainer& container, Make make) const {
        if (Element* element = container.findSingleton(this))
            return *element;
        return container.mountSingleton(this, m_autoDispose, make, m_where);
    }
    // Singletons are identified by address: declare them once (inline const), never copy.
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

private:
    bool m_autoDispose;
    std::source_location m_where;
};

class FamilyBase {
public:
    bool isAutoDispose() const { return m_autoDispose; }
    const std::source_location& declaredAt() const { return m_where; }
    // Invalidating a family reaches every live member.
    void collect(ProviderContainer& container, std::vector<Element*>& out) const {
        container.collectFamily(this, out);
    }

protected:
    FamilyBase(bool autoDispose, std::source_location where)
        : m_autoDispose(autoDispose)
        , m_where(where) {}
    FamilyBase(const FamilyBase&) = delete;
    FamilyBase& operator=(const FamilyBase&) = delete;

private:
    bool m_autoDispose;
    std::source_location m_where;
};

// One member of a family: the family and a copy of the argument. Cheap to make on each use.
template <class F> class Member {
public:
    using Arg = typename F::Arg;
    using Value = typename F::Value;
    static constexpr EdgeKind edgeKind = F::edgeKind;
    using Table = FamilyTable<Arg, KeyHash<Arg>>;

    Member(const F& family, Arg arg)
        : m_family(&family)
        , m_arg(std::move(arg)) {}

    const Arg& argument() const { return m_arg; }
    const F& family() const { return *m_family; }

    Element& mount(ProviderContainer& container) const {
        return container.mountMember<Table>(
            m_family, m_family->isAutoDispose(), m_arg,
            [this] { return m_family->createMember(m_arg); }, m_family->declaredAt());
    }
    Element* find(const ProviderContainer& container) const {
        return container.findMember<Table>(m_family, m_arg);
    }
    void collect(ProviderContainer& container, std::vector<Element*>& out) const {
        if (Element* element = find(container))
            out.push_back(element);
    }
    static Value valueOf(Element& element) { return F::valueOf(element); }
    static const std::remove_cvref_t<Value>* currentOrNull(Element& element) {
        return F::currentOrNull(element);
    }
    static auto futureOf(Element& element, bool hold) { return F::futureOf(element, hold); }

    // Kind-specific views (notifier(), future()) where the family offers them.
    auto notifier() const { return F::notifierOf(*this); }
    auto future() const { return F::futureView(*this); }

private:
    const F* m_family;
    Arg m_arg;
};

} // namespace detail

// A value computed from other providers; kept for the run unless auto-disposed.
template <class T> class Provider : public detail::SingletonBase {
public:
    using Value = T;
    using Builder = std::function<T(Ref&)>;
    static constexpr detail::EdgeKind edgeKind = detail::EdgeKind::value;

    explicit Provider(Builder build, std::source_location where = std::source_location::current())
        : SingletonBase(false, where)
        , m_build(std::move(build)) {}
    Provider(AutoDispose, Builder build,
             std::source_location where = std::source_location::current())
        : SingletonBase(true, where)
        , m_build(std::move(build)) {}

    Override overrideWithValue(T value) const {
        return Override(this, [value](const void*) {
            return std::make_unique<detail::ValueElement<T>>([value](Ref&) { return value; });
        });
    }
    Override overrideWith(Builder build) const {
        return Override(this, [build](const void*) {
            return std::make_unique<detail::ValueElement<T>>(build);
        });
    }

    detail::Element& mount(ProviderContainer& container) const {
        return mountWith(container,
                         [this] { return std::make_unique<detail::ValueElement<T>>(m_build); });
    }
    static T valueOf(detail::Element& element) {
        return static_cast<detail::ValueElement<T>&>(element).value();
    }
    static const T* currentOrNull(detail::Element& element) {
        return static_cast<detail::ValueElement<T>&>(element).valueOrNull();
    }

private:
    Builder m_build;
};

// A family of value providers, one per argument (compared by ==, hashed by KeyHash).
template <class T, class A> class ProviderFamily : public detail::FamilyBase {
public:
    using Arg = A;
    using Value = T;
    using Builder = std::function<T(Ref&, const A&)>;
    static constexpr detail::EdgeKind edgeKind = detail::EdgeKind::value;

    explicit ProviderFamily(Builder build,
                            std::source_location where = std::source_location::current())
        : FamilyBase(false, where)
        , m_build(std::move(build)) {}
    ProviderFamily(AutoDispose, Builder build,
                   std::source_location where = std::source_location::current())
        : FamilyBase(true, where)
        , m_build(std::move(build)) {}

    detail::Member<ProviderFamily> operator()(A arg) const { return {*this, std::move(arg)}; }

    // Replaces the builder of every member.
    Override overrideWith(Builder build) const {
        return Override(this, [build = std::move(build)](const void* arg) {
            return make(build, *static_cast<const A*>(arg));
        });
    }

    std::unique_ptr<detail::Element> createMember(const A& arg) const {
        auto kept = std::make_shared<const A>(arg);
        return std::make_unique<detail::ValueElement<T>>(
            [build = &m_build, kept](Ref& ref) { return (*build)(ref, *kept); }, kept);
    }
    static T valueOf(detail::Element& element) { return Provider<T>::valueOf(element); }
    static const T* currentOrNull(detail::Element& element) {
        return Provider<T>::currentOrNull(element);
    }

private:
    static std::unique_ptr<detail::Element> make(const Builder& build, const A& arg) {
        auto kept = std::make_shared<const A>(arg);
        return std::make_unique<detail::ValueElement<T>>(
            [build, kept](Ref& ref) { return build(ref, *kept); }, kept);
    }
    Builder m_build;
};

} // namespace orva::state
