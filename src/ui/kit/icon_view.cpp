#include "ui/kit/icon_view.h"

#include "ui/text/icon_paint.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

namespace orva::ui {

IconView::IconView(MaterialIcon icon, int size, std::function<QColor(const AppTheme&)> color,
                   QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_size(size)
    , m_color(std::move(color)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setIcon(MaterialIcon icon) {
    m_icon = std::move(icon);
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintMaterialIcon(p, QRectF(rect()), m_icon, m_color(themeOf(this)), m_size);
}

} // namespace orva::ui
