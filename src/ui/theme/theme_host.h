#pragma once
// Holds the theme in effect and restyles every window in one frame: after a change of brand,
// fonts or brightness it rebuilds the theme value, sets the application palette once and
// asks each visible top-level window for one repaint. Components paint from theme().

#include "models/font_settings.h"
#include "ui/theme/app_theme.h"

#include <QObject>

#include <memory>

class QVariantAnimation;

namespace orva::ui {

class ThemeHost : public QObject {
    Q_OBJECT
public:
    explicit ThemeHost(models::FontSettings fonts = {}, Brightness brightness = Brightness::light,
                       QObject* parent = nullptr);
    ~ThemeHost() override;

    const AppTheme& theme() const { return *m_theme; }
    std::shared_ptr<const AppTheme> shared() const { return m_theme; }
    const AppTokens& tokens() const { return *m_theme->tokens; }

    void setFonts(const models::FontSettings& fonts);
    void setBrightness(Brightness brightness);
    // Rebuilds from the current palette and restyles the windows: at once, or animated over
    // the theme-change duration when animated (the running app) and motion is not reduced.
    void restyle();
    void setAnimated(bool animated) { m_animated = animated; }

    // Makes core::AppPalette::refresh() restyle through this host until it is destroyed.
    void installAsRefreshHook();

Q_SIGNALS:
    void themeChanged();

private:
    void apply(std::shared_ptr<const AppTheme> theme, bool withPalette);
    void onTransitionValue(double t);

    models::FontSettings m_fonts;
    Brightness m_brightness;
    std::shared_ptr<const AppTheme> m_theme;
    std::shared_ptr<const AppTheme> m_from, m_target; // of the transition under way
    std::unique_ptr<QVariantAnimation> m_transition;
    bool m_hooked = false;
    bool m_animated = false;
};

} // namespace orva::ui
