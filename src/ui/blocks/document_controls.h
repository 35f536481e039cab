#pragma once
// The book-mode pill and the three zoom buttons of the document screens.

#include "ui/theme/decoration.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace orva::ui {

struct AppTheme;

// Holds no state: a press reports the opposite of the value it was built with.
class BookToggle : public QWidget {
    Q_OBJECT
public:
    BookToggle(const AppTheme& theme, bool on, std::function<void(bool)> onChanged,
               QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    bool m_on;
    std::function<void(bool)> m_onChanged;
    QColor m_fill, m_ink;
    BorderSide m_ring;
    QFont m_font;
    QString m_text;
};

class DocumentZoomActions : public QWidget {
public:
    DocumentZoomActions(const AppTheme& theme, double scale, std::function<void(double)> onZoom,
                        bool enabled = true, QWidget* parent = nullptr);
    QToolButton* zoomOut() const { return m_out; }
    QToolButton* zoomIn() const { return m_in; }
    QToolButton* reset() const { return m_reset; }

private:
    QToolButton* m_out;
    QToolButton* m_in;
    QToolButton* m_reset;
};

} // namespace orva::ui
