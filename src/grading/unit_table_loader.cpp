/*
 * Finds and parses the unit table through a reader function, so the source of the bytes is up to
 * the caller.
 */
#include "grading/unit_table_loader.h"

#include "core/json/json.h"
#include "core/json/json_parse.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace orva::grading {

std::optional<UnitTable> unitTableFromText(const QByteArray& text) {
    const Json json = core::parseJsonBytes(text);
    if (!json.is_object())
        return std::nullopt;
    return UnitTable::fromJson(json);
}

UnitTable loadUnitTable(const AssetReader& read) {
    for (const QString& path : unitTableAssetPaths) {
        // An unset reader counts as a missing asset.
        std::optional<QByteArray> text = read ? read(path) : std::nullopt;
        if (!text)
            continue;
        // Any JSON object ends the search, even one that yields no units.
        if (auto table = unitTableFromText(*text))
            return *table;
        qDebug() << "[quiz] unreadable unit table" << path;
    }
    return UnitTable::empty();
}

AssetReader folderAssetReader(const QString& root) {
    // The root is captured by value, so the reader can outlive the caller's string.
    return [root](const QString& key) -> std::optional<QByteArray> {
        // Cleaning comes first so that inner steps are resolved: "a/../../b" becomes "../b" and is
        // refused.
        const QString clean = QDir::cleanPath(key);
        if (QDir::isAbsolutePath(clean) || clean == u".." || clean.startsWith(u"../"))
            return std::nullopt;
        QFile file(QDir(root).filePath(clean));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
}

} // namespace orva::grading
