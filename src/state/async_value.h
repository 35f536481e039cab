#pragma once
// The value of an asynchronous provider: loading, data or error. A new computation keeps the
// previous result (data or error) and says why it runs: refreshing after an invalidation,
// reloading after a watched value changed. A failure keeps the previous data too.

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace orva::state {

// The result of an async provider without a value of its own: it is done.
struct Done {
    bool operator==(const Done&) const = default;
};
template <class T> using ResultOf = std::conditional_t<std::is_void_v<T>, Done, T>;

// How `when` treats a computation that runs while a previous result exists.
struct WhenOptions {
    bool skipLoadingOnRefresh = true; // show the previous result while refreshing
    bool skipLoadingOnReload = false; // show the previous result while reloading
    bool skipError = false;           // show data that an error still carries
};

template <class T> class AsyncValue {
public:
    using value_type = T;

    // The first computation is running; nothing is known yet.
    AsyncValue() = default;
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.m_value.emplace(std::move(value));
        v.m_loading = false;
        return v;
    }
    static AsyncValue error(std::exception_ptr error) {
        AsyncValue v;
        v.m_error = error;
        v.m_loading = false;
        return v;
    }

    // This result, as the previous one of a new computation.
    AsyncValue asLoading(bool reloading) const {
        AsyncValue v = *this;
        v.m_loading = true;
        v.m_reloading = reloading;
        return v;
    }
    // A failure that keeps this value's data.
    AsyncValue withError(std::exception_ptr error) const {
        AsyncValue v;
        v.m_value = m_value;
        v.m_error = error;
        v.m_loading = false;
        return v;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return static_cast<bool>(m_error); }
    // Loading with a previous result, after an invalidation.
    bool isRefreshing() const { return m_loading && hasPrevious() && !m_reloading; }
    // Loading with a previous result, after a watched value changed.
    bool isReloading() const { return m_loading && hasPrevious() && m_reloading; }

    // The data, current or kept; null when there is none.
    const T* valueOrNull() const { return m_value ? &*m_value : nullptr; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    // The data; rethrows the error when failed, throws std::logic_error while loading.
    const T& requireValue() const {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("the value is still loading");
        return *m_value;
    }
    std::exception_ptr error() const { return m_error; }
    // A copy of the error when it is an E.
    template <class E> std::optional<E> errorAs() const {
        if (!m_error)
            return std::nullopt;
        try {
            std::rethrow_exception(m_error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }

    // Picks one of three branches: data(const T&), error(std::exception_ptr), loading().
    template <class OnData, class OnError, class OnLoading>
    auto when(OnData&& onData, OnError&& onError, OnLoading&& onLoading,
              WhenOptions options = {}) const {
        if (m_loading) {
            const bool skip = isRefreshing()  ? options.skipLoadingOnRefresh
                              : isReloading() ? options.skipLoadingOnReload
                                              : false;
            if (!skip)
                return onLoading();
        }
        if (m_error && (!m_value || !options.skipError))
            return onError(m_error);
        return onData(*m_value);
    }

    bool operator==(const AsyncValue& other) const {
        if (m_loading != other.m_loading || m_reloading != other.m_reloading ||
            m_error != other.m_error || m_value.has_value() != other.m_value.has_value())
            return false;
        if constexpr (std::equality_comparable<T>)
            return !m_value || *m_value == *other.m_value;
        else
            return !m_value; // values without equality always count as changed
    }

private:
    bool hasPrevious() const { return m_value.has_value() || m_error; }

    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_reloading = false;
};

} // namespace orva::state
