#pragma once
// The pages of a tab view side by side, one view wide, following a tab controller: a tap on
// the tab strip slides them over, and a sideways drag on a page moves them with the pointer
// (the controller's dragTo and endDrag). Pages out of view are hidden, so that Tab and screen
// readers reach only the current one. A press on a swipeable row stays the row's.

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace orva::ui {

class TabController;

class TabPager : public QWidget {
    Q_OBJECT
public:
    TabPager(TabController* controller, QList<QWidget*> pages, QWidget* parent = nullptr);
    const QList<QWidget*>& pages() const { return m_pages; }
    // One more page after the others; the controller's count is the caller's.
    void addPage(QWidget* page);
    bool isDragging() const { return m_dragging; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void watch(QObject* object);
    void place();

    TabController* m_controller;
    QList<QWidget*> m_pages;
    std::optional<QPointF> m_pressAt;
    double m_pressPosition = 0;
    QPointer<QWidget> m_pressTarget;
    bool m_dragging = false;
    bool m_cancelling = false;
};

} // namespace orva::ui
