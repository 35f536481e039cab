#pragma once
// The framed display formula of a formula block, with its optional caption below.

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace orva::ui {

struct AppTheme;
class ContentText;
class DisplayFormulaView;

struct FormulaFrameState {
    QRectF rect; // inset by half the border so that the line stays inside
    QColor fill;
    QColor border;
    qreal borderWidth = 1;
    qreal radius = 0;
};

FormulaFrameState layoutFormulaFrame(const QSizeF& size, const AppTheme& theme);
void paintFormulaFrame(QPainter& painter, const FormulaFrameState& state);

class FormulaBox : public QWidget {
    Q_OBJECT

public:
    FormulaBox(const AppTheme& theme, const QString& latex,
               const std::optional<QString>& caption = std::nullopt, QWidget* parent = nullptr);

    void setTheme(const AppTheme& theme);

    // The one screen-reader node of the formula.
    QWidget* frame() const { return m_frame; }
    DisplayFormulaView* scroller() const { return m_scroller; }
    ContentText* caption() const { return m_caption; }

private:
    QString m_tex;
    QWidget* m_frame = nullptr;
    DisplayFormulaView* m_scroller = nullptr;
    ContentText* m_caption = nullptr;
};

} // namespace orva::ui
