#pragma once
// The chart, table and mind-map views of content blocks.

#include "models/content_block.h"
#include "ui/blocks/chart_geometry.h"
#include "ui/blocks/mind_map_layout.h"

#include <QBasicTimer>
#include <QObject>
#include <QTransform>
#include <QWidget>

#include <memory>

class QScrollArea;

namespace orva::ui {

struct AppTheme;

// Static line chart; pointer input passes through.
class ChartBlockView : public QWidget {
public:
    ChartBlockView(std::shared_ptr<const AppTheme> theme, models::ChartBlock block,
                   QWidget* parent = nullptr);
    ChartState stateAt(qreal width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    std::shared_ptr<const AppTheme> m_theme;
    models::ChartBlock m_block;
};

// The grid of a table at its own width inside a sideways scroller.
class TableBlockView : public QWidget {
public:
    TableBlockView(const AppTheme& theme, const models::TableBlock& block,
                   QWidget* parent = nullptr);
    QScrollArea* scroller() const { return m_scroller; }
    // Null for an empty table.
    QWidget* grid() const { return m_grid; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QScrollArea* m_scroller = nullptr;
    QWidget* m_grid = nullptr;
};

// The pan and zoom transform of a mind map; a caller that holds one can read and reset it.
class MindMapController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QTransform& transform() const { return m_transform; }
    void setTransform(const QTransform& t);

Q_SIGNALS:
    void changed();

private:
    QTransform m_transform;
};

class MindMapView : public QWidget {
public:
    MindMapView(std::shared_ptr<const AppTheme> theme, models::MindNode root, qreal height,
                MindMapController* controller = nullptr, QWidget* parent = nullptr);
    ~MindMapView() override;

    void setTheme(std::shared_ptr<const AppTheme> theme);
    const MindMapLayout& mapLayout() const { return m_layout; }
    MindMapController& controller() const { return *m_controller; }
    // Pre-order index of the chip under a view point; -1 when none.
    int nodeAt(const QPointF& viewPoint) const;
    // What a long press on a chip does.
    void copyNode(int index);
    static constexpr int longPressMs = 500;
    // The chip the keys are on (pre-order index): arrows move it, Enter or Space copies it.
    int currentNode() const { return m_current; }
    void setCurrentNode(int index);
    // Where a chip lies in the view.
    QRect nodeRect(int index) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void relayout();
    void refreshName();
    void goHome();
    void applyUser(QTransform t);

    std::shared_ptr<const AppTheme> m_theme;
    models::MindNode m_root;
    MindMapController* m_controller;
    std::unique_ptr<MindMapController> m_own;
    MindMapLayout m_layout;
    MindMapHome m_home;
    QBasicTimer m_hold;
    QPointF m_pressAt;
    int m_pressNode = -1;
    int m_current = 0;
    bool m_dragging = false;
};

} // namespace orva::ui
