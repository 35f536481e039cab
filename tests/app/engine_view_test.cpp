// The engine side of the host interface: the next-frame callback comes after a frame, also
// while the window is hidden; the five services are known; a view that cannot be made says so.

#include "app/engine_view.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace orva::app {
namespace {

void settleEngine() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(EngineView, NextFrameFiresOnceAfterAFrameEvenWhileHidden) {
    auto* root = new QWidget;
    root->resize(40, 80);
    EngineView view(root);
    int shown = 0;
    view.onNextFrame([&] { ++shown; });
    settleEngine();
    EXPECT_EQ(shown, 0); // nothing drawn yet
    view.forceRedraw();
    settleEngine();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(root->isVisible());
    view.forceRedraw();
    settleEngine();
    EXPECT_EQ(shown, 1); // once
}

TEST(EngineView, KnowsTheFivePlatformServicesOnly) {
    EngineView view(new QWidget);
    for (const QString& name : EngineView::pluginNames())
        EXPECT_TRUE(view.registerPlugin(name)) << name.toStdString();
    EXPECT_EQ(view.plugins().size(), 5);
    for (const char* name : {"", "camera", "Web_View", "url_launcher "})
        EXPECT_FALSE(view.registerPlugin(QString::fromLatin1(name))) << name;
}

TEST(EngineView, AProjectWithoutItsAssetsMakesNoView) {
    QTemporaryDir empty;
    for (const QString& assets :
         {QString(), QStringLiteral("relative/assets"), empty.filePath(QStringLiteral("assets"))}) {
        EngineProject project;
        project.assetsPath = assets;
        testing::internal::CaptureStderr();
        EXPECT_EQ(EngineView::create(project, 400, 800), nullptr) << assets.toStdString();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to create view controller.\n");
    }
}

} // namespace
} // namespace orva::app
