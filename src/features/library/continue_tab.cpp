/*
 * Builds the library's continue list from two followed sources, the library overview and the pupil
 * with the year's units. Nothing is followed until the tab is first shown; from then on a change
 * in either source, or in the settings, is stored in the members and goes through render() to the
 * async view, which calls buildList() when there is an overview to show. The list is built whole
 * from the members and not patched, so its widgets hold no state worth keeping. The units have
 * their own loading, error and empty faces inside the list, so a failed year does not hide the
 * overview. Navigation and reloads run under m_lifetime, which the destructor ends.
 */
#include "features/library/continue_tab.h"

#include "features/library/continue_units.h"
#include "features/library/library_cards.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/library_providers.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/list_card.h"
#include "ui/cards/soft_kit.h"
#include "ui/cards/unit_rules.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/skeleton.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace orva::features::library {

using l10n::Tr;

namespace {

// A soft card with one muted paragraph.
QWidget* note(const char* key) {
    // The translation key doubles as the object name, so the card can be found by it in any
    // language.
    auto* card = new ui::SoftCard({});
    auto* text = new ui::KitText(ui::LiveText(key), [](const ui::AppTheme& t) {
        auto s = t.text.bodyMedium.withColor(t.tokens->textMuted);
        s.lineHeight = 1.5;
        return s;
    });
    card->setChild(text);
    card->setObjectName(QString::fromLatin1(key));
    return card;
}

// A failed block: its title, the error and a retry.
QWidget* sectionError(const char* title, std::exception_ptr error, std::function<void()> retry) {
    auto* card = new ui::SoftCard({});
    card->setObjectName(QStringLiteral("library-section-error"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    column->addWidget(new ui::KitText(ui::LiveText(title), [](const ui::AppTheme& t) {
        return t.text.titleSmall.withWeight(700).withColor(t.scheme.onSurface);
    }));
    // The error text is resolved here and passed as a literal, unlike the title: it stays as it is
    // until the card is built again.
    auto* message =
        new ui::KitText(ui::LiveText::literal(l10n::errorText(error)), [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textMuted);
        });
    message->setMaxLines(3);
    column->addWidget(message);
    auto* button = new ui::KitButton(ui::ButtonKind::text);
    button->setObjectName(QStringLiteral("library-section-retry"));
    button->setContent({Tr::tr(u"common.retry"), ui::MaterialIcon{QStringLiteral("refresh")}});
    // The button is also the context of the connection, so the retry goes away with it.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(retry));
    column->addWidget(button, 0, Qt::AlignLeading);
    card->setChild(body);
    return card;
}

} // namespace

ContinueTab::ContinueTab(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_async = new ui::AsyncValueView<models::LibraryData>(
        [this](const models::LibraryData& data) { return buildList(data); });
    // The outcome needs no handling here: the reload changes the followed overview, and render()
    // shows the result.
    m_async->setOnRetry([this] { m_lifetime.track([&] { return refresh(); }, [] {}); });
    ui::ScrollPageOptions options;
    options.refresh = [this] { return refresh(); };
    options.session = &context.container;
    m_page = libraryTabPage(this, m_async, std::move(options));
}

ContinueTab::~ContinueTab() {
    // Ended by hand before the members go, since the followers write to them and call render().
    m_lifetime.end();
}

ui::AsyncValueViewBase* ContinueTab::content() const {
    return m_async;
}

// A show event comes each time the tab is switched to; start() lets the first one through.
void ContinueTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void ContinueTab::start() {
    if (m_started)
        return;
    m_started = true;
    // Each follow tells its value at once: the list is built once, after all are known.
    m_starting = true;
    auto& container = m_context.container;
    // Pupil and units come as one value, so a list is not built from a new pupil and the units of
    // the former one.
    state::follow(m_lifetime, container, continueYearProvider, [this](const ContinueYear& year) {
        m_user = year.user;
        m_units = year.units;
        render();
    });
    state::follow(m_lifetime, container, providers::libraryProvider,
                  [this](const state::AsyncValue<models::LibraryData>& value) {
                      m_library = value;
                      render();
                  });
    // No immediate run: the render() at the end of start() is the first one.
    ui::onSettingsChange(
        this, [this] { render(); }, ui::RunNow::no);
    m_starting = false;
    render();
}

// The one way to the view. m_started is already true while the follows report their first values,
// so m_starting is what holds those early calls back.
void ContinueTab::render() {
    if (m_started && !m_starting)
        m_async->setValue(m_library);
}

// Reloading the overview is enough for the units too: continueUnitsProvider watches it and reads
// the year again.
QCoro::Task<void> ContinueTab::refresh() {
    return m_context.container.reload(providers::libraryProvider);
}

QWidget* ContinueTab::buildList(const models::LibraryData& data) {
    auto* list = new QWidget(m_async);
    list->setObjectName(QStringLiteral("library-continue-list"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);

    // Stays null while the units are loading, after a failure without a value, and for a pupil
    // without a school year: the outer check asks for a value, the inner one for a year in it. It
    // points into m_units, so it must not be kept beyond this build.
    const models::YearDetail* detail = nullptr;
    if (const auto* loaded = m_units.valueOrNull(); loaded && *loaded)
        detail = &**loaded;
    // Year and stream are chosen separately, the profile before the loaded year. A profile with a
    // year but no stream takes the year's name from the profile and asks the loaded year for the
    // stream's name.
    std::optional<QString> yearName, streamName;
    if (m_user && m_user->schoolYear)
        yearName = m_user->schoolYear->name;
    else if (detail)
        yearName = detail->year.name;
    if (m_user && m_user->stream)
        streamName = m_user->stream->name;
    else if (detail)
        streamName = detail->year.streamNameOf(m_user ? &*m_user : nullptr);
    column->addWidget(new ProgressSummaryCard(data.stats, yearName, streamName));

    // The first three in the order received: of five lessons two are left out, and a shorter list
    // is taken whole.
    const QList<models::ContinueLearning> resume = data.continueLearning.mid(0, 3);
    if (!resume.isEmpty()) {
        auto* header = new ui::SectionHeader(ui::LiveText("library.continue.title"));
        header->setObjectName(QStringLiteral("library.continue.title"));
        column->addWidget(header);
        for (const models::ContinueLearning& lesson : resume) {
            // The click comes long after this loop, so the handler keeps a copy of the id and not
            // the reference to the lesson.
            const qint64 id = lesson.lessonId;
            column->addWidget(new ResumeCard(m_context, lesson, [this, id] {
                m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::lesson(id)); },
                                 [](const QVariant&) {});
            }));
        }
    }

    // The history link depends on quiz attempts alone. Without any, the header gets an empty text
    // and an empty function, whatever the activity list below holds.
    const bool history = !data.recentAttempts.isEmpty();
    auto* activityHeader = new ui::SectionHeader(
        ui::LiveText("library.activity.title"), false,
        history ? ui::LiveText("library.activity.history") : ui::LiveText(),
        history ? std::function<void()>([this] {
            m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::quizHistory()); },
                             [](const QVariant&) {});
        })
                : std::function<void()>());
    activityHeader->setObjectName(QStringLiteral("library.activity.title"));
    column->addWidget(activityHeader);
    const QList<ContinueActivity> activities = recentActivity(data);
    if (activities.isEmpty()) {
        column->addWidget(note("library.activity.empty"));
    } else {
        auto* card = makeActivityList(activities, [this](const ContinueActivity& activity) {
            m_lifetime.track(
                [&] {
                    // get_if gives null for an experiment, which std::get then takes. A further
                    // kind of activity would need its own branch, since std::get throws on an
                    // alternative it does not name.
                    if (const auto* quiz = std::get_if<QuizActivity>(&activity))
                        return ui::AppNav::open(*this, ui::Routes::quizReview(quiz->attempt.id));
                    const auto& run = std::get<ExperimentActivity>(activity).run;
                    return ui::AppNav::open(*this, ui::Routes::experiment(run.slug, run.title));
                },
                [](const QVariant&) {});
        });
        card->setObjectName(QStringLiteral("library-activity"));
        column->addWidget(card);
    }

    // The same condition under which continueUnitsProvider reads a year; without it the section is
    // left out, header included.
    if (m_user && m_user->schoolYearId) {
        auto* header = new ui::SectionHeader(ui::LiveText("library.units.title"));
        header->setObjectName(QStringLiteral("library.units.title"));
        column->addWidget(header);
        column->addWidget(buildUnits());
    }
    return list;
}

// The cases are tried in order: a year at hand is shown even if the state also reports loading or
// an error, then a settled error, then the skeleton. A value that holds no year also ends at the
// skeleton.
QWidget* ContinueTab::buildUnits() {
    if (const auto* loaded = m_units.valueOrNull(); loaded && *loaded) {
        const models::YearDetail& detail = **loaded;
        if (detail.units.isEmpty())
            return note("library.units.empty");
        auto* card = makeUnitsProgressCard(detail.units, [this](const models::UnitSummary& unit) {
            m_lifetime.track(
                [&] {
                    return ui::AppNav::open(
                        *this, ui::Routes::unit(unit.id, ui::unitOrdinal(unit.number), unit.title));
                },
                [](const QVariant&) {});
        });
        card->setObjectName(QStringLiteral("library-units"));
        return card;
    }
    // An error that is being retried counts as loading, so the skeleton takes the card's place.
    // The retry invalidates the units alone and leaves the overview as it is.
    if (m_units.hasError() && !m_units.isLoading())
        return sectionError("library.units.error", m_units.error(),
                            [this] { m_context.container.invalidate(continueUnitsProvider); });
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ui::SkeletonBox(160, std::nullopt, 24));
    auto* skeleton = new ui::Skeleton(boxes);
    skeleton->setObjectName(QStringLiteral("library-units-loading"));
    return skeleton;
}

} // namespace orva::features::library
