#include "features/unit/unit_section_page.h"

#include "core/format/arabic.h"
#include "features/unit/unit_experiments.h"
#include "features/unit/unit_hub_model.h"
#include "features/unit/unit_papers.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/exercise_status_overlay.h"
#include "providers/lab_providers.h"
#include "providers/progress_overlay.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/pager_bars.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/motion.h"
#include "ui/kit/session_widgets.h"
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
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::unit {

namespace {

const ui::AppHue& sectionHue(QStringView name) {
    return *ui::AppHues::byName(name);
}

// Service texts may hold formulas: each part is read as spoken, never as TeX.
QString readerJoin(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << ui::RichMathText::plainText(p.trimmed());
    return kept.join(l10n::Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", "));
}

QWidget* sectionEmpty(const char* key, const char* icon, QStringView hue) {
    ui::EmptyStateOptions empty;
    empty.title = ui::LiveText(key);
    empty.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    empty.hue = sectionHue(hue);
    return new ui::EmptyState(empty);
}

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
    if (!completed && percent > 0) {
        ui::ThinProgressInput bar;
        bar.fraction = percent / 100.0;
        bar.hue = sectionHue(u"blue");
        bar.showPercent = true;
        v->addWidget(new ui::ThinProgress(bar, false));
    }
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QWidget* lessonRow(ui::ScreenContext& context, QWidget& from, core::Lifetime& tasks,
                   const models::LessonListItem& lesson, const models::LessonProgress& progress,
                   const std::optional<QString>& glyph) {
    const qint64 s = lesson.durationSeconds.value_or(0);
    const qint64 minutes = s > 0 ? std::max<qint64>(1, std::llround(s / 60.0)) : 0;
    std::optional<QString> duration;
    if (minutes != 0)
        duration = l10n::Tr::trCount(u"minutes", minutes);
    const int p = int(std::clamp<qint64>(progress.progressPercent, 0, 100));
    QString state;
    if (progress.completed)
        state = l10n::Tr::tr(u"widgets.state.completed");
    else if (p < 1)
        state = l10n::Tr::tr(u"widgets.state.not_started");
    else
        state = l10n::Tr::tr(u"widgets.state.in_progress", {{QStringLiteral("p"), qint64(p)}});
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

// --- Row card and group heading -----------------------------------------------------------

struct SectionRowInput {
    ui::MaterialIcon icon;
    ui::AppHue hue;
    QString title;
    QString label;
    std::function<void()> onTap;
    std::optional<QString> eyebrow;
    QWidget* badge = nullptr;
    std::optional<QString> meta;
    QWidget* extra = nullptr;
    QWidget* progress = nullptr;
    bool done = false;
};

// A green disc with a check over the icon tile's top start corner, 4 px outside it. A child of
// the card (the row would clip it), placed wherever the tile goes.
class SectionDoneMark : public QWidget {
public:
    SectionDoneMark(QWidget* tile, QWidget* card)
        : QWidget(card)
        , m_tile(tile) {
        setObjectName(QStringLiteral("unit-row-done"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kSize, kSize);
        tile->installEventFilter(this);
    }

protected:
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
        p.setPen(QPen(theme.scheme.surface, 2));
        p.setBrush(theme.tokens->success);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        ui::paintMaterialIcon(p, QRectF(rect()), ui::MaterialIcon{QStringLiteral("check")},
                              theme.tokens->onBrand, 12);
    }

private:
    static constexpr int kSize = 20;
    static constexpr int kOutside = 4;

    void place() {
        const bool rtl = m_tile->layoutDirection() == Qt::RightToLeft;
        const QPoint at = m_tile->mapTo(parentWidget(), QPoint(0, 0));
        move(rtl ? at.x() + m_tile->width() + kOutside - kSize : at.x() - kOutside,
             at.y() - kOutside);
        raise();
    }

    QWidget* m_tile;
};

// The 16-px mark of a paper saved on this device; the row's label does not mention it.
class SectionSavedMark : public QWidget {
public:
    SectionSavedMark() {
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

QList<QWidget*> exerciseRows(QWidget& from, core::Lifetime& tasks,
                             const QList<models::ExerciseListItem>& exercises,
                             const QList<models::LessonListItem>& lessons,
                             const providers::ExerciseProgressMap& overlay) {
    QList<QWidget*> rows;
    const QList<ExerciseGroup> groups = groupExercisesByLesson(exercises, lessons);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const ExerciseGroup& group = groups[g];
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

struct CategoryLook {
    const char16_t* hue;
    const char* glyph;
};

CategoryLook categoryLook(models::LabCategory category) {
    switch (category) {
    case models::LabCategory::chemistry:
        return {u"sky", "flask"};
    case models::LabCategory::mechanics:
        return {u"green", "pendulum"};
    case models::LabCategory::electricity:
        return {u"red", "bolt"};
    case models::LabCategory::optics:
        return {u"indigo", "prism"};
    case models::LabCategory::nuclear:
        return {u"violet", "atom"};
    case models::LabCategory::heat:
        break;
    }
    return {u"orange", "thermometer"};
}

QWidget* experimentCard(ui::ScreenContext& context, QWidget& from, core::Lifetime& tasks,
                        const models::ExperimentSummary& e) {
    const CategoryLook look = categoryLook(e.category);
    const models::Difficulty difficulty = models::difficultyFromWire(e.difficulty);
    std::optional<QString> duration;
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
    in.heroTag = QStringLiteral("exp-") + e.slug;
    in.semanticLabel = readerJoin({e.title, e.subtitle.value_or(QString()),
                                   duration.value_or(QString()), ui::difficultyText(difficulty)});
    in.aspectRatio = 16.0 / 9;
    in.coverShare = 0.4;
    in.descriptionSize = 13.5;
    return new ui::ImageCoverCard(in);
}

// --- Summaries ----------------------------------------------------------------------------

QWidget* summaryRow(QWidget& from, core::Lifetime& tasks, const models::SummaryListItem& item) {
    const bool map = item.kind == models::SummaryKind::mindmap;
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

// --- Quizzes and papers -------------------------------------------------------------------

QWidget* quizRow(QWidget& from, core::Lifetime& tasks, const models::QuizListItem& quiz) {
    const bool exam = quiz.defaultMode == models::QuizMode::exam;
    const QString mode =
        l10n::Tr::tr(exam ? u"widgets.quiz.mode.exam" : u"widgets.quiz.mode.practice");
    const QString meta = quizMeta(quiz);
    const std::optional<double> best = quizBestPercent(quiz);
    const bool passed = quiz.progress.bestPassed;
    const QString outcome = l10n::Tr::tr(passed ? u"widgets.quiz.passed" : u"widgets.quiz.failed");
    SectionRowInput in;
    in.icon = ui::MaterialIcon{exam ? QStringLiteral("timer") : QStringLiteral("quiz")};
    in.hue = sectionHue(u"teal");
    in.title = quiz.title;
    in.badge = ui::KitPieceView::tagChip(
        {mode, std::nullopt, sectionHue(exam ? u"orange" : u"teal"), true});
    in.meta = meta;
    if (best) {
        ui::ThinProgressInput bar;
        bar.fraction = *best / 100.0;
        bar.hue = sectionHue(passed ? u"green" : u"orange");
        bar.label = outcome;
        bar.showPercent = true;
        bar.height = 6;
        in.progress = new ui::ThinProgress(bar, false);
        in.progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    in.done = passed;
    in.label = readerJoin({quiz.title, meta, mode,
                           best ? l10n::Tr::tr(u"widgets.quiz.best",
                                               {{QStringLiteral("p"), qint64(std::lround(*best))}})
                                : QString(),
                           best ? outcome : QString()});
    in.onTap = [&from, &tasks, quiz] { openUnitQuiz(from, tasks, quiz); };
    return sectionRowCard(std::move(in));
}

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
    in.label = readerJoin(
        {exam.title, l10n::Tr::tr(look.typeKey), duration.value_or(QString()), solution});
    in.onTap = [&from, &tasks, exam] { openUnitPaper(from, tasks, exam); };
    return sectionRowCard(std::move(in));
}

QWidget* seriesRow(QWidget& from, core::Lifetime& tasks, const models::ExamSeriesEntry& series) {
    SectionRowInput in;
    in.icon = ui::MaterialIcon{QStringLiteral("folder")};
    in.hue = sectionHue(u"amber");
    in.title = series.title;
    in.meta = seriesMeta(series);
    in.label = readerJoin(
        {series.title, l10n::Tr::trCount(u"tests", series.examsCount), seriesDescription(series)});
    in.onTap = [&from, &tasks, series] { openUnitSeries(from, tasks, series); };
    return sectionRowCard(std::move(in));
}

QList<QWidget*> unitExamsWidgets(QWidget& from, core::Lifetime& tasks, const UnitExamsData& data,
                                 const models::DownloadsState* saved) {
    QList<QWidget*> rows;
    for (const UnitExamsRow& row : unitExamsRows(data)) {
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

// The saved files alone: a save under way reports its progress many times a second, which
// changes no row.
using SavedFiles = std::optional<models::DownloadsState>;

bool takeSavedFiles(SavedFiles& kept, const state::AsyncValue<models::DownloadsState>& value) {
    SavedFiles next;
    if (const auto* state = value.valueOrNull())
        next = models::DownloadsState{state->files, {}};
    const bool changed =
        next.has_value() != kept.has_value() || (next && next->files != kept->files);
    kept = std::move(next);
    return changed;
}

} // namespace

// --- UnitPageTitle ------------------------------------------------------------------------

UnitPageTitle::UnitPageTitle(UnitSection section, QWidget* parent)
    : QWidget(parent) {
    const UnitSectionInfo& info = sectionInfo(section);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::cozy);
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QString::fromLatin1(info.icon)};
    tile.hue = sectionHue(u"blue");
    tile.size = 52;
    tile.iconSize = 26;
    h->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::snug);
    auto* title = new ui::KitText(ui::LiveText(info.titleKey), [](const ui::AppTheme& t) {
        return t.text.headlineSmall.withSize(24).withWeight(800);
    });
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    column->addWidget(new ui::KitText(ui::LiveText(info.subtitleKey), [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withColor(t.scheme.onSurfaceVariant);
    }));
    h->addLayout(column, 1);
}

// --- UnitTabFrame -------------------------------------------------------------------------

UnitTabFrame::UnitTabFrame(ui::ScreenContext& context, QString storageKey, int placeholderHeight,
                           QWidget* header, Refresh onRefresh, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_storageKey(std::move(storageKey))
    , m_placeholderHeight(placeholderHeight)
    , m_header(header) {
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(m_storageKey);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::useKitScrollBars(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_refresh =
        new ui::SessionRefreshIndicator(context.container, m_scroll, std::move(onRefresh), 0);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_refresh);
}

void UnitTabFrame::showRows(const QList<QWidget*>& rows, const std::function<QWidget*()>& empty) {
    place(rows.isEmpty() ? QList<QWidget*>{empty()} : rows, false);
}

void UnitTabFrame::showLoading() {
    if (m_shown)
        return; // the previous rows or error stay while the value reloads
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::cozy);
    for (int i = 0; i < 4; ++i)
        column->addWidget(new ui::SkeletonBox(m_placeholderHeight, std::nullopt, 24));
    place({new ui::Skeleton(boxes)}, true);
}

void UnitTabFrame::showError(std::exception_ptr error) {
    place({new ui::ErrorStateView(error, [this] { m_refresh->trigger(); })}, false);
}

void UnitTabFrame::place(QList<QWidget*> items, bool placeholders) {
    const int offset = m_scroll->verticalScrollBar()->value();
    m_header->setParent(nullptr); // kept across rebuilds
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg,
                          ui::AppSpacing::section);
    v->setSpacing(0);
    v->addWidget(m_header);
    v->addSpacing(ui::AppSpacing::lg);
    auto* list = new QWidget;
    const bool stagger = !placeholders && !m_entered;
    if (stagger)
        ui::AppStaggerScope::install(list);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::cozy);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (stagger)
            ui::AppStaggerEntrance::attach(items[i], int(i));
        column->addWidget(items[i]);
    }
    v->addWidget(list);
    v->addStretch(1);
    m_scroll->setWidget(body);
    m_scroll->verticalScrollBar()->setValue(offset);
    m_items = items;
    m_placeholders = placeholders;
    m_shown = m_shown || !placeholders;
    m_entered = m_entered || stagger;
}

// --- UnitSectionPage ----------------------------------------------------------------------

UnitSectionPage::UnitSectionPage(ui::ScreenContext& context, qint64 unitId, UnitSection section,
                                 std::optional<QString> title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_unitId(unitId)
    , m_section(section) {
    if (title && !title->trimmed().isEmpty())
        m_title = title;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    state::follow(m_lifetime, context.container, providers::unitProvider(unitId),
                  [this](const state::AsyncValue<models::UnitDetail>& value) {
                      if (const auto* unit = value.valueOrNull())
                          m_unit = *unit;
                      renderHeader();
                  });
    const UnitSectionInfo& info = sectionInfo(section);
    m_frame = new UnitTabFrame(
        context, QStringLiteral("unit-%1-%2").arg(unitId).arg(QLatin1String(info.storageSuffix)),
        info.placeholderHeight, new UnitPageTitle(section), [this] { return refreshSection(); });
    m_layout->addWidget(m_frame, 1);
    followSection();
    ui::onSettingsChange(this, [this] {
        renderHeader();
        if (m_render)
            m_render();
    });
}

UnitSectionPage::~UnitSectionPage() {
    m_lifetime.end();
    m_tasks.end();
}

void UnitSectionPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The navigator is known once the page is on it.
    const auto* nav = ui::PageNavigator::of(this);
    if ((nav && nav->canPop()) != m_headerBack)
        renderHeader();
}

QString UnitSectionPage::unitTitle() const {
    if (m_unit)
        return m_unit->title;
    return m_title ? *m_title : l10n::Tr::tr(u"unit.header.fallback");
}

void UnitSectionPage::renderHeader() {
    ui::BreadcrumbHeaderInput in;
    in.title = unitTitle();
    in.mathTitle = m_unit || m_title;
    const auto* nav = ui::PageNavigator::of(this);
    in.canGoBack = nav && nav->canPop();
    m_headerBack = in.canGoBack;
    in.onBack = [this] {
        if (auto* n = ui::PageNavigator::of(this))
            n->maybePop();
    };
    auto* header = new ui::BreadcrumbHeader(in);
    if (m_header) {
        delete m_layout->replaceWidget(m_header, header); // the old item is ours to free
        m_header->hide();
        m_header->deleteLater();
    } else {
        m_layout->insertWidget(0, header);
    }
    m_header = header;
}

QCoro::Task<void> UnitSectionPage::refreshSection() {
    auto& c = m_context.container;
    switch (m_section) {
    case UnitSection::lessons:
        co_await c.reload(providers::unitLessonsProvider(m_unitId));
        break;
    case UnitSection::summaries:
        co_await c.reload(providers::unitSummariesProvider(m_unitId));
        break;
    case UnitSection::exercises:
        co_await c.reload(providers::unitExercisesProvider(m_unitId));
        break;
    case UnitSection::simulations:
        // Only the unit's list when the unit (and so its year) is not known yet.
        if (m_unit)
            c.invalidate(providers::experimentsProvider(
                providers::ExperimentsKey{std::nullopt, m_unit->schoolYearId}));
        co_await c.reload(unitExperimentsProvider(m_unitId));
        break;
    case UnitSection::quizzes: {
        // Both at once; done when both are.
        auto quizzes = c.reload(providers::unitQuizzesProvider(m_unitId));
        auto exams = c.reload(providers::unitExamsProvider(m_unitId));
        co_await std::move(quizzes);
        co_await std::move(exams);
        break;
    }
    case UnitSection::series:
    case UnitSection::prep:
        co_await c.reload(providers::examsProvider(papersFilter()));
        break;
    }
}

data::ExamsFilter UnitSectionPage::papersFilter() const {
    return data::ExamsFilter{std::nullopt, std::nullopt,
                             m_section == UnitSection::prep ? QStringLiteral("prep")
                                                            : QStringLiteral("exercise_series"),
                             m_unitId};
}

void UnitSectionPage::followSection() {
    auto& c = m_context.container;
    switch (m_section) {
    case UnitSection::lessons: {
        auto lessons = std::make_shared<state::AsyncValue<QList<models::LessonListItem>>>();
        auto overlay = std::make_shared<providers::LessonProgressMap>();
        m_render = [this, lessons, overlay] {
            m_frame->setValue<QList<models::LessonListItem>>(
                *lessons,
                [this, overlay](const QList<models::LessonListItem>& list) {
                    QList<QWidget*> rows;
                    const std::optional<QString> glyph = m_unit ? m_unit->icon : std::nullopt;
                    for (const auto& lesson : list)
                        rows << lessonRow(m_context, *this, m_tasks, lesson,
                                          effectiveProgress(lesson, *overlay), glyph);
                    return rows;
                },
                [] { return sectionEmpty("unit.lessons.empty", "play_lesson", u"blue"); });
        };
        state::follow(m_lifetime, c, providers::progressOverlayProvider,
                      [this, overlay](const providers::LessonProgressMap& map) {
                          *overlay = map;
                          if (m_render)
                              m_render();
                      });
        state::follow(m_lifetime, c, providers::unitLessonsProvider(m_unitId),
                      [this, lessons](const state::AsyncValue<QList<models::LessonListItem>>& v) {
                          *lessons = v;
                          m_render();
                      });
        break;
    }
    case UnitSection::summaries: {
        auto items = std::make_shared<state::AsyncValue<QList<models::SummaryListItem>>>();
        m_render = [this, items] {
            m_frame->setValue<QList<models::SummaryListItem>>(
                *items,
                [this](const QList<models::SummaryListItem>& list) {
                    QList<QWidget*> rows;
                    for (const auto& item : list)
                        rows << summaryRow(*this, m_tasks, item);
                    return rows;
                },
                [] { return sectionEmpty("unit.summaries.empty", "description", u"pink"); });
        };
        state::follow(m_lifetime, c, providers::unitSummariesProvider(m_unitId),
                      [this, items](const state::AsyncValue<QList<models::SummaryListItem>>& v) {
                          *items = v;
                          m_render();
                      });
        break;
    }
    case UnitSection::exercises: {
        auto exercises = std::make_shared<state::AsyncValue<QList<models::ExerciseListItem>>>();
        auto lessons = std::make_shared<QList<models::LessonListItem>>();
        auto overlay = std::make_shared<providers::ExerciseProgressMap>();
        m_render = [this, exercises, lessons, overlay] {
            m_frame->setValue<QList<models::ExerciseListItem>>(
                *exercises,
                [this, lessons, overlay](const QList<models::ExerciseListItem>& list) {
                    return exerciseRows(*this, m_tasks, list, *lessons, *overlay);
                },
                [] { return sectionEmpty("unit.exercises.empty", "edit_note", u"orange"); });
        };
        state::follow(m_lifetime, c, providers::unitLessonsProvider(m_unitId),
                      [this, lessons](const state::AsyncValue<QList<models::LessonListItem>>& v) {
                          // While it loads or after it failed the groups follow the exercises.
                          *lessons = v.hasError() || !v.valueOrNull()
                                         ? QList<models::LessonListItem>{}
                                         : *v.valueOrNull();
                          if (m_render)
                              m_render();
                      });
        state::follow(m_lifetime, c, providers::exerciseStatusOverlayProvider,
                      [this, overlay](const providers::ExerciseProgressMap& map) {
                          *overlay = map;
                          if (m_render)
                              m_render();
                      });
        state::follow(
            m_lifetime, c, providers::unitExercisesProvider(m_unitId),
            [this, exercises](const state::AsyncValue<QList<models::ExerciseListItem>>& v) {
                *exercises = v;
                m_render();
            });
        break;
    }
    case UnitSection::simulations: {
        auto items = std::make_shared<state::AsyncValue<QList<models::ExperimentSummary>>>();
        m_render = [this, items] {
            m_frame->setValue<QList<models::ExperimentSummary>>(
                *items,
                [this](const QList<models::ExperimentSummary>& list) {
                    QList<QWidget*> rows;
                    for (const auto& e : list)
                        rows << experimentCard(m_context, *this, m_tasks, e);
                    return rows;
                },
                [] { return sectionEmpty("unit.simulations.empty", "science", u"violet"); });
        };
        state::follow(m_lifetime, c, unitExperimentsProvider(m_unitId),
                      [this, items](const state::AsyncValue<QList<models::ExperimentSummary>>& v) {
                          *items = v;
                          m_render();
                      });
        break;
    }
    case UnitSection::quizzes: {
        auto quizzes = std::make_shared<state::AsyncValue<QList<models::QuizListItem>>>();
        auto entries = std::make_shared<state::AsyncValue<QList<models::ExamListEntry>>>();
        auto saved = std::make_shared<SavedFiles>();
        m_render = [this, quizzes, entries, saved] {
            m_frame->setValue<UnitExamsData>(
                combineUnitExams(*quizzes, *entries),
                [this, saved](const UnitExamsData& data) {
                    return unitExamsWidgets(*this, m_tasks, data,
                                            saved->has_value() ? &**saved : nullptr);
                },
                [] { return sectionEmpty("unit.quizzes.empty", "quiz", u"teal"); });
        };
        state::follow(m_lifetime, c, providers::downloadsProvider,
                      [this, saved](const state::AsyncValue<models::DownloadsState>& v) {
                          if (takeSavedFiles(*saved, v))
                              m_render();
                      });
        state::follow(m_lifetime, c, providers::unitQuizzesProvider(m_unitId),
                      [this, quizzes](const state::AsyncValue<QList<models::QuizListItem>>& v) {
                          *quizzes = v;
                          m_render();
                      });
        state::follow(m_lifetime, c, providers::unitExamsProvider(m_unitId),
                      [this, entries](const state::AsyncValue<QList<models::ExamListEntry>>& v) {
                          *entries = v;
                          m_render();
                      });
        break;
    }
    case UnitSection::series:
    case UnitSection::prep: {
        const bool prep = m_section == UnitSection::prep;
        auto entries = std::make_shared<state::AsyncValue<QList<models::ExamListEntry>>>();
        auto saved = std::make_shared<SavedFiles>();
        m_render = [this, entries, saved, prep] {
            m_frame->setValue<QList<models::ExamListEntry>>(
                *entries,
                [this, saved](const QList<models::ExamListEntry>& list) {
                    const models::DownloadsState* files = saved->has_value() ? &**saved : nullptr;
                    QList<QWidget*> rows;
                    for (const models::Exam& exam : papersOf(list))
                        rows << paperRow(*this, m_tasks, exam, examSaved(exam, files));
                    return rows;
                },
                [prep] {
                    return prep ? sectionEmpty("unit.prep.empty", "assignment", u"blue")
                                : sectionEmpty("unit.series.empty", "library_books", u"blue");
                });
        };
        state::follow(m_lifetime, c, providers::downloadsProvider,
                      [this, saved](const state::AsyncValue<models::DownloadsState>& v) {
                          if (takeSavedFiles(*saved, v))
                              m_render();
                      });
        state::follow(m_lifetime, c, providers::examsProvider(papersFilter()),
                      [this, entries](const state::AsyncValue<QList<models::ExamListEntry>>& v) {
                          *entries = v;
                          m_render();
                      });
        break;
    }
    }
}

} // namespace orva::features::unit
