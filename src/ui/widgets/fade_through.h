#pragma once
// The fade-through switch between two views: the outgoing view fades out first, then the
// incoming one fades in while growing from 92 %. It is drawn from pictures of both views taken
// when it starts, on a layer above them, so no view sits in a graphics effect or is painted
// again while it runs.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace orva::ui {

struct FadeThroughFrame {
    qreal outgoingOpacity = 0;
    qreal incomingOpacity = 1;
    qreal incomingScale = 1;
    bool operator==(const FadeThroughFrame&) const = default;
};

// The look at progress t in 0..1 of the switch.
FadeThroughFrame fadeThroughAt(qreal t);

// One frame: the ground, then each picture as `frame` shows it over `area`.
void paintFadeThrough(QPainter& painter, const QRectF& area, const QColor& ground,
                      const QPixmap& outgoing, const QPixmap& incoming,
                      const FadeThroughFrame& frame);

// Covers its parent while a switch runs and draws it from the pictures, over the page ground
// of the theme of the moment. It is opaque, so each frame repaints it alone; pointers pass
// through it to the incoming view beneath.
class FadeThroughLayer : public QWidget {
    Q_OBJECT
public:
    explicit FadeThroughLayer(QWidget* parent);
    // Shows the switch at its start above the parent's other children.
    void begin(QPixmap outgoing, QPixmap incoming);
    void setProgress(qreal t);
    // Hides and lets the pictures go.
    void end();
    qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_outgoing, m_incoming;
    qreal m_progress = 0;
};

// Holds one view at a time, laid over its whole area from the top start corner; a switch
// fades through unless told not to animate (or motion is reduced).
class FadeThroughSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit FadeThroughSwitcher(QWidget* parent = nullptr);
    ~FadeThroughSwitcher() override;

    // Takes `view`; the previous one is deleted once it has faded out (at once without motion).
    void setView(QWidget* view, bool animate);
    QWidget* view() const { return m_current; }
    bool isSwitching() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The view's own: a view of wrapping texts is as tall as they are at the width it gets.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    void finish();

    QPointer<QWidget> m_current, m_outgoing;
    FadeThroughLayer* m_layer;
    QVariantAnimation* m_animation;
};

} // namespace orva::ui
