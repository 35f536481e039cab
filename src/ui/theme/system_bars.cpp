/*
 * Works out the style and rectangle of a strip along the bottom of a page and keeps the page's
 * child widget filling the area under it. The scope copies brightness and page colour out of the
 * theme, and a change of theme, inset or size ends in relayout(), which derives the strip again
 * from those copies.
 */
#include "ui/theme/system_bars.h"

#include "ui/theme/app_theme.h"

#include <algorithm>

namespace orva::ui {

SystemBarStyle SystemBars::of(bool darkPage) {
    SystemBarStyle s;
    s.lightIcons = darkPage;
    return s;
}

SystemBarStyle SystemBars::navigation(bool transparent, bool darkPage, const QColor& page) {
    SystemBarStyle s = of(darkPage);
    const QColor bar = transparent ? QColor(Qt::transparent) : page;
    s.navigationBar = bar;
    s.navigationDivider = bar;
    return s;
}

void SystemBars::setUp() {}

NavigationStrip navigationStrip(QSize area, int bottomInset, bool darkPage, const QColor& page) {
    // An inset of 0 still gives a strip one pixel high, in the page colour; an inset of 24 in an
    // area 800 high starts at y 776 and is transparent.
    const int h = std::max(bottomInset, 1);
    return {QRect(0, area.height() - h, area.width(), h),
            SystemBars::navigation(bottomInset > 0, darkPage, page)};
}

SystemBarsScope::SystemBarsScope(const AppTheme& theme, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_dark(theme.isDark())
    , m_page(theme.colors.page)
    , m_child(child)
    , m_stripWidget(new QWidget(this)) {
    // Reparenting makes this widget delete the child along with itself.
    if (m_child)
        m_child->setParent(this);
    m_stripWidget->setObjectName(QStringLiteral("system-bars.navigation"));
    m_stripWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stripWidget->setAttribute(Qt::WA_NoSystemBackground);
    relayout();
}

void SystemBarsScope::setTheme(const AppTheme& theme) {
    m_dark = theme.isDark();
    m_page = theme.colors.page;
    relayout();
}

void SystemBarsScope::setBottomInset(int inset) {
    m_inset = inset;
    relayout();
}

void SystemBarsScope::resizeEvent(QResizeEvent*) {
    relayout();
}

void SystemBarsScope::relayout() {
    if (m_child)
        m_child->setGeometry(rect());
    m_strip = navigationStrip(size(), m_inset, m_dark, m_page);
    m_stripWidget->setGeometry(m_strip.rect);
    // The child covers the whole area, so the strip has to be raised above it.
    m_stripWidget->raise();
}

} // namespace orva::ui
