#include "app/engine_view.h"

#include "app/app_main.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace orva::app {

QStringList EngineView::pluginNames() {
    return {QStringLiteral("web_view"), QStringLiteral("secure_storage"), QStringLiteral("share"),
            QStringLiteral("url_launcher"), QStringLiteral("volume")};
}

std::unique_ptr<EngineView> EngineView::create(const EngineProject& project, int width,
                                               int height) {
    const auto fail = [] {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return std::unique_ptr<EngineView>();
    };
    if (width <= 0 || height <= 0 || project.assetsPath.isEmpty())
        return fail();
    const QFileInfo assets(project.assetsPath);
    if (!assets.isAbsolute() || !assets.isDir())
        return fail();
    ensureApplication();
    MainOptions options;
    // The bundle root is the folder that holds "assets/".
    options.assetRoot = assets.absoluteDir().absolutePath();
    options.arguments = project.arguments;
    AppRoot* root = runMain(std::move(options));
    const qreal ratio = QGuiApplication::primaryScreen()
                            ? QGuiApplication::primaryScreen()->devicePixelRatio()
                            : 1.0;
    root->resize(qMax(1, qRound(width / ratio)), qMax(1, qRound(height / ratio)));
    return std::make_unique<EngineView>(root);
}

EngineView::EngineView(QWidget* root)
    : m_root(root) {
    root->installEventFilter(this);
}

EngineView::~EngineView() {
    // Shuts the application down: the screens, then the graph and its services.
    delete m_root.data();
}

void EngineView::onNextFrame(std::function<void()> callback) {
    m_waiting.push_back(std::move(callback));
}

void EngineView::forceRedraw() {
    if (!m_root)
        return;
    if (m_root->isVisible()) {
        m_root->update();
        return;
    }
    if (m_redrawQueued)
        return;
    m_redrawQueued = true;
    // A hidden window draws nothing by itself: draw once off screen.
    QTimer::singleShot(0, this, [this] {
        m_redrawQueued = false;
        if (!m_root || m_root->isVisible())
            return;
        QImage frame(m_root->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        m_root->render(&frame);
    });
}

bool EngineView::registerPlugin(const QString& name) {
    // The services live in this library's platform layer already; registering records that
    // the host asked for them.
    if (!pluginNames().contains(name))
        return false;
    m_plugins.insert(name);
    return true;
}

void EngineView::reloadSystemFonts() {
    // Qt's font database looks a new system family up when a text first asks for it; a
    // repaint lets the view use it.
    if (m_root)
        m_root->update();
}

bool EngineView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_root && event->type() == QEvent::Paint)
        frameDrawn();
    return QObject::eventFilter(watched, event);
}

void EngineView::frameDrawn() {
    if (m_waiting.empty() || m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    // After the paint that is under way has finished.
    QTimer::singleShot(0, this, [this] {
        m_deliveryQueued = false;
        auto waiting = std::exchange(m_waiting, {});
        for (auto& callback : waiting)
            callback();
    });
}

} // namespace orva::app
