/*
 * Shows how one question was graded as a tinted, rounded card, with an explanation that folds open
 * when the verdict has one. The verdict is reduced to a single outcome, which picks the icon, the
 * title and the colours. The constructor builds the fixed header and leaves its content to
 * show_(). setVerdict() and toggle() each change one piece of state and run show_() again, so
 * show_() has to cope with any mix of old widgets and new data. The toggle row, its chevron and
 * the explanation area exist together or not at all.
 */
#include "features/quiz/widgets/verdict_card.h"

#include "core/format/numbers.h"
#include "features/quiz/widgets/motion_size.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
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

namespace orva::features::quiz {

namespace {

constexpr qreal verdictCardRadius = ui::AppRadius::lg;
constexpr qreal verdictBoxRadius = ui::AppRadius::md;
constexpr qreal verdictIconSize = 28;
constexpr qreal verdictSmallIcon = 20;
constexpr std::chrono::milliseconds verdictOpenDuration{180};

struct VerdictLook {
    QColor fill, ink;
};

// The wrong outcome leaves the switch and is answered by the last return. With no default case, a
// compiler can still warn when a new outcome is not handled here; the same holds for the two
// switches like it.
ui::MaterialIcon verdictIconOf(VerdictOutcome outcome) {
    switch (outcome) {
    case VerdictOutcome::unanswered:
        return {QStringLiteral("help"), ui::IconStyle::outlined};
    case VerdictOutcome::correct:
        return {QStringLiteral("check_circle"), ui::IconStyle::filled};
    case VerdictOutcome::partial:
        return {QStringLiteral("star_half"), ui::IconStyle::rounded};
    case VerdictOutcome::wrong:
        break;
    }
    return {QStringLiteral("cancel"), ui::IconStyle::filled};
}

// The fill paints the card and the ink colours the icon and words on it, so both must come from
// the same outcome. The colours are looked up in the theme passed in and are not stored.
// theme.tokens is dereferenced, so it must be set.
VerdictLook verdictLookOf(VerdictOutcome outcome, const ui::AppTheme& theme) {
    const ui::AppTokens& t = *theme.tokens;
    switch (outcome) {
    case VerdictOutcome::unanswered:
        return {t.softFill, t.textTertiary};
    case VerdictOutcome::correct:
        return {t.positiveBg, t.positiveInk};
    case VerdictOutcome::partial:
        return {t.warningWash, t.cautionInk};
    case VerdictOutcome::wrong:
        break;
    }
    return {t.negativeBg, t.negativeInk};
}

// The explanation on the scheme's surface, in rounded corners.
class VerdictExplanationBox : public QWidget {
public:
    explicit VerdictExplanationBox(const QString& text, QWidget* parent = nullptr)
        : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        // paintEvent() leaves a strip of xs unpainted at the top. Adding xs to the top margin
        // keeps the text md away from the painted edge there, as on the other sides.
        column->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::xs + ui::AppSpacing::md,
                                   ui::AppSpacing::md, ui::AppSpacing::md);
        column->addWidget(new QuizText(text, [](const ui::AppTheme& t) {
            ui::TextStyle style = t.text.bodyLarge;
            style.lineHeight = 1.6;
            return style;
        }));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Lowering only the top edge lets the card show through as a gap between the toggle row
        // and the box.
        path.addRoundedRect(QRectF(rect()).adjusted(0, ui::AppSpacing::xs, 0, 0), verdictBoxRadius,
                            verdictBoxRadius);
        painter.fillPath(path, ui::themeOf(this).scheme.surface);
    }
};

// A row that flips the explanation: a button for screen readers, expanded or not.
class VerdictToggleRow : public QWidget {
public:
    explicit VerdictToggleRow(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_onTap(std::move(onTap)) {
        setMinimumHeight(ui::AppSpacing::tapTarget);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Hands over the same callback that the mouse and keys use, so each way of pressing flips
        // the same state. The callback must not be empty, as calling an empty std::function
        // throws.
        ui::makeTappable(this, {.press = [this] { m_onTap(); }});
        ui::ringOverChildren(this, verdictBoxRadius);
    }

protected:
    // Acts on release and checks the position, so a press dragged off the row and let go outside
    // changes nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    // Other keys go to the base class, which ignores them and so lets the parent widget have them.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter)
            m_onTap();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// The order of the tests decides. A missing answer counts as unanswered only if the verdict is not
// correct; without an answer but marked correct, it is correct. An answer that is not correct with
// a scoreFraction of 0.5 is partial, and with 0 it is wrong.
VerdictOutcome verdictOutcomeOf(const models::QuestionVerdict& verdict) {
    if (!verdict.answer && !verdict.correct)
        return VerdictOutcome::unanswered;
    if (verdict.correct)
        return VerdictOutcome::correct;
    if (verdict.scoreFraction > 0)
        return VerdictOutcome::partial;
    return VerdictOutcome::wrong;
}

// The keys are string literals, so the pointer stays valid for the whole program and needs no
// owner.
const char* verdictTitleKey(VerdictOutcome outcome) {
    switch (outcome) {
    case VerdictOutcome::unanswered:
        return "quiz.feedback.unanswered";
    case VerdictOutcome::correct:
        return "quiz.feedback.correct";
    case VerdictOutcome::partial:
        return "quiz.feedback.partial";
    case VerdictOutcome::wrong:
        break;
    }
    return "quiz.feedback.wrong";
}

// A missing reveal and a blank explanation give the same nullopt, which show_() takes as the sign
// to have no toggle. Other text is returned as it is, without trimming.
std::optional<QString> verdictExplanation(const models::QuestionVerdict& verdict) {
    if (!verdict.reveal || !isNonBlank(verdict.reveal->explanation))
        return std::nullopt;
    return verdict.reveal->explanation;
}

VerdictCard::VerdictCard(models::QuestionVerdict verdict, bool initiallyExpanded, QWidget* parent)
    : QWidget(parent)
    , m_verdict(std::move(verdict))
    , m_expanded(initiallyExpanded) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    column->setSpacing(0);

    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    m_icon = new ui::IconView({}, verdictIconSize, {}, m_header);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    m_title = new ui::KitText(m_header);
    m_points = new ui::KitText(m_header);
    words->addWidget(m_title);
    words->addWidget(m_points);
    row->addLayout(words, 1);
    column->addWidget(m_header);
    // Comes last because show_() writes to the icon, title and points widgets and reads layout(),
    // which must all exist by then.
    show_();
}

void VerdictCard::setVerdict(models::QuestionVerdict verdict) {
    m_verdict = std::move(verdict);
    show_();
}

// Gives the text in the language of the moment. show_() builds the visible line from the same key
// and values, so a change to one belongs in the other too.
QString VerdictCard::pointsText() const {
    return l10n::Tr::tr(
        u"quiz.feedback.earned",
        {{QStringLiteral("earned"), core::formatNumber(m_verdict.pointsEarned)},
         {QStringLiteral("points"), core::formatNumber(static_cast<double>(m_verdict.points))}});
}

// The new state is applied before the notification, so whoever reacts to it finds the chevron and
// the area already changed.
void VerdictCard::toggle() {
    m_expanded = !m_expanded;
    show_();
    ui::notifyTapChecked(m_toggle);
}

void VerdictCard::show_() {
    const VerdictOutcome outcome = verdictOutcomeOf(m_verdict);
    // Captures the outcome by value because the colour functions are handed to widgets and can run
    // after show_() has returned.
    const auto inkOf = [outcome](const ui::AppTheme& t) { return verdictLookOf(outcome, t).ink; };
    m_icon->setIcon(verdictIconOf(outcome));
    m_icon->setColor(inkOf);
    m_title->setText(ui::LiveText(verdictTitleKey(outcome)));
    m_title->setStyle([inkOf](const ui::AppTheme& t) {
        return t.text.titleMedium.withColor(inkOf(t)).withWeight(800);
    });
    m_points->setText(ui::LiveText(
        "quiz.feedback.earned",
        {{QStringLiteral("earned"), core::formatNumber(m_verdict.pointsEarned)},
         {QStringLiteral("points"), core::formatNumber(static_cast<double>(m_verdict.points))}}));
    m_points->setStyle(
        [inkOf](const ui::AppTheme& t) { return t.text.bodySmall.withColor(inkOf(t)); });

    const std::optional<QString> explanation = verdictExplanation(m_verdict);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The chevron is a child of the toggle row and is deleted with it, so its pointer is only
    // cleared. Deleting a null pointer does nothing, which makes this branch fine to repeat.
    if (!explanation) {
        delete m_toggle;
        delete m_area;
        m_toggle = nullptr;
        m_area = nullptr;
        m_chevron = nullptr;
        m_explanationShown.reset();
        update();
        return;
    }
    // Built the first time an explanation appears and kept for later calls. The chevron starts
    // without an icon, since the lines after this block set it on each pass.
    if (!m_toggle) {
        column->addSpacing(ui::AppSpacing::sm);
        m_toggle = new VerdictToggleRow([this] { toggle(); }, this);
        auto* row = new QHBoxLayout(m_toggle);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::AppSpacing::sm);
        row->addWidget(new ui::IconView({QStringLiteral("lightbulb"), ui::IconStyle::outlined},
                                        verdictSmallIcon, inkOf, m_toggle));
        auto* label = new ui::KitText(
            ui::LiveText("quiz.feedback.explanation"),
            [inkOf](const ui::AppTheme& t) {
                return t.text.labelLarge.withColor(inkOf(t)).withWeight(700);
            },
            m_toggle);
        row->addWidget(label, 1);
        m_chevron = new ui::IconView({}, verdictSmallIcon + ui::AppSpacing::xs, inkOf, m_toggle);
        row->addWidget(m_chevron);
        column->addWidget(m_toggle);
        // The accessible name is a plain QString and has to be set again when the language
        // changes. The lambda copies the pointer, so it stays tied to this row whatever m_toggle
        // holds later.
        ui::onLanguageChange(m_toggle, [toggle = m_toggle] {
            toggle->setAccessibleName(l10n::Tr::tr(u"quiz.feedback.explanation"));
        });
        m_area =
            new MotionSize(nullptr, verdictOpenDuration, Qt::AlignTop | Qt::AlignLeading, this);
        column->addWidget(m_area);
    }
    m_chevron->setIcon(
        {m_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more")});
    m_chevron->setColor(inkOf);
    // Whether the area has a child is the record of what is open on screen, while m_expanded is
    // what is wanted.
    const bool open = m_area->child() != nullptr;
    // The box is replaced only when open and wanted differ, or when the text changes while open.
    // If text A is folded away and B arrives, nothing is built; the next toggle finds no child and
    // builds the box with B. The same text arriving while open leaves the box alone.
    if (m_expanded != open || (m_expanded && m_explanationShown != explanation))
        m_area->setChild(m_expanded ? new VerdictExplanationBox(*explanation) : nullptr);
    m_explanationShown = explanation;
    update();
}

// Works out the outcome from m_verdict at each paint, so after a new verdict the update() in
// show_() is enough to change the fill.
void VerdictCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), verdictCardRadius, verdictCardRadius);
    painter.fillPath(path, verdictLookOf(outcome(), ui::themeOf(this)).fill);
}

} // namespace orva::features::quiz
