// Shared main of every test program: a Qt application of the kind the layer needs
// (core, GUI or widgets) so that event loops, timers and fonts work under GoogleTest.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <gmock/gmock.h>

#include <memory>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    std::unique_ptr<QCoreApplication> app;
#if ORVA_TEST_APP_KIND == 2
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // for the web view, if used
    app = std::make_unique<QApplication>(argc, argv);
#elif ORVA_TEST_APP_KIND == 1
    app = std::make_unique<QGuiApplication>(argc, argv);
#else
    app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
