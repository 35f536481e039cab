// The quiz lists.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

namespace {

// Lists quizzes as summary rows, either filtered over the whole seed or for one unit. Both bodies
// collect pointers to seeded quizzes and turn them into list items through rows. The filtered list
// is sorted and cut to the cap here, while the unit list keeps the order that quizzesOfUnit
// returns.
constexpr qsizetype kQuizListCap = 200;

QList<QuizListItem> rows(const DemoResources& resources, const QList<const SeedQuiz*>& quizzes) {
    QList<QuizListItem> result;
    result.reserve(quizzes.size());
    for (const SeedQuiz* quiz : quizzes)
        result.append(QuizListItem::fromJson(resources.quizSummaryJson(*quiz)));
    return result;
}

Task<QList<QuizListItem>> quizzesBody(DemoFrame& frame, QuizzesFilter filter) {
    // For the other subject only a request without unit and lesson is emptied; one that names
    // either still goes through the filters.
    if (frame.otherSubject() && !filter.unitId && !filter.lessonId) {
        QList<QuizListItem> none;
        co_return none;
    }
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    const DemoSeed& seed = frame.seed();
    QList<const SeedQuiz*> matching;
    for (const SeedQuiz& quiz : seed.quizzes()) {
        // The given filters all have to match. A quiz without a lesson differs from any lesson
        // asked for, so it is dropped here.
        if (filter.lessonId && quiz.lessonId != filter.lessonId)
            continue;
        if (filter.schoolYearId && quiz.schoolYearId != *filter.schoolYearId)
            continue;
        if (filter.unitId) {
            // The unit's quizzes as the unit page counts them: its own and its lessons'.
            const SeedLesson* lesson = quiz.lessonId ? seed.lesson(*quiz.lessonId) : nullptr;
            if (quiz.unitId != *filter.unitId && !(lesson && lesson->unitId == *filter.unitId))
                continue;
        }
        matching.append(&quiz);
    }
    // The id breaks ties: quizzes with order and id (2, 5), (1, 9), (1, 4) come out as 4, 9, 5.
    // Sorting must precede the cut below so that the last rows are the ones dropped.
    std::stable_sort(matching.begin(), matching.end(), [](const SeedQuiz* a, const SeedQuiz* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
    if (matching.size() > kQuizListCap)
        matching.resize(kQuizListCap);
    co_return rows(resources, matching);
}

Task<QList<QuizListItem>> unitQuizzesBody(DemoFrame& frame, qint64 unitId) {
    const DemoContext context = frame.context();
    // An unknown unit is an error, while a known unit without quizzes gives an empty list.
    if (!frame.seed().unit(unitId))
        DemoFrame::notFound();
    const DemoResources resources = frame.resources(context);
    co_return rows(resources, resources.quizzesOfUnit(unitId));
}

} // namespace

Task<QList<QuizListItem>> DemoPhysicsApi::quizzes(QuizzesFilter filter) {
    return m_frame->run(true, &quizzesBody, filter);
}

Task<QList<QuizListItem>> DemoPhysicsApi::unitQuizzes(qint64 id) {
    return m_frame->run(true, &unitQuizzesBody, id);
}

} // namespace orva::data
