#include "features/unit/unit_screen.h"

#include "core/feedback/haptics.h"
#include "data/physics_api.h"
#include "features/unit/offline/unit_download_action.h"
#include "features/unit/unit_experiments.h"
#include "features/unit/unit_hub_views.h"
#include "features/unit/unit_sections.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/exam_providers.h"
#include "providers/lab_providers.h"
#include "providers/review_marks_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/pager_bars.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/motion.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/safe_area.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::unit {

namespace {

constexpr int hubLift = UnitHero::overlap;

const ui::AppHue& hubBlue() {
    return *ui::AppHues::byName(u"blue");
}

int hubBodyHeightAt(const QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

std::optional<QString> nonBlank(const std::optional<QString>& text) {
    if (text && !text->trimmed().isEmpty())
        return text;
    return std::nullopt;
}

// The band with the cards raised over its last pixels; the cards are the band's siblings,
// stacked above it, so that a tap on their upper part reaches them.
class HubBody : public QWidget {
public:
    HubBody(UnitHero* hero, QWidget* cards, int bottom, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hero(hero)
        , m_cards(cards)
        , m_bottom(bottom) {
        hero->setParent(this);
        cards->setParent(this);
        cards->raise();
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return hubBodyHeightAt(m_hero, width) - hubLift +
               hubBodyHeightAt(m_cards, std::max(0, width - 32)) + m_bottom;
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int w = width();
        const int heroH = hubBodyHeightAt(m_hero, w);
        m_hero->setGeometry(0, 0, w, heroH);
        const int cardsW = std::max(0, w - 32);
        m_cards->setGeometry(16, heroH - hubLift, cardsW, hubBodyHeightAt(m_cards, cardsW));
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            resizeEvent(nullptr);
        }
        return QWidget::event(e);
    }

private:
    UnitHero* m_hero;
    QWidget* m_cards;
    int m_bottom;
};

QWidget* hubColumn(const QList<QWidget*>& items, bool stagger, int spacing) {
    auto* column = new QWidget;
    if (stagger)
        ui::AppStaggerScope::install(column);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (stagger)
            ui::AppStaggerEntrance::attach(items[i], static_cast<int>(i));
        v->addWidget(items[i]);
    }
    return column;
}

QString actionLabel(bool done, bool started) {
    return l10n::Tr::tr(done      ? u"unit.section.done"
                        : started ? u"unit.section.continue"
                                  : u"unit.section.start");
}

} // namespace

UnitScreen::UnitScreen(ui::ScreenContext& context, qint64 unitId, std::optional<QString> title,
                       std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_unitId(unitId)
    , m_title(nonBlank(title))
    , m_subtitle(nonBlank(subtitle)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    state::follow(
        m_lifetime, context.container, providers::unitProvider(unitId),
        [this](const state::AsyncValue<models::UnitDetail>& value) { unitChanged(value); });
    // Texts, and the cover tile's palette, are read when the hub is built; the placeholders
    // follow by themselves (a new shimmer would start over).
    ui::onSettingsChange(this, [this] {
        if (m_content && m_mode != Mode::skeleton)
            rebuild();
    });
}

UnitScreen::~UnitScreen() {
    m_lifetime.end();
    m_summariesLifetime.end();
    m_contentLifetime.end();
    m_tasks.end();
}

void UnitScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The error's app bar learns on the navigator whether it has a way back.
    if (m_mode == Mode::error)
        rebuild();
}

QString UnitScreen::screenTitle() const {
    return m_title ? *m_title : l10n::Tr::tr(u"unit.header.fallback");
}

QCoro::Task<void> UnitScreen::refresh() {
    auto& c = m_context.container;
    std::optional<qint64> yearId;
    if (const auto* unit = m_unit.valueOrNull())
        yearId = unit->schoolYearId;
    c.invalidate(providers::unitLessonsProvider(m_unitId));
    c.invalidate(providers::unitSummariesProvider(m_unitId));
    c.invalidate(providers::unitExercisesProvider(m_unitId));
    c.invalidate(providers::unitQuizzesProvider(m_unitId));
    c.invalidate(providers::examsProvider(
        data::ExamsFilter{std::nullopt, std::nullopt, QStringLiteral("prep"), m_unitId}));
    c.invalidate(providers::examsProvider(data::ExamsFilter{
        std::nullopt, std::nullopt, QStringLiteral("exercise_series"), m_unitId}));
    c.invalidate(unitExperimentsProvider(m_unitId));
    if (yearId)
        c.invalidate(
            providers::experimentsProvider(providers::ExperimentsKey{std::nullopt, yearId}));
    // A failure shows through the watched value.
    co_await c.reload(providers::unitProvider(m_unitId));
}

void UnitScreen::unitChanged(const state::AsyncValue<models::UnitDetail>& value) {
    m_unit = value;
    if (const auto* unit = value.valueOrNull(); unit && !value.hasError())
        followContent(*unit);
    rebuild();
}

void UnitScreen::followContent(const models::UnitDetail& unit) {
    auto& c = m_context.container;
    if (!m_following) {
        m_following = true;
        const auto listOf = [this](auto& slot) {
            return [this, &slot](const auto& value) {
                using List = std::decay_t<decltype(*value.valueOrNull())>;
                slot = value.hasError() || !value.valueOrNull()
                           ? std::optional<List>()
                           : std::optional<List>(*value.valueOrNull());
                rebuild();
            };
        };
        state::follow(m_contentLifetime, c, providers::unitLessonsProvider(m_unitId),
                      listOf(m_lessons));
        state::follow(m_contentLifetime, c, providers::unitExercisesProvider(m_unitId),
                      listOf(m_exercises));
        state::follow(m_contentLifetime, c, providers::unitQuizzesProvider(m_unitId),
                      listOf(m_quizzes));
        state::follow(m_contentLifetime, c, unitExperimentsProvider(m_unitId),
                      [this](const state::AsyncValue<QList<models::ExperimentSummary>>& value) {
                          m_experiments = value;
                          rebuild();
                      });
        state::follow(m_contentLifetime, c, providers::progressOverlayProvider,
                      [this](const providers::LessonProgressMap& overlay) {
                          m_lessonOverlay = overlay;
                          rebuild();
                      });
        state::follow(m_contentLifetime, c, providers::exerciseStatusOverlayProvider,
                      [this](const providers::ExerciseProgressMap& overlay) {
                          m_exerciseOverlay = overlay;
                          rebuild();
                      });
        state::follow(m_contentLifetime, c, providers::reviewMarksProvider,
                      [this](const QList<providers::ReviewMark>&) {
                          m_reviewCount =
                              m_context.container.notifierHandle(providers::reviewMarksProvider)
                                  ->countForUnit(m_unitId);
                          rebuild();
                      });
    }
    const bool wantsSummaries = unit.counts.summaries + unit.counts.mindmaps >= 1;
    if (wantsSummaries && !m_followingSummaries) {
        m_followingSummaries = true;
        state::follow(m_summariesLifetime, c, providers::unitSummariesProvider(m_unitId),
                      [this](const state::AsyncValue<QList<models::SummaryListItem>>& value) {
                          m_summaries =
                              value.hasError() || !value.valueOrNull()
                                  ? OptList<models::SummaryListItem>()
                                  : OptList<models::SummaryListItem>(*value.valueOrNull());
                          rebuild();
                      });
    } else if (!wantsSummaries && m_followingSummaries) {
        m_followingSummaries = false;
        m_summariesLifetime.end();
        m_summaries.reset();
    }
}

void UnitScreen::rebuild() {
    // The follows above fire at once while they are set up; one build at the end is enough.
    if (m_rebuilding)
        return;
    const models::UnitDetail* unit = m_unit.valueOrNull();
    if (unit) {
        if (m_mode == Mode::hub && m_scroll)
            m_scrollOffset = m_scroll->verticalScrollBar()->value();
        m_rebuilding = true;
        QWidget* body = buildHubBody(*unit);
        m_rebuilding = false;
        if (m_mode != Mode::hub || !m_scroll) {
            m_scroll = new QScrollArea;
            m_scroll->setObjectName(QStringLiteral("unit-%1-hub").arg(m_unitId));
            m_scroll->setFrameShape(QFrame::NoFrame);
            m_scroll->setWidgetResizable(true);
            m_scroll->setFocusPolicy(Qt::NoFocus);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            ui::useKitScrollBars(m_scroll);
            m_scroll->viewport()->setAutoFillBackground(false);
            m_refresh = new ui::SessionRefreshIndicator(
                m_context.container, m_scroll, [this] { return refresh(); },
                ui::safeAreaInsets(this).top());
            setContent(m_refresh, Mode::hub);
        }
        body->setAutoFillBackground(false);
        m_scroll->setWidget(body);
        m_scroll->verticalScrollBar()->setValue(m_scrollOffset);
        ++m_hubBuilds;
        return;
    }
    m_scroll = nullptr;
    m_refresh = nullptr;
    m_hero = nullptr;
    m_cards.clear();
    m_sectionError = nullptr;
    m_summaryButton = nullptr;
    m_model.reset();
    if (m_unit.hasError())
        setContent(buildError(m_unit.error()), Mode::error);
    else
        setContent(buildSkeleton(), Mode::skeleton);
}

void UnitScreen::setContent(QWidget* content, Mode mode) {
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_mode = mode;
    m_layout->addWidget(content);
}

QWidget* UnitScreen::buildHubBody(const models::UnitDetail& unit) {
    const OptList<models::ExperimentSummary> experiments =
        m_experiments.hasError() || !m_experiments.valueOrNull()
            ? OptList<models::ExperimentSummary>()
            : OptList<models::ExperimentSummary>(*m_experiments.valueOrNull());
    m_model = UnitHubModel::of(unit, m_lessons, m_lessonOverlay, m_exercises, m_exerciseOverlay,
                               m_quizzes, experiments);
    const UnitHubModel& m = *m_model;

    std::optional<models::SummaryListItem> summary;
    if (m_summaries)
        summary = unitLevelSummary(*m_summaries);

    UnitHeroInput hero;
    hero.unit = &unit;
    hero.heroTag = QStringLiteral("unit-") + QString::number(unit.id);
    hero.chipText =
        ui::LiveText("unit.hub.breadcrumb", {{QStringLiteral("n"), unitNumberText(unit.number)}});
    hero.title = unit.title;
    hero.stats = m.stats();
    hero.emblem = true;
    m_summaryButton = nullptr;
    if (summary) {
        auto* button = new ui::IconButton(ui::MaterialIcon{
            summary->kind == models::SummaryKind::mindmap ? QStringLiteral("account_tree")
                                                          : QStringLiteral("summarize")});
        button->setLabel(ui::LiveText("unit.hub.summary"));
        button->setColor([](const ui::AppTheme& t) { return t.tokens->brandInk; });
        connect(button, &QAbstractButton::clicked, this,
                [this, s = *summary] { openUnitSummary(*this, m_tasks, s); });
        m_summaryButton = button;
        hero.actions << new HeroPlate(button);
    }
    hero.actions << new UnitDownloadAction(m_context, unit.id);
    m_hero = new UnitHero(m_context, hero, this);

    QList<QWidget*> items = buildCards(unit, m);
    if (items.isEmpty()) {
        ui::SoftCardInput in;
        in.inset = QMargins(20, 20, 20, 20);
        auto* card = new ui::SoftCard(in);
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("unit.hub.empty");
        empty.message = ui::LiveText("unit.hub.empty.message");
        empty.icon = ui::MaterialIcon{QStringLiteral("auto_stories")};
        empty.hue = hubBlue();
        card->setChild(new ui::EmptyState(empty));
        items << card;
    } else {
        items.prepend(new UnitProgressCard(m.percent, m.lessonsDone, m.lessonsTotal));
    }
    const bool stagger = !m_entered;
    m_entered = true;
    return new HubBody(m_hero, hubColumn(items, stagger, 14), 24);
}

QList<QWidget*> UnitScreen::buildCards(const models::UnitDetail& unit, const UnitHubModel& m) {
    m_cards.clear();
    m_sectionError = nullptr;
    QList<QWidget*> items;
    const std::optional<QString> unitTitle = unit.title;
    const auto base = [&](UnitSection section, const char* icon, const char* detail,
                          const QString& count) {
        const UnitSectionInfo& info = sectionInfo(section);
        HubSectionCardInput in;
        in.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
        in.hue = hubBlue();
        in.title = l10n::Tr::tr(QString::fromLatin1(info.titleKey));
        in.subtitle = l10n::Tr::tr(QString::fromLatin1(info.subtitleKey));
        in.count = count;
        if (detail)
            in.detailIcon = ui::MaterialIcon{QString::fromLatin1(detail)};
        in.onTap = [this, section, unitTitle] {
            openUnitSection(*this, m_tasks, section, m_unitId, unitTitle);
        };
        return in;
    };
    const auto add = [&](HubSectionCardInput in) {
        auto* card = new HubSectionCard(std::move(in));
        m_cards << card;
        items << card;
    };
    const auto count = [](QStringView noun, qint64 n) { return l10n::Tr::trCount(noun, n); };

    if (m.lessonsTotal > 0) {
        auto in = base(UnitSection::lessons, "menu_book", "format_list_numbered",
                       count(u"lessons", m.lessonsTotal));
        in.progress = double(m.lessonsDone) / double(m.lessonsTotal);
        const bool done = m.lessonsDone >= m.lessonsTotal;
        in.actionLabel = actionLabel(done, m.started);
        if (m.nextLesson) {
            in.continueTitle = m.nextLesson->title;
            in.onContinue = [this, l = *m.nextLesson] { openUnitLesson(*this, m_tasks, l); };
        }
        if (m_reviewCount > 0)
            in.badges << HubBadge{*ui::AppHues::byName(u"orange"),
                                  ui::MaterialIcon{QStringLiteral("history")},
                                  l10n::Tr::tr(u"unit.section.review",
                                               {{QStringLiteral("n"), qint64(m_reviewCount)}})};
        add(std::move(in));
    }
    if (m.summariesTotal > 0) {
        auto in = base(UnitSection::summaries, "account_tree", "layers",
                       count(u"summaries", m.summariesTotal));
        in.actionLabel = l10n::Tr::tr(u"unit.section.summaries.action");
        add(std::move(in));
    }
    if (m.exercisesTotal > 0) {
        auto in = base(UnitSection::exercises, "edit_note", "checklist",
                       count(u"exercises", m.exercisesTotal));
        if (m.exercisesSolved) {
            in.progress = double(*m.exercisesSolved) / double(m.exercisesTotal);
            in.actionLabel =
                actionLabel(*m.exercisesSolved >= m.exercisesTotal, *m.exercisesSolved > 0);
            if (m.nextExercise) {
                in.continueTitle = m.nextExercise->title;
                in.onContinue = [this, e = *m.nextExercise] {
                    openUnitExercise(*this, m_tasks, e);
                };
            }
        }
        add(std::move(in));
    }
    if (m.seriesTotal > 0) {
        auto in = base(UnitSection::series, "library_books", "format_list_numbered",
                       count(u"series", m.seriesTotal));
        in.actionLabel = l10n::Tr::tr(u"unit.section.series.action");
        add(std::move(in));
    }
    if (m.prepTotal > 0) {
        auto in = base(UnitSection::prep, "assignment", "assignment_turned_in",
                       count(u"papers", m.prepTotal));
        in.actionLabel = l10n::Tr::tr(u"unit.section.prep.action");
        add(std::move(in));
    }
    if (m.quizzesTotal + m.examsTotal > 0) {
        QStringList counts;
        if (m.quizzesTotal > 0)
            counts << count(u"exams", m.quizzesTotal);
        if (m.examsTotal > 0)
            counts << count(u"tests", m.examsTotal);
        auto in = base(UnitSection::quizzes, "quiz", "done_all",
                       counts.join(l10n::Tr::tr(u"unit.hub.list_separator")));
        if (m.quizzesTotal == 0) {
            in.actionLabel = l10n::Tr::tr(u"unit.section.quizzes.action");
        } else if (m.quizzesPassed) {
            in.progress = double(*m.quizzesPassed) / double(m.quizzesTotal);
            in.actionLabel =
                actionLabel(*m.quizzesPassed >= m.quizzesTotal, m.quizzesAttempted > 0);
            if (m.nextQuiz) {
                in.continueTitle = m.nextQuiz->title;
                in.onContinue = [this, q = *m.nextQuiz] { openUnitQuiz(*this, m_tasks, q); };
            }
        }
        add(std::move(in));
    }
    if (m_experiments.hasError() && !m_experiments.valueOrNull()) {
        m_sectionError = buildSectionError(m_experiments.error());
        items << m_sectionError;
    } else if (m.experiments && !m.experiments->isEmpty()) {
        const qint64 total = m.experiments->size();
        auto in = base(UnitSection::simulations, "science", nullptr, count(u"experiments", total));
        in.progress = double(m.experimentsRun) / double(total);
        in.actionLabel = actionLabel(m.experimentsRun >= total, m.experimentsRun > 0);
        if (m.nextExperiment) {
            in.continueTitle = m.nextExperiment->title;
            in.onContinue = [this, e = *m.nextExperiment] {
                openExperiment(*this, m_tasks, e.slug, e.title);
            };
        }
        add(std::move(in));
    }
    return items;
}

QWidget* UnitScreen::buildSectionError(std::exception_ptr error) {
    ui::SoftCardInput in;
    in.inset = QMargins(20, 20, 20, 20);
    auto* card = new ui::SoftCard(in);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QStringLiteral("science")};
    tile.hue = hubBlue();
    tile.size = 48;
    h->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    auto* title =
        new ui::KitText(ui::LiveText(sectionInfo(UnitSection::simulations).titleKey),
                        [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); });
    title->setMaxLines(1);
    column->addWidget(title);
    auto* message =
        new ui::KitText(ui::LiveText::literal(l10n::errorText(error)), [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textTertiary);
        });
    message->setMaxLines(3);
    column->addWidget(message);
    h->addLayout(column, 1);
    auto* retry = new ui::KitButton(ui::ButtonKind::text);
    retry->setLabel(ui::LiveText("common.retry"));
    retry->setHasAction(true);
    connect(retry, &QAbstractButton::clicked, this, [this] {
        if (const auto* unit = m_unit.valueOrNull())
            m_context.container.invalidate(providers::experimentsProvider(
                providers::ExperimentsKey{std::nullopt, unit->schoolYearId}));
        m_context.container.invalidate(unitExperimentsProvider(m_unitId));
    });
    h->addWidget(retry, 0, Qt::AlignVCenter);
    card->setChild(row);
    return card;
}

QWidget* UnitScreen::buildSkeleton() {
    auto* page = new QWidget;
    UnitHeroInput hero;
    hero.chipText =
        m_title ? ui::LiveText::literal(*m_title) : ui::LiveText("unit.header.fallback");
    hero.title = m_subtitle;
    auto* band = new UnitHero(m_context, hero);
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::cozy);
    column->addWidget(new ui::SkeletonBox(96, std::nullopt, 24));
    for (int i = 0; i < 3; ++i)
        column->addWidget(new ui::SkeletonBox(150, std::nullopt, 24));
    auto* body = new HubBody(band, new ui::Skeleton(boxes), 0);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(body);
    v->addStretch(1);
    return page;
}

QWidget* UnitScreen::buildError(std::exception_ptr error) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ui::BreadcrumbHeaderInput header;
    header.title = screenTitle();
    const auto* nav = ui::PageNavigator::of(this);
    header.canGoBack = nav && nav->canPop();
    header.onBack = [this] {
        if (auto* n = ui::PageNavigator::of(this))
            n->maybePop();
    };
    v->addWidget(new ui::BreadcrumbHeader(header));
    v->addWidget(
        new ui::ErrorStateView(error, [this] { m_tasks.track([&] { return refresh(); }, [] {}); }),
        1);
    return page;
}

} // namespace orva::features::unit
