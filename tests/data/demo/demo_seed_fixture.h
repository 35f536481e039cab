#pragma once
// A throw-away asset root for seed tests: the test writes a small manifest and content files,
// then loads the seed from it.

#include "core/storage/asset_bundle.h"
#include "core/time/manual_clock.h"
#include "data/demo/demo_seed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orva::data::test {

class DemoSeedFixture : public ::testing::Test {
protected:
    // Writes bytes under the asset root ("assets/demo/x.json").
    void writeRaw(const QString& key, const QByteArray& bytes) {
        const QString path = QDir(m_root.path()).filePath(key);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Writes a content file below "assets/demo/".
    void writeFile(const QString& path, const Json& content) {
        writeRaw(QStringLiteral("assets/demo/") + path, QByteArray::fromStdString(content.dump()));
    }
    // A manifest of (path, kind) entries.
    void writeManifest(std::initializer_list<std::pair<const char*, const char*>> entries) {
        Json files = Json::array();
        for (const auto& [path, kind] : entries)
            files.push_back(Json{{"path", path}, {"kind", kind}});
        writeRaw(QStringLiteral("assets/demo/manifest.json"),
                 QByteArray::fromStdString(Json{{"files", files}}.dump()));
    }

    DemoSeed::LoadResult load() {
        const core::AssetBundle bundle(m_root.path());
        return DemoSeed::read(bundle, [this] { return m_clock.now(); });
    }
    QString rootPath() const { return m_root.path(); }

    QTemporaryDir m_root;
    core::ManualClock m_clock;
};

} // namespace orva::data::test
