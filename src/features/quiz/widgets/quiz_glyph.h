#pragma once
// A Material icon drawn in a colour read from the theme at paint time; hidden from screen
// readers (the row around it carries the words).

#include "ui/theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::quiz {

using QuizColorOf = std::function<QColor(const ui::AppTheme&)>;

class QuizGlyph : public QWidget {
public:
    QuizGlyph(ui::MaterialIcon icon, qreal size, QuizColorOf color, QWidget* parent = nullptr);
    void setIcon(ui::MaterialIcon icon);
    void setColor(QuizColorOf color);
    const ui::MaterialIcon& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::MaterialIcon m_icon;
    qreal m_size;
    QuizColorOf m_color;
};

} // namespace orva::features::quiz
