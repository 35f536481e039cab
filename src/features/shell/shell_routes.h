#pragma once
// Fills the route entries of the shell's part of the app: the onboarding route (edit mode).

namespace orva::features {

void installShellRoutes();

} // namespace orva::features
