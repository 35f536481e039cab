#pragma once
// Loading placeholders: Skeleton runs one shimmer over the opaque shapes of its child;
// SkeletonBox is one shape (white under a shimmer, the brand ground colour otherwise, and
// shimmering by itself when alone); SkeletonList is a column of card-sized boxes.

#include <QColor>
#include <QGraphicsEffect>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

struct ShimmerState {
    QColor base, highlight;
    qreal bandCentre = 0; // x of the highlight's middle, in the child's coordinates
    qreal bandHalfWidth = 0;
};

// The sweep at phase 0..1: left to right, or right to left in a right-to-left layout.
ShimmerState shimmerAt(qreal phase, qreal width, Qt::LayoutDirection direction,
                       const AppTheme& theme);
// The colour of a box that no shimmer paints over.
QColor skeletonGroundColor(const AppTheme& theme);

class ShimmerEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit ShimmerEffect(QWidget* target);
    qreal phase() const { return m_phase; }
    bool isRunning() const;

protected:
    void draw(QPainter* painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_target;
    QVariantAnimation* m_sweep;
    qreal m_phase = 0;
};

class Skeleton : public QWidget {
    Q_OBJECT
public:
    explicit Skeleton(QWidget* child, QWidget* parent = nullptr);
    // Whether a shimmer covers the child (not under reduced motion).
    bool shimmers() const { return m_shimmer != nullptr; }
    // The shimmering Skeleton above `widget`, if any.
    static const Skeleton* scopeOf(const QWidget* widget);

private:
    ShimmerEffect* m_shimmer = nullptr;
};

class SkeletonBox : public QWidget {
    Q_OBJECT
public:
    SkeletonBox(qreal height, std::optional<qreal> width, qreal radius, QWidget* parent = nullptr);
    bool underShimmer() const;
    bool hasOwnShimmer() const;
    QColor color() const;
    // Takes or drops a shimmer of its own after its place changed.
    void settle();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    qreal m_radius;
};

class SkeletonList : public Skeleton {
    Q_OBJECT
public:
    SkeletonList(int count, qreal itemHeight, QWidget* parent = nullptr);
};

} // namespace orva::ui
