#pragma once
// The files shipped with the application (unit table, demo content, fonts), read by key
// ("assets/data/physics_units.json") below one root folder.

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

namespace orva::core {

class AssetMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetBundle {
public:
    explicit AssetBundle(QString root)
        : m_root(std::move(root)) {}

    // The installed bundle: the folder named by ORVA_ASSET_ROOT when set, else the "data"
    // folder beside the program.
    static QString applicationRoot();

    // The bytes of the asset, or none when it is missing, unreadable or its key leaves the
    // root (absolute, or through "..").
    std::optional<QByteArray> tryLoad(const QString& key) const;
    // The same, and only when the file, links resolved, lies inside `folder` (a key such as
    // "assets/demo"), links resolved too: a link in the folder cannot reach out of it.
    std::optional<QByteArray> tryLoadWithin(const QString& folder, const QString& key) const;
    // The same as tryLoad, failing with AssetMissing.
    QByteArray load(const QString& key) const;

    const QString& root() const { return m_root; }

private:
    QString m_root;
};

} // namespace orva::core
