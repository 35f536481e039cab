#pragma once
// The application's support and cache folders.

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orva::core {

class AppDirs {
public:
    // The platform's per-user folders for this application.
    AppDirs() = default;
    // Fixed folders (tests, or a portable installation); none stands for a failed lookup.
    AppDirs(std::optional<QString> support, std::optional<QString> cache)
        : m_fixed(true)
        , m_support(std::move(support))
        , m_cache(std::move(cache)) {}

    // Neither creates the folder; none when the platform lookup fails.
    QCoro::Task<std::optional<QString>> support() const;
    QCoro::Task<std::optional<QString>> cache() const;

    std::optional<QString> supportNow() const;
    std::optional<QString> cacheNow() const;

private:
    bool m_fixed = false;
    std::optional<QString> m_support;
    std::optional<QString> m_cache;
};

} // namespace orva::core
