/*
 * Scores an ordering by how many neighbouring pairs follow each other as in the key, and also
 * marks absolute positions. Both orders pass through ChoiceGrader::known with the same item list
 * before they are compared.
 */
#include "grading/ordering_grader.h"

#include "grading/choice_grader.h"
#include "grading/grading_coercion.h"

namespace orva::grading {

GradeResult OrderingGrader::grade(const Json& payload, const Json& key, const Json& answer) {
    const QStringList items = itemKeysOf(payload, "item");
    const qsizetype n = items.size();
    if (n < 2)
        return GradeResult::zero();
    const QStringList keyOrder = ChoiceGrader::known(field(key, "order"), items);
    if (keyOrder.size() != n)
        return GradeResult::zero(); // a key must order every item
    const QStringList given = ChoiceGrader::known(field(answer, "order"), items);

    Json positions = Json::array();
    bool allInPlace = true;
    // Indexing keyOrder by i relies on given being no longer than the item list.
    for (qsizetype i = 0; i < given.size(); ++i) {
        const bool right = given[i] == keyOrder[i];
        allInPlace = allInPlace && right;
        positions.push_back(right);
    }
    Json links = Json::array();
    int rightLinks = 0;
    for (qsizetype i = 0; i + 1 < given.size(); ++i) {
        // For key A B C D, the answer B C D A has links right, right, wrong and scores 2/3, though
        // no item is in its place.
        const bool right = keyOrder.indexOf(given[i + 1]) == keyOrder.indexOf(given[i]) + 1;
        rightLinks += right;
        links.push_back(right);
    }
    Json marks = {{"positions", std::move(positions)}, {"links", std::move(links)}};
    double score;
    if (isAllOrNothing(key, false))
        score = given.size() == n && allInPlace ? 1.0 : 0.0;
    else
        score = double(rightLinks) / double(n - 1);
    return {score, std::move(marks)};
}

Json OrderingGrader::revealKey(const Json& payload, const Json& key) {
    return Json{{"order", ChoiceGrader::known(field(key, "order"), itemKeysOf(payload, "item"))}};
}

} // namespace orva::grading
