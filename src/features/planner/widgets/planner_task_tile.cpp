/*
 * Shows one planner task as a card that can be ticked, tapped, held or swiped. plannerTileLook
 * turns the task, its lateness and the language into display values, and refresh turns those into
 * the title, chips, note and spoken name. The constructor builds the fixed frame once; refresh
 * replaces what is inside the text body and runs again when settings change. User input goes out
 * through the callbacks in m_actions. m_task is read but not altered after construction, so a
 * changed task needs a new tile.
 */
#include "features/planner/widgets/planner_task_tile.h"

#include "features/planner/widgets/planner_controls.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/swipe_row.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPauseAnimation>
#include <QTextLayout>
#include <QVBoxLayout>

namespace orva::features::planner {

using providers::PlannerTask;
using providers::PlannerTaskKind;
using providers::PlannerText;
using providers::PlannerTime;
using providers::ReminderLead;

namespace {

constexpr int kTileLongPressMs = 500;
constexpr qreal kMetaIcon = 15;

// Falls back to a default-built AppHue when byName finds nothing, so an unknown name costs a chip
// its colour instead of dereferencing null.
ui::AppHue tileHue(const char* name) {
    const ui::AppHue* hue = ui::AppHues::byName(QString::fromLatin1(name));
    return hue ? *hue : ui::AppHue{};
}

// A title struck through while its task is done.
class PlannerTileTitle : public ui::KitText {
public:
    using KitText::KitText;
    void setStruck(bool struck) {
        m_struck = struck;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        KitText::paintEvent(event);
        if (!m_struck)
            return;
        const ui::TextBox box = layoutAt(width());
        if (!box.layout)
            return;
        QPainter p(this);
        p.setPen(QPen(box.color, 1.2));
        for (int i = 0; i < box.layout->lineCount(); ++i) {
            // Strikes each wrapped line separately, so a title over two lines gets two strokes.
            // naturalTextRect covers the text and not the full line width, which ends the stroke
            // where the words end.
            const QRectF line = box.layout->lineAt(i).naturalTextRect();
            const qreal y = line.center().y() + 1;
            p.drawLine(QPointF(line.left(), y), QPointF(line.right(), y));
        }
    }

private:
    bool m_struck = false;
};

// An icon and a short text in the tertiary colour; its icon is not read.
class PlannerTileMeta : public QWidget {
public:
    PlannerTileMeta(ui::MaterialIcon icon, QString text, QWidget* parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_text(std::move(text)) {}
    // Rounds up, because rounding down to whole pixels could cut off the end of the text. The icon
    // sets the least height: text 12 high gives 15, text 19.2 high gives 20.
    QSize sizeHint() const override {
        const ui::TextBox box = label();
        return {qCeil(kMetaIcon + ui::AppSpacing::xs + box.size.width()),
                qCeil(std::max<qreal>(kMetaIcon, box.size.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& theme = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Qt does not mirror custom painting, so right-to-left is worked out by hand. In a widget
        // 80 wide the icon then starts at 80 - 15 = 65 and the text ends one xs gap before it.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal iconX = rtl ? width() - kMetaIcon : 0;
        ui::paintMaterialIcon(p, QRectF(iconX, (height() - kMetaIcon) / 2, kMetaIcon, kMetaIcon),
                              m_icon, theme.tokens->textTertiary, kMetaIcon);
        const ui::TextBox box = label();
        const qreal x =
            rtl ? iconX - ui::AppSpacing::xs - box.size.width() : kMetaIcon + ui::AppSpacing::xs;
        ui::paintText(p, box, QPointF(x, (height() - box.size.height()) / 2));
    }

private:
    ui::TextBox label() const {
        const auto& theme = ui::themeOf(this);
        ui::TextRequest r;
        r.text = m_text;
        r.style = theme.text.labelMedium.withColor(theme.tokens->textTertiary);
        r.direction = layoutDirection();
        r.maxLines = 1;
        return ui::layoutText(r);
    }
    ui::MaterialIcon m_icon;
    QString m_text;
};

// The text block: one node for screen readers; a tap edits, a long press opens the options.
class PlannerTileBody : public QWidget {
public:
    PlannerTileBody(std::function<void()> onTap, std::function<void()> onLongPress, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
        , m_onLongPress(std::move(onLongPress))
        , m_hold(new QPauseAnimation(kTileLongPressMs, this)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The callback is copied to a local before it runs, so the function object outlives the
        // call even if the tap leads to this widget being destroyed.
        ui::makeTappable(this, {[this] {
                             if (const auto tap = m_onTap)
                                 tap();
                         }});
        // finished comes when the pause runs its full length, not when stop() cuts it short, so
        // this means a press held for 500 ms. m_down is cleared before the callback so that the
        // release that follows does not count as a tap too.
        connect(m_hold, &QAbstractAnimation::finished, this, [this] {
            if (m_down && m_onLongPress) {
                m_down = false;
                m_onLongPress();
            }
        });
    }

protected:
    // The stop() is needed because start() does nothing on a running animation; a new press has to
    // count its 500 ms from zero.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        m_down = true;
        m_hold->stop();
        m_hold->start();
    }
    // A tap needs m_down still set, the left button and a release inside the widget. After a long
    // press m_down is already false. Releasing another button also ends the hold and clears
    // m_down, so the left release after it does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        m_hold->stop();
        const bool tap = m_down && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
        m_down = false;
        if (tap && m_onTap)
            m_onTap();
    }
    // A press key does the same as a tap and stops here; other keys go on to QWidget. The long
    // press has no key, but the menu button leads to the same onOptions.
    void keyPressEvent(QKeyEvent* event) override {
        if (ui::isPressKey(event) && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        if (!ui::hasKeyboardFocus(this))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), ui::AppRadius::md,
                           ui::themeOf(this).controls.focusRing);
    }
    void focusInEvent(QFocusEvent* event) override {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    std::function<void()> m_onTap, m_onLongPress;
    QPauseAnimation* m_hold;
    bool m_down = false;
};

// A coroutine only to fit the signature of onSwiped; it waits for nothing. The answer is false
// with or without a callback, since an edit leaves the task in place.
QCoro::Task<bool> tileEditThenStay(std::function<void()> onEdit) {
    if (onEdit)
        onEdit();
    co_return false;
}

// With no callback to ask, the answer is true. Otherwise the callback's own answer is passed on.
// Taking confirm by value puts a copy in the coroutine frame, which stays valid while the question
// is open; a reference into m_actions would depend on the tile still existing.
QCoro::Task<bool> tileAskThenMaybe(std::function<QCoro::Task<bool>()> confirm) {
    if (!confirm)
        co_return true;
    co_return co_await confirm();
}

} // namespace

PlannerTileLook plannerTileLook(const PlannerTask& task, bool late, bool showDate,
                                const PlannerText& text) {
    PlannerTileLook look;
    look.title = task.title;
    look.kind = text.kind(task.kind);
    look.time = PlannerTime::clock(task.dueAt);
    // The right-hand side reads look.time before it is replaced, so the clock text set above ends
    // up after the day and the dot.
    if (showDate)
        look.time =
            text.dayMonth(PlannerTime::dayOf(task.dueAt)) + QStringLiteral(" · ") + look.time;
    look.struck = task.done;
    // bellActive and reminder are set together or not at all, and refresh relies on that: it tests
    // reminder and then dereferences bellActive. A done task keeps its reminder text but gets the
    // notifications_off icon.
    if (task.reminder != ReminderLead::none) {
        look.bellActive = !task.done;
        look.reminder = text.reminder(task.reminder);
    }
    look.doneChip = task.done;
    // Done wins over late: with late and task.done both true the tile shows the done chip alone.
    look.lateChip = late && !task.done;
    look.note = task.note;
    return look;
}

QString PlannerTaskTile::keyOf(const QString& id) {
    return QStringLiteral("planner.task.") + id;
}

// The parts nest: check box, body and menu button sit in content, content in the card, the card in
// m_swipe, and m_swipe fills the tile. refresh uses m_check and the body's column, so it is hooked
// up last.
PlannerTaskTile::PlannerTaskTile(PlannerTask task, PlannerTaskTileActions actions, bool late,
                                 bool showDate, QWidget* parent)
    : QWidget(parent)
    , m_task(std::move(task))
    , m_actions(std::move(actions))
    , m_late(late)
    , m_showDate(showDate) {
    setObjectName(keyOf(m_task.id));
    auto* card = new ui::SoftCard({.inset = QMargins(ui::AppSpacing::sm, ui::AppSpacing::md,
                                                     ui::AppSpacing::xs, ui::AppSpacing::md),
                                   .radius = ui::AppRadius::xl});
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::xs);
    m_check = new ui::KitCheckBox(content);
    m_check->setObjectName(QStringLiteral("planner.task.check"));
    m_check->setChecked(m_task.done);
    // clicked is not emitted by setChecked, so the starting state above is not reported as a
    // toggle. The new state goes to onToggle, while m_task.done keeps its old value.
    connect(m_check, &QAbstractButton::clicked, this, [this](bool checked) {
        if (m_actions.onToggle)
            m_actions.onToggle(checked);
    });
    row->addWidget(m_check, 0, Qt::AlignTop);
    m_body = new PlannerTileBody(
        [this] {
            if (m_actions.onEdit)
                m_actions.onEdit();
        },
        [this] {
            if (m_actions.onOptions)
                m_actions.onOptions();
        },
        content);
    m_body->setObjectName(QStringLiteral("planner.task.body"));
    // refresh fills this column and casts m_body->layout() back to QVBoxLayout, so a change of
    // layout type here must be made there too.
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, ui::AppSpacing::sm, 0, ui::AppSpacing::xs);
    column->setSpacing(ui::AppSpacing::snug);
    row->addWidget(m_body, 1);
    m_menu = new ui::IconButton(ui::MaterialIcon{QStringLiteral("more_vert")}, 22, content);
    m_menu->setLabel(ui::LiveText("planner.task.options"));
    m_menu->setColor([](const ui::AppTheme& t) { return t.tokens->textTertiary; });
    m_menu->setObjectName(QStringLiteral("planner.task.options"));
    connect(m_menu, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onOptions)
            m_actions.onOptions();
    });
    row->addWidget(m_menu, 0, Qt::AlignTop);
    card->setChild(content);

    m_swipe = new ui::SwipeRow(card, this);
    m_swipe->setSide(
        ui::SwipeDirection::towardEnd,
        {.icon = ui::MaterialIcon{QStringLiteral("edit")},
         .label = ui::LiveText("planner.task.edit"),
         .foreground = [](const ui::AppTheme& t) { return t.tokens->brandInk; },
         .background = [](const ui::AppTheme& t) { return t.tokens->brandSoft; },
         .onSwiped = [this]() -> QCoro::Task<bool> { return tileEditThenStay(m_actions.onEdit); }});
    m_swipe->setSide(ui::SwipeDirection::towardStart,
                     {.icon = ui::MaterialIcon{QStringLiteral("delete")},
                      .label = ui::LiveText("planner.task.delete"),
                      .foreground = [](const ui::AppTheme&) { return ui::dangerRed(); },
                      .background = [](const ui::AppTheme& t) { return t.tokens->dangerWash; },
                      .onSwiped = [this]() -> QCoro::Task<bool> {
                          // Asking and deleting are separate steps: this one yields the answer,
                          // and onDelete is called from onDismissed below.
                          return tileAskThenMaybe(m_actions.onConfirmDelete);
                      },
                      .onDismissed =
                          [this] {
                              if (m_actions.onDelete)
                                  m_actions.onDelete();
                          }});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_swipe);
    ui::onSettingsChange(this, [this] { refresh(); });
}

PlannerTileLook PlannerTaskTile::look() const {
    return plannerTileLook(m_task, m_late, m_showDate, PlannerText::current());
}

int PlannerTaskTile::heightForWidth(int width) const {
    return m_swipe->heightForWidth(width);
}

QSize PlannerTaskTile::sizeHint() const {
    return m_swipe->sizeHint();
}

void PlannerTaskTile::refresh() {
    const PlannerText text = PlannerText::current();
    const PlannerTileLook l = look();
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    // takeAt gives the item to the caller and leaves its widget a child of m_body, so both must be
    // deleted here. Otherwise the old title and chips would stay alive in the body next to the new
    // ones.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* title = new PlannerTileTitle(m_body);
    title->setText(l.title);
    title->setStyle([struck = l.struck](const ui::AppTheme& t) {
        return t.text.titleSmall.withWeight(700).withColor(struck ? t.tokens->textMuted
                                                                  : t.colors.text);
    });
    title->setStruck(l.struck);
    // Hidden because the title is already in the accessible name given to m_body below and would
    // be read twice.
    title->setRole(ui::TextRole::hidden);
    column->addWidget(title);

    auto* chips = new QWidget(m_body);
    auto* wrap = new ui::WrapLayout(chips, ui::AppSpacing::sm);
    wrap->setCentredRows(true);
    const bool test = m_task.kind == PlannerTaskKind::test;
    wrap->addWidget(ui::KitPieceView::tagChip({.label = l.kind,
                                               .icon = plannerKindIcon(m_task.kind),
                                               .hue = tileHue(test ? "orange" : "blue")},
                                              chips));
    wrap->addWidget(
        new PlannerTileMeta(ui::MaterialIcon{QStringLiteral("schedule")}, l.time, chips));
    if (l.reminder)
        wrap->addWidget(new PlannerTileMeta(
            ui::MaterialIcon{*l.bellActive ? QStringLiteral("notifications_active")
                                           : QStringLiteral("notifications_off")},
            *l.reminder, chips));
    if (l.doneChip)
        wrap->addWidget(
            ui::KitPieceView::tagChip({.label = text.tr(u"planner.task.done"),
                                       .icon = ui::MaterialIcon{QStringLiteral("check")},
                                       .hue = tileHue("green")},
                                      chips));
    if (l.lateChip)
        wrap->addWidget(
            ui::KitPieceView::tagChip({.label = text.tr(u"planner.task.late"),
                                       .icon = ui::MaterialIcon{QStringLiteral("error_outline")},
                                       .hue = tileHue("red")},
                                      chips));
    column->addWidget(chips);
    if (l.note) {
        auto* note = new ui::KitText(m_body);
        note->setText(*l.note);
        note->setStyle(
            [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); });
        // Cuts the note to two lines on screen; the spoken name below carries it in full.
        note->setMaxLines(2);
        note->setRole(ui::TextRole::hidden);
        column->addWidget(note);
    }

    // Follows the order seen on the tile. A late, undone task with no reminder and no note gives
    // four parts: title, kind, time and late.
    QStringList spoken{l.title, l.kind, l.time};
    if (l.reminder)
        spoken << *l.reminder;
    if (l.doneChip)
        spoken << text.tr(u"planner.task.done");
    if (l.lateChip)
        spoken << text.tr(u"planner.task.late");
    if (l.note)
        spoken << *l.note;
    m_body->setAccessibleName(spoken.join(text.separator()));
    // Names what a click would do, with the title filled in, so the check boxes of a list can be
    // told apart by ear.
    m_check->setLabel(ui::LiveText(m_task.done ? "planner.task.uncheck" : "planner.task.check",
                                   {{QStringLiteral("title"), m_task.title}}));
    m_body->updateGeometry();
    updateGeometry();
}

} // namespace orva::features::planner
