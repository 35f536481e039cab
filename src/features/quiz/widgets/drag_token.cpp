/*
 * Wraps a child widget so that it can be dragged, and handles drops of keys on a target. The token
 * watches its child's mouse events: a left press is remembered, and a move far enough from it
 * starts a drag with a picture of the child under the pointer. The payload is a key or an index
 * stored under a format of its own, which the reading functions check before they return a value.
 * A drop may delete the token or the target, so the order of steps around it matters.
 */
#include "features/quiz/widgets/drag_token.h"

#include "features/quiz/widgets/chip_frame.h"

#include "ui/theme/app_radius.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace orva::features::quiz {

namespace {
constexpr qreal kTokenRadius = ui::AppRadius::md, kTokenBorder = 1.6, kTokenFaded = 0.4,
                kTokenShadowBlur = 12, kTokenShadowDrop = 3;
constexpr int kTokenShadowAlpha = 10;
} // namespace

// The caller owns the result until it hands it to a QDrag, which takes it over.
QMimeData* dragKeyData(const QString& key) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragKeyMime), key.toUtf8());
    return data;
}

QMimeData* dragIndexData(int index) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragIndexMime), QByteArray::number(index));
    return data;
}

// No value means no data or another format; an empty key still comes back as a value.
std::optional<QString> droppedKey(const QMimeData* data) {
    const QString mime = QString::fromLatin1(kDragKeyMime);
    if (!data || !data->hasFormat(mime))
        return std::nullopt;
    return QString::fromUtf8(data->data(mime));
}

std::optional<int> droppedIndex(const QMimeData* data) {
    const QString mime = QString::fromLatin1(kDragIndexMime);
    if (!data || !data->hasFormat(mime))
        return std::nullopt;
    bool ok = false;
    // The index travels as decimal text, so bytes that do not parse as a number give no value
    // rather than 0.
    const int index = data->data(mime).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

DragTokenBase::DragTokenBase(QWidget* child, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_enabled(enabled) {
    // The token takes over the child as its own, fills itself with it and passes on its size
    // hints, so a layout treats the token like the child.
    m_child->setParent(this);
    m_child->installEventFilter(this);
    setSizePolicy(m_child->sizePolicy());
}

QSize DragTokenBase::sizeHint() const {
    return m_child->sizeHint();
}

QSize DragTokenBase::minimumSizeHint() const {
    return m_child->minimumSizeHint();
}

bool DragTokenBase::hasHeightForWidth() const {
    return m_child->hasHeightForWidth();
}

int DragTokenBase::heightForWidth(int width) const {
    return m_child->heightForWidth(width);
}

void DragTokenBase::resizeEvent(QResizeEvent*) {
    m_child->setGeometry(rect());
}

bool DragTokenBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_child)
        return QWidget::eventFilter(watched, event);
    // The child's layout requests reach only its direct parent, so the token reports its own
    // geometry as changed too. This comes before the enabled check because a disabled token needs
    // it as well.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    if (!m_enabled)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The press is noted but not consumed, so the child still handles it as a normal click.
        // The child fills the token, so its coordinates are the token's too.
        if (e->button() == Qt::LeftButton)
            m_press = e->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 4 down is enough.
        if (m_press && (e->buttons() & Qt::LeftButton) &&
            (e->position().toPoint() - *m_press).manhattanLength() >=
                QApplication::startDragDistance()) {
            const QPoint grab = *m_press;
            // Cleared before the drag, which runs its own event loop, so that further moves cannot
            // start a second one.
            m_press.reset();
            startDrag(grab);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_press.reset();
        // The release that ends a drag is no tap.
        if (std::exchange(m_eatRelease, false))
            return true;
        break;
    default:
        break;
    }
    return false;
}

QPixmap DragTokenBase::ghost(QPoint& hotSpot) const {
    const ui::AppTheme& theme = ui::themeOf(this);
    // Room for the shadow on each side: 12 + 3 = 15. A child of 100 by 40 gives a picture of 130
    // by 70, or 260 by 140 device pixels at a ratio of 2.
    const int margin = int(std::ceil(kTokenShadowBlur + kTokenShadowDrop));
    const qreal dpr = devicePixelRatioF();
    const QSize size = m_child->size() + QSize(2 * margin, 2 * margin);
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(margin, margin, m_child->width(), m_child->height());
    // A soft shadow: rings fading out to the blur's reach.
    p.setPen(Qt::NoPen);
    // Six rounded rectangles, from 6 pixels beyond the box down to 1, each a little stronger than
    // the last. They overlap, so the ink builds up towards the box.
    for (int i = int(kTokenShadowBlur); i > 0; i -= 2) {
        QColor ink = ui::shadowInk();
        ink.setAlphaF(kTokenShadowAlpha / 255.0 * (1.0 - qreal(i) / (kTokenShadowBlur + 1)));
        p.setBrush(ink);
        p.drawRoundedRect(
            box.adjusted(-i / 2.0, kTokenShadowDrop - i / 2.0, i / 2.0, kTokenShadowDrop + i / 2.0),
            kTokenRadius + i / 2.0, kTokenRadius + i / 2.0);
    }
    QPainterPath path;
    path.addRoundedRect(box, kTokenRadius, kTokenRadius);
    // An opaque ground, so that the shadow does not show through clear parts of the child.
    p.fillPath(path, theme.colors.surface);
    p.save();
    // Keeps the child's corners inside the rounded outline; the clip is lifted before the border,
    // whose outer half lies beyond it.
    p.setClipPath(path);
    // The child as laid out in place, right to left.
    m_child->render(&p, box.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
    p.setPen(QPen(theme.scheme.primary, kTokenBorder));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Comes in as the grab point in the child and leaves as the same point in the larger picture:
    // (20, 10) becomes (35, 25).
    hotSpot += QPoint(margin, margin);
    return pixmap;
}

void DragTokenBase::startDrag(QPoint grab) {
    // Tells after the drag whether this token still exists. The drag object is its child and goes
    // with it.
    QPointer<DragTokenBase> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(makeData());
    QPoint hotSpot = grab;
    drag->setPixmap(ghost(hotSpot));
    drag->setHotSpot(hotSpot);
    // Faded only after the picture is taken, so the picture shows the child at full strength. The
    // child owns the effect, and clearing it later deletes it.
    auto* fade = new QGraphicsOpacityEffect(m_child);
    fade->setOpacity(kTokenFaded);
    m_child->setGraphicsEffect(fade);
    m_eatRelease = true;
    // A runner, when set, takes the place of the blocking drag loop.
    if (m_runner)
        m_runner(drag);
    else
        drag->exec(Qt::MoveAction);
    // A drop may have rebuilt the view and deleted this token.
    if (!self)
        return;
    m_child->setGraphicsEffect(nullptr);
    drag->deleteLater();
}

void paintDropHighlight(QPainter& painter, const QRectF& box, const ui::AppTheme& theme,
                        qreal radius) {
    paintChipFrame(painter, box, dropHighlightLook(theme), radius);
}

// Returns true for the four drag events even when the payload does not fit, and false for other
// events, which the caller passes on. The hover flag belongs to the caller and should be what its
// painting reads.
bool handleKeyDrop(QWidget* target, QEvent* event, bool& hovered,
                   const std::function<void(const QString&)>& accept) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // An enter event is a kind of move event in Qt, so one cast serves both.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (!droppedKey(e->mimeData())) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        // Moves keep coming while the pointer is over the target, so only the first one repaints.
        if (!hovered) {
            hovered = true;
            target->update();
        }
        return true;
    }
    case QEvent::DragLeave:
        if (hovered) {
            hovered = false;
            target->update();
        }
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // No leave event follows a drop, so the highlight is cleared here, also for a payload that
        // is refused.
        hovered = false;
        target->update();
        const std::optional<QString> key = droppedKey(e->mimeData());
        if (!key) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        // Comes last because the callback may rebuild the view: neither the target, the flag nor
        // the event is touched after it.
        accept(*key);
        return true;
    }
    default:
        return false;
    }
}

} // namespace orva::features::quiz
