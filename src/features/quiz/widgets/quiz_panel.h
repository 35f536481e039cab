#pragma once
// A rounded box behind a quiz screen's card: the standard card surface, or a fill read from
// the theme at paint time.

#include <QColor>
#include <QWidget>

#include <functional>

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::quiz {

enum class PanelSurface { elevatedCard, flatCard };

class QuizPanel : public QWidget {
public:
    using FillOf = std::function<QColor(const ui::AppTheme&)>;

    // The card surface.
    QuizPanel(qreal radius, PanelSurface surface, QWidget* parent = nullptr);
    // A flat fill.
    QuizPanel(qreal radius, FillOf fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    bool m_elevated = true;
    FillOf m_fill;
};

} // namespace orva::features::quiz
