#pragma once
// The library overview: statistics, lessons to resume, recent attempts and lab runs.

#include "models/library.h"
#include "state/future_provider.h"

namespace orva::providers {

// Kept; loaded afresh on a change of user, year, stream or subject, and when invalidated
// (favourite toggles, completed lessons, submitted quizzes, saved lab runs, refreshes).
extern const state::FutureProvider<models::LibraryData> libraryProvider;

} // namespace orva::providers
