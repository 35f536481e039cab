/*
 * Builds the cards of a quiz's start page, each one filled in its constructor. The cards have no
 * setters for the quiz, so changed data needs new cards. Rules turns the keys from ruleKeys into
 * lines, and HeroCard takes its number from questionCountOf and puts its facts into FactChips,
 * whose texts are composed again when the language changes. BestAttempt and DraftBanner hand their
 * callbacks to their buttons' connections. Colours are given as functions of the theme rather than
 * as fixed values.
 */
#include "features/quiz/widgets/quiz_intro_cards.h"

#include "features/quiz/widgets/quiz_formats.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "l10n/tr.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/skeleton.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

constexpr qreal introHeroRadius = ui::AppRadius::quizCard;
constexpr qreal introBoxRadius = ui::AppRadius::lg;
constexpr qreal introTile = 56;
constexpr qreal introTileIcon = 28;
constexpr qreal introChipIcon = 16;
constexpr qreal introTitleSize = 20;
constexpr qreal introBestSize = 15;
constexpr qreal introSkeletonHero = 240;
constexpr qreal introSkeletonRules = 72;
constexpr int introRoundRadius = ui::AppRadius::full;

QColor introBrandInk(const ui::AppTheme& t) {
    return t.tokens->brandInk;
}

ui::MaterialIcon introIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

// Looks at the default mode alone; whatever is not an exam is shown as practice.
bool introIsExam(const models::Quiz& quiz) {
    return quiz.defaultMode == models::QuizMode::exam;
}

} // namespace

ModeChip::ModeChip(models::QuizMode mode, QWidget* parent)
    : QuizPanel(
          introRoundRadius, [](const ui::AppTheme& t) { return t.tokens->brandSoft; }, parent) {
    const bool exam = mode == models::QuizMode::exam;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::snug, ui::AppSpacing::md,
                            ui::AppSpacing::snug);
    row->setSpacing(ui::AppSpacing::xs);
    row->addWidget(
        new ui::IconView(introIcon(exam ? "timer" : "school"), introChipIcon, introBrandInk, this));
    m_label = new ui::KitText(
        ui::LiveText(exam ? "widgets.quiz.mode.exam" : "widgets.quiz.mode.practice"),
        [](const ui::AppTheme& t) { return t.text.labelMedium.withColor(t.tokens->brandInk); },
        this);
    row->addWidget(m_label);
    // Fixed both ways, so a layout with room to spare leaves the pill at its content's size
    // instead of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace intro {

qint64 questionCountOf(const models::Quiz& quiz) {
    // The questions present win over the stated number: 12 questions with a questionsCount of 20
    // give 12, and an empty list gives 20.
    return quiz.questions.isEmpty() ? quiz.questionsCount : quiz.questions.size();
}

// Gives one or two keys. The first depends on the mode and, outside an exam, on the reveal policy;
// an exam takes its own line whatever the policy.
QStringList ruleKeys(const models::Quiz& quiz) {
    QStringList keys;
    if (introIsExam(quiz))
        keys << QStringLiteral("quiz.intro.rules_exam");
    else if (quiz.revealPolicy == models::RevealPolicy::immediate)
        keys << QStringLiteral("quiz.intro.rules_practice");
    else
        keys << QStringLiteral("quiz.intro.rules_after_submit");
    // A separate test, not a further branch, so this line is added to the first one: practice with
    // the policy never gives rules_after_submit and then rules_never, and an exam gives rules_exam
    // and then rules_never.
    if (quiz.revealPolicy == models::RevealPolicy::never)
        keys << QStringLiteral("quiz.intro.rules_never");
    return keys;
}

// The chip takes a function instead of a finished text, because a counted phrase has to be
// composed anew in the new language. The label is given the result as literal text, so it does no
// lookup of its own.
FactChip::FactChip(const QString& icon, std::function<QString()> text, QWidget* parent)
    : QuizPanel(
          introRoundRadius, [](const ui::AppTheme& t) { return t.tokens->softFill; }, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::snug, ui::AppSpacing::md,
                            ui::AppSpacing::snug);
    row->setSpacing(ui::AppSpacing::xs);
    row->addWidget(new ui::IconView(ui::MaterialIcon{icon}, introChipIcon, introBrandInk, this));
    m_text = new ui::KitText(this);
    m_text->setStyle([](const ui::AppTheme& t) { return t.text.labelMedium; });
    row->addWidget(m_text);
    // The function is kept for later language changes, so whatever it captures must stay valid for
    // as long as the chip does. HeroCard captures plain numbers by value for this reason.
    ui::onLanguageChange(
        this, [this, text = std::move(text)] { m_text->setText(ui::LiveText::literal(text())); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Reads the quiz only while constructing: texts are passed on and numbers are copied into the
// chips' functions, so no member refers back to the quiz.
HeroCard::HeroCard(const models::Quiz& quiz, QWidget* parent)
    : QuizPanel(introHeroRadius, PanelSurface::elevatedCard, parent) {
    const bool exam = introIsExam(quiz);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::xl));
    // Zero spacing, because each optional block below adds its own gap before itself; a missing
    // description or place then leaves no double gap.
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    auto* tile = new QuizPanel(
        introBoxRadius, [](const ui::AppTheme& t) { return t.tokens->brandSoft; }, this);
    tile->setFixedSize(introTile, introTile);
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    m_tileIcon =
        new ui::IconView(introIcon(exam ? "timer" : "quiz"), introTileIcon, introBrandInk, tile);
    tileRow->addWidget(m_tileIcon, 0, Qt::AlignCenter);
    top->addWidget(tile);
    // The stretch takes the free width and pushes the tile and the mode chip to opposite ends of
    // the row.
    top->addStretch(1);
    top->addWidget(new ModeChip(quiz.defaultMode, this), 0, Qt::AlignVCenter);
    column->addLayout(top);

    column->addSpacing(ui::AppSpacing::lg);
    auto* title = new QuizText(quiz.title, [](const ui::AppTheme& t) {
        return t.text.headlineSmall.withSize(introTitleSize).withWeight(800);
    });
    title->setHeading(true);
    column->addWidget(title);

    // Trimmed only for the test: a description of spaces is skipped, while a real one is shown
    // with its spacing as it came.
    if (quiz.description && !quiz.description->trimmed().isEmpty()) {
        column->addSpacing(ui::AppSpacing::sm);
        column->addWidget(new QuizText(*quiz.description,
                                       [](const ui::AppTheme& t) { return t.text.bodyMedium; }));
    }
    QString where;
    // The lesson's title comes first. A lesson without a title falls through to the unit, and with
    // neither title the line and its gap are left out.
    if (quiz.lesson && !quiz.lesson->title.isEmpty())
        where = quiz.lesson->title;
    else if (quiz.unit && !quiz.unit->title.isEmpty())
        where = quiz.unit->title;
    if (!where.isEmpty()) {
        column->addSpacing(ui::AppSpacing::sm);
        column->addWidget(new QuizText(where, [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textTertiary);
        }));
    }

    column->addSpacing(ui::AppSpacing::lg);
    auto* facts = new QWidget(this);
    auto* wrap = new ui::WrapLayout(facts, ui::AppSpacing::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    // Copied to a local so that the chip's function holds the number and not a reference to the
    // quiz, which may be gone at the next language change.
    const qint64 count = questionCountOf(quiz);
    m_chips << new FactChip(QStringLiteral("help"),
                            [count] { return l10n::Tr::trCount(u"questions", count); });
    // Without a time limit there is no timer chip, so the list holds two or three chips; code that
    // reads chips() by position must allow for that.
    if (quiz.timeLimitSeconds) {
        const qint64 seconds = *quiz.timeLimitSeconds;
        m_chips << new FactChip(QStringLiteral("timer"),
                                [seconds] { return quizDurationLabel(seconds); });
    }
    const qint64 pass = quiz.passPercent;
    // The percentage is isolated inside the phrase, so that 60 and its sign stay in order in
    // right-to-left text.
    auto* passChip = new FactChip(QStringLiteral("flag"), [pass] {
        return l10n::Tr::tr(u"quiz.intro.pass",
                            {{QStringLiteral("percent"), isolatedPercent(double(pass))}});
    });
    passChip->text()->setTextDirection(Qt::RightToLeft); // an Arabic phrase in every language
    m_chips << passChip;
    // Added in list order, so the chips read as count, time limit if there is one, then pass mark.
    for (FactChip* chip : m_chips)
        wrap->addWidget(chip);
    column->addWidget(facts);
}

Rules::Rules(const models::Quiz& quiz, QWidget* parent)
    : QuizPanel(
          introBoxRadius, [](const ui::AppTheme& t) { return t.tokens->brandSoft; }, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    row->setSpacing(ui::AppSpacing::md);
    // Aligned to the top so that the icon stays beside the first rule when the text wraps or there
    // are two lines.
    row->addWidget(new ui::IconView(introIcon("info"), 24, introBrandInk, this), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(ui::AppSpacing::xs);
    for (const QString& key : ruleKeys(quiz)) {
        auto* line = new ui::KitText(
            ui::LiveText::ofKey(key),
            [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->brandInk); },
            this);
        m_lines << line;
        lines->addWidget(line);
    }
    // The stretch gives the lines all the width the icon leaves, so they wrap as late as possible.
    row->addLayout(lines, 1);
}

BestAttempt::BestAttempt(const models::Quiz& quiz, std::function<void()> onHistory, QWidget* parent)
    : QuizPanel(introBoxRadius, PanelSurface::flatCard, parent) {
    // The icon and its colour follow this flag, not the percentage: a best of 55 with the flag set
    // still shows the cup.
    const bool passed = quiz.progress.bestPassed;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::xs, ui::AppSpacing::xs,
                            ui::AppSpacing::xs);
    row->setSpacing(0);
    if (passed)
        m_icon = new ui::IconView(
            introIcon("emoji_events"), 24, [](const ui::AppTheme& t) { return quizRight(t); },
            this);
    else
        m_icon = new ui::IconView(
            introIcon("trending_up"), 24, [](const ui::AppTheme&) { return quizWrong(); }, this);
    row->addWidget(m_icon);
    row->addSpacing(ui::AppSpacing::sm);
    // With no best percentage the sentence shows 0. The number is formatted once here, while the
    // words around it come from the key.
    const double best = quiz.progress.bestPercent.value_or(0);
    m_text = new ui::KitText(
        ui::LiveText("quiz.intro.best", {{QStringLiteral("percent"), isolatedPercent(best)}}),
        [](const ui::AppTheme& t) { return t.text.titleMedium.withSize(introBestSize); }, this);
    // An Arabic sentence in every interface language, with a number inside.
    m_text->setTextDirection(Qt::RightToLeft);
    // Its own height, centred: stretched to the link's target it would paint at the top, above
    // the icon and the link's label.
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    m_history = new ui::KitButton(ui::ButtonKind::text, this);
    m_history->setLabel(ui::LiveText("quiz.history.title"));
    // The callback moves into the connection and lives as long as it does; an empty one makes the
    // click do nothing.
    connect(m_history, &QAbstractButton::clicked, this, [onHistory = std::move(onHistory)] {
        if (onHistory)
            onHistory();
    });
    row->addWidget(m_history);
}

DraftBanner::DraftBanner(std::function<void()> onResume, std::function<void()> onRestart,
                         QWidget* parent)
    : QuizPanel(
          introBoxRadius, [](const ui::AppTheme& t) { return t.tokens->warningWash; }, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(ui::AppSpacing::sm);
    const auto caution = [](const ui::AppTheme& t) { return t.tokens->cautionInk; };
    top->addWidget(new ui::IconView(introIcon("history"), 24, caution, this));
    top->addWidget(new ui::KitText(
                       ui::LiveText("quiz.intro.draft_title"),
                       [](const ui::AppTheme& t) {
                           return t.text.titleMedium.withColor(t.tokens->cautionInk);
                       },
                       this),
                   1);
    column->addLayout(top);
    column->addSpacing(ui::AppSpacing::md);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ui::AppSpacing::sm);
    // Takes the free width first, which keeps both buttons together at the row's far end, restart
    // before resume.
    buttons->addStretch(1);
    m_restart = new ui::KitButton(ui::ButtonKind::text, this);
    m_restart->setLabel(ui::LiveText("quiz.intro.draft_restart"));
    // The banner is the connection's context, so the callback cannot run once the banner is
    // destroyed.
    connect(m_restart, &QAbstractButton::clicked, this, std::move(onRestart));
    m_resume = new ui::KitButton(ui::ButtonKind::filled, this);
    m_resume->setLabel(ui::LiveText("quiz.intro.draft_resume"));
    connect(m_resume, &QAbstractButton::clicked, this, std::move(onResume));
    buttons->addWidget(m_restart);
    buttons->addWidget(m_resume);
    column->addLayout(buttons);
}

// Returns a widget without a parent, so the caller has to place it in a layout or give it one. The
// two boxes use the same corner radii as HeroCard and Rules, so the placeholder resembles the
// cards that replace it.
QWidget* introSkeleton() {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    column->setSpacing(ui::AppSpacing::lg);
    column->addWidget(new ui::SkeletonBox(introSkeletonHero, std::nullopt, introHeroRadius));
    column->addWidget(new ui::SkeletonBox(introSkeletonRules, std::nullopt, introBoxRadius));
    // Absorbs the height left over, so the boxes stay at the top at their own heights.
    column->addStretch(1);
    return new ui::Skeleton(boxes);
}

} // namespace intro
} // namespace orva::features::quiz
