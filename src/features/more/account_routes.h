#pragma once
// Fills the profile and about routes with their screens; the app calls it at start, tests
// before opening those routes.

namespace orva::features {

void installAccountRoutes();

} // namespace orva::features
