#pragma once
// Every screen of the app in a state worth looking at, over fixed values: the gallery draws them
// and the switch test checks that each follows a live change of language, theme, brand and font.
// A screen joins by adding an entry in its feature's catalogue file; nothing else is needed.

#include "models/app_config_data.h"
#include "models/curriculum.h"
#include "models/font_settings.h"
#include "models/subject.h"
#include "models/user.h"
#include "providers/settings_providers.h"
#include "state/provider_container.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orva::app {

class CatalogueGraph;

// The appearance settings a screen is shown in, as the settings screens set them.
struct CatalogueLook {
    QString language = QStringLiteral("ar");
    providers::ThemeMode mode = providers::ThemeMode::light;
    providers::BrandChoice brand;
    models::FontSettings fonts;
    bool reduceMotion = false;
};

// What the graph holds besides its defaults (a manual clock, in-memory preferences, a temporary
// support folder, no service address, demo controls that do nothing, version "2.4.1 (118)").
struct CatalogueSetup {
    std::optional<models::AppUser> user; // none: nobody signed in
    std::optional<QList<models::SchoolYear>> years;
    QList<models::Subject> subjects; // the first one active
    models::AppConfigData config;
    bool demoBackend = true; // demo controls present (they do nothing)
    // Further overrides; none may repeat the ones above.
    std::function<QList<state::Override>()> extra;
    // Runs once the graph stands, before the screen is built (records device accounts, ...).
    std::function<void(CatalogueGraph&)> prepare;
};

struct CatalogueScreen {
    QString sheet; // the gallery picture it joins
    QString name;  // its caption: "SettingsScreen · demo section"
    QSize size{440, 860};
    CatalogueSetup setup;
    // Fills the window: adds the screen, or opens a sheet over the window.
    std::function<void(CatalogueGraph& graph, QWidget& window)> build;
};

const QList<CatalogueScreen>& screenCatalogue();

// The screen as the window's only content, edge to edge.
void fillWindow(QWidget& window, QWidget* screen);

// The catalogue's own pupil and data, shared by the entries.
models::AppUser cataloguePupil(std::optional<qint64> year, std::optional<qint64> stream);
QList<models::SchoolYear> catalogueYears();
QList<models::Subject> catalogueSubjects();

// Runs posted events a few times: what a screen does once control is back at the event loop.
void settleEvents();

// Each feature area adds its entries.
void addAuthScreens(QList<CatalogueScreen>& out);
void addAccountScreens(QList<CatalogueScreen>& out);
void addSettingsScreens(QList<CatalogueScreen>& out);
void addShellScreens(QList<CatalogueScreen>& out);
void addGateScreens(QList<CatalogueScreen>& out);
void addQuizScreens(QList<CatalogueScreen>& out);
void addQuizPlayerScreens(QList<CatalogueScreen>& out);
void addQuizListScreens(QList<CatalogueScreen>& out);
// The quiz introduction, result and review.
void addQuizPlayScreens(QList<CatalogueScreen>& out);
void addCurriculumScreens(QList<CatalogueScreen>& out);
void addUnitScreens(QList<CatalogueScreen>& out);
void addUnitOfflineScreens(QList<CatalogueScreen>& out);
void addDocumentsScreens(QList<CatalogueScreen>& out);
// The home tab, credits, search and the notifications sheet.
void addHomeScreens(QList<CatalogueScreen>& out);
void addPlannerScreens(QList<CatalogueScreen>& out);
// The reviews hub, the flashcards page and the mind map.
void addReviewsScreens(QList<CatalogueScreen>& out);
// The lab list in its states.
void addLabScreens(QList<CatalogueScreen>& out);
// The lesson page in its states.
void addLessonScreens(QList<CatalogueScreen>& out);
// The library tab in its states.
void addLibraryScreens(QList<CatalogueScreen>& out);
// The exercises of a lesson in their states.
void addExerciseScreens(QList<CatalogueScreen>& out);
// The exams screen, its action sheet and the exam series screen in their states.
void addExamScreens(QList<CatalogueScreen>& out);

} // namespace orva::app
