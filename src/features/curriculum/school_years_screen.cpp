/*
 * Folds two followed providers, the pupil's year id and the current user, into one Shown value
 * that decides what the widget displays. With a year id it embeds a UnitsScreen; without one it
 * shows an empty state whose button opens onboarding. render() compares the new value with the
 * last one and then does nothing, passes a new name to the existing units screen, or replaces the
 * page. m_page holds the widget in the layout, and at most one of m_units and m_noYear is set
 * beside it.
 */
#include "features/curriculum/school_years_screen.h"

#include "features/curriculum/curriculum_header.h"
#include "features/curriculum/units_screen.h"
#include "models/user.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::curriculum {

namespace {

// The no-year page on the page colour.
class NoYearPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ui::themeOf(this).colors.page);
    }
};

} // namespace

SchoolYearsScreen::SchoolYearsScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Both values are read on every change of either; the page changes only when one differs.
    const auto update = [this] {
        Shown shown;
        shown.yearId = m_context.container.read(providers::myYearIdProvider);
        const auto user = m_context.container.read(providers::currentUserProvider);
        // An empty name counts as no name, so the units screen can fall back to the name in its
        // own data.
        if (user && user->schoolYear && !user->schoolYear->name.isEmpty())
            shown.yearName = user->schoolYear->name;
        render(shown);
    };
    state::follow(m_lifetime, context.container, providers::myYearIdProvider,
                  [update](const std::optional<qint64>&) { update(); });
    state::follow(m_lifetime, context.container, providers::currentUserProvider,
                  [update](const std::optional<models::AppUser>&) { update(); });
}

SchoolYearsScreen::~SchoolYearsScreen() {
    // The follow callbacks capture this, so their lifetime ends before the members and child
    // widgets go.
    m_lifetime.end();
}

void SchoolYearsScreen::render(const Shown& shown) {
    if (m_shown == shown)
        return;
    // Year 7 gaining a name keeps its screen and only changes the title; going from year 7 to 8
    // rebuilds. Two values without an id also compare as the same year, but m_units is null then,
    // so the no-year page is rebuilt.
    const bool sameYear = m_shown && m_shown->yearId == shown.yearId;
    m_shown = shown;
    if (sameYear && m_units) {
        m_units->setTitle(shown.yearName);
        return;
    }
    ui::retireFromLayout(layout(), m_page);
    // Each branch below sets only its own pointer, so all are cleared here to keep units() and
    // noYear() from returning the retired page.
    m_page = nullptr;
    m_units = nullptr;
    m_noYear = nullptr;
    if (shown.yearId) {
        // A new year builds a fresh units screen: scroll and header start over.
        m_units = new UnitsScreen(m_context, *shown.yearId, shown.yearName, this);
        m_page = m_units;
    } else {
        auto* page = new NoYearPage(this);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(
            new ui::AppBar(curriculumBar(ui::LiveText("curriculum.years.title"), false, false)));
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("curriculum.years.no_year");
        empty.message = ui::LiveText("curriculum.years.no_year_hint");
        empty.icon = ui::MaterialIcon{QStringLiteral("school")};
        empty.hue = *ui::AppHues::byName(u"blue");
        empty.actionLabel = ui::LiveText("curriculum.years.choose");
        empty.onAction = [this] {
            m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::onboarding()); },
                             [](const QVariant&) {});
        };
        m_noYear = new ui::EmptyState(empty);
        column->addWidget(m_noYear, 1);
        m_page = page;
    }
    layout()->addWidget(m_page);
    // A child created under an already visible parent starts hidden, so the new page is shown
    // explicitly.
    m_page->show();
}

} // namespace orva::features::curriculum
