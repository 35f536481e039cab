#include "features/lesson/lesson_screen.h"

#include "core/async/post_frame.h"
#include "core/feedback/haptics.h"
#include "core/storage/local_store.h"
#include "features/lesson/lesson_end_panel.h"
#include "features/lesson/lesson_materials.h"
#include "features/lesson/lesson_menu.h"
#include "features/lesson/lesson_reading.h"
#include "features/lesson/review_mark_button.h"
#include "features/lesson/video/lesson_video_player.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
#include "providers/lesson_providers.h"
#include "providers/progress_overlay.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/blocks/block_views.h"
#include "ui/cards/list_card.h"
#include "ui/cards/pager_bars.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/nav_bar_hold.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tab_pager.h"
#include "ui/widgets/theme_lookup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::lesson {

using l10n::Tr;

namespace {

// A row of a placeholder: a box of `fraction` of the width.
QWidget* skeletonLine(qreal height, int percent, qreal radius = ui::AppRadius::sm) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(new ui::SkeletonBox(height, std::nullopt, radius), percent);
    if (percent < 100)
        h->addStretch(100 - percent);
    return row;
}

// The 16:9 block of the video's place.
class WideBox : public QWidget {
public:
    WideBox() {
        m_box = new ui::SkeletonBox(0, std::nullopt, 20, this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int h = width() * 9 / 16;
        m_box->setFixedHeight(h);
        m_box->setGeometry(0, 0, width(), h);
        if (height() != h)
            setFixedHeight(h);
    }

private:
    ui::SkeletonBox* m_box;
};

// The pager bar's ground and top hairline, read from the theme at each paint.
class BarGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& theme = ui::themeOf(this);
        QPainter p(this);
        p.fillRect(rect(), theme.colors.surface);
        p.fillRect(QRect(0, 0, width(), 1), theme.tokens->hairline);
    }
};

} // namespace

qint64 lessonVideoStart(const models::LessonProgress& progress) {
    return progress.watchedSeconds <= 30 || progress.completed ? 0 : progress.watchedSeconds;
}

QWidget* lessonSkeleton() {
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, 0);
    v->setSpacing(ui::AppSpacing::md);
    v->addWidget(new WideBox);
    v->addWidget(skeletonLine(28, 90));
    v->addWidget(skeletonLine(28, 55));
    v->addWidget(skeletonLine(20, 45));
    v->addWidget(skeletonLine(120, 100, 16));
    for (int percent : {100, 92, 97, 60})
        v->addWidget(skeletonLine(14, percent, 6));
    v->addStretch(1);
    return new ui::Skeleton(column);
}

QWidget* lessonPagerBarSkeleton() {
    auto* bar = new BarGround;
    bar->setObjectName(QStringLiteral("lesson-bar-skeleton"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                          ui::AppSpacing::md);
    h->setSpacing(ui::AppSpacing::md);
    h->addWidget(new ui::SkeletonBox(48, 104, 14));
    h->addWidget(new ui::SkeletonBox(20, 48, 8), 0, Qt::AlignVCenter);
    h->addWidget(new ui::SkeletonBox(48, std::nullopt, 14), 1);
    return new ui::Skeleton(bar);
}

// --- Section page ---------------------------------------------------------------------------

LessonReaderPage::LessonReaderPage(ui::ScreenContext& context, const QString& lessonTitle,
                                   std::optional<models::LessonSection> section, QWidget* video,
                                   QWidget* materials, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("lesson-reader-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new ui::ScrollPage({.margins = QMargins(ui::AppSpacing::lg, ui::AppSpacing::lg,
                                                         ui::AppSpacing::lg, ui::AppSpacing::xxl)});
    outer->addWidget(page);
    QVBoxLayout* column = page->column();
    column->setSpacing(ui::AppSpacing::lg);
    if (video)
        column->addWidget(video);
    auto* title = new ui::ThemedContentText(
        lessonTitle, [](const ui::AppTheme& t) { return t.text.headlineSmall.withWeight(800); }, 0,
        Qt::Alignment());
    title->setObjectName(QStringLiteral("lesson-title"));
    title->setHeading(true);
    column->addWidget(title);
    if (materials)
        column->addWidget(materials);
    if (section) {
        const QString sectionTitle = section->title.trimmed();
        if (!sectionTitle.isEmpty())
            column->addWidget(new ui::ThemedContentText(
                sectionTitle,
                [](const ui::AppTheme& t) {
                    return t.text.titleLarge.withWeight(700).withColor(t.tokens->brandInk);
                },
                0, Qt::Alignment()));
        column->addWidget(
            ui::BlockList::live(context, section->blocks, ui::BlockStyle::lesson, page->body()));
    } else if (!materials) {
        auto* empty =
            new ui::KitText(ui::LiveText("lesson.sections.empty"), [](const ui::AppTheme& t) {
                return t.text.bodyLarge.withColor(t.tokens->textMuted);
            });
        empty->setObjectName(QStringLiteral("lesson-sections-empty"));
        empty->setAlignment(Qt::AlignHCenter);
        column->addWidget(empty);
    }
    column->addStretch(1);
}

// --- Screen ---------------------------------------------------------------------------------

LessonScreen::LessonScreen(ui::ScreenContext& context, const qint64& lessonId,
                           const std::optional<int>& initialSection, QWidget* parent)
    : LessonScreen(context, lessonId, initialSection, ui::LessonTab::explanation, parent) {}

LessonScreen::LessonScreen(ui::ScreenContext& context, qint64 lessonId,
                           std::optional<int> initialSection, ui::LessonTab tab, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_lessonId(lessonId)
    , m_initialSection(initialSection)
    , m_tab(tab) {
    setObjectName(QStringLiteral("lesson-screen"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_body = new ui::AsyncValueView<models::LessonDetail>(
        [this](const models::LessonDetail&) -> QWidget* {
            auto* holder = new QWidget;
            auto* v = new QVBoxLayout(holder);
            v->setContentsMargins(0, 0, 0, 0);
            m_pager = nullptr;
            buildReader();
            v->addWidget(m_pager);
            return holder;
        });
    m_body->setLoading([] { return lessonSkeleton(); });
    m_body->setOnRetry([this] {
        m_lifetime.track(
            [&] { return m_context.container.reload(providers::lessonProvider(m_lessonId)); },
            [] {});
    });
    m_column->addWidget(m_body, 1);
    m_barHold = new ui::NavBarHold(context, this);

    state::follow(m_lifetime, context.container, lessonReadingProvider(lessonId),
                  [this](const LessonReading& reading) { onReading(reading); });
    // The header and the bar hold resolved texts: built again in the new language or theme.
    ui::onSettingsChange(this, [this] {
        renderHeader();
        renderBar();
    });
}

LessonScreen::~LessonScreen() {
    m_lifetime.end();
}

int LessonScreen::sectionPages() const {
    return m_lesson ? std::max<int>(1, int(m_lesson->sections.size())) : 1;
}

int LessonScreen::pageCount() const {
    return sectionPages() + (m_endShown ? 1 : 0);
}

bool LessonScreen::holdsNavBar() const {
    return m_barHold->holding();
}

ui::StepPagerBar* LessonScreen::pagerBar() const {
    return dynamic_cast<ui::StepPagerBar*>(m_bar);
}

models::LessonProgress LessonScreen::progress() const {
    return m_lesson ? m_progress : models::LessonProgress{};
}

QString LessonScreen::shareText() const {
    if (!m_lesson)
        return {};
    const bool hasUnit = m_lesson->unit.has_value();
    return Tr::tr(hasUnit ? u"lesson.share.text" : u"lesson.share.text_no_unit",
                  {{QStringLiteral("title"), m_lesson->title},
                   {QStringLiteral("unit"), hasUnit ? m_lesson->unit->title : QString()}});
}

void LessonScreen::onReading(const LessonReading& reading) {
    m_progress = reading.progress;
    // The progress is read when it is needed (the video's start, finishing), shown nowhere:
    // only a change of the lesson itself builds anything again.
    if (m_shown && *m_shown == reading.lesson)
        return;
    m_shown = reading.lesson;
    onLesson(reading.lesson);
}

void LessonScreen::onLesson(const state::AsyncValue<models::LessonDetail>& value) {
    const models::LessonDetail* lesson = value.hasError() ? nullptr : value.valueOrNull();
    m_loading = !lesson && !value.hasError();
    if (lesson) {
        const bool first = !m_pages;
        m_lesson = *lesson;
        if (first) {
            // The start page: the one asked for, else the remembered one; stored when it moved.
            const auto store = m_context.container.read(providers::localStoreProvider);
            const QString key = core::StoreKeys::lessonPage(m_lessonId);
            const std::optional<qint64> stored = store->getInt(key);
            const int start = std::clamp<int>(
                int(m_initialSection.value_or(int(stored.value_or(0)))), 0, sectionPages() - 1);
            m_page = start;
            if (start != stored.value_or(0))
                m_context.frames.addPostFrameCallback([this, guard = m_lifetime.guard(), start] {
                    if (guard)
                        remember(start);
                });
            m_pages = new ui::TabController(sectionPages(), start, this);
            connect(m_pages, &ui::TabController::changed, this, [this] {
                if (m_pages->index() != m_page)
                    onPageChanged(m_pages->index());
            });
        }
        m_lesson = *lesson;
    } else {
        m_lesson.reset();
    }
    m_body->setValue(value);
    renderHeader();
    renderBar();
    if (m_lesson && !m_openHandled) {
        m_openHandled = true;
        m_context.frames.addPostFrameCallback([this, guard = m_lifetime.guard()] {
            if (guard)
                afterFirstLoad();
        });
    }
}

void LessonScreen::buildReader() {
    const models::LessonDetail& lesson = *m_lesson;
    const int n = sectionPages();
    QList<QWidget*> pages;
    for (int i = 0; i < n; ++i) {
        std::optional<models::LessonSection> section;
        if (i < lesson.sections.size())
            section = lesson.sections[i];
        QWidget* video = i == 0 ? videoCard() : nullptr;
        QWidget* materials = i == 0 && LessonMaterials::showsFor(lesson)
                                 ? new LessonMaterials(m_context, lesson)
                                 : nullptr;
        pages << new LessonReaderPage(m_context, lesson.title, std::move(section), video,
                                      materials);
    }
    if (m_endShown)
        pages << new LessonEndPanel(lesson, [this] { openSummary(); });
    m_pages->setCount(int(pages.size()));
    m_pager = new ui::TabPager(m_pages, pages);
    m_pager->setObjectName(QStringLiteral("lesson-pager"));
}

QWidget* LessonScreen::videoCard() {
    if (!m_lesson || !m_lesson->video || m_lesson->video->provider == models::VideoProvider::none)
        return nullptr;
    const qint64 start = lessonVideoStart(progress());
    return new LessonVideoPlayer(m_context, m_lessonId, *m_lesson->video, int(start));
}

void LessonScreen::onPageChanged(int index) {
    m_page = index;
    if (index < sectionPages())
        remember(index);
    renderHeader();
    renderBar();
}

void LessonScreen::remember(int page) {
    const auto store = m_context.container.read(providers::localStoreProvider);
    const QString key = core::StoreKeys::lessonPage(m_lessonId);
    // Not waited for; outlives the page.
    m_context.appLifetime.track([&] { return store->setInt(key, page); }, [] {});
}

void LessonScreen::goTo(int index) {
    if (!m_pager || !m_pages)
        return;
    m_pages->animateTo(index);
}

void LessonScreen::finish() {
    if (!m_lesson)
        return;
    core::Haptics::success();
    const int n = sectionPages();
    if (m_endShown) {
        goTo(n);
    } else {
        m_endShown = true;
        if (m_pager) {
            m_pages->setCount(n + 1);
            m_pager->addPage(new LessonEndPanel(*m_lesson, [this] { openSummary(); }));
        }
        renderBar();
        m_context.frames.addPostFrameCallback([this, guard = m_lifetime.guard(), n] {
            if (guard)
                goTo(n);
        });
    }
    if (!progress().completed) {
        auto overlay = m_context.container.notifierHandle(providers::progressOverlayProvider);
        models::LessonProgressUpdate update;
        update.completed = true;
        m_context.appLifetime.track([&] { return overlay->save(m_lessonId, update); },
                                    [](const models::LessonProgress&) {});
    }
}

void LessonScreen::afterFirstLoad() {
    const models::LessonProgress p = progress();
    auto overlay = m_context.container.notifierHandle(providers::progressOverlayProvider);
    models::LessonProgressUpdate update;
    update.watchedSeconds = p.watchedSeconds;
    update.progressPercent = std::max<qint64>(p.progressPercent, 1);
    update.completed = p.completed;
    m_context.appLifetime.track([&] { return overlay->save(m_lessonId, update); },
                                [](const models::LessonProgress&) {});
    if (m_tab == ui::LessonTab::summary) {
        openSummary();
    } else if (m_tab == ui::LessonTab::exercises) {
        const qint64 id = m_lessonId;
        const QString title = m_lesson->title;
        m_lifetime.track(
            [&] { return ui::AppNav::open(*this, ui::Routes::lessonExercises(id, title)); },
            [](const QVariant&) {});
    }
}

void LessonScreen::openSummary() {
    if (m_summaryOpening)
        return;
    m_summaryOpening = true;
    const qint64 id = m_lessonId;
    m_lifetime.track(
        [&] { return ui::AppNav::open(*this, ui::Routes::summary(ui::SummaryByLesson{id})); },
        [this](const QVariant&) { m_summaryOpening = false; },
        [this](std::exception_ptr) { m_summaryOpening = false; });
}

void LessonScreen::renderHeader() {
    ui::BreadcrumbHeaderInput in;
    in.mathTitle = true;
    if (m_lesson) {
        const models::LessonDetail& l = *m_lesson;
        const QString unitTitle = l.unit ? l.unit->title.trimmed() : QString();
        in.title = unitTitle.isEmpty() ? l.title : unitTitle;
        if (m_page < l.sections.size()) {
            std::optional<qint64> unitId;
            if (l.unit)
                unitId = l.unit->id;
            else if (l.unitId >= 1)
                unitId = l.unitId;
            in.actions << new ReviewMarkButton(m_context.container, l.id, m_page, l.title,
                                               l.sections[m_page].title, unitId);
        }
        in.actions << new LessonMenu(m_context.container, l.id, l.title, shareText());
    }
    auto* header = new ui::BreadcrumbHeader(in);
    header->setObjectName(QStringLiteral("lesson-header"));
    ui::swapHeader(*m_column, m_header, header);
}

void LessonScreen::renderBar() {
    QWidget* bar = nullptr;
    if (m_lesson) {
        const int n = sectionPages();
        ui::StepPagerInput in;
        ui::StepPagerCallbacks callbacks; // a button is enabled by its callback
        if (m_endShown && m_page >= n) {
            in.index = n - 1;
            in.count = n;
            callbacks.onPrevious = [this, n] { goTo(n - 1); };
            if (m_lesson->next) {
                in.nextLabel = Tr::tr(u"lesson.end.next");
                const models::LessonRef next = *m_lesson->next;
                callbacks.onNext = [this, next] { openSiblingLesson(*this, next); };
            } else {
                in.nextLabel = Tr::tr(u"common.close");
                in.nextIcon = ui::MaterialIcon{QStringLiteral("check")};
                callbacks.onNext = [this] {
                    QPointer<ui::PageNavigator> nav = ui::PageNavigator::of(this);
                    // After the press: the page that holds the bar goes.
                    QMetaObject::invokeMethod(
                        this,
                        [nav] {
                            if (nav)
                                nav->maybePop();
                        },
                        Qt::QueuedConnection);
                };
            }
        } else {
            const int i = std::clamp(m_page, 0, n - 1);
            in.index = i;
            in.count = n;
            if (i > 0)
                callbacks.onPrevious = [this, i] { goTo(i - 1); };
            if (i == n - 1) {
                in.nextLabel = Tr::tr(u"lesson.reader.finish");
                in.nextIcon = ui::MaterialIcon{QStringLiteral("check")};
                callbacks.onNext = [this] { finish(); };
            } else {
                callbacks.onNext = [this, i] { goTo(i + 1); };
            }
        }
        auto* pager = new ui::StepPagerBar(in, callbacks);
        pager->setObjectName(QStringLiteral("lesson-pager-bar"));
        bar = pager;
    } else if (m_loading) {
        // Nothing in it changes with the settings: its shimmer runs on.
        if (m_bar && m_bar->objectName() == u"lesson-bar-skeleton")
            return;
        bar = lessonPagerBarSkeleton();
        bar->setObjectName(QStringLiteral("lesson-bar-skeleton"));
    }
    QWidget* focused = focusWidget();
    const bool hadFocus = m_bar && focused && (m_bar == focused || m_bar->isAncestorOf(focused));
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
    }
    m_bar = bar;
    if (bar) {
        m_column->addWidget(bar);
        if (hadFocus)
            bar->setFocus();
    }
}

} // namespace orva::features::lesson
