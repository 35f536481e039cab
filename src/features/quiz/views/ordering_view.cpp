/*
 * Lays out an answer order as numbered tiles between a start and an end label, and turns the
 * user's moves into a new answer. The arrow buttons, the drag handle and the accessibility actions
 * all end in OrderingView::move, which sends the whole key order through args().change and leaves
 * the tiles as they are. showArgs then discards the parts and rebuilds them from the current
 * arguments, so a tile's index stays fixed for its lifetime. Positions are computed by hand:
 * arrange stacks the parts in the view, and relayout places the controls in a tile. A drag runs
 * through dragStart, dragMove and dragEnd, which share m_dragged; the last two do nothing unless a
 * start was accepted.
 */
#include "features/quiz/views/ordering_view.h"

#include "features/quiz/question_payloads.h"
#include "features/quiz/widgets/tap_place_controller.h"
#include "l10n/tr.h"
#include "ui/cards/chips_badges.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
constexpr int kOrderGap = ui::AppSpacing::sm, kOrderPadH = ui::AppSpacing::md,
              kOrderPadV = ui::AppSpacing::xs, kOrderTextGap = ui::AppSpacing::md,
              kOrderMarkGap = ui::AppSpacing::sm, kOrderButton = ui::IconButton::target,
              kOrderBlockGap = ui::AppSpacing::lg, kOrderRowGap = ui::AppSpacing::xs;
// kOrderMarkStroke is also the border width of a tile being dragged. The disc and mark sizes are
// fractional for painting and are cast to int where they enter widget geometry.
constexpr qreal kOrderArrowIcon = 16, kOrderDisc = 28, kOrderBlockDisc = 26,
                kOrderRadius = ui::AppRadius::md, kOrderMarkIcon = 20, kOrderMarkStroke = 1.6,
                kOrderMarkWash = 0.08, kOrderLabelSize = 12;
constexpr int kOrderLabelWeight = 600;

// Returns a function of the theme, not a finished style, so nothing here holds on to one theme's
// colours. When bodyMedium has no colour of its own, onSurfaceVariant is used.
ui::StyleOf orderLabelStyle() {
    return [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withSize(kOrderLabelSize)
            .withWeight(kOrderLabelWeight)
            .withColor(t.text.bodyMedium.color.value_or(t.scheme.onSurfaceVariant));
    };
}

// The question's own text is shown literally; without one, the fallback is passed on as a
// translation key.
ui::LiveText labelOr(const models::QuizQuestion& question, const char* key,
                     const char* fallbackKey) {
    if (auto text = payloadText(question, key))
        return ui::LiveText::literal(*text);
    return ui::LiveText(fallbackKey);
}

// Three states: no mark gives no colour, true gives the right colour and false the wrong one.
// Callers test the result to tell a marked tile from a plain one.
std::optional<QColor> markColor(std::optional<bool> mark, const ui::AppTheme& theme) {
    if (!mark)
        return std::nullopt;
    return *mark ? quizRight(theme) : quizWrong();
}

// What an order tile paints, worked out from its size, state and theme alone.
struct OrderTileLook {
    QPainterPath outline;
    QColor fill, border;
    qreal stroke = 1;
    std::optional<QRectF> markBox; // the right or wrong mark, when placed
    // The icon and its ink are filled in only together with markBox, so test markBox before using
    // them.
    ui::MaterialIcon markIcon;
    QColor markInk;
};

// The mark decides fill and border first, then dragging overrides the border alone, so a dragged
// tile keeps its fill.
OrderTileLook layoutOrderTile(QSizeF size, std::optional<bool> placed, bool locked, bool dragged,
                              const ui::AppTheme& theme) {
    OrderTileLook look;
    const auto mark = markColor(placed, theme);
    if (mark) {
        look.fill = *mark;
        look.fill.setAlphaF(kOrderMarkWash);
    } else {
        look.fill = locked ? theme.tokens->softFill
                           : QColor(theme.controls.card.color.isValid() ? theme.controls.card.color
                                                                        : theme.scheme.surface);
    }
    look.stroke = mark ? kOrderMarkStroke : 1;
    look.border = mark ? *mark : theme.controls.divider.color;
    if (dragged) {
        look.stroke = kOrderMarkStroke;
        look.border = theme.scheme.primary;
    }
    // A pen paints half its width on each side of the path, so the box is inset by that half to
    // keep the border inside the widget. With a stroke of 1.6 the inset is 0.8, and a tile 100
    // wide gets a box from 0.8 to 99.2.
    const qreal half = look.stroke / 2;
    const QRectF box = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
    look.outline.addRoundedRect(box, kOrderRadius, kOrderRadius);
    if (mark) {
        // An unlocked tile has three buttons at its left edge, so the mark starts after them. This
        // must agree with endRoom, which reserves the same space before the text.
        const int x = kOrderPadH + (locked ? 0 : 3 * kOrderButton);
        look.markBox =
            QRectF(x, (int(size.height()) - kOrderMarkIcon) / 2, kOrderMarkIcon, kOrderMarkIcon);
        look.markIcon = ui::MaterialIcon{QString::fromLatin1(*placed ? "check_circle" : "cancel"),
                                         ui::IconStyle::filled};
        look.markInk = *mark;
    }
    return look;
}

void paintOrderTile(QPainter& painter, const OrderTileLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(look.outline, look.fill);
    painter.setPen(QPen(look.border, look.stroke));
    painter.drawPath(look.outline);
    if (look.markBox)
        ui::paintMaterialIcon(painter, *look.markBox, look.markIcon, look.markInk, kOrderMarkIcon);
}

// The end row: a downward arrow and the end label.
class OrderEndRow : public QWidget {
public:
    OrderEndRow(ui::LiveText label, QWidget* parent)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::AppSpacing::xs);
        row->addWidget(new ui::IconView(
            ui::MaterialIcon{QStringLiteral("arrow_downward")}, kOrderArrowIcon,
            [](const ui::AppTheme& t) {
                return t.text.bodyMedium.color.value_or(t.scheme.onSurfaceVariant);
            },
            this));
        row->addWidget(new ui::KitText(std::move(label), orderLabelStyle(), this), 1);
    }
};
} // namespace

// Puts the answered keys first, in answer order, then the remaining items in their given order.
// Repeated and unknown keys are skipped: items A, B, C with the answer C, X, C give C, A, B. An
// item missing from the answer therefore still gets a tile.
QList<models::QuizItem> orderedItems(const QList<models::QuizItem>& items,
                                     const QuestionViewArgs& args) {
    const auto* answer = args.answerAs<models::OrderAnswer>();
    if (!answer || answer->order.isEmpty())
        return items;
    QList<models::QuizItem> out;
    QSet<QString> placed;
    for (const QString& key : answer->order) {
        if (placed.contains(key))
            continue;
        for (const auto& item : items)
            if (item.key == key) {
                out << item;
                placed.insert(key);
                break;
            }
    }
    for (const auto& item : items)
        if (!placed.contains(item.key))
            out << item;
    return out;
}

// Turns a slot between tiles into the index the tile has after the move. Taking the tile out
// shifts later slots down by one: from 1 to slot 3 gives 2, while from 3 to slot 1 stays 1. Slots
// from and from + 1 both give from, which move ignores.
int dropTarget(int from, int slot) {
    return from < slot ? slot - 1 : slot;
}

OrderingView::OrderingView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent) {}

QList<models::QuizItem> OrderingView::shownItems() const {
    return orderedItems(args().question.itemsOf(QStringLiteral("item")), args());
}

// Here `to` is the final index, not a slot. Equal or out-of-range indexes and a locked question
// change nothing, so callers need not check the ends themselves.
void OrderingView::move(int from, int to) {
    const QList<models::QuizItem> items = shownItems();
    if (args().locked || from == to || to < 0 || to >= items.size() || from < 0 ||
        from >= items.size())
        return;
    // The answer carries every shown key, including items not yet moved, so the first move already
    // records a full order. With A, B, C, D, moving 0 to 2 gives B, C, A, D.
    QStringList keys;
    for (const auto& item : items)
        keys << item.key;
    keys.move(from, to);
    args().change(models::OrderAnswer{keys, true});
}

void OrderingView::clear() {
    // A tile's own button may be delivering this record.
    for (QWidget* part : std::as_const(m_parts))
        retireLater(part);
    // m_parts lists each direct part once, tiles included; the other members point to the same
    // widgets and are just reset. A new part must be added to m_parts, or it would stay behind
    // after a rebuild.
    m_parts.clear();
    m_tiles.clear();
    m_start = nullptr;
    m_endRow = nullptr;
    m_correct = nullptr;
    // The dragged index refers to the old tiles, so a rebuild in the middle of a drag ends it, and
    // later mouse moves are ignored.
    m_dragged.reset();
}

namespace {
// Names the control within a tile that had the focus, so that showArgs can pass it to refocus
// across a rebuild.
enum OrderPart { orderTile, orderUp, orderDown, orderHandle };
} // namespace

// Tries the same control on the item's new tile, then the opposite arrow, then the tile itself. An
// item moved up from index 1 to 0 has its up button disabled there, so the focus goes to its down
// button and the keyboard user keeps their place.
void OrderingView::refocus(const QString& key, int part) {
    for (OrderTile* tile : std::as_const(m_tiles)) {
        if (tile->itemKey() != key)
            continue;
        QList<QWidget*> order;
        if (part == orderUp)
            order = {tile->upButton(), tile->downButton()};
        else if (part == orderDown)
            order = {tile->downButton(), tile->upButton()};
        else if (part == orderHandle)
            order = {tile->handle()};
        order << tile;
        for (QWidget* w : std::as_const(order)) {
            if (w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        return;
    }
}

// Rebuilds everything from the arguments. The focus has to be read before clear, because the old
// tiles are the only record of it, and restored last, once the new widgets are shown and placed.
void OrderingView::showArgs() {
    // The tile control that had the focus goes with its item to the new place.
    QString focusedKey;
    int focusedPart = orderTile;
    for (const OrderTile* tile : std::as_const(m_tiles)) {
        const QList<std::pair<const QWidget*, int>> parts = {{tile, orderTile},
                                                             {tile->upButton(), orderUp},
                                                             {tile->downButton(), orderDown},
                                                             {tile->handle(), orderHandle}};
        for (const auto& [w, part] : parts) {
            if (w && w->hasFocus()) {
                focusedKey = tile->itemKey();
                focusedPart = part;
            }
        }
    }
    clear();
    const models::QuizQuestion& question = args().question;
    const QList<models::QuizItem> items = shownItems();
    const OrderingReveal reveal = args().reveal<OrderingReveal>();

    m_start = new ui::KitText(labelOr(question, "start_label", "quiz.input.start_label_default"),
                              orderLabelStyle(), this);
    m_parts << m_start;
    for (int i = 0; i < items.size(); ++i) {
        // value() gives an empty mark when there is no entry for this place, so the tile is then
        // drawn plain.
        const std::optional<bool> mark = reveal.positions.value(i);
        auto* tile = new OrderTile(
            items[i], i, int(items.size()), args().locked, mark, [this, i](int to) { move(i, to); },
            this);
        m_tiles << tile;
        m_parts << tile;
    }
    m_endRow =
        new OrderEndRow(labelOr(question, "end_label", "quiz.input.end_label_default"), this);
    m_parts << m_endRow;

    // The correct sequence, unless every place was right.
    const QList<std::optional<QString>>& order = reveal.order;
    if (args().revealed() && !order.isEmpty() && !reveal.allRight()) {
        m_correct = new QWidget(this);
        auto* column = new QVBoxLayout(m_correct);
        column->setContentsMargins(0, kOrderBlockGap, 0, 0);
        column->setSpacing(kOrderRowGap);
        column->addWidget(new ui::KitText(
            ui::LiveText("quiz.feedback.correct_order"),
            [](const ui::AppTheme& t) {
                return t.text.labelLarge.withColor(t.tokens->positiveInk);
            },
            m_correct));
        const QList<models::QuizItem> all = args().question.itemsOf(QStringLiteral("item"));
        for (int i = 0; i < int(order.size()); ++i) {
            // Empty places and keys without an item get no row, but the disc number still comes
            // from the place: if the second of three is skipped, the rows read 1 and 3.
            if (!order[i])
                continue;
            const QString key = *order[i];
            const auto found = std::find_if(
                all.begin(), all.end(), [&](const models::QuizItem& it) { return it.key == key; });
            if (found == all.end())
                continue;
            auto* row = new QWidget(m_correct);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(kOrderGap);
            line->addWidget(ui::PillView::numberDisc(i + 1, kOrderBlockDisc, row), 0, Qt::AlignTop);
            line->addWidget(new QuizText(
                                found->text.value_or(QString()),
                                [](const ui::AppTheme& t) { return t.text.bodyMedium; },
                                Qt::AlignLeading, row),
                            1);
            column->addWidget(row);
        }
        m_parts << m_correct;
    }
    // Qt keeps a child hidden when it is created under a parent that is already visible, so each
    // part is shown explicitly.
    for (QWidget* part : std::as_const(m_parts))
        part->show();
    // The view's size may not change on a rebuild, in which case no resize event would place the
    // new parts.
    arrange(width(), true);
    updateGeometry();
    // Without a focused tile control before the rebuild nothing is done, so focus held elsewhere
    // is not taken away.
    if (!focusedKey.isEmpty())
        refocus(focusedKey, focusedPart);
}

// One pass serves both measuring and placing, so heightForWidth and the real layout cannot drift
// apart. With `apply` false no widget is touched. Before the first showArgs there are no parts and
// the height is 0.
int OrderingView::arrange(int width, bool apply) const {
    if (!m_start)
        return 0;
    int y = 0;
    const auto place = [&](QWidget* w, int h) {
        if (apply)
            w->setGeometry(0, y, width, h);
        y += h;
    };
    place(m_start, m_start->heightForWidth(width));
    y += kOrderGap;
    for (int i = 0; i < m_tiles.size(); ++i) {
        OrderTile* tile = m_tiles[i];
        const int h = tile->heightForWidth(width);
        // The dragged tile follows the pointer, so its geometry is left alone, but its height is
        // still counted and its place stays open.
        if (apply && !(m_dragged && *m_dragged == i))
            tile->setGeometry(0, y, width, h);
        y += h + (i + 1 < m_tiles.size() ? kOrderGap : 0);
    }
    y += kOrderGap;
    place(m_endRow, m_endRow->sizeHint().height());
    // QWidget::heightForWidth gives -1 when the layout's height does not depend on its width; the
    // size hint is used then.
    if (m_correct)
        place(m_correct, m_correct->heightForWidth(width) > 0 ? m_correct->heightForWidth(width)
                                                              : m_correct->sizeHint().height());
    return y;
}

int OrderingView::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize OrderingView::sizeHint() const {
    return {360, heightForWidth(360)};
}

void OrderingView::arrangeChildren() {
    arrange(width(), true);
}

void OrderingView::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

// Tiles are visited from top to bottom, so the last one whose middle lies above y decides the
// slot. With middles at 30, 90 and 150, dragging the first tile to y 100 gives slot 2, which
// dropTarget turns into index 1.
int OrderingView::slotAt(qreal y) const {
    // Slot k lies before the tile k (in the places the tiles held when the drag began).
    int slot = 0;
    for (OrderTile* tile : m_tiles) {
        const int index = tile->index();
        if (m_dragged && index == *m_dragged) {
            // The dragged tile's own place: its middle is where it started.
            if (y > m_dragOffset)
                slot = index + 1;
            continue;
        }
        if (y > tile->geometry().center().y())
            slot = index + 1;
    }
    return slot;
}

// `y` is in the view's coordinates, as in dragMove and dragEnd.
void OrderingView::dragStart(int index, qreal y) {
    if (args().locked || index < 0 || index >= m_tiles.size())
        return;
    m_dragged = index;
    // Keeps the middle of the tile's original place, because its geometry changes during the drag
    // and slotAt still needs the start.
    m_dragOffset = m_tiles[index]->geometry().center().y();
    m_dragY = y;
    m_tiles[index]->setDragged(true);
    m_tiles[index]->raise();
}

void OrderingView::dragMove(qreal y) {
    if (!m_dragged)
        return;
    OrderTile* tile = m_tiles[*m_dragged];
    // Moves by the distance since the last event, so the tile does not jump to centre itself on
    // the pointer. x is kept, which limits the drag to the vertical.
    tile->move(tile->x(), tile->y() + int(std::lround(y - m_dragY)));
    m_dragY = y;
}

// The order matters: slotAt needs m_dragged, arrange skips the tile until it is reset, and move
// comes last because the new answer may lead to a rebuild that discards these tiles. The tile
// first returns to its old place, which is where it stays if the drop changes nothing.
void OrderingView::dragEnd(qreal y) {
    if (!m_dragged)
        return;
    const int from = *m_dragged;
    const int slot = slotAt(y);
    m_tiles[from]->setDragged(false);
    m_dragged.reset();
    arrange(width(), true);
    move(from, dropTarget(from, slot));
}

// The text is built from m_item, since the parameter has already been moved from; m_item must stay
// declared before m_text. A locked tile creates no controls, so m_up, m_down and m_handle stay
// unset and other code has to allow for that.
OrderTile::OrderTile(models::QuizItem item, int index, int count, bool locked,
                     std::optional<bool> mark, std::function<void(int)> onMove, OrderingView* view)
    : QWidget(view)
    , m_item(std::move(item))
    , m_index(index)
    , m_count(count)
    , m_locked(locked)
    , m_mark(mark)
    , m_onMove(std::move(onMove))
    , m_view(view)
    , m_disc(ui::PillView::numberDisc(index + 1, kOrderDisc, this))
    , m_text(new QuizText(
          m_item.text.value_or(QString()), [](const ui::AppTheme& t) { return t.text.bodyLarge; },
          Qt::AlignLeading, this)) {
    installTileAccessibility();
    if (!m_locked) {
        m_up = new ui::IconButton(ui::MaterialIcon{QStringLiteral("keyboard_arrow_up")}, 24, this);
        m_up->setLabel(ui::LiveText("quiz.input.move_up"));
        m_up->setEnabled(m_index >= 1);
        connect(m_up, &QAbstractButton::clicked, this, [this] { m_onMove(m_index - 1); });
        m_down =
            new ui::IconButton(ui::MaterialIcon{QStringLiteral("keyboard_arrow_down")}, 24, this);
        m_down->setLabel(ui::LiveText("quiz.input.move_down"));
        m_down->setEnabled(m_index < m_count - 1);
        connect(m_down, &QAbstractButton::clicked, this, [this] { m_onMove(m_index + 1); });
        auto* handle =
            new ui::IconButton(ui::MaterialIcon{QStringLiteral("drag_indicator")}, 24, this);
        handle->setLabel(ui::LiveText("quiz.input.drag_handle"));
        handle->setCursor(Qt::OpenHandCursor);
        // The filter lets the tile handle the mouse on the handle, while other events, such as key
        // presses, still reach the button.
        handle->installEventFilter(this);
        m_handle = handle;
    }
}

void OrderTile::setDragged(bool dragged) {
    m_dragged = dragged;
    update();
}

QString OrderTile::tileLabel() const {
    return QString::number(m_index + 1) + QStringLiteral(": ") +
           ui::RichMathText::plainText(m_item.text.value_or(QString()));
}

int OrderTile::tileRole() const {
    return QAccessible::ListItem;
}

// Offers the moves without pointer or buttons, under the same end conditions that enable the
// arrows: the first tile has no move up and the last no move down.
QList<TileAction> OrderTile::tileActions() const {
    QList<TileAction> actions;
    if (m_locked)
        return actions;
    if (m_index >= 1)
        actions << TileAction{l10n::Tr::tr(u"quiz.input.move_up"),
                              [this] { m_onMove(m_index - 1); }};
    if (m_index < m_count - 1)
        actions << TileAction{l10n::Tr::tr(u"quiz.input.move_down"),
                              [this] { m_onMove(m_index + 1); }};
    return actions;
}

// Width taken at the left by the mark and the three controls. heightForWidth and relayout both use
// it, so the text is measured at the width it is later given.
int OrderTile::endRoom() const {
    int room = 0;
    if (m_mark)
        room += int(kOrderMarkIcon) + kOrderMarkGap;
    if (!m_locked)
        room += 3 * kOrderButton;
    return room;
}

int OrderTile::heightForWidth(int width) const {
    const int textWidth =
        std::max(1, width - 2 * kOrderPadH - int(kOrderDisc) - kOrderTextGap - endRoom());
    const int content =
        std::max({int(kOrderDisc), m_text->heightForWidth(textWidth), m_locked ? 0 : kOrderButton});
    // An unlocked tile gets kOrderPadV above and below. For a locked one the last term cancels
    // that and leaves kOrderPadH, so the padding is the same on every side once the buttons are
    // gone.
    return content + 2 * kOrderPadV + (m_locked ? 2 * kOrderPadH - 2 * kOrderPadV : 0);
}

QSize OrderTile::sizeHint() const {
    return {360, heightForWidth(360)};
}

void OrderTile::relayout() {
    const int w = width(), h = height();
    // Right to left: the disc at the right edge, the controls at the left.
    const int discX = w - kOrderPadH - int(kOrderDisc);
    m_disc->setGeometry(discX, (h - int(kOrderDisc)) / 2, int(kOrderDisc), int(kOrderDisc));
    const int textRight = discX - kOrderTextGap;
    const int textLeft = kOrderPadH + endRoom();
    const int textWidth = std::max(1, textRight - textLeft);
    const int th = m_text->heightForWidth(textWidth);
    m_text->setGeometry(textLeft, (h - th) / 2, textWidth, th);
    if (!m_locked) {
        int x = kOrderPadH;
        // From the left edge: handle, down, up, so the up arrow is next to the mark or text.
        for (QWidget* b : {m_handle, static_cast<QWidget*>(m_down), static_cast<QWidget*>(m_up)}) {
            b->setGeometry(x, (h - kOrderButton) / 2, kOrderButton, kOrderButton);
            x += kOrderButton;
        }
    }
}

void OrderTile::resizeEvent(QResizeEvent*) {
    relayout();
}

bool OrderTile::event(QEvent* e) {
    // The tile has no QLayout, so a change in a child's size hint arrives here as a LayoutRequest.
    // The children are placed again, and updateGeometry passes the possible new height on to the
    // view.
    if (e->type() == QEvent::LayoutRequest) {
        relayout();
        updateGeometry();
    }
    return QWidget::event(e);
}

bool OrderTile::eventFilter(QObject* watched, QEvent* e) {
    if (watched != m_handle || m_locked)
        return false;
    const auto viewY = [this](QEvent* ev) {
        const auto* me = static_cast<QMouseEvent*>(ev);
        // Measured against the view, not the handle, because the handle moves with the tile and
        // its local position would hardly change during a drag.
        return m_view->mapFromGlobal(me->globalPosition()).y();
    };
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_view->dragStart(m_index, viewY(e));
        // Returning true keeps the press from the button, so the handle never acts as a clicked
        // button. Other mouse buttons are swallowed too but start no drag.
        return true;
    case QEvent::MouseMove:
        m_view->dragMove(viewY(e));
        return true;
    case QEvent::MouseButtonRelease:
        // Qt sends moves and the release to the widget that took the press, so the drag also ends
        // here when the pointer has left the handle. dragEnd may replace the tiles, so nothing of
        // this tile is used afterwards.
        m_view->dragEnd(viewY(e));
        return true;
    default:
        return false;
    }
}

void OrderTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintOrderTile(painter,
                   layoutOrderTile(QSizeF(size()), m_mark, m_locked, m_dragged, ui::themeOf(this)));
}

} // namespace orva::features::quiz
