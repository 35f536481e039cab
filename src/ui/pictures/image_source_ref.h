#pragma once
// What a content image string names: a path on the service, an outside web address or a file
// of the application bundle. Parsed once; anything that could leave its place gives none.

#include <QString>

#include <optional>
#include <variant>

namespace orva::ui {

// A path on the service (also the key of its bytes in the image cache).
struct ApiImageRef {
    QString path;
    bool operator==(const ApiImageRef&) const = default;
};

// An absolute http or https address; fetched without credentials.
struct NetworkImageRef {
    QString url;
    bool operator==(const NetworkImageRef&) const = default;
};

// A key of the asset bundle ("assets/demo/a.png"); relative, without "..".
struct AssetImageRef {
    QString path;
    bool operator==(const AssetImageRef&) const = default;
};

struct ImageSourceRef {
    std::variant<ApiImageRef, NetworkImageRef, AssetImageRef> kind;
    bool operator==(const ImageSourceRef&) const = default;

    // Trimmed first. "demo://" and "asset:" prefixes name assets, "http://" and "https://"
    // (any letter case) web addresses; any other scheme, and an asset path that is absolute,
    // holds a backslash or a ".." segment, give none; the rest is a service path.
    static std::optional<ImageSourceRef> parse(const std::optional<QString>& text);
};

} // namespace orva::ui
