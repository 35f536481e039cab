#pragma once
// The few places where the app reaches screens and helpers that other features provide. Each
// is one small function, so that a feature landing later changes only its body.

#include <QString>
#include <QUrl>

class QWidget;

namespace orva::ui {
class RouteScreens;
struct ScreenContext;
} // namespace orva::ui

namespace orva::app {

// The tabbed shell shown to a signed-in, onboarded pupil.
QWidget* makeShell(ui::ScreenContext& context, QWidget* parent);
// First-run onboarding of school year and stream.
QWidget* makeOnboarding(ui::ScreenContext& context, QWidget* parent);
// Fills the feature screens of the route registry and the views features lend each other:
// each feature installs its own. The app calls it on its screen context at start; tests on
// theirs.
void installFeatureScreens(ui::ScreenContext& context);
// "mailto:<email>?subject=<percent-encoded subject>".
QUrl supportMailto(const QString& email, const QString& subject);

} // namespace orva::app
