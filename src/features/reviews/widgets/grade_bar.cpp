/*
 * Lays out, paints and reports the grade keys. GradeBar makes one GradeButton per entry of kGrades
 * and passes a click on to its callback together with the grade. A button paints in two steps:
 * layoutGradeKey turns size, text, state and colours into positions, and paintGradeKey draws them
 * without further decisions. Texts and colours are fetched when needed rather than stored, so a
 * repaint follows the current language and theme; only the accessible name has to be refreshed by
 * hand.
 */
#include "features/reviews/widgets/grade_bar.h"

#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace orva::features::reviews {

namespace {

constexpr qreal gradeRadius = ui::AppRadius::gradeKey;
constexpr qreal gradePadX = 6, gradePadY = 8;

// One line that shrinks until it fits `width`.
ui::TextBox fittedGradeLine(const QString& text, ui::TextStyle style, qreal width) {
    ui::TextRequest r;
    r.text = text;
    r.direction = ui::paragraphDirection(text, Qt::LeftToRight);
    r.alignment = Qt::AlignHCenter;
    r.maxLines = 1;
    // Each pass measures the line without a width limit and takes half a point off if it is too
    // wide; from 14 down to the floor of 8 that is at most 12 steps. The floor also ends the loop
    // when `width` is 0. A line still too wide there is laid out once more with the width as its
    // limit.
    for (;;) {
        r.style = style;
        ui::TextBox box = ui::layoutText(r);
        if (box.size.width() <= width || style.size <= 8) {
            if (box.size.width() > width) {
                r.maxWidth = width;
                box = ui::layoutText(r);
            }
            return box;
        }
        style.size -= 0.5;
    }
}

// Shared by sizeHint and layoutGradeKey, so the height asked for is measured in the same style as
// the drawing starts from.
ui::TextStyle gradeLabelStyle(const ui::AppTheme& t, const QColor& ink) {
    return t.text.labelLarge.withWeight(700).withColor(ink);
}

ui::TextStyle gradeIntervalStyle(const ui::AppTheme& t, const QColor& ink) {
    return t.text.labelSmall.withColor(ink);
}

// paintEvent fills this by position, so a change in the order of the fields must be made there
// too.
struct GradeKeyInput {
    QString label;
    std::optional<QString> interval;
    bool enabled = true, down = false, focused = false;
};

// The key's body with its pressed wash, its lines centred, and the focus ring.
struct GradeKeyState {
    qreal opacity = 1;
    QRectF box;
    qreal radius = gradeRadius;
    QColor border, fill;
    std::optional<QColor> pressed;
    ui::TextBox label;
    QPointF labelAt;
    std::optional<ui::TextBox> interval;
    QPointF intervalAt;
    std::optional<ui::RingedBox> ring;
    ui::BorderSide ringSide;
};

// Works out everything the painter needs without touching the widget. The ring is set only with
// keyboard focus; otherwise the body takes the full bounds.
GradeKeyState layoutGradeKey(const QSizeF& size, const GradeKeyInput& in, const GradeLook& look,
                             const ui::AppTheme& theme) {
    GradeKeyState s;
    if (!in.enabled)
        s.opacity = GradeButton::disabledOpacity;
    // With the keyboard's focus the body steps in and the ring takes its old edge, as on the
    // kit's buttons: a ring over the grade's own border would vanish where both are one hue.
    const QRectF bounds(QPointF(0, 0), size);
    const ui::RingedBox ring = in.focused
                                   ? ui::ringAround(bounds, gradeRadius, theme.controls.focusRing)
                                   : ui::RingedBox{bounds, bounds, gradeRadius, gradeRadius};
    if (in.focused)
        s.ring = ring;
    s.ringSide = theme.controls.focusRing;
    // The border pen is 1.5 wide and straddles its path, so an inset of half that, 0.75, keeps the
    // whole stroke inside the box.
    s.box = ring.box.adjusted(0.75, 0.75, -0.75, -0.75);
    s.radius = ring.radius;
    s.border = look.border;
    s.fill = look.fill;
    if (in.down) {
        QColor pressed = look.border;
        // The press shows as the grade's border hue at 18% over the fill, so each grade darkens or
        // tints in its own colour.
        pressed.setAlphaF(0.18f);
        s.pressed = pressed;
    }
    // A key 72 wide leaves 72 - 12 = 60 for the text; one narrower than the padding gives 0
    // instead of a negative width.
    const qreal inner = std::max<qreal>(0, size.width() - 2 * gradePadX);
    s.label = fittedGradeLine(in.label, gradeLabelStyle(theme, look.ink), inner);
    if (in.interval)
        s.interval = fittedGradeLine(*in.interval, gradeIntervalStyle(theme, look.ink), inner);
    // The lines are centred as one block with a gap of 2. With heights 20 and 14 in a key 60 high,
    // the total is 36, the label starts at 12 and the interval at 34. Without an interval the
    // label is centred alone.
    const qreal total = s.label.size.height() + (s.interval ? 2 + s.interval->size.height() : 0);
    qreal y = (size.height() - total) / 2;
    s.labelAt = QPointF((size.width() - s.label.size.width()) / 2, y);
    if (s.interval) {
        y += s.label.size.height() + 2;
        s.intervalAt = QPointF((size.width() - s.interval->size.width()) / 2, y);
    }
    return s;
}

void paintGradeKey(QPainter& p, const GradeKeyState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    if (s.opacity != 1)
        p.setOpacity(s.opacity);
    p.setPen(QPen(s.border, 1.5));
    p.setBrush(s.fill);
    p.drawRoundedRect(s.box, s.radius, s.radius);
    if (s.pressed) {
        p.setBrush(*s.pressed);
        p.drawRoundedRect(s.box, s.radius, s.radius);
    }
    ui::paintText(p, s.label, s.labelAt);
    if (s.interval)
        ui::paintText(p, *s.interval, s.intervalAt);
    // Full opacity returns before the ring, so the ring is not faded along with the body.
    p.setOpacity(1);
    if (s.ring)
        ui::paintFocusRing(p, s.ring->ring, s.ring->ringRadius, s.ringSide);
}

} // namespace

QString GradeInterval::text() const {
    return l10n::Tr::trCount(noun, count);
}

// The easy case leaves the switch and shares the final return, which also catches a value outside
// the enum.
QString gradeLabelKey(FlashcardGrade grade) {
    switch (grade) {
    case FlashcardGrade::again:
        return QStringLiteral("reviews.grade.again");
    case FlashcardGrade::hard:
        return QStringLiteral("reviews.grade.hard");
    case FlashcardGrade::good:
        return QStringLiteral("reviews.grade.good");
    case FlashcardGrade::easy:
        break;
    }
    return QStringLiteral("reviews.grade.easy");
}

// The values fill GradeLook by position: fill, border, ink. `theme.tokens` is dereferenced
// unchecked and must be set. As in gradeLabelKey, easy is the fallback after the switch.
GradeLook gradeLookOf(FlashcardGrade grade, const ui::AppTheme& theme) {
    const ui::AppTokens& t = *theme.tokens;
    switch (grade) {
    case FlashcardGrade::again:
        return {t.dangerWash, ui::dangerRed(), t.negativeInk};
    case FlashcardGrade::hard:
        return {t.warningWash, ui::warningAmber(), t.cautionInk};
    case FlashcardGrade::good:
        return {t.brandSoft, theme.scheme.primary, t.brandInk};
    case FlashcardGrade::easy:
        break;
    }
    return {t.successWash, ui::successGreen(), t.positiveInk};
}

// --- GradeButton ------------------------------------------------------------------------------

GradeButton::GradeButton(FlashcardGrade grade, std::optional<GradeInterval> interval,
                         QWidget* parent)
    : QAbstractButton(parent)
    , m_grade(grade)
    , m_interval(std::move(interval)) {
    setObjectName(QStringLiteral("grade-") + models::wire(grade));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(spokenLabel());
}

QString GradeButton::label() const {
    return l10n::Tr::tr(gradeLabelKey(m_grade));
}

std::optional<QString> GradeButton::intervalText() const {
    return m_interval ? std::optional(m_interval->text()) : std::nullopt;
}

QString GradeButton::spokenLabel() const {
    const auto interval = intervalText();
    if (!interval)
        return label();
    // The two parts go through one translated sentence instead of being joined here, so each
    // language decides their order.
    return l10n::Tr::tr(
        u"reviews.flashcards.grade_semantics",
        {{QStringLiteral("grade"), label()}, {QStringLiteral("interval"), *interval}});
}

// Measures both lines at full size, since the final width is not known yet. Heights of 20 and 14
// give 20 + 2 + 14 + 16 = 52, which is raised to minHeight; 30 and 20 give 68. The gap of 2 must
// match the one in layoutGradeKey.
QSize GradeButton::sizeHint() const {
    const ui::AppTheme& t = ui::themeOf(this);
    const QColor ink = gradeLookOf(m_grade, t).ink;
    ui::TextRequest r;
    r.text = label();
    r.style = gradeLabelStyle(t, ink);
    qreal h = ui::layoutText(r).size.height();
    if (const auto interval = intervalText()) {
        r.text = *interval;
        r.style = gradeIntervalStyle(t, ink);
        h += 2 + ui::layoutText(r).size.height();
    }
    return {72, std::max(minHeight, int(std::ceil(h + 2 * gradePadY)))};
}

QSize GradeButton::minimumSizeHint() const {
    // The row may squeeze a key to 48, which leaves 36 for the text; fittedGradeLine then shrinks
    // the lines instead of widening the key.
    return {48, sizeHint().height()};
}

void GradeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintGradeKey(p, layoutGradeKey(QSizeF(size()),
                                    {label(), intervalText(), isEnabled(), isDown(),
                                     ui::hasKeyboardFocus(this)},
                                    gradeLookOf(m_grade, ui::themeOf(this)), ui::themeOf(this)));
}

void GradeButton::changeEvent(QEvent* event) {
    // The drawn texts are looked up on each paint, but the accessible name is a stored copy. New
    // wording may also change the height, so the layout is asked again.
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(spokenLabel());
        updateGeometry();
        update();
    } else if (event->type() == QEvent::StyleChange) {
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

void GradeButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Adds Return and Enter to the Space key that QAbstractButton handles itself. Repeats are
    // skipped, since a held key could otherwise grade one card after another.
    if (isEnabled() && !event->isAutoRepeat() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// --- GradeBar ---------------------------------------------------------------------------------

GradeBar::GradeBar(std::function<void(FlashcardGrade)> onGrade,
                   QMap<FlashcardGrade, GradeInterval> intervals, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_onGrade(std::move(onGrade))
    , m_enabled(enabled) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::sm);
    // The order of kGrades is the order on screen. A grade missing from `intervals` gets a button
    // with its label alone.
    for (FlashcardGrade grade : kGrades) {
        const auto found = intervals.constFind(grade);
        auto* button = new GradeButton(
            grade, found == intervals.constEnd() ? std::nullopt : std::optional(*found));
        button->setEnabled(enabled);
        // The grade is captured by value, because the loop variable is gone by the time of a
        // click. An empty callback is skipped, as calling an empty std::function throws.
        connect(button, &QAbstractButton::clicked, this, [this, grade] {
            if (m_enabled && m_onGrade)
                m_onGrade(grade);
        });
        // Equal stretch gives the keys equal widths whatever the length of their labels.
        row->addWidget(button, 1);
        m_buttons << button;
    }
}

void GradeBar::setGradesEnabled(bool enabled) {
    // The flag and the buttons change together: the click handler reads the flag, while each
    // button fades by its own enabled state.
    m_enabled = enabled;
    for (GradeButton* b : m_buttons)
        b->setEnabled(enabled);
}

GradeButton* GradeBar::button(FlashcardGrade grade) const {
    for (GradeButton* b : m_buttons)
        if (b->grade() == grade)
            return b;
    // Reached only for a grade that is not in kGrades, so callers with such a value get null.
    return nullptr;
}

} // namespace orva::features::reviews
