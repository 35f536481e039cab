#pragma once
// Holds one content widget and eases its own height to the content's over a duration when the
// content changes size or is replaced; at once when motion is reduced. The content stays
// pinned to the top or the bottom while the height moves.

#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace orva::features::quiz {

class MotionSize : public QWidget {
public:
    MotionSize(QWidget* child, std::chrono::milliseconds duration, Qt::Alignment alignment,
               QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }
    // Replaces (and deletes) the content; none leaves an empty box of no height.
    void setChild(QWidget* child);
    // Measures the content again and moves towards its height.
    void refit();
    bool isMoving() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int targetHeight(int width) const;
    void place();

    QWidget* m_child = nullptr;
    std::chrono::milliseconds m_duration;
    Qt::Alignment m_alignment;
    QVariantAnimation* m_animation;
    int m_shown = 0;
    int m_target = 0;
};

} // namespace orva::features::quiz
