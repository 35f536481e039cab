#pragma once
// Hashing of family keys. Keys are compared with == and hashed with std::hash or an ADL
// qHash(key, seed); optionals, pairs and tuples of those work as they are. A record used as a
// key declares equality and a qHash built with hashFields:
//
//     struct YearKey {
//         std::optional<int> streamId;
//         int yearId = 0;
//         bool operator==(const YearKey&) const = default;
//     };
//     inline size_t qHash(const YearKey& k, size_t seed = 0) {
//         return orva::state::hashFields(seed, k.streamId, k.yearId);
//     }

#include <QHashFunctions>

#include <cstddef>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

namespace orva::state {

template <class T> size_t hashValue(const T& value, size_t seed = 0);

namespace detail {
template <class T>
concept StdHashable = requires(const T& v) {
    std::hash<T>{}(v);
};
template <class T>
concept QtHashable = requires(const T& v) {
    qHash(v, size_t(0));
};

inline size_t combine(size_t seed, size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
} // namespace detail

// Combines the hashes of the given fields.
template <class... Fields> size_t hashFields(size_t seed, const Fields&... fields) {
    ((seed = detail::combine(seed, hashValue(fields))), ...);
    return seed;
}

template <class T> size_t hashValue(const T& value, size_t seed) {
    if constexpr (requires {
                      value.has_value();
                      *value;
                  }) { // std::optional
        return value ? detail::combine(seed + 1, hashValue(*value)) : seed;
    } else if constexpr (requires { std::tuple_size<T>::value; }) { // pair, tuple
        return std::apply([seed](const auto&... f) { return hashFields(seed, f...); }, value);
    } else if constexpr (detail::QtHashable<T>) {
        return qHash(value, seed);
    } else {
        static_assert(detail::StdHashable<T>, "a family key needs qHash(key, seed) or std::hash");
        return detail::combine(seed, std::hash<T>{}(value));
    }
}

template <class T> struct KeyHash {
    size_t operator()(const T& value) const { return hashValue(value); }
};

} // namespace orva::state
