/*
 * Shows where the player is in a paper: a close button, a tappable counter, a countdown pill when
 * time is limited, and a segmented track with one segment per question. QuizTopBar::setParts() is
 * the single way in; it stores the parts and derives texts, visibility, fills and colours from
 * them, and a settings change runs it again. The buttons read their callbacks from the stored
 * parts when pressed, so new parts need no reconnecting. TimerPill holds one warmth from 0 to 1
 * that colours its ground, glyph and digits alike.
 */
#include "features/quiz/widgets/quiz_top_bar.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/progress_track.h"
#include "ui/text/text_layout.h"
#include "ui/text/text_style.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>

namespace orva::features::quiz {

namespace {

constexpr qreal timerIconSize = 16;
constexpr qreal timerTextSize = 14;
constexpr qreal counterTextSize = 15;
constexpr int counterMinWidth = 72;
constexpr qreal counterRingRadius = ui::AppRadius::md;
// Takes the timer's place while it is hidden. The stretches on both sides of the counter share the
// free width, so without these 40 px the counter would shift about 20 px to the right in a
// left-to-right row.
constexpr int timerSpaceWidth = 40;
constexpr int trackHeight = 6;
constexpr qreal trackGap = 4;

// The counter: a rounded tappable area that opens the navigator.
class QuizCounterArea : public QWidget {
public:
    explicit QuizCounterArea(QWidget* parent)
        : QWidget(parent) {
        setMinimumSize(counterMinWidth, ui::AppSpacing::tapTarget);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Assistive press, mouse and keyboard all end in tap(), so they cannot drift apart.
        ui::makeTappable(this, {.press = [this] { tap(); }});
        ui::ringOverChildren(this, counterRingRadius);
    }
    // Set by the owner after construction; while it is empty, a tap does nothing.
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            tap();
    }
    // Return is the main key and Enter the keypad's. Other keys go to the base class, which lets
    // them travel on to the parent.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter)
            tap();
        else
            QWidget::keyPressEvent(event);
    }

private:
    void tap() {
        if (onTap)
            onTap();
    }
};

// The timer's text in tabular digits, so that the pill keeps its width as it counts.
class TimerDigits : public QWidget {
public:
    explicit TimerDigits(TimerPill* pill)
        : QWidget(pill)
        , m_pill(pill) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Tabular digits are equally wide, so the layout is asked again only when the number of
    // characters changes; five characters replaced by five others just repaint. The text must be
    // stored before updateGeometry(), since sizeHint() measures it.
    void setText(const QString& text) {
        if (text == m_text)
            return;
        const bool resized = text.size() != m_text.size();
        m_text = text;
        if (resized)
            updateGeometry();
        update();
    }
    // toSize() rounds to the nearest pixel and can lose a fraction: a width of 34.4 becomes 34,
    // and the extra pixel makes it 35, enough for the text.
    QSize sizeHint() const override { return text().size.toSize() + QSize(1, 0); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        ui::TextBox box = text();
        // The colour comes from the pill at paint time, so the digits follow its warmth while it
        // is changing.
        box.color = m_pill->foreground(ui::themeOf(this));
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        ui::paintText(
            painter, box,
            QPointF((width() - box.size.width()) / 2, (height() - box.size.height()) / 2));
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::StyleChange)
            updateGeometry(); // the font may have changed
        QWidget::changeEvent(event);
    }

private:
    // Measuring and painting share this layout, so the size asked for matches what is drawn.
    ui::TextBox text() const {
        ui::TextRequest r;
        r.text = m_text;
        r.style = ui::AppTypography::tabular(
            ui::themeOf(this).text.labelLarge.withSize(timerTextSize).withWeight(700));
        r.style.lineHeight.reset(); // the font's own height, as the glyph beside it
        return ui::layoutText(r);
    }

    TimerPill* m_pill;
    QString m_text;
};

} // namespace

QString cellStateName(QuestionCellState state) {
    switch (state) {
    case QuestionCellState::correct:
        return QStringLiteral("correct");
    case QuestionCellState::partial:
        return QStringLiteral("partial");
    case QuestionCellState::wrong:
        return QStringLiteral("wrong");
    case QuestionCellState::answered:
        return QStringLiteral("answered");
    case QuestionCellState::started:
        return QStringLiteral("started");
    case QuestionCellState::unanswered:
        break;
    }
    // Reached by `unanswered`, and by a value outside the enum.
    return QStringLiteral("unanswered");
}

// Only judged answers have a colour of their own; for the rest setParts() uses the theme's
// primary.
std::optional<QColor> cellStateColor(QuestionCellState state) {
    switch (state) {
    case QuestionCellState::correct:
        return ui::successGreen();
    case QuestionCellState::partial:
        return ui::warningAmber();
    case QuestionCellState::wrong:
        return ui::dangerRed();
    default:
        return std::nullopt;
    }
}

// How much of a segment is filled: half for a started question, half for an unanswered one only if
// it is the current one, and all of it for an answered or judged one.
double cellFill(QuestionCellState state, bool current) {
    switch (state) {
    case QuestionCellState::started:
        return 0.5;
    case QuestionCellState::unanswered:
        return current ? 0.5 : 0.0;
    default:
        return 1.0;
    }
}

TimerPill::TimerPill(qint64 remainingSeconds, QWidget* parent)
    : QWidget(parent)
    , m_seconds(remainingSeconds)
    , m_warmth(remainingSeconds < 60 ? 1 : 0)
    , m_change(new QVariantAnimation(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::snug, ui::AppSpacing::md,
                            ui::AppSpacing::snug);
    row->setSpacing(ui::AppSpacing::xs);
    // Keeps the glyph to the left of the digits in right-to-left languages too.
    setLayoutDirection(Qt::LeftToRight);
    m_glyph = new ui::IconView(
        {}, timerIconSize, [this](const ui::AppTheme& t) { return foreground(t); }, this);
    row->addWidget(m_glyph);
    m_digits = new TimerDigits(this);
    row->addWidget(m_digits);
    m_change->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_change, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setWarmth(value.toReal()); });
    // The spoken name holds translated words, so it is made again when the language changes;
    // show_() covers changes of the time.
    ui::onLanguageChange(this, [this] {
        setAccessibleName(
            l10n::Tr::tr(u"quiz.player.time_left", {{QStringLiteral("time"), timeText()}}));
    });
    // Needs the glyph and the digits, so it comes after both have been made.
    show_();
}

void TimerPill::setRemainingSeconds(qint64 seconds) {
    if (seconds == m_seconds)
        return;
    // Read before m_seconds changes, because isWarning() would otherwise answer for the new time
    // and the crossing would go unnoticed.
    const bool wasWarning = isWarning();
    m_seconds = seconds;
    show_();
    if (wasWarning == isWarning())
        return;
    const qreal to = isWarning() ? 1 : 0;
    if (!isVisible()) { // first shown: no change to see
        // A running animation would overwrite the warmth set below, so it is stopped first.
        m_change->stop();
        setWarmth(to);
        return;
    }
    // Starts from the present warmth, not from 0 or 1, so a change that turns back halfway does
    // not jump.
    m_change->setStartValue(m_warmth);
    m_change->setEndValue(to);
    ui::AppMotion::start(*m_change, ui::AppMotion::transition);
}

bool TimerPill::isChanging() const {
    return m_change->state() == QAbstractAnimation::Running;
}

// Glyph and digits take their colour from foreground(), so they are repainted along with the
// pill's own ground.
void TimerPill::setWarmth(qreal warmth) {
    m_warmth = warmth;
    update();
    m_glyph->update();
    m_digits->update();
}

QString TimerPill::timeText() const {
    return core::formatClock(std::chrono::seconds(m_seconds));
}

// Blends from the body text colour, or the theme's text colour if that style has none, towards the
// negative ink as the warmth rises to 1.
QColor TimerPill::foreground(const ui::AppTheme& theme) const {
    const QColor normal = theme.text.bodyLarge.color.value_or(theme.colors.text);
    return ui::lerpColor(normal, theme.tokens->negativeInk, m_warmth);
}

QColor TimerPill::background(const ui::AppTheme& theme) const {
    return ui::lerpColor(theme.tokens->softFill, theme.tokens->negativeBg, m_warmth);
}

void TimerPill::show_() {
    m_glyph->setIcon(isWarning()
                         ? ui::MaterialIcon{QStringLiteral("timer"), ui::IconStyle::outlined}
                         : ui::MaterialIcon{QStringLiteral("schedule")});
    // The cast holds because the constructor puts a TimerDigits in m_digits.
    static_cast<TimerDigits*>(m_digits)->setText(timeText());
    setAccessibleName(
        l10n::Tr::tr(u"quiz.player.time_left", {{QStringLiteral("time"), timeText()}}));
    update();
}

void TimerPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half the height as radius gives round ends at whatever height the layout chooses.
    const qreal r = height() / 2.0;
    path.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(path, background(ui::themeOf(this)));
}

QuizTopBar::QuizTopBar(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    // Side insets as spacing items, which mirror with the row: a layout's own margins do not.
    column->setContentsMargins(0, ui::AppSpacing::xs, 0, 0);
    column->setSpacing(ui::AppSpacing::xs);
    auto* row = new QHBoxLayout;
    row->setSpacing(ui::AppSpacing::sm);
    row->addSpacing(ui::AppSpacing::xs);
    m_close = new ui::IconButton({QStringLiteral("close")}, 24, this);
    m_close->setLabel(ui::LiveText("quiz.player.close"));
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_parts.onClose)
            m_parts.onClose();
    });
    row->addWidget(m_close);

    auto* counter = new QuizCounterArea(this);
    counter->onTap = [this] {
        if (m_parts.onOpenNavigator)
            m_parts.onOpenNavigator();
    };
    m_counter = counter;
    auto* counterRow = new QHBoxLayout(m_counter);
    counterRow->setContentsMargins(ui::AppSpacing::md, 0, ui::AppSpacing::md, 0);
    m_counterText = new ui::KitText(m_counter);
    // Keeps the order "3 / 10" in right-to-left languages.
    m_counterText->setTextDirection(Qt::LeftToRight);
    m_counterText->setAlignment(Qt::AlignCenter);
    // A tap on the text then reaches the counter area around it.
    m_counterText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_counterText->setStyle([](const ui::AppTheme& t) {
        return ui::AppTypography::tabular(
            t.text.titleMedium.withSize(counterTextSize).withWeight(700));
    });
    counterRow->addWidget(m_counterText, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_counter, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // A placeholder time, hidden until setParts() brings a real one.
    m_timer = new TimerPill(0, this);
    m_timer->hide();
    row->addWidget(m_timer, 0, Qt::AlignVCenter);
    m_space = new QWidget(this);
    m_space->setFixedWidth(timerSpaceWidth);
    row->addWidget(m_space);
    row->addSpacing(ui::AppSpacing::md);
    column->addLayout(row);

    m_track = new ui::SegmentedTrack(this);
    m_track->setFixedHeight(trackHeight);
    m_track->setAnimate(false);
    m_track->setAccessibleName(QString());
    auto* trackRow = new QHBoxLayout;
    trackRow->setContentsMargins(ui::AppSpacing::md, 0, ui::AppSpacing::md, 0);
    trackRow->addWidget(m_track);
    column->addLayout(trackRow);

    // Colours and the translated counter name are worked out in setParts(), so it runs again with
    // the same parts. They are passed by value, so the move inside works on a copy and not on
    // m_parts itself.
    ui::onSettingsChange(this, [this] { setParts(m_parts); });
}

// The index counts from 0: index 2 among 10 cells reads "3 / 10".
QString QuizTopBar::counterText() const {
    return QString::number(m_parts.index + 1) + QStringLiteral(" / ") +
           QString::number(m_parts.cells.size());
}

void QuizTopBar::setParts(QuizTopBarParts parts) {
    m_parts = std::move(parts);
    // Without a close handler the button is disabled instead of ignoring clicks.
    m_close->setEnabled(static_cast<bool>(m_parts.onClose));
    m_counterText->setText(ui::LiveText::literal(counterText()));
    m_counter->setAccessibleName(
        l10n::Tr::tr(u"quiz.player.counter_semantics",
                     {{QStringLiteral("n"), QString::number(m_parts.index + 1)},
                      {QStringLiteral("count"), QString::number(m_parts.cells.size())}}));
    if (m_parts.remainingSeconds) {
        // The time is set before the pill is shown. A hidden pill takes its colour at once, so
        // going from the placeholder 0 to 300 seconds does not fade out of the warning colour on
        // first sight.
        m_timer->setRemainingSeconds(*m_parts.remainingSeconds);
        m_timer->show();
        m_space->hide();
    } else {
        m_timer->hide();
        m_space->show();
    }

    const ui::AppTheme& theme = ui::themeOf(this);
    // The two lists run in parallel, one entry per cell. Cells correct, started and unanswered
    // with index 2 give fills 1, 0.5 and 0.5; a single unanswered cell gives 0.
    QList<double> fills;
    QList<QColor> colors;
    // The half-filled "you are here" segment says where among others; alone it would read
    // as half done.
    const bool several = m_parts.cells.size() > 1;
    for (int i = 0; i < m_parts.cells.size(); ++i) {
        const QuestionCellState state = m_parts.cells[i];
        fills.append(cellFill(state, several && i == m_parts.index));
        colors.append(cellStateColor(state).value_or(theme.scheme.primary));
    }
    m_track->setColors(theme.scheme.primary, theme.colors.line, colors);
    m_track->setValues(fills);
}

} // namespace orva::features::quiz
