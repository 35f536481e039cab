#pragma once
// Places on the question's picture: a click places a numbered marker, a click on a marker
// removes it, undo and clear-all edit the list; a double click (or the wheel) zooms for
// precise placing, a drag pans while zoomed. From the keyboard the focused picture shows a
// cursor that the arrow keys move and Enter or Space places (or removes) a marker at. After
// the reveal the markers are marked and the target regions drawn over the picture.

#include "features/quiz/question_payloads.h"
#include "features/quiz/question_reveals.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_view_kit.h"

#include <QPainterPath>
#include <QTransform>

class QVBoxLayout;
class QTimer;

namespace orva::ui {
class AppNetworkImage;
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

// Sizes the view and its stage share.
inline constexpr int kSpotMarker = 24;
inline constexpr qreal kSpotRing = 3;

// Media width over height when both are at least 1, else 4:3.
qreal hotspotAspect(const std::optional<models::QuizMedia>& media);
// The drawable regions in a box of `size`; skipped entries give no path.
QList<QPainterPath> hotspotRegionPaths(const QList<HotspotRegion>& regions, const QSizeF& size);
// The help line's key: pinching on a touch screen, the wheel without one.
const char* hotspotHelpKey();

class HotspotMarker;
class HotspotStage;

class HotspotView : public QuestionView {
    Q_OBJECT
public:
    explicit HotspotView(ui::ScreenContext& context, QWidget* parent = nullptr);

    int maxPoints() const;
    QList<models::AnswerPoint> points() const;
    // Reports the points, or no answer for none.
    void emitPoints(const QList<models::AnswerPoint>& points);
    // A click at `position` in box coordinates.
    void onTap(QPointF position, QSizeF boxSize);
    // A double click at `position` in box coordinates.
    void toggleZoom(QPointF position);
    // The keyboard's cursor, as fractions of the picture (the centre at first).
    QPointF cursor() const { return m_cursor; }
    // Moves the cursor by fractions of the picture, kept on it (and in view while zoomed).
    void moveCursor(qreal dx, qreal dy);
    // What a click at the cursor does.
    void placeAtCursor();
    bool zoomed() const { return m_zoomed; }
    const QTransform& transform() const { return m_transform; }

    HotspotStage* stage() const { return m_stage; }
    ui::KitButton* undoButton() const { return m_undo; }
    ui::KitButton* clearButton() const { return m_clear; }
    const QList<HotspotMarker*>& markers() const { return m_markers; }
    const QList<QuizText*>& feedbackLines() const { return m_feedback; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showArgs() override;
    void changeEvent(QEvent* event) override;

private:
    friend class HotspotStage;
    void build();
    void setTransform(const QTransform& transform);
    void placeMarkers();
    void describeCursor();

    QVBoxLayout* m_column;
    HotspotStage* m_stage = nullptr;
    ui::AppNetworkImage* m_image = nullptr;
    QWidget* m_regions = nullptr;
    QWidget* m_controls = nullptr;
    ui::KitButton* m_undo = nullptr;
    ui::KitButton* m_clear = nullptr;
    ui::KitText* m_counter = nullptr;
    ui::KitText* m_help = nullptr;
    QWidget* m_feedbackBox = nullptr;
    QList<HotspotMarker*> m_markers;
    QList<QuizText*> m_feedback;
    QWidget* m_cursorMark = nullptr;
    QTransform m_transform;
    QPointF m_cursor{0.5, 0.5};
    bool m_zoomed = false;
};

// The picture area: a rounded soft box holding the zoomed and panned picture box.
class HotspotStage : public QWidget {
    Q_OBJECT
public:
    explicit HotspotStage(HotspotView* view);
    // The picture box in stage coordinates, after zoom and pan.
    QRectF boxRect() const;
    QSizeF boxSize() const { return QSizeF(width(), height()); }
    QPointF toBox(QPointF stagePoint) const;
    // The cursor is drawn once the keyboard has reached the focused picture.
    bool showsCursor() const { return hasFocus() && m_keyboard; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setKeyboard(bool keyboard);

    HotspotView* m_view;
    QTimer* m_tapTimer;
    QPointF m_pendingTap;
    std::optional<QPointF> m_dragFrom;
    bool m_dragged = false;
    bool m_doubled = false;
    bool m_keyboard = false;
};

// A placed point: a ring in its colour, its number when the view counts points. Clicks go
// through to the picture.
class HotspotMarker : public QWidget {
    Q_OBJECT
public:
    HotspotMarker(std::optional<bool> mark, std::optional<int> number, QWidget* parent = nullptr);
    QColor color() const;
    std::optional<int> number() const { return m_number; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<bool> m_mark;
    std::optional<int> m_number;
};

} // namespace orva::features::quiz
