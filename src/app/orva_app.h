#pragma once
// The root view for the whole run: the themes (light and dark, changed over 200 ms), the
// locale and text direction (right to left only for Arabic), reduced motion, the screen
// context every screen is built with, the root navigator whose first page is the start-up
// gate, and the back keys of its window. It keeps the brand, the usage tracker and the offline
// housekeeping alive.

#include "core/async/lifetime.h"
#include "ui/screen/screen_context.h"

#include <QWidget>

#include <memory>

namespace orva::ui {
class PageNavigator;
class SystemBarsScope;
class ThemeHost;
} // namespace orva::ui

namespace orva::app {

class AppearanceScope;

class OrvaApp : public QWidget {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("الأستاذة هلفان");

    OrvaApp(state::ProviderContainer& container, core::PostFrameScheduler& frames,
            QWidget* parent = nullptr);
    ~OrvaApp() override;

    ui::ScreenContext& context() { return m_context; }
    ui::ThemeHost& themeHost() const;
    ui::PageNavigator* rootNavigator() const { return m_navigator; }
    // Reduced motion by the pupil's setting or the platform's.
    bool animationsDisabled() const { return m_animationsDisabled; }

private:
    void applyMotion(bool reduced);

    std::unique_ptr<AppearanceScope> m_appearance;
    ui::ScreenContext m_context;
    ui::PageNavigator* m_navigator = nullptr;
    ui::SystemBarsScope* m_bars = nullptr;
    bool m_animationsDisabled = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::app
