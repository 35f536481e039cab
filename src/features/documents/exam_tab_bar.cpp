/*
 * Draws the paper and solution tabs of an exam over a shared TabController and turns clicks and
 * arrow keys into moves of it. The segments are laid out afresh from the width, language and
 * controller position each time state() is asked, so painting, hit testing and the size hint work
 * from the same geometry. The shared tab painter draws all but the solution's label, which
 * SolutionTabLabel lays out and paints itself so it can carry a padlock. Without a solution that
 * tab changes its look and spoken name but can still be chosen.
 */
#include "features/documents/exam_tab_bar.h"

#include "core/feedback/haptics.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::documents {

namespace {

// The style a laid-out label was set in, in another colour.
ui::TextStyle styleOf(const ui::TextBox& box, const QColor& color) {
    const QFont font = box.layout->font();
    ui::TextStyle style;
    const QStringList families = font.families();
    style.family = families.value(0, font.family());
    style.fallback = families.mid(1);
    // Points become pixels at 96 to the inch: 12 pt gives 16.
    style.size = font.pointSizeF() * 96.0 / 72.0;
    style.weight = font.weight();
    style.letterSpacing = font.letterSpacing();
    style.color = color;
    return style;
}

} // namespace

// ---- the solution tab's label

SolutionTabLabel SolutionTabLabel::layout(const ui::SegmentState& segment, qreal inset,
                                          const QString& text, bool hasSolution,
                                          Qt::LayoutDirection direction,
                                          const ui::AppTheme& theme) {
    // Starts from the segment's own label. That is kept as it is when there is a solution, and
    // also when no label was laid out, since styleOf() reads the layout's font.
    SolutionTabLabel out;
    out.text = segment.label;
    out.textAt = segment.labelAt;
    if (hasSolution || !segment.label.layout)
        return out;
    const QColor muted = theme.tokens->textMuted;
    const QRectF box = segment.target;
    // Clamped at 0 because a narrow tab may be smaller than its insets and the padlock together.
    const qreal room = std::max<qreal>(0, box.width() - 2 * inset - 2 - padlockSize - gap);
    out.text =
        ui::layoutText({text, styleOf(segment.label, muted), room, direction, Qt::AlignCenter, 1});
    out.text.color = muted;
    // Padlock, gap and text are centred as one group. Say the padlock is 14, the gap 6 and the
    // text 60 wide: the group is 80, and in a box 200 wide starting at 100 it begins at 160, with
    // the text at 180 left to right.
    const qreal group = padlockSize + gap + out.text.size.width();
    const qreal start = box.left() + (box.width() - group) / 2;
    const bool rtl = direction == Qt::RightToLeft;
    // The padlock comes first in reading order: on the right right to left.
    const qreal padlockX = rtl ? start + group - padlockSize : start;
    const qreal textX = rtl ? start : start + padlockSize + gap;
    out.padlock = QRectF(padlockX, box.center().y() - padlockSize / 2, padlockSize, padlockSize);
    out.padlockColor = muted;
    out.textAt = QPointF(textX, box.center().y() - out.text.size.height() / 2);
    return out;
}

void SolutionTabLabel::paint(QPainter& painter) const {
    if (padlock)
        ui::paintMaterialIcon(painter, *padlock, {QStringLiteral("lock")}, padlockColor,
                              padlockSize);
    ui::paintText(painter, text, textAt);
}

ui::LiveText SolutionTabLabel::spoken(bool hasSolution) {
    return ui::LiveText(hasSolution ? "documents.exam.tab.solution"
                                    : "documents.exam.tab.solution_missing");
}

// ---- the tab bar

ExamTabBar::ExamTabBar(ui::TabController* controller, QWidget* parent)
    : QWidget(parent) {
    installChoiceAccessibility();
    setObjectName(QStringLiteral("exam-tabs"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The list is the exam's; each tab names its document.
    ui::onLanguageChange(
        this, [this] { setAccessibleName(l10n::Tr::tr(u"documents.exam.title_fallback")); });
    setController(controller);
}

void ExamTabBar::setController(ui::TabController* controller) {
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    connect(controller, &ui::TabController::changed, this, [this] { follow(); });
    // The new controller may stand elsewhere than the old one, so the bar catches up at once
    // instead of waiting for its next change.
    follow();
}

void ExamTabBar::setHasSolution(bool hasSolution) {
    if (hasSolution == m_hasSolution)
        return;
    m_hasSolution = hasSolution;
    update();
}

// Runs on each step of a move. Accessibility is told only when the shown segment changes, while
// the repaint is needed every time for the sliding position.
void ExamTabBar::follow() {
    const int shown = ui::segmentAt(m_controller->position(), choiceCount());
    if (shown != m_shown) {
        m_shown = shown;
        notifyChoiceChanged(this);
    }
    update();
}

ui::SegmentedTabsState ExamTabBar::state() const {
    ui::SegmentedTabsInput in;
    in.labels = {l10n::Tr::tr(u"documents.exam.tab.paper"),
                 l10n::Tr::tr(u"documents.exam.tab.solution")};
    in.style = ui::AppSegmentedStyle::soft;
    in.position = m_controller ? m_controller->position() : 0;
    if (ui::hasKeyboardFocus(this) && m_controller)
        in.focused = m_controller->index();
    return ui::layoutSegmentedTabs(width(), in, layoutDirection(), ui::themeOf(this));
}

SolutionTabLabel ExamTabBar::solutionLabel(const ui::SegmentedTabsState& s) const {
    return SolutionTabLabel::layout(s.segments.value(1), s.inset,
                                    l10n::Tr::tr(u"documents.exam.tab.solution"), m_hasSolution,
                                    layoutDirection(), ui::themeOf(this));
}

QString ExamTabBar::choiceLabel(int index) const {
    return index == 0 ? l10n::Tr::tr(u"documents.exam.tab.paper")
                      : SolutionTabLabel::spoken(m_hasSolution).resolve();
}

bool ExamTabBar::choiceChosen(int index) const {
    return index == m_shown;
}

// Accepts an index out of range: keyPressEvent() passes -1 or 2 at the ends, and those are dropped
// here. Pressing the tab already selected does nothing, not even the haptic tick.
void ExamTabBar::pressChoice(int index) {
    if (!m_controller || index < 0 || index >= choiceCount() || index == m_controller->index())
        return;
    core::Haptics::selection();
    m_controller->animateTo(index);
}

QRect ExamTabBar::choiceRect(int index) const {
    const ui::SegmentedTabsState s = state();
    return index >= 0 && index < s.segments.size() ? s.segments[index].target.toAlignedRect()
                                                   : QRect();
}

QSize ExamTabBar::sizeHint() const {
    return {320, static_cast<int>(std::ceil(state().size.height()))};
}

void ExamTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ui::SegmentedTabsState s = state();
    // Must come before the segment's label is cleared below, as it is laid out from that label and
    // its font.
    const SolutionTabLabel label = solutionLabel(s);
    if (s.segments.size() > 1)
        s.segments[1].label = {}; // drawn below, with its padlock
    ui::paintSegmentedTabs(painter, s);
    painter.setRenderHint(QPainter::Antialiasing);
    label.paint(painter);
}

void ExamTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < choiceCount(); ++i)
        if (choiceRect(i).contains(event->position().toPoint()))
            pressChoice(i);
}

void ExamTabBar::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || !m_controller) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrow points the way on screen: the next tab lies to the left right to left.
    const bool forward = (key == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
    // Right to left, the Left key makes both comparisons false and so equal, which means forward:
    // from tab 0 it asks for tab 1.
    pressChoice(m_controller->index() + (forward ? 1 : -1));
}

void ExamTabBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange) {
        // A new language or style can change the height that sizeHint() takes from the layout.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace orva::features::documents
