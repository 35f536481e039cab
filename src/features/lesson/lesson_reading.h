#pragma once
// The lesson as its reader shows it: the service's lesson and the progress every screen shows
// for it (the local entry merged over the lesson's own), as one value, so that the reader
// follows one provider and hears of a change only when one of the two moved.

#include "models/lesson.h"
#include "state/async_value.h"
#include "state/provider.h"

namespace orva::features::lesson {

struct LessonReading {
    state::AsyncValue<models::LessonDetail> lesson; // as the service sent it
    // The progress shown (none until the lesson is there).
    models::LessonProgress progress;

    bool operator==(const LessonReading&) const = default;
};

// Keyed by lesson id.
extern const state::ProviderFamily<LessonReading, qint64> lessonReadingProvider;

} // namespace orva::features::lesson
