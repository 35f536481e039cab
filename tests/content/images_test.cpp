// Every picture the shipped content names exists under assets/demo/files/images/ and decodes,
// and every picture there is used.

#include "content_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace orva::content::test {
namespace {

TEST(ContentImages, EveryNamedPictureExistsAndDecodes) {
    const QString prefix = QStringLiteral("demo://");
    QSet<QString> named;
    forEachText(everything(), QStringLiteral("content"),
                [&](const QString& where, const QString& text) {
                    if (!text.contains(QStringLiteral("files/images/")))
                        return;
                    // The seed reader rewrites every picture path it knows of; any other stays
                    // unreadable.
                    ASSERT_TRUE(text.startsWith(prefix + QStringLiteral("files/images/")))
                        << qPrintable(where) << ": " << qPrintable(text);
                    named.insert(text.mid(prefix.size()));
                });
    ASSERT_FALSE(named.isEmpty());
    for (const QString& path : std::as_const(named)) {
        const QString file = demoFolder() + u'/' + path;
        ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(path);
        const QImage image(file);
        EXPECT_FALSE(image.isNull()) << qPrintable(path);
    }

    const QDir folder(demoFolder() + QStringLiteral("/files/images"));
    for (const QString& file : folder.entryList(QDir::Files))
        EXPECT_TRUE(named.contains(QStringLiteral("files/images/") + file))
            << qPrintable(file) << " is not used";
}

} // namespace
} // namespace orva::content::test
