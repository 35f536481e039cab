/*
 * Reads asset files below a root folder by relative key. The check in tryLoad works on the text of
 * the key, tryLoadWithin adds a check on resolved paths before it hands over to tryLoad, and load
 * turns a missing result into an exception.
 */
#include "core/storage/asset_bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orva::core {

QString AssetBundle::applicationRoot() {
    const QString configured = qEnvironmentVariable("ORVA_ASSET_ROOT");
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

std::optional<QByteArray> AssetBundle::tryLoad(const QString& key) const {
    // Cleaning comes first, so "a/../../b" becomes "../b" and is refused, while "a/../b" becomes
    // "b" and is read.
    const QString clean = QDir::cleanPath(key);
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean == u".." ||
        clean.startsWith(u"../"))
        return std::nullopt;
    QFile file(QDir(m_root).filePath(clean));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QByteArray> AssetBundle::tryLoadWithin(const QString& folder,
                                                     const QString& key) const {
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString clean = QDir::cleanPath(key);
    // The added slash keeps sibling names out: with the folder "assets/demo", the key
    // "assets/demo2/x" does not match.
    if (!clean.startsWith(cleanFolder + QLatin1Char('/')))
        return std::nullopt;
    const QDir root(m_root);
    // Empty when the path does not exist.
    const QString realFolder = QFileInfo(root.filePath(cleanFolder)).canonicalFilePath();
    // A missing file resolves to empty text, which fails the prefix test below.
    const QString realFile = QFileInfo(root.filePath(clean)).canonicalFilePath();
    if (realFolder.isEmpty() || !realFile.startsWith(realFolder + QLatin1Char('/')))
        return std::nullopt;
    return tryLoad(clean);
}

QByteArray AssetBundle::load(const QString& key) const {
    if (auto bytes = tryLoad(key))
        return *std::move(bytes);
    throw AssetMissing("no asset " + key.toStdString());
}

} // namespace orva::core
