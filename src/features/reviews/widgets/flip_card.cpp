/*
 * Turns a two-faced card by animating still pictures of its faces. A tap or key does not turn the
 * card itself: it calls the owner's callback, and the change begins when setFlipped is called with
 * a new value. That call photographs both faces, hides the real ones and starts either the turn or
 * the fade, whose values drive the repaints. When the animation ends, showFaces drops the pictures
 * and shows the real face again. At rest the card paints nothing of its own, as the visible child
 * covers it.
 */
#include "features/reviews/widgets/flip_card.h"

#include "ui/kit/focus_ring.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace orva::features::reviews {

// Pure geometry, so a moment of the turn can be worked out without a widget. At turn 0.25 the
// question stands at 45 degrees. At 0.75 the answer has 135 + 180 = 315 degrees, the same as -45,
// so its cosine is positive and the picture is not mirrored. At 0.5 the face drawn is edge-on,
// which hides the swap.
FlipCardState layoutFlipCard(const QSizeF& size, qreal turn, Qt::LayoutDirection direction) {
    FlipCardState s;
    s.answerFace = turn >= 0.5;
    qreal angle = 180 * turn;
    // The answer's picture is itself turned half round, so it reads normally at the end.
    if (s.answerFace)
        angle += 180;
    // Negating the angle brings the opposite side edge towards the eye, which mirrors the
    // movement.
    if (direction == Qt::RightToLeft)
        angle = -angle;
    s.angle = angle;
    const qreal rad = angle * std::numbers::pi / 180;
    // The third matrix entry makes the divisor 1 - x * sin / depth. At 45 degrees a point 150 to
    // the right lands at 106 / 0.894, about 119, and one 150 to the left at about -96, so the
    // right side looks nearer.
    const qreal cx = size.width() / 2, cy = size.height() / 2;
    // A turn about the vertical axis through the centre, seen from `depth` away.
    const QTransform turnAbout(std::cos(rad), 0, -std::sin(rad) / FlipCard::depth, 0, 1, 0, 0, 0,
                               1);
    // QTransform products apply from left to right: the centre moves to the origin, the turn
    // happens there, and the centre moves back. In another order the card would swing about its
    // left edge.
    s.transform =
        QTransform::fromTranslate(-cx, -cy) * turnAbout * QTransform::fromTranslate(cx, cy);
    return s;
}

namespace {

// Under reduced motion: the face going out on the way in's reverse curve, so both fill the card
// through the fade.
void paintFlipFade(QPainter& p, const QPixmap& from, const QPixmap& to, qreal fade) {
    // `fade` arrives already eased. Halfway through the time OutCubic gives 0.875, whose InCubic
    // value is about 0.67, so the old face is still at 0.33 while the new one is at 0.875.
    p.setOpacity(1 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(fade));
    p.drawPixmap(0, 0, from);
    p.setOpacity(fade);
    p.drawPixmap(0, 0, to);
    p.setOpacity(1);
}

void paintFlipTurn(QPainter& p, const FlipCardState& s, const QPixmap& face) {
    p.save();
    // The second argument combines the turn with the painter's present transform instead of
    // replacing it.
    p.setTransform(s.transform, true);
    p.drawPixmap(0, 0, face);
    p.restore();
}

} // namespace

FlipCard::FlipCard(QWidget* question, QWidget* answer, bool flipped, std::function<void()> onFlip,
                   QWidget* parent)
    : QWidget(parent)
    , m_question(question)
    , m_answer(answer)
    , m_flipped(flipped)
    , m_onFlip(std::move(onFlip))
    , m_turn(flipped ? 1 : 0)
    , m_turning(new QVariantAnimation(this))
    , m_fading(new QVariantAnimation(this)) {
    m_question->setParent(this);
    m_answer->setParent(this);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    ui::makeTappable(this, {[this] { activate(); }});
    // The ring lies over the faces, which cover the card.
    ui::ringOverChildren(this, radius);

    m_turning->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_turning, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_turn = v.toReal();
        update();
    });
    // Stopping an animation midway does not emit finished, so a change that interrupts another
    // does not bring the real faces back too early.
    connect(m_turning, &QAbstractAnimation::finished, this, [this] { showFaces(); });
    m_fading->setStartValue(0.0);
    m_fading->setEndValue(1.0);
    connect(m_fading, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fade = v.toReal();
        update();
    });
    connect(m_fading, &QAbstractAnimation::finished, this, [this] { showFaces(); });
    // Shows the starting face directly; m_turn already holds the matching end value, so nothing
    // animates.
    showFaces();
}

bool FlipCard::isTurning() const {
    return m_turning->state() == QAbstractAnimation::Running;
}

bool FlipCard::isFading() const {
    return m_fading->state() == QAbstractAnimation::Running;
}

// The label is stored as plain text, while the hint is kept so that it can be resolved again when
// the language changes.
void FlipCard::setSpoken(QString label, ui::LiveText hint) {
    setAccessibleName(label);
    m_hint = std::move(hint);
    setAccessibleDescription(m_hint.resolve());
}

// Setting the present value again does nothing, so an owner may call this on each update without
// restarting a turn.
void FlipCard::setFlipped(bool flipped) {
    if (flipped == m_flipped)
        return;
    m_flipped = flipped;
    takePictures();
    m_turning->stop();
    m_fading->stop();
    const qreal target = flipped ? 1 : 0;
    if (ui::AppMotion::reducedOf()) {
        // No rotation: the new face fades in over the old one, in its own short time.
        m_turn = target;
        // m_turn jumps to its end at once, so state() already describes the final face while only
        // the fade is still running.
        m_fade = 0;
        m_fading->setDuration(static_cast<int>(ui::AppMotion::stateChange.count()));
        m_fading->setEasingCurve(QEasingCurve::OutCubic);
        m_fading->start();
    } else {
        m_fade = 1;
        // Starting from m_turn lets a change in mid-turn go on from where the card stands:
        // reversed at 0.4, it runs from 0.4 back to 0, again over the full turnMs.
        m_turning->setStartValue(m_turn);
        m_turning->setEndValue(target);
        m_turning->setDuration(turnMs);
        m_turning->start();
    }
    m_question->hide();
    m_answer->hide();
    update();
}

// Each face is drawn once into a picture when a change starts; the faces themselves come back
// when it ends.
void FlipCard::takePictures() {
    // Pictures are made in device pixels and then tagged with the ratio: a 300 x 200 card at ratio
    // 2 gets 600 x 400 pixels but still draws as 300 x 200.
    const qreal dpr = devicePixelRatioF();
    for (auto [face, picture] :
         {std::pair{m_question, &m_questionPicture}, std::pair{m_answer, &m_answerPicture}}) {
        // The hidden face is sized as well, so that both pictures fill the card.
        face->setGeometry(rect());
        QPixmap shot(size() * dpr);
        shot.setDevicePixelRatio(dpr);
        shot.fill(Qt::transparent);
        // DrawChildren without the window background keeps whatever the face leaves unpainted,
        // such as its corners, transparent over the card.
        face->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        *picture = shot;
    }
}

// While either animation runs the pictures are being drawn, so the real faces must stay hidden.
// Afterwards the pictures are emptied to free their memory, and the next change takes new ones.
void FlipCard::showFaces() {
    if (isTurning() || isFading())
        return;
    m_questionPicture = QPixmap();
    m_answerPicture = QPixmap();
    m_question->setGeometry(rect());
    m_answer->setGeometry(rect());
    m_question->setVisible(!m_flipped);
    m_answer->setVisible(m_flipped);
    update();
}

void FlipCard::activate() {
    // The callback is copied before the call, so the function being run stays alive even if it
    // leads to this card being destroyed.
    if (const auto flip = m_onFlip)
        flip();
}

void FlipCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isFading()) {
        // m_flipped already holds the new side, so the outgoing face is the opposite one.
        paintFlipFade(p, m_flipped ? m_questionPicture : m_answerPicture,
                      m_flipped ? m_answerPicture : m_questionPicture, m_fade);
    } else if (isTurning()) {
        const FlipCardState s = state();
        paintFlipTurn(p, s, s.answerFace ? m_answerPicture : m_questionPicture);
    }
}

void FlipCard::resizeEvent(QResizeEvent*) {
    m_question->setGeometry(rect());
    m_answer->setGeometry(rect());
}

void FlipCard::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the card cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
}

void FlipCard::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Key repeats are left out, or holding a key down would flip the card again and again.
    if (!event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FlipCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void FlipCard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool FlipCard::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setAccessibleDescription(m_hint.resolve());
    return QWidget::event(event);
}

} // namespace orva::features::reviews
