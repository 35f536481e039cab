#include "ui/theme/theme_host.h"

#include "core/theme/app_palette.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace orva::ui {

ThemeHost::ThemeHost(models::FontSettings fonts, Brightness brightness, QObject* parent)
    : QObject(parent)
    , m_fonts(fonts)
    , m_brightness(brightness)
    , m_theme(std::make_shared<const AppTheme>(AppTheme::build(brightness, fonts))) {}

ThemeHost::~ThemeHost() {
    if (m_hooked)
        core::AppPalette::setRefreshHook({});
}

void ThemeHost::setFonts(const models::FontSettings& fonts) {
    if (fonts == m_fonts)
        return;
    m_fonts = fonts;
    restyle();
}

void ThemeHost::setBrightness(Brightness brightness) {
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    restyle();
}

void ThemeHost::restyle() {
    m_theme = std::make_shared<const AppTheme>(AppTheme::build(m_brightness, m_fonts));
    Q_EMIT themeChanged();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The palette change and the updates below are coalesced into one paint per window.
    QApplication::setPalette(m_theme->toPalette());
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        // A window's own update() keeps its children's pixels (Qt repaints only what they do
        // not cover), and an unchanged palette reaches no one: mark each widget.
        window->update();
        const auto children = window->findChildren<QWidget*>();
        for (QWidget* child : children)
            child->update();
    }
}

void ThemeHost::installAsRefreshHook() {
    m_hooked = true;
    core::AppPalette::setRefreshHook([this] { restyle(); });
}

} // namespace orva::ui
