#pragma once
// Transparent system bars with icons that contrast with the page. A desktop window has no
// system bars: the styles are kept as values and applying one does nothing here.

#include <QColor>
#include <QRect>
#include <QWidget>

namespace orva::ui {

struct AppTheme;

struct SystemBarStyle {
    QColor statusBar = Qt::transparent;
    QColor navigationBar = Qt::transparent;
    QColor navigationDivider = Qt::transparent;
    bool contrastEnforced = false;
    bool lightIcons = false; // light icons on a dark page
    bool operator==(const SystemBarStyle&) const = default;
};

struct SystemBars {
    static SystemBarStyle of(bool darkPage);
    static SystemBarStyle navigation(bool transparent, bool darkPage, const QColor& page);
    // Edge-to-edge mode and the light-page style; nothing to do on the desktop.
    static void setUp();
};

// The bottom strip of a SystemBarsScope: full width, max(inset, 1) high.
struct NavigationStrip {
    QRect rect;
    SystemBarStyle style;
};
NavigationStrip navigationStrip(QSize area, int bottomInset, bool darkPage, const QColor& page);

// Wraps a page and keeps the strip "system-bars.navigation" along its bottom edge; the strip
// takes no input and draws nothing.
class SystemBarsScope : public QWidget {
public:
    SystemBarsScope(const AppTheme& theme, QWidget* child, QWidget* parent = nullptr);
    void setTheme(const AppTheme& theme);
    void setBottomInset(int inset);
    const NavigationStrip& strip() const { return m_strip; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    bool m_dark = false;
    QColor m_page;
    QWidget* m_child;
    QWidget* m_stripWidget;
    int m_inset = 0;
    NavigationStrip m_strip;
};

} // namespace orva::ui
