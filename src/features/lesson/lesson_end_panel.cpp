/*
 * Turns a loaded lesson into its closing page and wires each card to what it opens. build()
 * empties the column and lays it out again from top to bottom: header, next steps, experiments.
 * nextActions() reduces the lesson to plain EndAction values and endActionCard() makes the
 * widgets, so what is offered stays apart from how it looks. A tap on the summary goes to the
 * owner's callback, the next lesson replaces the navigator's top page, and the other taps open a
 * page through open(). m_actionKeys follows the cards and is refilled by each build.
 */
#include "features/lesson/lesson_end_panel.h"

#include "l10n/tr.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/list_card.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::lesson {

using l10n::Tr;

// Filled by position in nextActions() and addExperiments(), so a member added in the middle or
// moved shifts the values in those lists.
struct EndAction {
    QString key; // what the card stands for
    // The tile's picture comes as an icon or as a glyph: next steps set the icon, experiments the
    // glyph, and the other stays empty.
    std::optional<ui::MaterialIcon> icon;
    std::optional<QString> glyph;
    // A view, not a copy: the text behind it must outlive the action. The name must also be one
    // that AppHues::byName() knows, since endActionCard() dereferences the result unchecked.
    QStringView hue;
    QString title, subtitle;
    // Set for text that comes from lesson content and needs the content renderer; translated
    // labels leave it false. textOf() makes the choice.
    bool titleMath = false, subtitleMath = false;
    std::function<void()> onTap;
};

namespace {

ui::MaterialIcon icon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

// Picks the widget by the kind of text. The plain branch wraps the string as a literal, because it
// is already resolved and must not be looked up as a translation key.
QWidget* textOf(const QString& text, bool math, ui::StyleOf style) {
    if (math)
        return new ui::ThemedContentText(text, std::move(style), 0, Qt::Alignment());
    return new ui::KitText(ui::LiveText::literal(text), std::move(style));
}

// One tappable card: the hue's tile, the title over its subtitle, a chevron.
QWidget* endActionCard(const EndAction& a) {
    // Trimmed before use, so a subtitle of blanks alone counts as empty and adds no second line
    // below.
    const QString subtitle = a.subtitle.trimmed();
    ui::SoftCardInput in;
    in.onTap = a.onTap;
    in.inset =
        QMargins(ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg);
    in.radius = ui::AppRadius::xl;
    in.semanticLabel = ui::cardSemantics({a.title, subtitle});
    auto* card = new ui::SoftCard(in);
    // The key also names the widget: "quiz" gives "lesson-end-quiz". Keys therefore have to differ
    // within the page for a card to be found by name.
    card->setObjectName(QStringLiteral("lesson-end-") + a.key);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    ui::IconTileInput tile;
    tile.icon = a.icon;
    tile.glyph = a.glyph;
    tile.hue = *ui::AppHues::byName(a.hue);
    tile.size = 48;
    // Held at the top, so the tile stays level with the title when the texts wrap and grow taller
    // than its 48 pixels.
    h->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::xs);
    texts->addWidget(textOf(a.title, a.titleMath, [](const ui::AppTheme& t) {
        return t.text.titleSmall.withWeight(700);
    }));
    if (!subtitle.isEmpty())
        texts->addWidget(textOf(subtitle, a.subtitleMath, [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textMuted);
        }));
    // The stretch of 1 gives the texts all the width left over, which pushes the chevron to the
    // far edge.
    h->addLayout(texts, 1);
    h->addWidget(new ui::IconView(icon("chevron_right"), 22,
                                  [](const ui::AppTheme& t) { return t.tokens->textMuted; }),
                 0, Qt::AlignVCenter);
    card->setChild(row);
    return card;
}

// Takes a translation key, not a finished text. The header role lets a screen reader present it as
// a heading.
QWidget* sectionHeader(const char* key) {
    auto* header = new ui::KitText(ui::LiveText(key), [](const ui::AppTheme& t) {
        return t.text.titleMedium.withWeight(800);
    });
    header->setRole(ui::TextRole::header);
    return header;
}

// The round success badge over the congratulations; silent for screen readers.
class EndBadge : public QWidget {
public:
    EndBadge() {
        setFixedSize(88, 88);
        // The badge is decoration, so mouse events pass through it to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The theme is looked up at each paint instead of being stored, so a repaint after a theme
        // change uses the new colours.
        const ui::AppTheme& theme = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.tokens->successWash);
        p.drawEllipse(QRectF(rect()));
        // The 48 pixel mark is centred in the 88 pixel circle: 20 + 48 + 20 = 88. A change to the
        // fixed size needs a new offset here.
        ui::paintMaterialIcon(p, QRectF(20, 20, 48, 48), icon("check_circle"),
                              theme.tokens->success, 48);
    }
};

} // namespace

// Looks up the navigator while `from` still exists, then leaves the swap to the event loop.
// Without a navigator around `from` the call does nothing.
void openSiblingLesson(const QWidget& from, const models::LessonRef& next) {
    QPointer<ui::PageNavigator> nav = ui::PageNavigator::of(&from);
    if (!nav)
        return;
    // Only the id is taken along: `next` may belong to the page that is about to go, so the queued
    // call must not refer to it.
    const qint64 id = next.id;
    // After the tap: the page that holds the tapped card goes.
    QMetaObject::invokeMethod(
        nav,
        [nav, id] {
            // The navigator can be destroyed between the tap and this call; the QPointer is then
            // null and nothing happens.
            if (nav)
                nav->replaceTop(ui::Routes::lesson(id));
        },
        Qt::QueuedConnection);
}

QString lessonQuizMeta(const models::QuizListItem& quiz) {
    const QString questions = Tr::trCount(u"questions", quiz.questionsCount);
    // A missing limit and a limit of zero or less both count as untimed and give the question
    // count alone.
    if (quiz.timeLimitSeconds && *quiz.timeLimitSeconds > 0) {
        // Adding 59 before the whole-number division rounds up: 60 seconds give 119 / 60 = 1
        // minute, 61 give 120 / 60 = 2, and 1 second still gives 1, never 0.
        const qint64 minutes = (*quiz.timeLimitSeconds + 59) / 60;
        return Tr::tr(u"lesson.quiz.meta",
                      {{QStringLiteral("questions"), questions},
                       {QStringLiteral("minutes"), Tr::trCount(u"minutes", minutes)}});
    }
    return questions;
}

LessonEndPanel::LessonEndPanel(models::LessonDetail lesson, std::function<void()> onSummary,
                               QWidget* parent)
    : ui::ScrollPage({.margins = QMargins(ui::AppSpacing::lg, ui::AppSpacing::xxl,
                                          ui::AppSpacing::lg, ui::AppSpacing::section)},
                     parent)
    , m_lesson(std::move(lesson))
    , m_onSummary(std::move(onSummary)) {
    setObjectName(QStringLiteral("lesson-end"));
    // Counts and joined texts are resolved into the cards: built again in the new language.
    ui::onLanguageChange(this, [this] { build(); });
}

LessonEndPanel::~LessonEndPanel() {
    // Ended first, while the members are still alive, because tracked work may call back into this
    // object.
    m_lifetime.end();
}

// Opens a page as work tied to this panel's lifetime and ignores the page's result. The lambda
// borrows `page` by reference and moves from it, so it may run only once and only before open()
// returns.
void LessonEndPanel::open(ui::AppPage page) {
    m_lifetime.track([&] { return ui::AppNav::open(*this, std::move(page)); },
                     [](const QVariant&) {});
}

void LessonEndPanel::build() {
    clearColumn();
    // Cleared together with the column; otherwise each language change would list the keys once
    // more.
    m_actionKeys.clear();
    QVBoxLayout* column = this->column();
    // With no automatic spacing, the gaps are just those the add methods put in, and an absent
    // section leaves none behind.
    column->setSpacing(0);
    addHeader(column);
    addNextSteps(column);
    addExperiments(column);
    // Takes up spare height below the last card, so a short page stays packed at the top.
    column->addStretch(1);
}

// The badge, the congratulations, the lesson and its completed chip.
void LessonEndPanel::addHeader(QVBoxLayout* column) {
    column->addWidget(new EndBadge, 0, Qt::AlignHCenter);
    column->addSpacing(ui::AppSpacing::lg);
    auto* title = new ui::KitText(ui::LiveText("lesson.end.title"), [](const ui::AppTheme& t) {
        return t.text.headlineSmall.withWeight(800);
    });
    title->setAlignment(Qt::AlignHCenter);
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    column->addSpacing(ui::AppSpacing::sm);
    // The lesson's title is content, so it goes to the content renderer, unlike the translated
    // heading above it.
    column->addWidget(new ui::ThemedContentText(
        m_lesson.title,
        [](const ui::AppTheme& t) { return t.text.bodyLarge.withColor(t.tokens->textMuted); }, 0,
        Qt::AlignHCenter));
    column->addSpacing(ui::AppSpacing::md);
    column->addWidget(ui::KitPieceView::lessonCompleted(), 0, Qt::AlignHCenter);
}

// What the lesson offers next, in order: its summary, exercises, first quiz, the next lesson.
QList<EndAction> LessonEndPanel::nextActions() {
    QList<EndAction> next;
    const qint64 lessonId = m_lesson.id;
    const QString lessonTitle = m_lesson.title;
    // The summary is not opened from here: the owner decides what showing it means. An empty
    // callback makes the tap do nothing.
    if (m_lesson.summary)
        next << EndAction{QStringLiteral("summary"),
                          icon("summarize"),
                          {},
                          u"blue",
                          Tr::tr(u"lesson.end.summary"),
                          Tr::tr(u"lesson.end.summary_hint"),
                          false,
                          false,
                          [this] {
                              if (m_onSummary)
                                  m_onSummary();
                          }};
    if (m_lesson.exercisesCount > 0)
        next << EndAction{QStringLiteral("exercises"),
                          icon("edit_note"),
                          {},
                          u"blue",
                          Tr::tr(u"lesson.end.exercises"),
                          Tr::trCount(u"exercises", m_lesson.exercisesCount),
                          false,
                          false,
                          [this, lessonId, lessonTitle] {
                              open(ui::Routes::lessonExercises(lessonId, lessonTitle));
                          }};
    if (!m_lesson.quizzes.isEmpty()) {
        // Only the first quiz gets a card; allQuizzesButton() leads to the rest. The reference
        // serves for the texts made now, while the handler keeps just the id.
        const models::QuizListItem& first = m_lesson.quizzes.first();
        const qint64 quizId = first.id;
        next << EndAction{QStringLiteral("quiz"),
                          icon("quiz"),
                          {},
                          u"blue",
                          Tr::tr(u"lesson.end.quiz"),
                          lessonQuizMeta(first),
                          false,
                          false,
                          [this, quizId] { open(ui::Routes::quizIntro(quizId)); }};
    }
    if (m_lesson.next) {
        const models::LessonRef ref = *m_lesson.next;
        // The subtitle is the next lesson's own title, hence the content flag on it but not on the
        // label.
        next << EndAction{QStringLiteral("next"),
                          icon("arrow_forward"),
                          {},
                          u"blue",
                          Tr::tr(u"lesson.end.next"),
                          ref.title,
                          false,
                          true,
                          [this, ref] { openSiblingLesson(*this, ref); }};
    }
    return next;
}

// The text button to every quiz of the lesson, shown when it has two or more.
QWidget* LessonEndPanel::allQuizzesButton() {
    const qint64 lessonId = m_lesson.id;
    const QString lessonTitle = m_lesson.title;
    auto* all = new ui::KitButton(ui::ButtonKind::text);
    all->setObjectName(QStringLiteral("lesson-quiz-all"));
    all->setLabel(
        ui::LiveText("lesson.quiz.all", {{QStringLiteral("n"), qint64(m_lesson.quizzes.size())}}));
    connect(all, &QAbstractButton::clicked, this, [this, lessonId, lessonTitle] {
        // The list's title is translated at the click, so it is in the language current then.
        open(ui::Routes::quizList(
            lessonId, Tr::tr(u"lesson.quiz.list_title", {{QStringLiteral("title"), lessonTitle}})));
    });
    return all;
}

// The next-steps section; the button to every quiz sits under the quiz card.
void LessonEndPanel::addNextSteps(QVBoxLayout* column) {
    // Without steps the section is left out whole, with no heading over an empty space.
    const QList<EndAction> next = nextActions();
    if (next.isEmpty())
        return;
    // Two or more quizzes mean that nextActions() has made a quiz card, so a button created here
    // is sure to be placed, and thereby owned, in the loop below.
    QWidget* allQuizzes = m_lesson.quizzes.size() >= 2 ? allQuizzesButton() : nullptr;
    column->addSpacing(ui::AppSpacing::xxl);
    column->addWidget(sectionHeader("lesson.end.next_steps"));
    column->addSpacing(ui::AppSpacing::md);
    for (int i = 0; i < next.size(); ++i) {
        // The gap goes before each card but the first: three cards get two gaps, and none trails
        // the section.
        if (i > 0)
            column->addSpacing(ui::AppSpacing::md);
        column->addWidget(endActionCard(next[i]));
        // Keys are noted in the order in which the cards appear, next steps before experiments.
        m_actionKeys << next[i].key;
        if (next[i].key == QStringLiteral("quiz") && allQuizzes)
            column->addWidget(allQuizzes, 0, Qt::AlignTrailing);
    }
}

// The lesson's experiments, one card each.
void LessonEndPanel::addExperiments(QVBoxLayout* column) {
    if (m_lesson.experiments.isEmpty())
        return;
    column->addSpacing(ui::AppSpacing::xxl);
    column->addWidget(sectionHeader("lesson.experiments.title"));
    column->addSpacing(ui::AppSpacing::md);
    bool first = true;
    for (const models::ExperimentSummary& e : m_lesson.experiments) {
        if (!first)
            column->addSpacing(ui::AppSpacing::md);
        first = false;
        // The category decides both the glyph and the hue of the tile.
        const ui::LabCategoryLook look = ui::labCategoryLook(e.category);
        const QString slug = e.slug;
        const QString title = e.title;
        // The prefix keeps a slug from clashing with a next-step key: slug "quiz" gives
        // "experiment-quiz". Title and subtitle are both content; a missing subtitle becomes an
        // empty one, which the card leaves out.
        column->addWidget(endActionCard(
            {QStringLiteral("experiment-") + slug, std::nullopt, QString::fromLatin1(look.glyph),
             QStringView(look.hue), e.title, e.subtitle.value_or(QString()), true, true,
             [this, slug, title] { open(ui::Routes::experiment(slug, title)); }}));
        m_actionKeys << QStringLiteral("experiment-") + slug;
    }
}

} // namespace orva::features::lesson
