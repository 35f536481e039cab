#pragma once
// The few places where the app reaches screens and helpers that other features provide. Each
// is one small function, so that a feature landing later changes only its body.

#include <QString>
#include <QUrl>

class QWidget;

namespace orva::ui {
struct ScreenContext;
}

namespace orva::app {

// The tabbed shell shown to a signed-in, onboarded pupil.
QWidget* makeShell(ui::ScreenContext& context, QWidget* parent);
// First-run onboarding of school year and stream.
QWidget* makeOnboarding(ui::ScreenContext& context, QWidget* parent);
// Fills the route table's feature screens; called once at start (and by tests).
void installFeatureScreens();
// "mailto:<email>?subject=<percent-encoded subject>".
QUrl supportMailto(const QString& email, const QString& subject);

} // namespace orva::app
