/*
 * Builds the page shown once an attempt has been graded and acts on its buttons. quizResultFacts
 * first reduces the result and the launch to plain values, and the constructor lays the page out
 * from them: title, score ring, banners, statistic tiles, then the actions on offer. The layout is
 * built once; the language callback refills the tiles and the ring's spoken name, and it needs
 * buildBody to have run. The buttons look up their PageNavigator at the click, and those that
 * leave the page do so after their last use of its members.
 */
#include "features/quiz/quiz_result_screen.h"

#include "core/format/numbers.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/controllers/quiz_session_controller.h"
#include "features/quiz/quiz_review_screen.h"
#include "features/quiz/widgets/quiz_formats.h"
#include "features/quiz/widgets/quiz_panel.h"
#include "features/quiz/widgets/score_ring.h"
#include "l10n/tr.h"
#include "providers/quiz_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/stat_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/confetti_burst.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/theme_lookup.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace orva::features::quiz {

namespace {

// Inclusive: exactly 80 counts as excellent, 79.9 does not.
constexpr double resultExcellentPercent = 80;
constexpr qreal resultRingSize = 160;
constexpr qreal resultRingStroke = 14;
constexpr qreal resultScoreSize = 40;
constexpr qreal resultScoreInset = 16;
constexpr qreal resultBannerRadius = ui::AppRadius::md;

// The score in the ring: one left-to-right line, scaled down until it fits.
class ResultScoreText : public QWidget {
public:
    // Clicks pass through the text to whatever lies beneath it.
    explicit ResultScoreText(QString text, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Measures the text at full size and shrinks the painter, not the font, so the proportions
    // stay the same. With an inset of 16 on each side, a widget 132 wide leaves 100; a score 125
    // wide is then drawn at scale 0.8, unless the height asks for less.
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& theme = ui::themeOf(this);
        ui::TextStyle style = theme.text.displaySmall.withSize(resultScoreSize).withWeight(800);
        style.tabular = true;
        const QFont font = style.toFont();
        const QRectF room = QRectF(rect()).adjusted(resultScoreInset, resultScoreInset,
                                                    -resultScoreInset, -resultScoreInset);
        const QFontMetricsF metrics(font);
        const QRectF ink = metrics.boundingRect(m_text);
        // The 1.0 keeps a short score from being enlarged. The lower bound of 1 on both divisors
        // avoids a division by zero when the text is empty.
        const qreal scale = std::min({1.0, room.width() / std::max<qreal>(1, ink.width()),
                                      room.height() / std::max<qreal>(1, metrics.height())});
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The origin moves to the centre before scaling, so the shrunken text stays centred; in
        // the other order the offset itself would be scaled.
        painter.translate(room.center());
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(style.color.value_or(theme.colors.text));
        painter.setLayoutDirection(Qt::LeftToRight);
        // Centred on the moved origin, in unscaled units. The extra unit on each side leaves slack
        // for rounding, so the outer digits are not cut off.
        const QRectF box(-ink.width() / 2 - 1, -metrics.height() / 2, ink.width() + 2,
                         metrics.height());
        painter.drawText(box, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// Builds an icon beside a text that takes the remaining width. The icon is aligned to the top, so
// it stays by the first line when the text wraps. The box has no parent yet; the layout it is
// added to gives it one.
QWidget* resultBanner(const char* key, const char* icon) {
    auto* box =
        new QuizPanel(resultBannerRadius, [](const ui::AppTheme& t) { return t.tokens->softFill; });
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::md));
    row->setSpacing(ui::AppSpacing::sm);
    row->addWidget(new ui::IconView(
                       ui::MaterialIcon{QString::fromLatin1(icon)}, 24,
                       [](const ui::AppTheme& t) { return t.tokens->brandInk; }, box),
                   0, Qt::AlignTop);
    row->addWidget(
        new ui::KitText(
            ui::LiveText(key), [](const ui::AppTheme& t) { return t.text.bodyMedium; }, box),
        1);
    return box;
}

// The icon may be null, as for the back button: the content then keeps no icon at all instead of
// one with an empty name.
ui::KitButton* resultButton(ui::ButtonKind kind, const char* key, const char* icon,
                            QWidget* parent) {
    auto* button = new ui::KitButton(kind, parent);
    ui::ButtonContent content;
    if (icon)
        content.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    button->setContent(content);
    button->setLabel(ui::LiveText(key));
    return button;
}

} // namespace

// Pure function of its two arguments, so the offers and the wording can be checked without a
// widget. A missing correct count is taken as 0, which is why the counts may be shown only when
// verdictsKnown is set.
QuizResultFacts quizResultFacts(const models::QuizAttemptResult& result,
                                const models::QuizLaunch& launch) {
    QuizResultFacts f;
    const double p = result.percent;
    f.excellent = p >= resultExcellentPercent; // not a number is never excellent
    f.verdictsKnown = result.results.has_value();
    f.correct = result.correctCount.value_or(0);
    f.total = result.questionsCount;
    // 10 questions with 7 correct give 3 wrong; 12 correct out of 10 would give -2 and is raised
    // to 0. The upper bound is itself kept at 0 or more, because std::clamp is undefined when its
    // upper bound lies below the lower one.
    f.wrong = std::clamp<qint64>(f.total - f.correct, 0, std::max<qint64>(0, f.total));
    // Excellence is tested before the pass flag, so 85 % gets the excellent sentence whatever the
    // pass mark was.
    f.sentenceKey = f.excellent     ? "quiz.result.excellent"
                    : result.passed ? "quiz.result.good"
                                    : "quiz.result.try_again";
    f.scoreText = core::formatNumber(result.score) + QStringLiteral(" / ") +
                  core::formatNumber(result.maxScore);
    // The first test guards the dereference in the second. An empty verdict list is known but
    // leaves nothing to review.
    f.offersReview = f.verdictsKnown && !result.results->isEmpty();
    f.offersRetry = launch.source != models::QuizSource::daily;
    f.offersMistakes =
        f.verdictsKnown && f.correct < f.total && launch.source != models::QuizSource::mistakes;
    // Mistakes and daily launches use a fixed title even if the result carries one. With an empty
    // title on another launch, titleLine stays unset and addScore leaves out both the line and its
    // spacing.
    if (launch.source == models::QuizSource::mistakes)
        f.titleLine = ui::LiveText("quiz.mistakes.session_title");
    else if (launch.source == models::QuizSource::daily)
        f.titleLine = ui::LiveText("quiz.daily.title");
    else if (!result.title.isEmpty())
        f.titleLine = ui::LiveText::literal(result.title);
    return f;
}

// The facts are computed from the members m_result and m_launch, not from the parameters, which
// have been moved from by then. This relies on m_facts being declared after both of them in the
// class.
QuizResultScreen::QuizResultScreen(ui::ScreenContext& context, models::QuizAttemptResult result,
                                   QList<models::QuizQuestion> questions, models::QuizLaunch launch,
                                   bool autoSubmitted, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_result(std::move(result))
    , m_questions(std::move(questions))
    , m_launch(std::move(launch))
    , m_autoSubmitted(autoSubmitted)
    , m_facts(quizResultFacts(m_result, m_launch)) {
    setObjectName(QStringLiteral("quiz-result"));
    // Followed before the confetti decision below reads m_settings. A later change of the settings
    // updates the copy but neither adds nor removes confetti.
    state::follow(m_lifetime, context.container, providers::quizSettingsProvider,
                  [this](const models::QuizSettings& settings) { m_settings = settings; });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ui::AppBarOptions bar;
    bar.title = ui::LiveText("quiz.result.title");
    bar.leading = ui::AppBarLeading::none;
    auto* closeButton = new ui::IconButton(ui::MaterialIcon{QStringLiteral("close")});
    closeButton->setLabel(ui::LiveText("quiz.player.close"));
    connect(closeButton, &QAbstractButton::clicked, this, [this] { close(); });
    bar.actions << closeButton;
    ui::ScrollPageOptions page;
    page.appBar = std::move(bar);
    // The page brings no margins of its own; buildBody sets them on its column.
    page.margins = {};
    page.paintsPage = false;
    auto* frame = new ui::ScrollPage(std::move(page));
    frame->column()->addWidget(buildBody(), 1);
    column->addWidget(frame);
    m_scroll = frame->scrollArea();

    if (m_facts.excellent && m_settings.animations && !ui::AppMotion::reducedOf()) {
        // A child of the screen and in no layout, so it can lie over the page. Its geometry comes
        // from resizeEvent.
        m_confetti = new ui::ConfettiBurst(this);
        m_confetti->raise();
    }
    // This callback holds the one call of fillStats and the one naming of the ring, so both the
    // first fill and the refills depend on it. It uses m_stats and m_ring, which buildBody has
    // created above.
    ui::onLanguageChange(this, [this] {
        fillStats();
        m_ring->setAccessibleName(
            l10n::Tr::tr(u"quiz.result.score_semantics",
                         {{QStringLiteral("score"), m_facts.scoreText},
                          {QStringLiteral("percent"), core::formatPercent(m_result.percent, 2)}}));
    });
}

// Ends the following of the settings first, since its callback writes to a member of this object.
QuizResultScreen::~QuizResultScreen() {
    m_lifetime.end();
}

// Stacks the parts from top to bottom. The statistics row is created empty here and filled by
// fillStats. Banners that do not apply are not created, and their pointers stay null.
QWidget* QuizResultScreen::buildBody() {
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::xl));
    column->setSpacing(0);
    addScore(*column);
    if (m_autoSubmitted) {
        column->addSpacing(ui::AppSpacing::lg);
        m_autoBanner = resultBanner("quiz.result.auto_submitted", "timer_off");
        column->addWidget(m_autoBanner);
    }

    column->addSpacing(ui::AppSpacing::xl);
    m_stats = new QWidget;
    auto* stats = new QHBoxLayout(m_stats);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(ui::AppSpacing::sm);
    column->addWidget(m_stats);

    // Without verdicts the tiles show just the time, and this banner tells the pupil why the
    // counts are missing.
    if (!m_facts.verdictsKnown) {
        column->addSpacing(ui::AppSpacing::lg);
        m_hiddenBanner = resultBanner("quiz.result.hidden", "visibility_off");
        column->addWidget(m_hiddenBanner);
    }

    column->addSpacing(ui::AppSpacing::xl);
    addActions(*column, body);
    column->addStretch(1);
    return body;
}

// The title line, the ring with the score, the pass line and the sentence.
void QuizResultScreen::addScore(QVBoxLayout& column) {
    // Hands the text back, so it can wrap a construction in place.
    const auto centred = [](ui::KitText* text) {
        text->setAlignment(Qt::AlignHCenter);
        return text;
    };
    if (m_facts.titleLine) {
        m_title = centred(new ui::KitText(*m_facts.titleLine, [](const ui::AppTheme& t) {
            return t.text.titleMedium.withColor(t.tokens->textTertiary);
        }));
        column.addWidget(m_title);
        column.addSpacing(ui::AppSpacing::lg);
    }

    // The ring takes a fraction: 75 % becomes 0.75. Its colouring flag is the pass verdict, not
    // the excellent band.
    m_ring =
        new ScoreRing(m_result.percent / 100.0, m_result.passed,
                      new ResultScoreText(m_facts.scoreText), resultRingSize, resultRingStroke);
    column.addWidget(m_ring, 0, Qt::AlignHCenter);
    column.addSpacing(ui::AppSpacing::lg);

    auto* passLine = centred(new ui::KitText(
        ui::LiveText("quiz.result.pass_line",
                     {{QStringLiteral("percent"), isolatedPercent(m_result.percent)},
                      {QStringLiteral("pass"), isolatedPercent(double(m_result.passPercent))}}),
        [](const ui::AppTheme& t) { return t.text.bodyLarge; }));
    // The quiz texts are Arabic in every interface language: their numbers sit in an Arabic
    // sentence even in a left-to-right layout.
    passLine->setTextDirection(Qt::RightToLeft);
    column.addWidget(passLine);
    column.addSpacing(ui::AppSpacing::xs);
    const bool passed = m_result.passed;
    // The wording follows the grade band, the colour follows the pass verdict. The flag is
    // captured by value, so the style function needs nothing from this call when it runs later for
    // another theme.
    m_sentence =
        centred(new ui::KitText(ui::LiveText(m_facts.sentenceKey), [passed](const ui::AppTheme& t) {
            return t.text.titleLarge.withWeight(700).withColor(passed ? t.tokens->positiveInk
                                                                      : t.tokens->negativeInk);
        }));
    column.addWidget(m_sentence);
}

// Review, retry and mistakes as the attempt offers them, then the way back.
void QuizResultScreen::addActions(QVBoxLayout& column, QWidget* body) {
    // Each button is created when its fact allows it and otherwise stays null, so the accessors
    // also tell which actions are on offer. The spacing belongs to the button and disappears with
    // it.
    if (m_facts.offersReview) {
        m_review = resultButton(ui::ButtonKind::outlined, "quiz.result.review", "checklist", body);
        connect(m_review, &QAbstractButton::clicked, this, [this] { review(); });
        column.addWidget(m_review);
        column.addSpacing(ui::AppSpacing::md);
    }
    if (m_facts.offersRetry) {
        m_retry = resultButton(ui::ButtonKind::primary, "quiz.result.retry", "replay", body);
        connect(m_retry, &QAbstractButton::clicked, this, [this] { retry(); });
        column.addWidget(m_retry);
        column.addSpacing(ui::AppSpacing::md);
    }
    if (m_facts.offersMistakes) {
        m_mistakes = resultButton(ui::ButtonKind::outlined, "quiz.result.mistakes",
                                  "replay_circle_filled", body);
        connect(m_mistakes, &QAbstractButton::clicked, this, [this] { mistakes(); });
        column.addWidget(m_mistakes);
        column.addSpacing(ui::AppSpacing::md);
    }
    // Offered without condition, so the actions are never empty.
    m_back = resultButton(ui::ButtonKind::text, "quiz.result.back", nullptr, body);
    connect(m_back, &QAbstractButton::clicked, this, [this] { close(); });
    column.addWidget(m_back, 0, Qt::AlignHCenter);
}

// Replaces the tiles as a whole, because their labels are translated at the moment they are built.
// The cast holds because buildBody gives m_stats a QHBoxLayout; calling this before buildBody
// would dereference null.
void QuizResultScreen::fillStats() {
    auto* row = static_cast<QHBoxLayout*>(m_stats->layout());
    for (QWidget* tile : std::as_const(m_tiles))
        ui::retireFromLayout(row, tile);
    m_tiles.clear();
    m_statValues.clear();
    // Appends to m_tiles and m_statValues together, so the two lists keep the same length and
    // order.
    const auto add = [&](const QString& value, const char* label, const char* icon,
                         const ui::AppHue& hue) {
        ui::StatTileInput input;
        input.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
        input.value = value;
        input.label = l10n::Tr::tr(QString::fromLatin1(label));
        input.hue = hue;
        auto* tile = new ui::StatTile(input, nullptr, m_stats);
        row->addWidget(tile, 1, Qt::AlignTop);
        m_tiles << tile;
        m_statValues << value;
    };
    add(core::formatClock(std::chrono::seconds(m_result.durationSeconds)), "quiz.result.time",
        "schedule", *ui::AppHues::byName(u"blue"));
    // With hidden verdicts a missing correct count would read as 0 correct and everything wrong,
    // so neither tile is added.
    if (m_facts.verdictsKnown) {
        const ui::AppHue success{QStringLiteral("success"), ui::AppTokens::light().success,
                                 ui::AppTokens::dark().positiveInk, std::nullopt};
        const ui::AppHue error{QStringLiteral("error"), ui::dangerRed(),
                               ui::AppTokens::dark().negativeInk, std::nullopt};
        add(QString::number(m_facts.correct), "quiz.result.correct", "check_circle", success);
        add(QString::number(m_facts.wrong), "quiz.result.wrong", "cancel", error);
    }
}

QStringList QuizResultScreen::statValues() const {
    return m_statValues;
}

void QuizResultScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The confetti exists for few results, so its pointer is tested on each resize.
    if (m_confetti && m_scroll)
        m_confetti->setGeometry(m_scroll->geometry());
}

void QuizResultScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The verdict sentence is a live region: read out once the page is there.
    if (m_announced)
        return;
    // Qt sends a show event each time the page becomes visible again; the flag keeps the sentence
    // from being read out a second time.
    m_announced = true;
    ui::announce(this, l10n::Tr::tr(QString::fromLatin1(m_facts.sentenceKey)), Qt::RightToLeft);
}

// The page builder owns copies of the result and the questions, so it does not depend on this
// screen when it runs. Because the result is handed over, the review screen fetches nothing.
void QuizResultScreen::review() {
    ui::PageNavigator* navigator = ui::PageNavigator::of(this);
    if (!navigator)
        return;
    navigator->push(
        ui::AppPage{QStringLiteral("quiz-review"),
                    [result = m_result, questions = m_questions](ui::ScreenContext& c) -> QWidget* {
                        return new QuizReviewScreen(c, result.id, result, questions);
                    },
                    ui::PushKind::takeover});
}

// Clears what the finished play-through left behind and only then opens the player. The new page
// uses the same launch and thus the same session key, so replacing first could let it meet the
// finished session.
void QuizResultScreen::retry() {
    state::ProviderContainer& container = m_context.container;
    // A launch without a quiz id has no quiz to reload here, and its draft is not touched.
    if (m_launch.quizId) {
        container.invalidate(providers::quizProvider(*m_launch.quizId));
        if (const auto key = QuizDraftStore::keyFor(m_launch)) {
            if (std::shared_ptr<QuizDraftStore> store = container.read(quizDraftStoreProvider))
                m_context.appLifetime.track(store->remove(*key), [store] {});
        }
    }
    container.invalidate(quizSessionProvider(m_launch));
    if (ui::PageNavigator* navigator = ui::PageNavigator::of(this))
        navigator->replaceTop(ui::Routes::quizPlayer(m_launch));
}

// Both navigators are looked up before anything is popped, since afterwards this widget may no
// longer sit inside its own. If the current tab has a navigator, this page is popped and the
// mistakes page opens there; otherwise it takes this page's place. With neither navigator nothing
// happens.
void QuizResultScreen::mistakes() {
    ui::PageNavigator* own = ui::PageNavigator::of(this);
    // A stored index outside the tabs is pulled to the nearest one, as -1 to 0, so the cast yields
    // an existing tab.
    const int tab =
        std::clamp(m_context.container.read(ui::tabIndexProvider), 0, ui::kAppTabCount - 1);
    ui::PageNavigator* tabNavigator = ui::tabNavigatorKey(static_cast<ui::AppTab>(tab)).navigator();
    if (tabNavigator) {
        if (own)
            own->pop();
        tabNavigator->push(ui::Routes::mistakes());
    } else if (own) {
        own->replaceTop(ui::Routes::mistakes());
    }
}

// Hides QWidget::close inside this class: the close and back buttons pop the page and do not close
// the widget. When there is nothing beneath to return to, it does nothing.
void QuizResultScreen::close() {
    ui::PageNavigator* navigator = ui::PageNavigator::of(this);
    if (navigator && navigator->canPop())
        navigator->pop();
}

} // namespace orva::features::quiz
