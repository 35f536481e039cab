/*
 * Renders the shell, onboarding and subject switcher screens from fixed sample data and hands the
 * pictures to gallerySheet. For each cell, shellCells builds a ShellGalleryGraph, whose provider
 * overrides stand in for the signed-in state, and constructs the real screen on the graph's
 * context inside a grabbed window. The sample builders share ids across both languages, so a
 * pupil's year and stream point at the same entries whichever direction is drawn. The graph has to
 * outlive the window that shows it.
 */
#include "shell_sheet.h"
#include "sheet_grid.h"

#include "core/async/post_frame.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "features/shell/physics_shell.h"
#include "features/subjects/subject_switcher.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "models/curriculum.h"
#include "models/subject.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/core_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "state/provider_container.h"
#include "ui/kit/section_header.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;
using features::onboarding::OnboardingMode;
using features::onboarding::OnboardingYearScreen;

namespace {

// Equals the default cellWidth of SheetGrid, which shellSheet relies on by passing no grid. A
// wider picture would run into the gap or the next column, so change both together.
constexpr int kShellCell = 440;

models::SchoolYear galleryYear(qint64 id, const QString& slug, const QString& name,
                               const QString& subtitle, QStringList streams) {
    models::SchoolYear year;
    year.id = id;
    year.slug = slug;
    year.name = name;
    year.subtitle = subtitle;
    // Stream ids are derived from the year id, so galleryPupil can name one as a plain number:
    // year 2 yields 21, 22 and 23. They stay distinct between consecutive years for up to ten
    // streams per year.
    for (qsizetype i = 0; i < streams.size(); ++i)
        year.streams << models::StreamOption{id * 10 + i + 1, streams[i]};
    return year;
}

// Both languages return the same ids, slugs and order. The years differ in their stream count on
// purpose of coverage: none for year 1, three for year 2 and one for year 3 in either language.
QList<models::SchoolYear> galleryYears(bool arabic) {
    if (arabic)
        return {galleryYear(1, QStringLiteral("1as"), QStringLiteral("السنة الأولى ثانوي"),
                            QStringLiteral("جذع مشترك"), {}),
                galleryYear(2, QStringLiteral("2as"), QStringLiteral("السنة الثانية ثانوي"),
                            QStringLiteral("علوم تجريبية ورياضيات"),
                            {QStringLiteral("علوم تجريبية"), QStringLiteral("رياضيات"),
                             QStringLiteral("تقني رياضي")}),
                galleryYear(3, QStringLiteral("bac"), QStringLiteral("السنة الثالثة ثانوي"),
                            QStringLiteral("سنة البكالوريا"), {QStringLiteral("علوم تجريبية")})};
    return {galleryYear(1, QStringLiteral("1as"), QStringLiteral("1re année secondaire"),
                        QStringLiteral("Tronc commun"), {}),
            galleryYear(2, QStringLiteral("2as"), QStringLiteral("2e année secondaire"),
                        QStringLiteral("Sciences et mathématiques"),
                        {QStringLiteral("Sciences expérimentales"), QStringLiteral("Mathématiques"),
                         QStringLiteral("Technique mathématique")}),
            galleryYear(3, QStringLiteral("bac"), QStringLiteral("3e année secondaire"),
                        QStringLiteral("Année du bac"), {QStringLiteral("Sciences")})};
}

// The list must not be empty, and its order matters: ShellGalleryGraph makes the first entry the
// active subject. Ids, icons and coefficients do not change with the language, and subject 3 has
// no coefficient, so that case is in the sample data too.
QList<models::Subject> gallerySubjects(bool arabic) {
    auto subject = [](qint64 id, QString name, QString icon, std::optional<qint64> coefficient) {
        models::Subject s;
        s.id = id;
        s.name = std::move(name);
        s.icon = std::move(icon);
        s.coefficient = coefficient;
        return s;
    };
    return {subject(1, arabic ? QStringLiteral("العلوم الفيزيائية") : QStringLiteral("Physique"),
                    QStringLiteral("atom"), 5),
            subject(2, arabic ? QStringLiteral("الرياضيات") : QStringLiteral("Mathématiques"),
                    QStringLiteral("sigma"), 5),
            subject(3, arabic ? QStringLiteral("اللغة العربية") : QStringLiteral("Arabe"),
                    QStringLiteral("letter_ar"), std::nullopt),
            subject(4, arabic ? QStringLiteral("اللغة الفرنسية") : QStringLiteral("Français"),
                    QStringLiteral("letter_fr"), 2)};
}

// A signed-in pupil with years and subjects given as fixed values; nothing is fetched.
struct ShellGalleryGraph {
    // Declared before the container, which holds its address through clockProvider. Members are
    // destroyed in reverse order, so the clock is still alive while the container goes away.
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    std::unique_ptr<state::ProviderContainer> container;
    // The context is built from this scheduler and the container, so it is declared after both and
    // destroyed before them.
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ScreenContext> context;

    // Fills the container before creating the context, which needs it. An empty years list is
    // allowed and gives the empty onboarding screen, while the subjects come from gallerySubjects,
    // since first() below needs at least one.
    ShellGalleryGraph(bool arabic, models::AppUser user, QList<models::SchoolYear> years) {
        const QList<models::Subject> subjects = gallerySubjects(arabic);
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&clock),
            providers::appConfigProvider.overrideWithValue(
                std::optional<models::AppConfigData>(models::AppConfigData{})),
            providers::currentUserProvider.overrideWithValue(std::optional(user)),
            providers::yearsProvider.overrideWithValue(years),
            providers::visibleSubjectsProvider.overrideWithValue(subjects),
            providers::activeSubjectProvider.overrideWithValue(std::optional(subjects.first())),
        });
        context = std::make_unique<ScreenContext>(*container, frames);
    }
};

// A null year or stream stands for a choice the pupil has not made yet. A given stream should be
// an id that galleryYear derives for that same year, such as 22 for year 2.
models::AppUser galleryPupil(std::optional<qint64> year, std::optional<qint64> stream) {
    models::AppUser user;
    user.id = 1;
    user.name = QStringLiteral("Sara Amrani");
    user.schoolYearId = year;
    user.streamId = stream;
    return user;
}

// Each cell gets its own graph, so a network report or a click in one picture cannot change the
// next. grabGalleryWindow destroys its window, and with it the screen, before returning, so the
// screen never outlives the graph declared just above it.
QList<SheetCell> shellCells(Qt::LayoutDirection dir) {
    const bool arabic = dir == Qt::RightToLeft;
    QList<SheetCell> cells;
    const QSize phone(kShellCell, 860);
    for (const bool offline : {false, true}) {
        ShellGalleryGraph graph(arabic, galleryPupil(1, std::nullopt), galleryYears(arabic));
        // Reported before the shell is constructed, so the shell is built with the network already
        // down.
        if (offline)
            graph.container->notifierHandle(providers::networkStatusProvider)->report(false);
        cells << SheetCell{offline ? QStringLiteral("PhysicsShell · offline")
                                   : QStringLiteral("PhysicsShell · home"),
                           grabGalleryWindow(phone, dir, [&](QWidget& w) {
                               // The layout hands the new screen to the window, which deletes it,
                               // and the zero margins below let it fill the whole picture.
                               auto* l = new QVBoxLayout(&w);
                               l->setContentsMargins(0, 0, 0, 0);
                               l->addWidget(new features::shell::PhysicsShell(*graph.context));
                           })};
    }
    {
        // Year 2 is set but no stream is, so the pupil's choice is half made.
        ShellGalleryGraph graph(arabic, galleryPupil(2, std::nullopt), galleryYears(arabic));
        cells << SheetCell{
            QStringLiteral("OnboardingYearScreen · first run, year step"),
            grabGalleryWindow(phone, dir, [&](QWidget& w) {
                auto* l = new QVBoxLayout(&w);
                l->setContentsMargins(0, 0, 0, 0);
                l->addWidget(new OnboardingYearScreen(*graph.context, OnboardingMode::firstRun));
            })};
    }
    {
        // 22 is the second stream of year 2 (2 * 10 + 1 + 1), which makes this pupil's choice
        // complete.
        ShellGalleryGraph graph(arabic, galleryPupil(2, 22), galleryYears(arabic));
        cells << SheetCell{QStringLiteral("OnboardingYearScreen · edit, stream step"),
                           grabGalleryWindow(phone, dir, [&](QWidget& w) {
                               auto* l = new QVBoxLayout(&w);
                               l->setContentsMargins(0, 0, 0, 0);
                               auto* screen =
                                   new OnboardingYearScreen(*graph.context, OnboardingMode::edit);
                               l->addWidget(screen);
                               // The click leaves the year step for the stream step. It happens
                               // inside fill, so the event loop turns that follow settle the new
                               // step before the grab.
                               screen->bottomButton()->click();
                           })};
    }
    {
        // The pupil has no year either, so no id refers to an entry absent from the empty list.
        ShellGalleryGraph graph(arabic, galleryPupil(std::nullopt, std::nullopt), {});
        cells << SheetCell{
            QStringLiteral("OnboardingYearScreen · no years"),
            grabGalleryWindow(QSize(kShellCell, 640), dir, [&](QWidget& w) {
                auto* l = new QVBoxLayout(&w);
                l->setContentsMargins(0, 0, 0, 0);
                l->addWidget(new OnboardingYearScreen(*graph.context, OnboardingMode::firstRun));
            })};
    }
    {
        ShellGalleryGraph graph(arabic, galleryPupil(1, std::nullopt), galleryYears(arabic));
        cells << SheetCell{
            QStringLiteral("SubjectSwitcherSheet"),
            grabGalleryWindow(QSize(kShellCell, 640), dir, [&](QWidget& w) {
                // The sheet opens on the window itself, without a layout. That window is already
                // visible and at its final size when fill runs.
                openSheet(&w, new features::subjects::SubjectSwitcherSheet(*graph.context), true);
            })};
    }
    return cells;
}

} // namespace

// Capturing direction by reference is fine because gallerySheet calls the lambda before it
// returns. Six cells in the default two columns make three rows, and each row pairs pictures of
// equal height: 860, 860, then 640. Inserting a cell shifts the pairs after it.
QImage shellSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    return gallerySheet(host, direction, [&] { return shellCells(direction); });
}
