#pragma once
// The two-faced card of a review: a tap, or the activate keys while it has the focus, turns
// it. The turn rotates each face's picture about the card's vertical axis with a slight
// perspective (the other way round right to left); under reduced motion the faces cross-fade
// instead. One button for screen readers.

#include "ui/theme/app_radius.h"
#include "ui/widgets/live_change.h"

#include <QPixmap>
#include <QTransform>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace orva::features::reviews {

// Where the turn stands: which face shows and how its picture is drawn.
struct FlipCardState {
    bool answerFace = false;
    qreal angle = 0;      // degrees about the vertical axis, of the face drawn
    QTransform transform; // maps the face's picture into the card
};

// `turn`: 0 question … 1 answer.
FlipCardState layoutFlipCard(const QSizeF& size, qreal turn, Qt::LayoutDirection direction);

class FlipCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int turnMs = 300;
    static constexpr qreal radius = ui::AppRadius::xl;
    // How far the eye stands from the card, in pixels: the turn's perspective.
    static constexpr qreal depth = 1000;

    // Takes both faces; starts at `flipped` without a turn.
    FlipCard(QWidget* question, QWidget* answer, bool flipped, std::function<void()> onFlip,
             QWidget* parent = nullptr);

    // A change turns the card (or cross-fades it under reduced motion).
    void setFlipped(bool flipped);
    bool flipped() const { return m_flipped; }
    void setSpoken(QString label, ui::LiveText hint);

    qreal turn() const { return m_turn; }
    bool isTurning() const;
    bool isFading() const;
    // 0 … 1 of the fade towards the face now chosen.
    qreal fade() const { return m_fade; }
    QWidget* questionFace() const { return m_question; }
    QWidget* answerFace() const { return m_answer; }
    FlipCardState state() const { return layoutFlipCard(size(), m_turn, layoutDirection()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void activate();
    void takePictures();
    void showFaces();

    QWidget* m_question;
    QWidget* m_answer;
    bool m_flipped;
    std::function<void()> m_onFlip;
    ui::LiveText m_hint;
    qreal m_turn;
    qreal m_fade = 1;
    QVariantAnimation* m_turning;
    QVariantAnimation* m_fading;
    QPixmap m_questionPicture, m_answerPicture;
};

} // namespace orva::features::reviews
