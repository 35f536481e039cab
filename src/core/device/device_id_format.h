#pragma once
// Which device ids are well formed: a kind, ":" and a value.

#include <QString>

#include <optional>

namespace orva::core {

struct DeviceIdFormat {
    // 8 to 128 of [A-Za-z0-9:._-], a kind before the first ":" and a value of that kind:
    // "uuid" and "web" a lower-case UUID; "android" and "ios" exactly their normal form.
    static bool isValid(const std::optional<QString>& id);
    // "android:" + 16 lower-case hex digits, refusing the known shared and all-zero ids.
    static std::optional<QString> android(const QString& raw);
    // "ios:" + a lower-case UUID that is not all zeros.
    static std::optional<QString> ios(const QString& raw);
    // A random UUID version 4 in lower case, from a secure source.
    static QString uuidV4();
};

} // namespace orva::core
