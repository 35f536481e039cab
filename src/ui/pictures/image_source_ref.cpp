/*
 * Sorts a trimmed image string into a bundle asset, a web address or a service path, or rejects
 * it. The tests run from the specific prefixes to the general one: http and https must be taken
 * before the scheme test, which would otherwise reject them.
 */
#include "ui/pictures/image_source_ref.h"

#include <QRegularExpression>

namespace orva::ui {

namespace {

// A bundle key must stay below the bundle root: relative, forward slashes, no "..".
bool isSafeAssetKey(const QString& key) {
    if (key.isEmpty() || key.startsWith(u'/') || key.contains(u'\\'))
        return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(key).hasMatch())
        return false;
    // Whole segments are compared, so "a..b/c.png" passes and "a/../c.png" does not.
    for (QStringView segment : QStringView(key).split(u'/'))
        if (segment == u"..")
            return false;
    return true;
}

std::optional<ImageSourceRef> assetRef(const QString& key) {
    if (!isSafeAssetKey(key))
        return std::nullopt;
    return ImageSourceRef{AssetImageRef{key}};
}

} // namespace

std::optional<ImageSourceRef> ImageSourceRef::parse(const std::optional<QString>& text) {
    const QString t = text.value_or(QString()).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(u"demo://")) {
        const QString rest = t.mid(7);
        if (rest.isEmpty() || !isSafeAssetKey(rest))
            return std::nullopt;
        return assetRef(QStringLiteral("assets/demo/") + rest);
    }
    if (t.startsWith(u"asset:"))
        return assetRef(t.mid(6));
    if (t.startsWith(u"assets/"))
        return assetRef(t);
    if (t.startsWith(u"http://", Qt::CaseInsensitive) ||
        t.startsWith(u"https://", Qt::CaseInsensitive))
        return ImageSourceRef{NetworkImageRef{t}};
    // file:, ftp:, data:, javascript: and the like never reach a loader.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(t).hasMatch())
        return std::nullopt;
    return ImageSourceRef{ApiImageRef{t}};
}

} // namespace orva::ui
