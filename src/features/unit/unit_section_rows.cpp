/*
 * Builds the widgets that the section pages list: lesson and experiment cards with a cover, and
 * icon rows for exercises, summaries, quizzes, papers and series. The icon rows all fill a
 * SectionRowInput and pass it to sectionRowCard, which decides where each part goes. Each card or
 * row also gets one spoken label, composed through readerJoin. The tap handlers copy what they
 * need of the item but hold the page widget and the task lifetime by reference, so both must
 * outlive the rows. The widgets come back without a parent, and the caller's layout takes them
 * over.
 */
#include "features/unit/unit_section_rows.h"

#include "core/format/arabic.h"
#include "features/unit/unit_experiments.h"
#include "features/unit/unit_hub_model.h"
#include "features/unit/unit_papers.h"
#include "features/unit/unit_sections.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/exercise_status_overlay.h"
#include "providers/lab_providers.h"
#include "providers/progress_overlay.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/motion.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::unit {

// Dereferences the lookup directly, so callers must pass a name the hue table holds; this includes
// the hue names that come from examTypeLook and labCategoryLook.
const ui::AppHue& sectionHue(QStringView name) {
    return *ui::AppHues::byName(name);
}

namespace {

// Service texts may hold formulas: each part is read as spoken, never as TeX.
QString readerJoin(const QStringList& parts) {
    // Blank parts are dropped before joining, so no separator is doubled: "Lesson 1", "" and "12
    // min" give "Lesson 1, 12 min". An Arabic interface gets the Arabic comma.
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << ui::RichMathText::plainText(p.trimmed());
    return kept.join(l10n::Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", "));
}

} // namespace

QWidget* sectionEmpty(const char* key, const char* icon, QStringView hue) {
    ui::EmptyStateOptions empty;
    empty.title = ui::LiveText(key);
    empty.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    empty.hue = sectionHue(hue);
    return new ui::EmptyState(empty);
}

namespace {

// --- Lessons ------------------------------------------------------------------------------

QWidget* lessonFooter(const std::optional<QString>& duration, bool completed, int percent) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::sm);
    auto* row = new QHBoxLayout;
    row->setSpacing(ui::AppSpacing::sm);
    if (duration)
        row->addWidget(ui::KitPieceView::tagChip(
            {*duration, ui::MaterialIcon{QStringLiteral("schedule")}, sectionHue(u"blue"), false}));
    if (completed)
        row->addWidget(ui::KitPieceView::tagChip({l10n::Tr::tr(u"widgets.state.completed"),
                                                  ui::MaterialIcon{QStringLiteral("check_circle")},
                                                  sectionHue(u"green"), true}));
    row->addStretch(1);
    v->addLayout(row);
    // A completed lesson gets no bar, whatever its percentage, and neither does one at 0. At 45
    // percent the fraction is 0.45.
    if (!completed && percent > 0) {
        ui::ThinProgressInput bar;
        bar.fraction = percent / 100.0;
        bar.hue = sectionHue(u"blue");
        bar.showPercent = true;
        v->addWidget(new ui::ThinProgress(bar, false));
    }
    // The footer lies on the card, so presses must pass through it to reach the card's onTap.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

QWidget* lessonRow(ui::ScreenContext& context, QWidget& from, core::Lifetime& tasks,
                   const models::LessonListItem& lesson, const models::LessonProgress& progress,
                   const std::optional<QString>& glyph) {
    // Minutes are rounded but do not fall to 0 for a real duration: 20 s gives 1, 90 s gives 2. A
    // missing or non-positive length gives 0, which means no duration text.
    const qint64 s = lesson.durationSeconds.value_or(0);
    const qint64 minutes = s > 0 ? std::max<qint64>(1, std::llround(s / 60.0)) : 0;
    std::optional<QString> duration;
    if (minutes != 0)
        duration = l10n::Tr::trCount(u"minutes", minutes);
    // Clamped while still 64 bits wide, so a value out of range cannot wrap in the cast; 130
    // becomes 100.
    const int p = int(std::clamp<qint64>(progress.progressPercent, 0, 100));
    // Completed is tested before the percentage, so a lesson marked complete at 40 percent is read
    // out as completed.
    QString state;
    if (progress.completed)
        state = l10n::Tr::tr(u"widgets.state.completed");
    else if (p < 1)
        state = l10n::Tr::tr(u"widgets.state.not_started");
    else
        state = l10n::Tr::tr(u"widgets.state.in_progress", {{QStringLiteral("p"), qint64(p)}});
    // The ordinal is used only for the spoken label, as a word in Arabic and as digits otherwise;
    // the card itself gets the plain number.
    const QString ordinal =
        l10n::Tr::tr(u"unit.lessons.ordinal",
                     {{QStringLiteral("ordinal"),
                       l10n::Tr::isArabicUi() ? core::ArabicOrdinal::masculineWord(lesson.number)
                                              : QString::number(lesson.number)}});

    ui::CoverImageInput cover;
    cover.coverImageUrl = lesson.thumbnailUrl;
    cover.hue = sectionHue(u"blue");
    cover.glyph = glyph ? glyph : std::optional<QString>(QStringLiteral("play"));
    ui::ImageCoverCardInput in;
    in.layout = ui::ImageCoverLayout::horizontal;
    in.cover = new ui::CoverImage(context, cover);
    in.cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    in.title = lesson.title;
    in.number = int(lesson.number);
    in.description = lesson.description;
    in.footer = lessonFooter(duration, progress.completed, p);
    in.onTap = [&from, &tasks, lesson] { openUnitLesson(from, tasks, lesson); };
    in.heroTag = QStringLiteral("lesson-thumb-") + QString::number(lesson.id);
    in.semanticLabel = readerJoin({ordinal, lesson.title, duration.value_or(QString()), state});
    in.coverShare = 0.30;
    in.descriptionSize = 13.5;
    return new ui::ImageCoverCard(in);
}

namespace {

// --- Row card and group heading -----------------------------------------------------------

struct SectionRowInput {
    ui::MaterialIcon icon;
    ui::AppHue hue;
    QString title;
    // Spoken text for the card as a whole; sectionRowCard does not display it.
    QString label;
    std::function<void()> onTap;
    // When set, it takes the bold first line and the title moves below it in muted type.
    std::optional<QString> eyebrow;
    // This and the other two widget pointers are made by the row builder without a parent and end
    // up in the card's layouts, so an input can be used for one card only.
    QWidget* badge = nullptr;
    std::optional<QString> meta;
    QWidget* extra = nullptr;
    QWidget* progress = nullptr;
    // Controls the mark on the icon tile only; a solved tag or a progress bar has to be set
    // separately.
    bool done = false;
};

// A green disc with a check over the icon tile's top start corner, 4 px outside it. A child of
// the card (the row would clip it), placed wherever the tile goes.
class SectionDoneMark : public QWidget {
public:
    // The mark is the card's child but watches the tile, which sits deeper in the card; no layout
    // moves the mark, so the tile's events are its only cue.
    SectionDoneMark(QWidget* tile, QWidget* card)
        : QWidget(card)
        , m_tile(tile) {
        setObjectName(QStringLiteral("unit-row-done"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kSize, kSize);
        tile->installEventFilter(this);
    }

protected:
    // False lets the tile handle the event as well; the filter only listens.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_tile && (event->type() == QEvent::Move ||
                                  event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& theme = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2-pixel outline in the surface colour separates the disc from the tile. It is
        // centred on the ellipse's edge, so the ellipse is drawn 1 pixel inside to keep the
        // outline within the 20-pixel square.
        p.setPen(QPen(theme.scheme.surface, 2));
        p.setBrush(theme.tokens->success);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        ui::paintMaterialIcon(p, QRectF(rect()), ui::MaterialIcon{QStringLiteral("check")},
                              theme.tokens->onBrand, 12);
    }

private:
    static constexpr int kSize = 20;
    static constexpr int kOutside = 4;

    // mapTo needs the card to be an ancestor of the tile, which holds once sectionRowCard has set
    // the row as the card's child.
    void place() {
        const bool rtl = m_tile->layoutDirection() == Qt::RightToLeft;
        const QPoint at = m_tile->mapTo(parentWidget(), QPoint(0, 0));
        // Left to right with the tile at x 16, the mark starts at 12. Right to left with a 52-wide
        // tile at x 200, it starts at 200 + 52 + 4 - 20 = 236 and ends at 256, 4 past the tile.
        move(rtl ? at.x() + m_tile->width() + kOutside - kSize : at.x() - kOutside,
             at.y() - kOutside);
        // The row is added to the card after the mark, so as the later sibling it would cover it.
        raise();
    }

    QWidget* m_tile;
};

// The 16-px mark of a paper saved on this device; the row's label does not mention it.
class SectionSavedMark : public QWidget {
public:
    SectionSavedMark() {
        // A bare widget has no size of its own to offer a layout, so it is fixed to the size of
        // the icon.
        setFixedSize(kSize, kSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("unit-paper-saved"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::paintMaterialIcon(p, QRectF(rect()), ui::MaterialIcon{QStringLiteral("download_done")},
                              ui::themeOf(this).tokens->success, kSize);
    }

private:
    static constexpr int kSize = 16;
};

// Takes the input by value and uses it up. The column runs from heading and title to the meta line
// and the progress bar; a part that is not set leaves no gap, as its spacing is added along with
// it.
QWidget* sectionRowCard(SectionRowInput in) {
    ui::SoftCardInput card;
    card.inset = QMargins(16, 16, 16, 16);
    card.onTap = std::move(in.onTap);
    card.semanticLabel = in.label;
    auto* soft = new ui::SoftCard(card);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::cozy);
    ui::IconTileInput tile;
    tile.icon = in.icon;
    tile.hue = in.hue;
    tile.size = 52;
    auto* tileView = ui::KitPieceView::iconTile(tile);
    h->addWidget(tileView, 0, Qt::AlignTop);
    // The new mark is not kept in a variable: the card owns it as its parent, and it follows the
    // tile through its event filter.
    if (in.done)
        new SectionDoneMark(tileView, soft);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    if (in.eyebrow) {
        auto* top = new QHBoxLayout;
        top->setSpacing(ui::AppSpacing::sm);
        top->addWidget(new ui::KitText(ui::LiveText::literal(*in.eyebrow),
                                       [](const ui::AppTheme& t) {
                                           return t.text.titleMedium.withWeight(800);
                                       }),
                       1);
        if (in.badge)
            top->addWidget(in.badge, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addWidget(
            new ui::KitText(ui::LiveText::literal(in.title), [](const ui::AppTheme& t) {
                return t.text.bodyMedium.withSize(14.5).withColor(t.tokens->textMuted);
            }));
    } else {
        column->addWidget(
            new ui::KitText(ui::LiveText::literal(in.title), [](const ui::AppTheme& t) {
                return t.text.titleMedium.withWeight(800);
            }));
    }
    // The badge has one place in each case, since a widget can belong to one layout only: beside
    // the eyebrow for exercises, in the meta line for quizzes and papers, which set no eyebrow.
    const bool badgeInMeta = in.badge && !in.eyebrow;
    if (in.meta || in.extra || badgeInMeta) {
        column->addSpacing(ui::AppSpacing::sm);
        // The text, the extra item and the badge wrap as a whole rather than squeezing one.
        auto* line = new QWidget;
        auto* meta = new ui::WrapLayout(line, 8);
        meta->setLineSpacing(4);
        meta->setCentredRows(true);
        if (in.meta)
            meta->addWidget(
                new ui::KitText(ui::LiveText::literal(*in.meta), [](const ui::AppTheme& t) {
                    return t.text.labelMedium.withWeight(600).withColor(t.tokens->textTertiary);
                }));
        if (in.extra)
            meta->addWidget(in.extra);
        if (badgeInMeta)
            meta->addWidget(in.badge);
        column->addWidget(line);
    }
    if (in.progress) {
        column->addSpacing(ui::AppSpacing::md);
        column->addWidget(in.progress);
    }
    h->addLayout(column, 1);
    soft->setChild(row);
    return soft;
}

// A lesson's heading (right to left whatever the language: lesson titles are Arabic), or the
// shared section title.
QWidget* groupTitle(const QString& text, bool lessonStyle, bool first) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    // The first heading sits at the top of the list and needs no gap; later ones add 12 pixels to
    // the list's own spacing.
    v->setContentsMargins(0, first ? 0 : 12, 0, 0);
    if (lessonStyle) {
        auto* title = new ui::KitText(ui::LiveText::literal(text), [](const ui::AppTheme& t) {
            return t.text.titleLarge.withSize(18).withWeight(800);
        });
        title->setTextDirection(Qt::RightToLeft);
        title->setRole(ui::TextRole::header);
        v->addWidget(title);
    } else {
        ui::SectionHeader2Input header;
        header.title = text;
        // The box's margins already place the heading, so the header's own inset is set to zero.
        header.inset = QMargins();
        v->addWidget(ui::KitPieceView::sectionHeader(header));
    }
    return box;
}

QWidget* doneTag(const QString& label) {
    return ui::KitPieceView::tagChip(
        {label, ui::MaterialIcon{QStringLiteral("check_circle")}, sectionHue(u"green"), true});
}

// --- Exercises ----------------------------------------------------------------------------

} // namespace

// Returns one flat list, each group's heading followed by its cards: groups of 2 and 3 exercises
// give 7 widgets. No groups give an empty list, on which the frame shows its empty view.
QList<QWidget*> exerciseRows(QWidget& from, core::Lifetime& tasks,
                             const QList<models::ExerciseListItem>& exercises,
                             const QList<models::LessonListItem>& lessons,
                             const providers::ExerciseProgressMap& overlay) {
    QList<QWidget*> rows;
    const QList<ExerciseGroup> groups = groupExercisesByLesson(exercises, lessons);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const ExerciseGroup& group = groups[g];
        // A group with no lesson id gets a translated heading in the shared section style; a group
        // with one gets the lesson's title, or an empty text if the title is missing.
        rows << groupTitle(group.lessonId ? group.title.value_or(QString())
                                          : l10n::Tr::tr(u"unit.exercises.unit_group"),
                           group.lessonId.has_value(), g == 0);
        for (const models::ExerciseListItem& e : group.exercises) {
            const bool solved = exerciseSolved(e, overlay);
            const QString eyebrow =
                l10n::Tr::tr(u"unit.exercises.heading", {{QStringLiteral("n"), e.number}});
            const QString solvedText = l10n::Tr::tr(u"widgets.state.solved");
            SectionRowInput in;
            in.icon = ui::MaterialIcon{QStringLiteral("edit_note")};
            // Everything that is neither easy nor hard is violet, so a further difficulty value
            // needs no change here to get a colour.
            in.hue = sectionHue(e.difficulty == models::Difficulty::easy   ? u"blue"
                                : e.difficulty == models::Difficulty::hard ? u"pink"
                                                                           : u"violet");
            in.title = e.title;
            in.eyebrow = eyebrow;
            in.badge = ui::PillView::difficulty(e.difficulty);
            if (solved)
                in.extra = doneTag(solvedText);
            in.label = readerJoin({eyebrow, e.title, ui::difficultyText(e.difficulty),
                                   solved ? solvedText : QString()});
            in.onTap = [&from, &tasks, e] { openUnitExercise(from, tasks, e); };
            rows << sectionRowCard(std::move(in));
        }
    }
    return rows;
}

// --- Simulations --------------------------------------------------------------------------

QWidget* experimentCard(ui::ScreenContext& context, QWidget& from, core::Lifetime& tasks,
                        const models::ExperimentSummary& e) {
    const ui::LabCategoryLook look = ui::labCategoryLook(e.category);
    const models::Difficulty difficulty = models::difficultyFromWire(e.difficulty);
    std::optional<QString> duration;
    // An estimate that is missing or below 1 gives neither a chip nor a spoken duration.
    if (e.estimatedMinutes && *e.estimatedMinutes >= 1)
        duration = l10n::Tr::trCount(u"minutes", *e.estimatedMinutes);

    ui::CoverImageInput cover;
    cover.coverImageUrl = e.thumbnailUrl;
    cover.slug = e.slug;
    cover.hue = sectionHue(QStringView(look.hue));
    cover.glyph = QString::fromLatin1(look.glyph);
    ui::ImageCoverCardInput in;
    in.layout = ui::ImageCoverLayout::vertical;
    in.cover = new ui::CoverImage(context, cover);
    in.cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    in.tag = ui::KitPieceView::tagChip({l10n::Tr::tr(u"unit.section.simulations"),
                                        ui::MaterialIcon{QStringLiteral("science")},
                                        sectionHue(u"violet"), false});
    in.title = e.title;
    in.description = e.subtitle;
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::sm);
    if (duration)
        row->addWidget(ui::KitPieceView::tagChip(
            {*duration, ui::MaterialIcon{QStringLiteral("schedule")}, sectionHue(u"blue"), false}));
    row->addWidget(ui::PillView::difficulty(difficulty));
    row->addStretch(1);
    footer->setAttribute(Qt::WA_TransparentForMouseEvents);
    in.footer = footer;
    in.onTap = [&from, &tasks, slug = e.slug, title = e.title] {
        openExperiment(from, tasks, slug, title);
    };
    in.heroTag = ui::experimentHeroTag(e.slug);
    in.semanticLabel = readerJoin({e.title, e.subtitle.value_or(QString()),
                                   duration.value_or(QString()), ui::difficultyText(difficulty)});
    // 16.0 keeps this in floating point; 16 / 9 on integers would be 1.
    in.aspectRatio = 16.0 / 9;
    in.coverShare = 0.4;
    in.descriptionSize = 13.5;
    return new ui::ImageCoverCard(in);
}

namespace {

// --- Summaries ----------------------------------------------------------------------------

} // namespace

QWidget* summaryRow(QWidget& from, core::Lifetime& tasks, const models::SummaryListItem& item) {
    const bool map = item.kind == models::SummaryKind::mindmap;
    // The mind map test comes first, so a mind map that has a PDF still gets the mind map text.
    const QString meta = l10n::Tr::tr(map           ? u"unit.summaries.meta.mindmap"
                                      : item.hasPdf ? u"unit.summaries.meta.summary_pdf"
                                                    : u"unit.summaries.meta.summary");
    SectionRowInput in;
    in.icon =
        ui::MaterialIcon{map ? QStringLiteral("account_tree") : QStringLiteral("description")};
    in.hue = sectionHue(map ? u"violet" : u"pink");
    in.title = item.title;
    in.meta = meta;
    in.label = readerJoin({item.title, meta});
    in.onTap = [&from, &tasks, item] { openUnitSummary(from, tasks, item); };
    return sectionRowCard(std::move(in));
}

namespace {

// --- Quizzes and papers -------------------------------------------------------------------

QWidget* quizRow(QWidget& from, core::Lifetime& tasks, const models::QuizListItem& quiz) {
    const bool exam = quiz.defaultMode == models::QuizMode::exam;
    const QString mode =
        l10n::Tr::tr(exam ? u"widgets.quiz.mode.exam" : u"widgets.quiz.mode.practice");
    const QString meta = quizMeta(quiz);
    const std::optional<double> best = quizBestPercent(quiz);
    const bool passed = quiz.progress.bestPassed;
    // This text is computed even without a best result, but the label then leaves it out, so an
    // untried quiz is not announced as failed.
    const QString outcome = l10n::Tr::tr(passed ? u"widgets.quiz.passed" : u"widgets.quiz.failed");
    SectionRowInput in;
    in.icon = ui::MaterialIcon{exam ? QStringLiteral("timer") : QStringLiteral("quiz")};
    in.hue = sectionHue(u"teal");
    in.title = quiz.title;
    in.badge = ui::KitPieceView::tagChip(
        {mode, std::nullopt, sectionHue(exam ? u"orange" : u"teal"), true});
    in.meta = meta;
    // A best result of 72 fills 0.72 of the bar, green when passed and orange when not. Without a
    // result there is no bar, which sets an untried quiz apart from one with 0 percent.
    if (best) {
        ui::ThinProgressInput bar;
        bar.fraction = *best / 100.0;
        bar.hue = sectionHue(passed ? u"green" : u"orange");
        bar.label = ui::LiveText(passed ? "widgets.quiz.passed" : "widgets.quiz.failed");
        bar.showPercent = true;
        bar.height = 6;
        in.progress = new ui::ThinProgress(bar, false);
        in.progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    in.done = passed;
    // The best result is rounded for speech, so 66.6 is read as 67.
    in.label = readerJoin({quiz.title, meta, mode,
                           best ? l10n::Tr::tr(u"widgets.quiz.best",
                                               {{QStringLiteral("p"), qint64(std::lround(*best))}})
                                : QString(),
                           best ? outcome : QString()});
    in.onTap = [&from, &tasks, quiz] { openUnitQuiz(from, tasks, quiz); };
    return sectionRowCard(std::move(in));
}

} // namespace

// Serves both the papers pages and the mixed quizzes list. The caller looks up `saved`, so this
// row does not update by itself when a download finishes; it has to be built again.
QWidget* paperRow(QWidget& from, core::Lifetime& tasks, const models::Exam& exam, bool saved) {
    const ExamTypeLook look = examTypeLook(exam.type);
    const std::optional<QString> duration = examDurationText(exam);
    const QString solution =
        exam.hasSolution ? l10n::Tr::tr(u"widgets.exam.with_solution") : QString();
    SectionRowInput in;
    in.icon = ui::MaterialIcon{QStringLiteral("description")};
    in.hue = sectionHue(look.hue);
    in.title = exam.title;
    in.meta = examMeta(exam);
    if (exam.hasSolution)
        in.badge = ui::KitPieceView::tagChip({solution, std::nullopt, sectionHue(u"green"), true});
    if (saved)
        in.extra = new SectionSavedMark;
    // The label names the paper's type and duration separately instead of reusing the meta line.
    in.label = readerJoin(
        {exam.title, l10n::Tr::tr(look.typeKey), duration.value_or(QString()), solution});
    in.onTap = [&from, &tasks, exam] { openUnitPaper(from, tasks, exam); };
    return sectionRowCard(std::move(in));
}

namespace {

QWidget* seriesRow(QWidget& from, core::Lifetime& tasks, const models::ExamSeriesEntry& series) {
    SectionRowInput in;
    in.icon = ui::MaterialIcon{QStringLiteral("folder")};
    in.hue = sectionHue(u"amber");
    in.title = series.title;
    in.meta = seriesMeta(series);
    // The spoken label is put together from the title, the number of tests and the description
    // instead of the meta line.
    in.label = readerJoin(
        {series.title, l10n::Tr::trCount(u"tests", series.examsCount), seriesDescription(series)});
    in.onTap = [&from, &tasks, series] { openUnitSeries(from, tasks, series); };
    return sectionRowCard(std::move(in));
}

} // namespace

// Gives one widget for each row of unitExamsRows, in its order. A null `saved` is accepted and
// handed to examSaved as it is.
QList<QWidget*> unitExamsWidgets(QWidget& from, core::Lifetime& tasks, const UnitExamsData& data,
                                 const models::DownloadsState* saved) {
    QList<QWidget*> rows;
    for (const UnitExamsRow& row : unitExamsRows(data)) {
        // get_if gives null unless the row holds that type, so at most one branch fits a row. A
        // new row type needs a branch here, or it is skipped without notice.
        if (const auto* heading = std::get_if<UnitGroupHeading>(&row))
            rows << groupTitle(l10n::Tr::tr(heading->key), false, heading->first);
        else if (const auto* quiz = std::get_if<models::QuizListItem>(&row))
            rows << quizRow(from, tasks, *quiz);
        else if (const auto* exam = std::get_if<models::Exam>(&row))
            rows << paperRow(from, tasks, *exam, examSaved(*exam, saved));
        else if (const auto* series = std::get_if<models::ExamSeriesEntry>(&row))
            rows << seriesRow(from, tasks, *series);
    }
    return rows;
}

} // namespace orva::features::unit
