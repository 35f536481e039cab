#pragma once
// Full screen for a document screen: the header button that enters it, the exit pill laid over
// the content, the system bars' mode and the hold that lets the window rotate while open.

#include <QAbstractButton>
#include <QList>
#include <QObject>

#include <functional>

namespace orva::core {
class AppOrientation;
}

namespace orva::ui {

// What the screen asks of the system bars. This desktop has none: the requests are recorded
// and change nothing; the screen still hides its header.
enum class SystemUiMode { immersiveSticky, edgeToEdge };

// A pill with the exit icon and its label; the whole pill is the target.
class ExitFullscreenButton : public QAbstractButton {
public:
    static constexpr int minHeight = 48, inset = 12;
    explicit ExitFullscreenButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
};

class PdfFullscreen : public QObject {
public:
    // `content`: where the exit pill is laid, top start corner. `onChange` hides or shows the
    // screen's header. Allows rotation at once; closing (destruction) undoes both.
    PdfFullscreen(QWidget* content, std::function<void(bool)> onChange,
                  core::AppOrientation& orientation);
    ~PdfFullscreen() override;

    bool isOn() const { return m_on; }
    // The header button; pressing it enters full screen.
    QWidget* fullscreenAction(QWidget* parent);
    void setFullscreen(bool on);
    ExitFullscreenButton* exitButton() const { return m_exit; }
    const QList<SystemUiMode>& systemUiRequests() const { return m_requests; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeExit();

    QWidget* m_content;
    std::function<void(bool)> m_onChange;
    core::AppOrientation& m_orientation;
    ExitFullscreenButton* m_exit;
    QList<SystemUiMode> m_requests;
    bool m_on = false;
};

} // namespace orva::ui
