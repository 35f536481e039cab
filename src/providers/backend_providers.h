#pragma once
// The one backend of the run and the services built around it.

#include "state/provider.h"

#include <memory>

namespace orva::data {
class PhysicsApi;
} // namespace orva::data

namespace orva::providers {

// Always a journaling decorator over the backend chosen once per run.
extern const state::Provider<std::shared_ptr<data::PhysicsApi>> physicsApiProvider;

} // namespace orva::providers
