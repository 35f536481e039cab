#pragma once
// The theme a widget paints with: the host set on its window, else the application's host,
// else a light theme of the default fonts (for tools and tests that set none).

class QWidget;

namespace orva::ui {

class ThemeHost;
struct AppTheme;

const AppTheme& themeOf(const QWidget* widget);
// Not owned; null clears.
void setApplicationThemeHost(ThemeHost* host);
void setWindowThemeHost(QWidget* window, ThemeHost* host);

} // namespace orva::ui
