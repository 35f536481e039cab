#pragma once
// A still icon in a colour read from the theme at each paint; silent for screen readers and
// transparent to the mouse (what it sits in speaks and takes the taps).

#include "ui/theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace orva::ui {

struct AppTheme;

class IconView : public QWidget {
    Q_OBJECT
public:
    // The glyph's pixel size; the box is that size rounded up (a caller may set a larger box,
    // the glyph stays centred).
    IconView(MaterialIcon icon, qreal size, std::function<QColor(const AppTheme&)> color,
             QWidget* parent = nullptr);
    void setIcon(MaterialIcon icon);
    void setColor(std::function<QColor(const AppTheme&)> color);
    const MaterialIcon& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MaterialIcon m_icon;
    qreal m_size;
    std::function<QColor(const AppTheme&)> m_color;
};

} // namespace orva::ui
