#pragma once
// One table of wire texts per enumeration, read both ways (included by .cpp files only).

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace orva::models {

template <class E> struct WireName {
    E member;
    const char16_t* text;
};

// The first member whose text equals `text` exactly; none when no entry does.
template <class E, std::size_t N>
std::optional<E> lookupWire(const std::array<WireName<E>, N>& table,
                            const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    for (const auto& entry : table)
        if (*text == QStringView(entry.text))
            return entry.member;
    return std::nullopt;
}

// The text of a member; empty when the table has no entry for it.
template <class E, std::size_t N>
QString wireOf(const std::array<WireName<E>, N>& table, E member) {
    for (const auto& entry : table)
        if (entry.member == member)
            return QString::fromUtf16(entry.text);
    return QString();
}

} // namespace orva::models
