/*
 * Turns model data into finished card widgets. Each builder takes a snapshot of its model, brings
 * the numbers into range, creates the child widgets in display order and composes a separate
 * sentence for screen readers beside the visible texts. Small local helpers supply the hue, the
 * muted style and the joining of spoken parts. The activity list takes its titles from the library
 * rules and asks activityOpens which rows may react to a tap. Taps leave through callbacks given
 * by the caller, so nothing here navigates by itself.
 */
#include "features/library/library_cards.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"
#include "models/lab_category.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/list_card.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/cards/unit_rules.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/progress_track.h"
#include "ui/mathtext/math_markup.h"
#include "ui/navigation/external_links.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::library {

using l10n::Tr;

namespace {

// The lookup result is dereferenced at once, so the name must be one that AppHues knows. The
// callers here pass the literal "blue".
ui::AppHue hue(QStringView name) {
    return *ui::AppHues::byName(name);
}

// ", " or, in Arabic, "، ".
QString listJoin(const QStringList& parts) {
    // The result is meant for spoken sentences; the visible meta line of an activity uses its own
    // dot separator.
    return parts.join(Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", "));
}

// A hairline, across or down.
class Rule : public QWidget {
public:
    // Only the thickness is fixed. The length is left to the layout, so the same class serves
    // under the heading block and between the figures.
    explicit Rule(Qt::Orientation orientation, QWidget* parent = nullptr)
        : QWidget(parent) {
        if (orientation == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedWidth(1);
        // A press on the line reaches the widget beneath it instead of stopping here.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The colour is looked up at each paint, so a repaint after a theme change picks up the new
    // hairline colour without any stored state.
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ui::themeOf(this).tokens->hairline);
    }
};

// The returned style is run after this function has ended, so the flag is captured by value; a
// reference to the parameter would dangle.
ui::StyleOf mutedStyle(bool small = false) {
    return [small](const ui::AppTheme& t) {
        return (small ? t.text.bodySmall : t.text.bodyMedium).withColor(t.tokens->textMuted);
    };
}

// What a reader says for one figure: its label and its value.
QString statSemantics(const char* label, const QString& value) {
    // The label arrives as a translation key and is translated here, before it is placed in the
    // sentence; the value must already be display text.
    return Tr::tr(u"library.stats.semantics",
                  {{QStringLiteral("label"), Tr::tr(QString::fromLatin1(label))},
                   {QStringLiteral("value"), value}});
}

} // namespace

// --- Progress summary ---------------------------------------------------------------------

ProgressBounds progressBounds(const models::LibraryStats& stats) {
    // The total is raised to 0 first because std::clamp requires its lower bound not to exceed the
    // upper one. With 12 completed of 10 the result is 10 of 10; with 5 completed of -3 it is 0 of
    // 0.
    const qint64 total = std::max<qint64>(stats.lessonsTotal, 0);
    return {std::clamp<qint64>(stats.lessonsCompleted, 0, total), total};
}

// The value is shown literally while the label is a translation key. The spoken text becomes the
// accessible name, which is also where spoken() reads it back.
StatFigure::StatFigure(QString value, const char* label, QString spoken, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::xs, 0, ui::AppSpacing::xs, 0);
    column->setSpacing(ui::AppSpacing::xs);
    auto* shown = new ui::KitText(ui::LiveText::literal(std::move(value)), [](const auto& t) {
        return ui::AppTypography::tabular(
            t.text.titleLarge.withWeight(800).withColor(t.scheme.onSurface));
    });
    // value() finds this text by its object name, so both places must change together.
    shown->setObjectName(QStringLiteral("value"));
    // Keeps digits and signs in left-to-right order even when the interface is Arabic.
    shown->setTextDirection(Qt::LeftToRight);
    shown->setAlignment(Qt::AlignHCenter);
    shown->setMaxLines(1);
    auto* caption = new ui::KitText(ui::LiveText(label), mutedStyle(true));
    caption->setAlignment(Qt::AlignHCenter);
    caption->setMaxLines(2);
    column->addWidget(shown);
    column->addWidget(caption);
    column->addStretch(1);
    setAccessibleName(spoken);
    ui::makeTappable(this, {});
}

// Reads the text from the child rather than from a copy in a field. The pointer is used unchecked,
// which relies on the constructor always creating a child with this name.
QString StatFigure::value() const {
    return findChild<ui::KitText*>(QStringLiteral("value"))->text();
}

ProgressSummaryCard::ProgressSummaryCard(const models::LibraryStats& stats,
                                         std::optional<QString> yearName,
                                         std::optional<QString> streamName, QWidget* parent)
    : QWidget(parent) {
    auto* card = new ui::SoftCard({});
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    // A missing name and one made only of spaces both become an empty string, which addHeading
    // treats as no name.
    addHeading(column, yearName.value_or(QString()).trimmed(),
               streamName.value_or(QString()).trimmed());
    addLessonsBar(column, progressBounds(stats));
    column->addSpacing(ui::AppSpacing::xs);
    column->addWidget(new Rule(Qt::Horizontal));
    column->addLayout(figuresRow(stats));

    card->setChild(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Adding the card to this layout makes the widget its parent, and with that its owner.
    outer->addWidget(card);
}

// The year's name, or the generic title without one; the stream under it when there is one.
void ProgressSummaryCard::addHeading(QVBoxLayout* column, const QString& year,
                                     const QString& stream) {
    const ui::StyleOf headingStyle = [](const ui::AppTheme& t) {
        return t.text.titleLarge.withWeight(800).withColor(t.scheme.onSurface);
    };
    // The year's name is data and is shown as it stands. The fallback widget gets the translation
    // key instead, while m_heading stores the text already translated, so heading() returns a
    // plain string in both cases.
    if (!year.isEmpty()) {
        m_heading = year;
        auto* heading = new ui::ThemedContentText(year, headingStyle);
        heading->setHeading(true);
        column->addWidget(heading);
    } else {
        m_heading = Tr::tr(u"library.progress.title");
        auto* heading = new ui::KitText(ui::LiveText("library.progress.title"), headingStyle);
        heading->setRole(ui::TextRole::header);
        column->addWidget(heading);
    }
    if (!stream.isEmpty()) {
        m_stream = new ui::KitText(ui::LiveText::literal(stream), mutedStyle());
        column->addWidget(m_stream);
    }
}

// The completed lessons' bar, or a note when the year has no lessons.
void ProgressSummaryCard::addLessonsBar(QVBoxLayout* column, const ProgressBounds& b) {
    // The total is never negative here, so this catches exactly 0. Leaving early avoids dividing
    // by zero below and keeps m_bar null, which bar() and barSpoken() depend on.
    if (b.total < 1) {
        m_none = new ui::KitText(ui::LiveText("library.progress.none"), mutedStyle());
        column->addWidget(m_none);
        return;
    }
    // Both counts are converted before the division, since dividing integers would give 0 for
    // every unfinished year. For 3 of 12 lessons the bar gets 0.25.
    m_bar = new ui::ThinProgress(
        {double(b.done) / double(b.total), hue(u"blue"), std::nullopt, true, 6}, true);
    // A reader hears the two counts rather than a fraction, and barSpoken() returns this same
    // name.
    m_bar->setAccessibleName(
        Tr::tr(u"library.progress.semantics",
               {{QStringLiteral("done"), b.done}, {QStringLiteral("total"), b.total}}));
    column->addWidget(m_bar);
}

// The four figures (quizzes, average, lab runs, streak) with rules between them.
QHBoxLayout* ProgressSummaryCard::figuresRow(const models::LibraryStats& stats) {
    // The layout is created without a parent; the constructor adds it to the card's column, which
    // then takes it over.
    auto* figures = new QHBoxLayout;
    figures->setSpacing(0);
    // Captures by reference, so it must stay local to this function. It appends to m_figures in
    // display order, and that order is what figures() exposes.
    const auto add = [&](QString value, const char* label, QString spoken) {
        // The list is empty only before the first figure, so four figures get three rules. The
        // check has to come before the append below.
        if (!m_figures.isEmpty())
            figures->addWidget(new Rule(Qt::Vertical));
        auto* figure = new StatFigure(std::move(value), label, std::move(spoken));
        m_figures << figure;
        // The equal stretch shares the width among the figures, while the rules keep their single
        // pixel.
        figures->addWidget(figure, 1);
    };
    const QString quizzes = QString::number(stats.quizzesTaken);
    add(quizzes, "library.stats.quizzes", statSemantics("library.stats.quizzes", quizzes));
    // Without an average the figure shows a short placeholder. The spoken sentence below uses a
    // different wording for that case, as the placeholder may mean little when heard.
    const QString average = stats.averagePercent ? core::formatPercent(*stats.averagePercent, 0)
                                                 : Tr::tr(u"library.stats.none");
    add(average, "library.stats.average",
        statSemantics("library.stats.average",
                      stats.averagePercent ? average : Tr::tr(u"library.stats.average_none")));
    const QString runs = QString::number(stats.labRuns);
    add(runs, "library.stats.lab_runs", statSemantics("library.stats.lab_runs", runs));
    // A negative streak is shown and spoken as 0 days.
    const qint64 current = std::max<qint64>(stats.streak.current, 0);
    QStringList streak{Tr::tr(u"widgets.streak.semantics",
                              {{QStringLiteral("days"), Tr::trCount(u"days", current)}})};
    // The best streak is only spoken; the figure shows the current one. With current 3 and best 8
    // the figure reads "3" and the spoken text has two parts. With best at 0 the second part is
    // dropped.
    if (stats.streak.best > 0)
        streak << Tr::tr(u"widgets.streak.best",
                         {{QStringLiteral("days"), Tr::trCount(u"days", stats.streak.best)}});
    add(QString::number(current), "library.stats.streak", listJoin(streak));
    return figures;
}

// Empty when the year has no lessons, because no bar was created then.
QString ProgressSummaryCard::barSpoken() const {
    return m_bar ? m_bar->accessibleName() : QString();
}

// --- Resume card --------------------------------------------------------------------------

ResumeCard::ResumeCard(ui::ScreenContext& context, const models::ContinueLearning& lesson,
                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    // Thumbnail, bar, label and spoken text all derive from this one clamped number, so they
    // cannot disagree. A stored 130 becomes 100 and a bar value of 1.0. The field must be set
    // before the thumbnail is made, which takes it as an argument.
    const qint64 percent = std::clamp<qint64>(lesson.progressPercent, 0, 100);
    m_barValue = double(percent) / 100;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    m_thumb = ui::LessonThumb::make(context, lesson.thumbnailUrl, m_barValue);
    row->addWidget(m_thumb, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::xs);
    texts->addWidget(new ui::ThemedContentText(lesson.title, [](const ui::AppTheme& t) {
        return t.text.titleMedium.withWeight(700).withColor(t.scheme.onSurface);
    }));
    const QString unit = lesson.unitTitle.trimmed();
    // A blank unit title adds no line and leaves m_unit null.
    if (!unit.isEmpty()) {
        m_unit = new ui::KitText(ui::LiveText::literal(unit), mutedStyle(true));
        m_unit->setMaxLines(1);
        texts->addWidget(m_unit);
    }
    auto* progress = new QHBoxLayout;
    progress->setSpacing(ui::AppSpacing::sm);
    auto* bar = new ui::AppProgressBar(6);
    // Animation is switched off before the value is set, so the order of these two calls matters.
    bar->setAnimate(false);
    bar->setValue(m_barValue);
    progress->addWidget(bar, 1, Qt::AlignVCenter);
    // The label takes the percentage itself and the bar takes the fraction: 45 here corresponds to
    // 0.45 there.
    m_percent = new ui::KitText(
        ui::LiveText::literal(core::formatPercent(double(percent), 0)), [](const auto& t) {
            return ui::AppTypography::tabular(
                t.text.labelMedium.withWeight(700).withColor(t.tokens->brandInk));
        });
    m_percent->setTextDirection(Qt::LeftToRight);
    progress->addWidget(m_percent);
    texts->addLayout(progress);
    row->addLayout(texts, 1);

    // The title may hold math markup, so it is converted to its spoken form first. The trimmed
    // unit is passed even when it is empty.
    const QString spoken =
        ui::cardSemantics({ui::markup::spokenText(lesson.title), unit,
                           Tr::tr(u"library.continue.progress", {{QStringLiteral("p"), percent}})});
    m_card = ui::makeCardSurface({.semanticLabel = spoken, .onTap = std::move(onTap)}, body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
}

// --- Units progress -----------------------------------------------------------------------

ui::ListCardRow* makeUnitProgressRow(const models::UnitSummary& unit,
                                     std::function<void(const models::UnitSummary&)> onOpen) {
    // This flag decides progress bar, value and tap together, so a closed unit cannot end up with
    // only some of them.
    const bool open = ui::isUnitOpen(unit);
    const int percent = ui::unitPercent(unit);
    // For an open unit this text is both shown and spoken. For a closed one it is only spoken,
    // since the visible value below is built from the translation key.
    const QString value =
        open ? ui::ThinProgress::percentText(percent / 100.0) : Tr::tr(u"library.units.soon");
    ui::ListCardRowInput in;
    in.leading = new ui::UnitNumberSquare(unit.number, open);
    in.title = ui::LiveText::literal(unit.title);
    in.mathTitle = true;
    if (open) {
        in.progress =
            new ui::ThinProgress({percent / 100.0, hue(u"blue"), std::nullopt, false, 6}, false);
        in.value = new ui::ListCardValue(false, ui::LiveText::literal(value),
                                         [](const ui::AppTheme& t) { return t.tokens->brandInk; });
        // The unit is copied into the closure because the row outlives the reference passed in.
        // The callback can be moved, as this is its last use.
        in.onTap = [onOpen = std::move(onOpen), unit] { onOpen(unit); };
    } else {
        in.value = new ui::ListCardValue(true, ui::LiveText("library.units.soon"));
    }
    in.semanticLabel = ui::LiveText::literal(
        listJoin({ui::unitOrdinal(unit.number), ui::markup::spokenText(unit.title), value}));
    // The object name carries the unit's id, not its number, so a unit with id 7 is found as
    // "unit-7".
    auto* row = new ui::ListCardRow(std::move(in));
    row->setObjectName(QStringLiteral("unit-%1").arg(unit.id));
    return row;
}

// The callback is copied for each row. Moving it into the first row would leave the later ones
// without a usable action.
ui::ListCard* makeUnitsProgressCard(const QList<models::UnitSummary>& units,
                                    std::function<void(const models::UnitSummary&)> onOpen) {
    QList<QWidget*> rows;
    for (const models::UnitSummary& unit : units)
        rows << makeUnitProgressRow(unit, onOpen);
    return new ui::ListCard(rows);
}

// --- Recent activity ----------------------------------------------------------------------

QStringList activityMeta(const ContinueActivity& activity) {
    // A quiz yields two entries, mode and date. Any mode other than "exam" reads as practice.
    QStringList meta;
    if (const auto* quiz = std::get_if<QuizActivity>(&activity)) {
        meta << Tr::tr(quiz->attempt.mode == u"exam" ? u"widgets.quiz.mode.exam"
                                                     : u"widgets.quiz.mode.practice");
        meta << ui::formatLocalDate(quiz->attempt.submittedAt);
        return meta;
    }
    // The quiz branch has returned, so the variant holds a run. It yields one to three entries,
    // because category and date are left out when absent.
    const auto& e = std::get<ExperimentActivity>(activity);
    if (e.run.category)
        meta << Tr::tr(QStringLiteral("library.lab.category.") +
                       models::labCategoryName(*e.run.category));
    // This looks at everFinished and not at the run shown, so an unfinished latest run still reads
    // as finished when an earlier one was completed.
    meta << Tr::tr(e.everFinished ? u"library.lab.finished" : u"library.lab.unfinished");
    if (e.run.createdAt)
        meta << ui::formatLocalDate(*e.run.createdAt);
    return meta;
}

bool activityOpens(const ContinueActivity& activity) {
    if (const auto* e = std::get_if<ExperimentActivity>(&activity))
        return !e->run.slug.isEmpty();
    return true;
}

ui::ListCard* makeActivityList(const QList<ContinueActivity>& activities,
                               std::function<void(const ContinueActivity&)> onOpen) {
    QList<QWidget*> rows;
    for (const ContinueActivity& activity : activities) {
        const bool quiz = std::holds_alternative<QuizActivity>(activity);
        ui::IconTileInput tile;
        tile.icon = ui::MaterialIcon{quiz ? QStringLiteral("quiz") : QStringLiteral("science")};
        tile.hue = hue(u"blue");
        tile.size = 40;
        ui::ListCardRowInput in;
        in.leading = ui::KitPieceView::iconTile(tile);
        const QString title = activityTitle(activity);
        in.title = ui::LiveText::literal(title);
        in.mathTitle = true;
        const QStringList meta = activityMeta(activity);
        in.meta = ui::LiveText::literal(meta.join(QStringLiteral(" · ")));
        // Collects the same facts as the visible row, in the same order, but with the title in
        // spoken form and the meta entries kept separate instead of joined by dots.
        QList<std::optional<QString>> spoken{ui::markup::spokenText(title)};
        for (const QString& m : meta)
            spoken << m;
        // Only a quiz has a score, so a run's row has no value at its end.
        if (quiz) {
            const QString percent =
                core::formatPercent(std::get<QuizActivity>(activity).attempt.percent, 0);
            in.value = new ui::ListCardValue(false, ui::LiveText::literal(percent));
            spoken << percent;
        }
        // A row that leads nowhere stays in the list without an action. The closure copies
        // callback and activity, since the loop reference does not last until the tap.
        if (activityOpens(activity))
            in.onTap = [onOpen, activity] { onOpen(activity); };
        in.semanticLabel = ui::LiveText::literal(ui::cardSemantics(spoken));
        rows << new ui::ListCardRow(std::move(in));
    }
    return new ui::ListCard(rows);
}

// Overwrites any margins set in the options. The tab must not have a layout yet, because Qt does
// not install a second one on the same widget.
ui::ScrollPage* libraryTabPage(QWidget* tab, QWidget* content, ui::ScrollPageOptions options) {
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                       ui::AppSpacing::xxl};
    auto* page = new ui::ScrollPage(std::move(options));
    page->column()->addWidget(content);
    // Takes up the spare height, so short content stays at the top.
    page->column()->addStretch(1);
    auto* outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
    return page;
}

} // namespace orva::features::library
