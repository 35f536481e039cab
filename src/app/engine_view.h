#pragma once
// The engine side of the host interface: one view holding the application's root widget,
// which reports each frame it draws, also while its window is still hidden.

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace orva::app {

class AppRoot;

struct EngineProject {
    QString assetsPath;     // "<data>/assets"
    QString icuDataPath;    // unused: Qt brings its own
    QString appLibraryPath; // "<data>/app.so", this library
    QString entrypoint;     // empty: the default entry
    QStringList arguments;  // not read by the application
};

class EngineView : public QObject {
    Q_OBJECT
public:
    // The five platform services a host may register, in the order a host registers them.
    static QStringList pluginNames();

    // Starts the application for `project` in a view of `width` x `height` physical pixels.
    // Null (after one line on standard error) when it cannot.
    static std::unique_ptr<EngineView> create(const EngineProject& project, int width, int height);
    // A view around a root the caller made (tests).
    explicit EngineView(QWidget* root);
    ~EngineView() override;

    QWidget* widget() const { return m_root; }
    // Runs once, after the next frame is drawn.
    void onNextFrame(std::function<void()> callback);
    // Draws a frame soon, also while hidden, so that a waiting callback fires.
    void forceRedraw();
    bool registerPlugin(const QString& name);
    const QSet<QString>& plugins() const { return m_plugins; }
    void reloadSystemFonts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frameDrawn();

    QPointer<QWidget> m_root;
    std::vector<std::function<void()>> m_waiting;
    bool m_deliveryQueued = false;
    bool m_redrawQueued = false;
    QSet<QString> m_plugins;
};

} // namespace orva::app
