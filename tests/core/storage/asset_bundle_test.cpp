// The application's shipped files: read by key below the bundle's root, never outside it.
#include "core/storage/asset_bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva::core;

TEST(AssetBundleTest, ReadsKeysBelowTheRootOnly) {
    QTemporaryDir outer;
    ASSERT_TRUE(QDir(outer.path()).mkpath(QStringLiteral("bundle/assets/data")));
    const auto write = [&](const QString& relative, const QByteArray& bytes) {
        QFile file(outer.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("bundle/assets/data/units.json"), "{}");
    write(QStringLiteral("secret.txt"), "no");
    const AssetBundle bundle(outer.filePath(QStringLiteral("bundle")));

    EXPECT_EQ(bundle.tryLoad(QStringLiteral("assets/data/units.json")), QByteArray("{}"));
    EXPECT_EQ(bundle.tryLoad(QStringLiteral("assets/../assets/data/units.json")), QByteArray("{}"));
    for (const QString& refused :
         {QStringLiteral("../secret.txt"), QStringLiteral("assets/../../secret.txt"),
          outer.filePath(QStringLiteral("secret.txt")), QStringLiteral("assets/data"),
          QStringLiteral("assets/missing.json"), QString()}) {
        EXPECT_EQ(bundle.tryLoad(refused), std::nullopt) << refused.toStdString();
    }
    EXPECT_THROW(bundle.load(QStringLiteral("assets/missing.json")), AssetMissing);
}
