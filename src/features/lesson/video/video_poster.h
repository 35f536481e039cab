#pragma once
// The still face of a lesson video before it plays: the poster picture under a darkening
// gradient, and either a play disc with the resume and duration chips, or a message that says
// why the video cannot start. For screen readers the whole poster is one node: a button named
// by its label, or a plain text naming the message.

#include "core/async/lifetime.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct ScreenContext;
class AppNetworkImage;
} // namespace orva::ui

namespace orva::features::lesson {

struct VideoPosterInput {
    // The screen-reader label, read again on each language change.
    std::function<QString()> label;
    std::optional<QString> posterUrl;
    QString tag; // the shared-element tag of the picture (none under reduced motion)
    std::optional<ui::LiveText> resumeText;
    std::optional<QString> durationText; // "mm:ss"
    std::optional<ui::LiveText> message;
    ui::MaterialIcon messageIcon;
    std::function<void()> onPlay;
};

class VideoPoster : public QWidget {
public:
    VideoPoster(ui::ScreenContext& context, VideoPosterInput input, QWidget* parent = nullptr);
    ~VideoPoster() override;

    const VideoPosterInput& input() const { return m_input; }
    // Plays on a tap, Enter or Space: only without a message.
    bool isPlayable() const { return !m_input.message.has_value(); }
    ui::AppNetworkImage* image() const { return m_image; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void play();

    VideoPosterInput m_input;
    ui::AppNetworkImage* m_image;
    QWidget* m_face;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lesson
