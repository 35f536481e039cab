#include "core/storage/asset_bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace orva::core {

QString AssetBundle::applicationRoot() {
    const QString configured = qEnvironmentVariable("ORVA_ASSET_ROOT");
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

std::optional<QByteArray> AssetBundle::tryLoad(const QString& key) const {
    const QString clean = QDir::cleanPath(key);
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean == u".." ||
        clean.startsWith(u"../"))
        return std::nullopt;
    QFile file(QDir(m_root).filePath(clean));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray AssetBundle::load(const QString& key) const {
    if (auto bytes = tryLoad(key))
        return *std::move(bytes);
    throw AssetMissing("no asset " + key.toStdString());
}

} // namespace orva::core
