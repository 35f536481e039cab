/*
 * Provides a pill-shaped chip button and a tinted text box for answer views, with two helpers that
 * work out a widget's height from its layout. The chip measures and paints its label through one
 * shared function, so the size it asks for matches what it draws. The box passes its height
 * questions to the helpers and can read its text lines back from its layout.
 */
#include "features/quiz/widgets/quiz_answer_kit.h"
#include "ui/widgets/tap_access.h"

#include "features/quiz/widgets/quiz_view_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
// The chip takes 48 in height but draws a pill of 36, which leaves 6 above and below that still
// respond to a tap.
constexpr int kKitChipTarget = 48, kKitChipHeight = 36, kKitChipPad = ui::AppSpacing::md;
constexpr qreal kKitChipRadius = ui::AppRadius::answerChip, kKitRevealRadius = ui::AppRadius::md;
constexpr int kKitRevealPad = ui::AppSpacing::md;

// The direction comes from the label's own text rather than the widget, so a Latin label reads
// left to right inside a right-to-left view.
ui::TextBox quizChipLabel(const ui::AppTheme& theme, const QString& text, bool checked) {
    ui::TextRequest r{text, theme.text.labelLarge.withWeight(checked ? 700 : 500)
                                .withColor(checked ? theme.tokens->brandInk : theme.colors.text)};
    r.direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    r.maxLines = 1;
    return ui::layoutText(r);
}

QPainterPath quizChipPill(const QRectF& pill) {
    QPainterPath path;
    path.addRoundedRect(pill, kKitChipRadius, kKitChipRadius);
    return path;
}

// Checked wins over disabled: a chosen chip keeps its brand fill after it is disabled.
QColor quizChipFill(const ui::AppTheme& theme, bool on, bool enabled) {
    return on ? theme.tokens->brandSoft : (enabled ? theme.colors.surface : theme.tokens->softFill);
}
} // namespace

QuizChip::QuizChip(QString label, QString spoken, bool checkable, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(std::move(label)) {
    setCheckable(checkable);
    if (checkable)
        ui::makeClickToChoose(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setText(m_label);
    // Without a spoken form, screen readers get the visible label.
    setAccessibleName(spoken.isEmpty() ? m_label : spoken);
}

QSize QuizChip::sizeHint() const {
    // Measured in the heavier checked weight whatever the state, so the label still fits once the
    // chip is chosen. The width is rounded up: 30.2 counts as 31 plus both pads, and never less
    // than 48.
    const ui::TextBox t = quizChipLabel(ui::themeOf(this), m_label, true);
    return {std::max(kKitChipTarget, int(std::ceil(t.size.width())) + 2 * kKitChipPad),
            kKitChipTarget};
}

void QuizChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    // The half-pixel inset centres a 1 px outline on whole pixels at the sides. At a height of 48
    // the pill runs from 6 to 42.
    const QRectF pill(0.5, (height() - kKitChipHeight) / 2.0, width() - 1.0, kKitChipHeight);
    const QPainterPath path = quizChipPill(pill);
    p.fillPath(path, quizChipFill(theme, on, isEnabled()));
    p.setPen(QPen(on ? theme.scheme.primary : theme.colors.line, hasFocus() ? 2 : 1));
    p.drawPath(path);
    const ui::TextBox t = quizChipLabel(theme, m_label, on);
    // Set after the fill and the outline are drawn, so only the label fades.
    if (!isEnabled())
        p.setOpacity(0.6);
    ui::paintText(p, t, pill.center() - QPointF(t.size.width() / 2, t.size.height() / 2));
}

void QuizChip::changeEvent(QEvent* event) {
    // A style change can alter the label's width, so the layout has to ask for the size hint
    // again.
    if (event->type() == QEvent::StyleChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

QStringList QuizRevealBox::lines() const {
    QStringList out;
    for (int i = 0; i < m_column->count(); ++i) {
        // Spacing items have no widget, and both casts turn that null into null, so they are
        // skipped like any widget that is neither kind of text. The lines come out from top to
        // bottom.
        QWidget* w = m_column->itemAt(i)->widget();
        if (auto* k = qobject_cast<ui::KitText*>(w))
            out << k->text();
        else if (auto* q = qobject_cast<QuizText*>(w))
            out << q->text();
    }
    return out;
}

QuizRevealBox::QuizRevealBox(QWidget* parent)
    : QWidget(parent) {
    // Set whatever the interface language, and inherited by child widgets that set no direction of
    // their own.
    setLayoutDirection(Qt::RightToLeft);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(ui::AppSpacing::all(kKitRevealPad));
    m_column->setSpacing(0);
}

bool QuizRevealBox::hasHeightForWidth() const {
    return columnHasHeightForWidth(this);
}

int QuizRevealBox::heightForWidth(int width) const {
    return columnHeightFor(this, width);
}

void QuizRevealBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kKitRevealRadius, kKitRevealRadius);
    p.fillPath(path, ui::themeOf(this).tokens->softFill);
}

// The total heights include the layout's margins. The width counts only when the layout's height
// depends on it; otherwise, or with no layout at all, the size hint decides.
int columnHeightFor(const QWidget* widget, int width) {
    QLayout* layout = widget->layout();
    if (!layout)
        return widget->sizeHint().height();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

bool columnHasHeightForWidth(const QWidget* widget) {
    const QLayout* layout = widget->layout();
    // A widget without a layout also answers true, and columnHeightFor then gives its size hint's
    // height for any width.
    return !layout || layout->hasHeightForWidth();
}

} // namespace orva::features::quiz
