// The application's shipped files: read by key below the bundle's root, never outside it.
#include "core/storage/asset_bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva::core;

// Keys are resolved before they are judged, so `..` alone does not refuse one; what counts is
// where the path ends.
TEST(AssetBundleTest, ReadsKeysBelowTheRootOnly) {
    QTemporaryDir outer;
    ASSERT_TRUE(QDir(outer.path()).mkpath(QStringLiteral("bundle/assets/data")));
    // A failed ASSERT inside the lambda leaves only the lambda, not the test. WriteOnly creates
    // the file but not its folder, hence the mkpath first.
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
    // secret.txt really exists beside the bundle folder, so the first three refusals cannot be
    // explained by a missing file. `assets/../../secret.txt` goes down one level and up two,
    // ending one above the root. A folder, a missing file and a null key give the same empty
    // answer.
    for (const QString& refused :
         {QStringLiteral("../secret.txt"), QStringLiteral("assets/../../secret.txt"),
          outer.filePath(QStringLiteral("secret.txt")), QStringLiteral("assets/data"),
          QStringLiteral("assets/missing.json"), QString()}) {
        EXPECT_EQ(bundle.tryLoad(refused), std::nullopt) << refused.toStdString();
    }
    // load reports by exception what tryLoad reports as nullopt.
    EXPECT_THROW(bundle.load(QStringLiteral("assets/missing.json")), AssetMissing);
}

TEST(AssetBundleTest, AFolderKeepsItsFilesLinksIncluded) {
    QTemporaryDir outer;
    const QDir dir(outer.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("shipped/assets/demo/files")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("bundle")));
    const auto write = [&](const QString& relative, const QByteArray& bytes) {
        QFile file(outer.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("shipped/assets/demo/files/a.json"), "{}");
    write(QStringLiteral("shipped/assets/other.json"), "[]");
    write(QStringLiteral("secret.txt"), "no");
    // The installed bundle reaches its assets through a link, as the build lays it out.
    ASSERT_TRUE(QFile::link(outer.filePath(QStringLiteral("shipped/assets")),
                            outer.filePath(QStringLiteral("bundle/assets"))));
    const auto link = [&](const QString& target, const QString& name) {
        ASSERT_TRUE(
            QFile::link(target, outer.filePath(QStringLiteral("shipped/assets/demo/") + name)));
    };
    // Two links leave demo: out.json ends outside the shipped files, up.json at assets/other.json.
    // in.json stays within demo, and loop leads back to a folder that contains demo.
    link(outer.filePath(QStringLiteral("secret.txt")), QStringLiteral("out.json"));
    link(QStringLiteral("../other.json"), QStringLiteral("up.json"));
    link(QStringLiteral("files/a.json"), QStringLiteral("in.json"));
    link(outer.filePath(QStringLiteral("shipped/assets")), QStringLiteral("loop"));
    const AssetBundle bundle(outer.filePath(QStringLiteral("bundle")));
    const QString demo = QStringLiteral("assets/demo");

    EXPECT_EQ(bundle.tryLoadWithin(demo, QStringLiteral("assets/demo/files/a.json")), "{}");
    EXPECT_EQ(bundle.tryLoadWithin(demo, QStringLiteral("assets/demo/in.json")), "{}");
    // Being inside the bundle is not enough here: `loop/other.json` and `demo/../other.json` both
    // end at assets/other.json, which tryLoad may read but tryLoadWithin may not. The folder
    // itself is no file, and `demox` shares only the leading letters of `demo`.
    for (const char* refused :
         {"assets/demo/out.json", "assets/demo/up.json", "assets/demo/loop/other.json",
          "assets/other.json", "assets/demo/../other.json", "assets/demo", "assets/demox/a"}) {
        EXPECT_EQ(bundle.tryLoadWithin(demo, QString::fromLatin1(refused)), std::nullopt)
            << refused;
    }
    // Without a folder to keep to, the bundle still reads through links.
    EXPECT_EQ(bundle.tryLoad(QStringLiteral("assets/demo/up.json")), "[]");
}
