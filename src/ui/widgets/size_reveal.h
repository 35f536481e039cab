#pragma once
// Opens and closes a child by its height, anchored at the top: a closed reveal takes no
// space. The change runs over the state-change duration unless motion is reduced.

#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace orva::ui {

class SizeReveal : public QWidget {
    Q_OBJECT
public:
    explicit SizeReveal(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }
    void setOpen(bool open, bool animate);
    // The full change's duration (the state-change duration unless set).
    void setDuration(std::chrono::milliseconds duration) { m_duration = duration; }
    bool isOpen() const { return m_open; }
    // 0 closed … 1 open.
    qreal factor() const { return m_factor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int childHeight(int width) const;
    void setFactor(qreal f);

    QWidget* m_child;
    QVariantAnimation* m_animation;
    std::chrono::milliseconds m_duration;
    qreal m_factor = 0;
    bool m_open = false;
};

} // namespace orva::ui
