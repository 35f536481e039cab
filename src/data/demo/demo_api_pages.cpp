// The unit page and the lesson page.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_seed.h"

namespace orva::data {

namespace {

// Answers the unit page and the lesson page from the seeded content. Each body looks the id up in
// the seed, has DemoResources build the JSON for the current context and parses that into the
// typed result.
Task<UnitDetail> unitBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedUnit* unit = frame.seed().unit(id);
    // The pointer is dereferenced right after, so this relies on notFound() not returning.
    if (!unit)
        DemoFrame::notFound();
    co_return UnitDetail::fromJson(frame.resources(context).unitJson(*unit));
}

Task<LessonDetail> lessonBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedLesson* lesson = frame.seed().lesson(id);
    if (!lesson)
        DemoFrame::notFound();
    co_return LessonDetail::fromJson(frame.resources(context).lessonJson(*lesson));
}

} // namespace

Task<UnitDetail> DemoPhysicsApi::unit(qint64 id) {
    return m_frame->run(true, &unitBody, id);
}

Task<LessonDetail> DemoPhysicsApi::lesson(qint64 id) {
    return m_frame->run(true, &lessonBody, id);
}

} // namespace orva::data
