/*
 * Supplies the pieces that experiment pages share: label and announcement texts, sheets, the
 * update card, the data section and the links row. A page calls attachExperimentController()
 * first, and the controller it returns is what the params and readouts panels work on. The sheets
 * open through showAppSheet() inside lifetime.track(), with builders that hold the controller by
 * shared pointer and the detail by copy, but the ScreenContext by reference, so the context has to
 * outlive them. The theory and about views come from the same two functions in the sheets and in
 * the data section.
 */
#include "features/lab/views/experiment_parts.h"
#include "features/lab/widgets/lab_symbol_text.h"

#include "core/async/app_lifecycle.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/views/lab_cards.h"
#include "features/lab/views/lab_chart_view.h"
#include "features/lab/views/params_panel.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/widgets/lab_texts.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/session_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/blocks/block_views.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/confetti_burst.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orva::features::lab {

namespace {

ui::MaterialIcon partIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

// A snapshot: it does not follow a later theme change, so whoever holds it has to be given a new
// one, as labTheoryContent() does.
std::shared_ptr<const ui::AppTheme> themeCopy(const QWidget* w) {
    return std::make_shared<const ui::AppTheme>(ui::themeOf(w));
}

// Tabs over one scrolling list; each tab's view is made afresh when it is chosen.
class LabTabbedSheet : public QWidget {
public:
    // Titles and builders are matched by position, so both lists need the same order and length.
    LabTabbedSheet(const char* name, QList<const char*> titles,
                   QList<std::function<QWidget*()>> builders, qreal initialSize)
        : m_builders(std::move(builders)) {
        setObjectName(QStringLiteral("lab-tabbed-sheet"));
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, ui::AppSpacing::lg);
        v->setSpacing(ui::AppSpacing::md);
        m_tabs = new ui::TabController(int(titles.size()), 0, this);
        QList<ui::LiveText> labels;
        for (const char* t : titles)
            labels << ui::LiveText(t);
        m_tabsView = ui::AppSegmentedTabs::live(m_tabs, labels, ui::LiveText(name),
                                                ui::AppSegmentedStyle::soft);
        v->addWidget(m_tabsView);
        m_holder = new QWidget;
        m_column = new QVBoxLayout(m_holder);
        m_column->setContentsMargins(0, 0, 0, 0);
        // The stretch stays last, because show() inserts at index 0; it keeps a short view at the
        // top.
        m_column->addStretch(1);
        v->addWidget(ui::kitScrollArea(m_holder), 1);
        // Sizes are shares of the available screen height, or of 800 without a screen: at 1000 and
        // an initialSize of 0.45 the sheet starts 450 high with a minimum of 270.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int h = screen ? screen->availableGeometry().height() : 800;
        setMinimumHeight(int(h * initialSize * 0.6));
        resize(480, int(h * initialSize));
        connect(m_tabs, &ui::TabController::changed, this, [this] { show(m_tabs->index()); });
        show(0);
    }

private:
    // Choosing the shown tab again keeps its view, while leaving and coming back builds a new one,
    // so nothing a view holds itself survives a switch. deleteLater() leaves the old view alive
    // until control is back in the event loop.
    void show(int index) {
        if (index == m_shown)
            return;
        m_shown = index;
        if (m_view)
            m_view->deleteLater();
        // An index outside the builders gives an empty widget instead of a call on an empty
        // function.
        m_view = m_builders.value(index, [] { return new QWidget; })();
        m_column->insertWidget(0, m_view);
    }
    QList<std::function<QWidget*()>> m_builders;
    ui::TabController* m_tabs;
    QWidget* m_tabsView;
    QWidget* m_holder;
    QVBoxLayout* m_column;
    QWidget* m_view = nullptr;
    int m_shown = -1;
};

QWidget* sheetTitled(const char* title, QWidget* body) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, ui::AppSpacing::lg);
    v->setSpacing(ui::AppSpacing::md);
    auto* heading = new ui::KitText(ui::LiveText(title), [](const ui::AppTheme& t) {
        return t.text.titleLarge.withWeight(800);
    });
    heading->setRole(ui::TextRole::header);
    v->addWidget(heading);
    v->addWidget(body);
    v->addStretch(1);
    return ui::kitScrollArea(box);
}

} // namespace

// The steps given with the experiment win as a whole; the built-in ones are used only when that
// list is empty, and the two are never mixed. labAnnouncementText() indexes this same list, so a
// step number refers to whichever one is in use.
QStringList labStepsOf(const ExperimentController& controller) {
    const QStringList& given = controller.detail().steps;
    return given.isEmpty() ? controller.experiment().defaultStepsAr() : given;
}

// finished() is tested first, so a run that is over is called finished whatever playing() says.
// The text is a snapshot, and the caller has to ask again when the state changes.
QString labViewportLabel(const ExperimentController& controller) {
    const char16_t* run = controller.finished()  ? u"lab.common.state_finished"
                          : controller.playing() ? u"lab.common.state_running"
                                                 : u"lab.common.state_paused";
    return l10n::Tr::tr(u"lab.common.viewport_label",
                        {{QStringLiteral("title"), controller.detail().title},
                         {QStringLiteral("state"), controller.experiment().stateSummary(labTrOf())},
                         {QStringLiteral("run"), l10n::Tr::tr(run)}});
}

// An empty result means there is nothing to say: an event announcement without its event, a step
// announcement without a step, or a step outside the current list.
QString labAnnouncementText(const ExperimentController& controller, const LabAnnouncement& a) {
    switch (a.kind) {
    case LabAnnouncementKind::finished:
        return l10n::Tr::tr(u"lab.common.finished_title");
    case LabAnnouncementKind::event:
        return a.event ? labEventText(controller.experiment().slug(), *a.event) : QString();
    case LabAnnouncementKind::step: {
        const QStringList steps = labStepsOf(controller);
        // Steps count from 0 here and from 1 in the text: with four steps, 0 is read as n = 1 and
        // 3 as n = 4, while 4 or a missing step gives an empty string.
        const int i = a.step.value_or(-1);
        if (i < 0 || i >= steps.size())
            return {};
        return l10n::Tr::tr(u"lab.common.step_semantics",
                            {{QStringLiteral("n"), qint64(i + 1)},
                             {QStringLiteral("text"), labSpokenText(steps[i])}});
    }
    }
    return {};
}

// The builder holds the shared pointer because the panel is given only the object itself, so the
// controller stays alive as long as the builder does. What the sheet returns is ignored.
void showParamsSheet(QWidget* from, core::Lifetime& lifetime,
                     std::shared_ptr<ExperimentController> controller) {
    auto builder = std::function<QWidget*()>(
        [controller] { return sheetTitled("lab.common.params", new ParamsPanel(*controller)); });
    lifetime.track([&] { return ui::showAppSheet(from, builder); }, [](const QVariant&) {});
}

// The theory tab keeps its own copy of the detail but only a reference to the context. Each panel
// is built when its tab is first chosen, so opening the sheet makes the params panel alone.
QWidget* labPanelsSheet(ui::ScreenContext& context,
                        std::shared_ptr<ExperimentController> controller,
                        const models::ExperimentDetail& detail) {
    return new LabTabbedSheet("lab.guide.data",
                              {"lab.common.params", "lab.common.readouts", "lab.common.theory"},
                              {[controller] { return new ParamsPanel(*controller); },
                               [controller] { return new ReadoutsPanel(*controller); },
                               [&context, detail] { return labTheoryContent(context, detail); }},
                              0.45);
}

void showLabPanelsSheet(ui::ScreenContext& context, QWidget* from, core::Lifetime& lifetime,
                        std::shared_ptr<ExperimentController> controller,
                        models::ExperimentDetail detail) {
    auto builder = std::function<QWidget*()>(
        [&context, controller, detail] { return labPanelsSheet(context, controller, detail); });
    lifetime.track([&] { return ui::showAppSheet(from, builder); }, [](const QVariant&) {});
}

// Ties the controller for slug to a page: frame timing from view, pausing from the app's
// lifecycle, brightness from the view's theme. The provider is followed under lifetime, so the
// page has to keep that lifetime for as long as it uses the controller.
std::shared_ptr<ExperimentController> attachExperimentController(ui::ScreenContext& context,
                                                                 QWidget* view,
                                                                 core::Lifetime& lifetime,
                                                                 const QString& slug) {
    // Watched, so the controller lives while the page shows; the first one stays.
    auto held = std::make_shared<std::shared_ptr<ExperimentController>>();
    state::follow(lifetime, context.container, experimentControllerProvider(slug),
                  [held](const std::shared_ptr<ExperimentController>& c) {
                      if (!*held)
                          *held = c;
                  });
    // follow() must have called back with a controller by now, because the next line dereferences
    // it without a check.
    const std::shared_ptr<ExperimentController> controller = *held;
    ExperimentController& c = *controller;
    c.bindVsync(view);
    // The container may give no lifecycle, and then nothing here pauses the controller when the
    // app is hidden.
    if (core::AppLifecycle* lifecycle = context.container.read(providers::appLifecycleProvider))
        lifetime.add(c.pauseWhenHidden(*lifecycle));
    // The theme callback stays registered on the view, so it holds the controller weakly and does
    // nothing once that is gone; a shared pointer here would keep the controller alive.
    const auto followLook = [view, weak = std::weak_ptr<ExperimentController>(controller)] {
        if (const auto c = weak.lock()) {
            c->setBrightness(ui::themeOf(view).isDark() ? lab3d::Brightness::dark
                                                        : lab3d::Brightness::light);
            c->setReduceMotion(ui::AppMotion::reducedOf());
        }
    };
    // The first call sets the current look; after it, brightness and reduced motion are both read
    // again only on a theme change.
    followLook();
    ui::onThemeChange(view, followLook);
    return controller;
}

// Needs only the context and the detail, not a controller, so it can open without a simulation.
QWidget* labTheorySheet(ui::ScreenContext& context, const models::ExperimentDetail& detail) {
    return new LabTabbedSheet("lab.common.title", {"lab.common.theory", "lab.common.about"},
                              {[&context, detail] { return labTheoryContent(context, detail); },
                               [&context, detail] { return labAboutExperiment(context, detail); }},
                              0.6);
}

void showTheorySheet(ui::ScreenContext& context, QWidget* from, core::Lifetime& lifetime,
                     models::ExperimentDetail detail) {
    auto builder =
        std::function<QWidget*()>([&context, detail] { return labTheorySheet(context, detail); });
    lifetime.track([&] { return ui::showAppSheet(from, builder); }, [](const QVariant&) {});
}

// Only the quiz id goes into the route, and the value the route hands back is ignored.
void openLabQuiz(QWidget& from, core::Lifetime& lifetime, const models::ExperimentQuizRef& quiz) {
    const qint64 id = quiz.id;
    lifetime.track([&] { return ui::AppNav::open(from, ui::Routes::quizIntro(id)); },
                   [](const QVariant&) {});
}

// --- UpdateAppCard ----------------------------------------------------------------------------

UpdateAppCard::UpdateAppCard(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("lab-update"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new ui::IconView(partIcon("system_update"), 48,
                                  [](const ui::AppTheme& t) { return t.tokens->brandInk; }),
                 0, Qt::AlignHCenter);
    v->addSpacing(ui::AppSpacing::md);
    auto* text = new ui::KitText(ui::LiveText("lab.common.update_body"),
                                 [](const ui::AppTheme& t) { return t.text.bodyLarge; });
    text->setAlignment(Qt::AlignHCenter);
    v->addWidget(text);
    std::optional<QString> store;
    // Read once: the button depends on the config as it stands now, and one that loads later does
    // not add it. The test below covers both a config without a value yet and a value that holds
    // nothing.
    const auto config = context.container.read(providers::appConfigProvider);
    if (const auto* c = config.valueOrNull(); c && *c)
        store = (*c)->storeUrlFor(models::TargetPlatform::windows);
    // A missing or blank address leaves the card with its icon and text alone, and m_button is not
    // set.
    if (store && !store->trimmed().isEmpty()) {
        v->addSpacing(ui::AppSpacing::lg);
        m_button = new ui::KitButton(ui::ButtonKind::filled);
        m_button->setObjectName(QStringLiteral("lab-update-cta"));
        m_button->setContent({QString(), partIcon("system_update")});
        m_button->setLabel(ui::LiveText("lab.common.update_cta"));
        const QUrl url(store->trimmed());
        connect(m_button, &QAbstractButton::clicked, this, [this, url] {
            // Only the app's external opener sees the address; it refuses anything but a web
            // address, and a refusal does nothing.
            if (!url.isValid())
                return;
            const auto opener = m_context.container.read(ui::externalUrlOpenerProvider);
            m_lifetime.track([&] { return opener(url); }, [](bool) {});
        });
        v->addWidget(m_button);
    }
    outer->addWidget(labSectionCard(ui::LiveText("lab.common.update_title"), body));
}

UpdateAppCard::~UpdateAppCard() {
    m_lifetime.end();
}

// --- LabDataSection ---------------------------------------------------------------------------

LabDataSection::LabDataSection(ui::ScreenContext& context, ExperimentController& controller,
                               models::ExperimentDetail detail, ui::TabController* tabs,
                               QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(controller)
    , m_detail(std::move(detail))
    , m_tabs(tabs) {
    setObjectName(QStringLiteral("lab-data"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ui::SoftCard({});
    outer->addWidget(card);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::lg);
    auto* heading = new ui::KitText(ui::LiveText("lab.guide.data"), [](const ui::AppTheme& t) {
        ui::TextStyle s = t.text.titleLarge.withSize(18).withWeight(800);
        s.lineHeight = 1.35;
        return s;
    });
    heading->setRole(ui::TextRole::header);
    v->addWidget(heading);
    m_tabsView = ui::AppSegmentedTabs::live(m_tabs,
                                            {ui::LiveText("lab.common.params"),
                                             ui::LiveText("lab.common.readouts"),
                                             ui::LiveText("lab.common.theory")},
                                            ui::LiveText("lab.guide.data"));
    m_tabsView->setObjectName(QStringLiteral("lab-data-tabs"));
    v->addWidget(m_tabsView);
    m_holder = new QVBoxLayout;
    m_holder->setContentsMargins(0, 0, 0, 0);
    // showTab() takes the panels' parent from m_holder->parentWidget(), which is null until the
    // layout has been added under the body's own layout.
    v->addLayout(m_holder);
    card->setChild(body);
    connect(m_tabs, &ui::TabController::changed, this, [this] { showTab(); });
    // The caller's tab controller may already stand at another tab, so the first panel follows its
    // index rather than 0.
    showTab();
}

void LabDataSection::showTab() {
    const int tab = m_tabs->index();
    // The mark is tab + 1 because an unset property reads as 0: stored plainly, an unmarked widget
    // would pass for the first tab. Params is 1, readouts 2, theory 3.
    if (m_content && m_content->property("tab").toInt() == tab + 1)
        return;
    // Made inside the section: a panel made on its own is a window of its own until it is
    // placed, and a window that comes and goes takes the keyboard from the app's window.
    QWidget* owner = m_holder->parentWidget();
    QWidget* next = nullptr;
    if (tab == 0) {
        next = new ParamsPanel(m_controller, owner);
    } else if (tab == 1) {
        next = new ReadoutsPanel(m_controller, owner);
    } else {
        // Every index other than 0 and 1 lands here, and theory and about text share one panel.
        next = new QWidget(owner);
        auto* v = new QVBoxLayout(next);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(ui::AppSpacing::lg);
        v->addWidget(labTheoryContent(m_context, m_detail));
        v->addWidget(labAboutExperiment(m_context, m_detail));
    }
    next->setProperty("tab", tab + 1);
    if (m_content) {
        // Hidden at once: deleteLater() waits for the event loop, and until then the old panel
        // would still take room in the layout beside the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    m_holder->addWidget(next);
    // A new widget joins the end of the window's Tab chain: the panel's controls go right
    // behind the segments that show it.
    ui::placeTabOrderAfter(m_tabsView, next);
}

QWidget* labTheoryContent(ui::ScreenContext& context, const models::ExperimentDetail& detail) {
    if (detail.theory.isEmpty()) {
        auto* empty = new ui::KitText(ui::LiveText("lab.common.theory_empty"),
                                      [](const ui::AppTheme& t) { return t.text.bodyMedium; });
        empty->setAlignment(Qt::AlignHCenter);
        empty->setObjectName(QStringLiteral("lab-theory-empty"));
        return empty;
    }
    auto* holder = new QWidget;
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    auto* list =
        new ui::BlockList(context, themeCopy(holder), detail.theory, ui::BlockStyle::lesson);
    // Set on the list itself, so the blocks stay right to left even when the app's layout runs the
    // other way.
    list->setLayoutDirection(Qt::RightToLeft);
    // The list was given a snapshot of the theme, so each change has to hand it a new one.
    ui::onThemeChange(list, [list] { list->setTheme(themeCopy(list)); });
    v->addWidget(list);
    return holder;
}

// Texts and rows appear only for what the detail holds, except for the difficulty row, which is
// always there. The years and the pupil's own year are read once, so a year list that loads later
// adds no row until the view is built again.
QWidget* labAboutExperiment(ui::ScreenContext& context, const models::ExperimentDetail& detail) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("lab-about"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::md);
    // The text is literal, as it comes from the experiment and is not a translation key, and it
    // runs right to left in any app language.
    const auto rtlText = [](const QString& text) {
        auto* t = new ui::KitText(ui::LiveText::literal(text), [](const ui::AppTheme& th) {
            ui::TextStyle s = th.text.bodyLarge.withSize(16);
            s.lineHeight = 1.8;
            return s;
        });
        t->setTextDirection(Qt::RightToLeft);
        return t;
    };
    if (const QString o = detail.objective.value_or(QString()); !o.isEmpty()) {
        v->addWidget(new ui::KitText(ui::LiveText("lab.common.objective"),
                                     [](const ui::AppTheme& t) { return t.text.titleMedium; }));
        v->addWidget(rtlText(o));
    }
    if (const QString d = detail.description.value_or(QString()); !d.isEmpty())
        v->addWidget(rtlText(d));
    const auto detailRow = [v](const char* label, QWidget* value) {
        auto* row = new QHBoxLayout;
        row->addWidget(new ui::KitText(ui::LiveText(label),
                                       [](const ui::AppTheme& t) { return t.text.bodyLarge; }),
                       1);
        row->addWidget(value);
        v->addLayout(row);
    };
    // The pupil's own year when the experiment is linked to one of its units, else its own.
    std::optional<qint64> year = detail.schoolYearId;
    const auto mine = context.container.read(providers::myYearIdProvider);
    // A match replaces the experiment's own year: with schoolYearId 3 and the pupil in year 5, a
    // unit linked to year 5 gives 5, while units for year 4 alone leave 3.
    if (mine)
        for (const models::LabUnitLink& u : detail.units)
            if (u.schoolYearId == *mine)
                year = mine;
    const auto years = context.container.read(providers::yearsProvider);
    // There is no row without a loaded list, without a year, or when no entry has the id, so a
    // bare id never reaches the screen.
    if (const auto* list = years.valueOrNull(); list && year)
        for (const models::SchoolYear& y : *list)
            if (y.id == *year) {
                auto* name =
                    new ui::KitText(ui::LiveText::literal(y.name),
                                    [](const ui::AppTheme& t) { return t.text.bodyLarge; });
                name->setObjectName(QStringLiteral("lab-about-year"));
                detailRow("lab.common.year", name);
                break;
            }
    detailRow("lab.common.difficulty", ui::PillView::difficulty(detail.difficultyLevel()));
    // Zero or negative minutes count as unknown and leave the row out.
    if (detail.estimatedMinutes && *detail.estimatedMinutes > 0)
        detailRow("lab.common.duration",
                  new ui::KitText(ui::LiveText::literal(
                                      l10n::Tr::trCount(u"minutes", *detail.estimatedMinutes)),
                                  [](const ui::AppTheme& t) { return t.text.bodyLarge; }));
    return box;
}

// Returns null when there is neither a lesson nor a quiz, so the caller has to check before adding
// it. The buttons keep from and lifetime by reference, and both have to outlive the row.
QWidget* labLinkedContentRow(QWidget& from, core::Lifetime& lifetime,
                             const models::ExperimentDetail& detail) {
    if (!detail.lessonId && !detail.quiz)
        return nullptr;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("lab-links"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    if (const auto lesson = detail.lessonId) {
        auto* b = new ui::KitButton(ui::ButtonKind::outlined);
        b->setObjectName(QStringLiteral("lab-linked-lesson"));
        b->setContent({QString(), partIcon("menu_book")});
        b->setLabel(ui::LiveText("lab.common.linked_lesson"));
        // Copied for the click handler, because detail may be gone by the time the button is
        // pressed; the quiz below is copied for the same reason.
        const qint64 id = *lesson;
        QObject::connect(b, &QAbstractButton::clicked, b, [&from, &lifetime, id] {
            lifetime.track([&] { return ui::AppNav::open(from, ui::Routes::lesson(id)); },
                           [](const QVariant&) {});
        });
        // Both buttons have stretch 1, so two share the width and one alone fills the row.
        h->addWidget(b, 1);
    }
    if (const auto quiz = detail.quiz) {
        auto* b = new ui::KitButton(ui::ButtonKind::outlined);
        b->setObjectName(QStringLiteral("lab-linked-quiz"));
        b->setContent({QString(), partIcon("quiz")});
        b->setLabel(ui::LiveText("lab.common.self_test"));
        QObject::connect(b, &QAbstractButton::clicked, b,
                         [&from, &lifetime, q = *quiz] { openLabQuiz(from, lifetime, q); });
        h->addWidget(b, 1);
    }
    return row;
}

} // namespace orva::features::lab
