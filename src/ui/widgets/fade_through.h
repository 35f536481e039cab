#pragma once
// The fade-through switch between two views: the outgoing view fades out first, then the
// incoming one fades in while growing from 92 %.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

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
    // The colour drawn under the views while switching; none: nothing.
    void setFillColor(std::optional<QColor> color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void apply(qreal t);
    void finish();

    QPointer<QWidget> m_current, m_outgoing;
    QVariantAnimation* m_animation;
    std::optional<QColor> m_fill;
};

} // namespace orva::ui
