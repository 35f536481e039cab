#pragma once
// Holds the theme in effect and restyles every window in one frame: after a change of brand,
// fonts or brightness it rebuilds the theme value, sets the application palette once and
// asks each visible top-level window for one repaint. Components paint from theme().

#include "models/font_settings.h"
#include "ui/theme/app_theme.h"

#include <QObject>

#include <memory>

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
    // Rebuilds from the current palette and restyles the windows.
    void restyle();

    // Makes core::AppPalette::refresh() restyle through this host until it is destroyed.
    void installAsRefreshHook();

Q_SIGNALS:
    void themeChanged();

private:
    models::FontSettings m_fonts;
    Brightness m_brightness;
    std::shared_ptr<const AppTheme> m_theme;
    bool m_hooked = false;
};

} // namespace orva::ui
