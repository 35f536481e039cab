#include "providers/review_marks_notifier.h"

#include "core/json/json_coercion.h"
#include "core/storage/local_store.h"
#include "models/model_json.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "state/key_hash.h"

#include <QSet>

#include <algorithm>

namespace orva::providers {

namespace {

bool samePair(const ReviewMark& mark, qint64 lessonId, int sectionIndex) {
    return mark.lessonId == lessonId && mark.sectionIndex == sectionIndex;
}

} // namespace

QList<ReviewMark> decodeReviewMarks(const std::optional<Json>& stored) {
    using namespace core::read;
    QList<ReviewMark> marks;
    if (!stored || !stored->is_array())
        return marks;
    QSet<QPair<qint64, qint64>> taken;
    for (const Json& element : *stored) {
        if (!element.is_object())
            continue;
        const auto lessonId = asInt(field(element, "lesson_id"));
        const auto sectionIndex = asInt(field(element, "section_index"));
        const auto markedAt = asDate(field(element, "marked_at"));
        if (!lessonId || !sectionIndex || *sectionIndex < 0 || *sectionIndex > INT_MAX || !markedAt)
            continue;
        if (taken.contains({*lessonId, *sectionIndex}))
            continue;
        taken.insert({*lessonId, *sectionIndex});
        ReviewMark mark;
        mark.lessonId = *lessonId;
        mark.sectionIndex = int(*sectionIndex);
        mark.lessonTitle = asString(field(element, "lesson_title")).value_or(QString());
        mark.sectionTitle = asString(field(element, "section_title")).value_or(QString());
        mark.unitId = asInt(field(element, "unit_id"));
        mark.markedAt = markedAt->toUTC();
        marks.append(std::move(mark));
    }
    return marks;
}

Json encodeReviewMarks(const QList<ReviewMark>& marks) {
    Json list = Json::array();
    for (const ReviewMark& mark : marks) {
        Json entry = Json::object();
        entry["lesson_id"] = mark.lessonId;
        entry["section_index"] = mark.sectionIndex;
        entry["lesson_title"] = core::toStdString(mark.lessonTitle);
        entry["section_title"] = core::toStdString(mark.sectionTitle);
        entry["unit_id"] = mark.unitId ? Json(*mark.unitId) : Json(nullptr);
        entry["marked_at"] = core::toStdString(models::isoUtc(mark.markedAt));
        list.push_back(std::move(entry));
    }
    return list;
}

bool ReviewMarksNotifier::isMarked(qint64 lessonId, int sectionIndex) const {
    const auto& marks = state();
    return std::any_of(marks.begin(), marks.end(), [&](const ReviewMark& mark) {
        return samePair(mark, lessonId, sectionIndex);
    });
}

int ReviewMarksNotifier::countForUnit(qint64 unitId) const {
    const auto& marks = state();
    return int(std::count_if(marks.begin(), marks.end(),
                             [&](const ReviewMark& mark) { return mark.unitId == unitId; }));
}

QCoro::Task<void> ReviewMarksNotifier::toggle(ReviewMark mark) {
    auto self = retain();
    QList<ReviewMark> next;
    if (isMarked(mark.lessonId, mark.sectionIndex)) {
        for (const ReviewMark& kept : state()) {
            if (!samePair(kept, mark.lessonId, mark.sectionIndex))
                next.append(kept);
        }
    } else {
        next = state();
        next.append(std::move(mark));
    }
    setState(next);
    const std::optional<qint64> user = ref().read(sessionUserIdProvider);
    if (!user)
        co_return;
    const auto store = ref().read(localStoreProvider);
    auto writing = store->setJson(core::StoreKeys::reviewMarks(*user), encodeReviewMarks(next));
    co_await std::move(writing);
}

QList<ReviewMark> ReviewMarksNotifier::build(state::Ref& ref) {
    const std::optional<qint64> user = ref.watch(sessionUserIdProvider);
    const auto store = ref.watch(localStoreProvider);
    if (!user)
        return {};
    return decodeReviewMarks(store->getJson(core::StoreKeys::reviewMarks(*user)));
}

const state::NotifierProvider<ReviewMarksNotifier> reviewMarksProvider;

size_t qHash(const ReviewMarkKey& key, size_t seed) {
    return state::hashFields(seed, key.lessonId, key.sectionIndex);
}

const state::ProviderFamily<bool, ReviewMarkKey>
    isReviewMarkedProvider(state::autoDispose, [](state::Ref& ref, const ReviewMarkKey& key) {
        const auto& marks = ref.watch(reviewMarksProvider);
        return std::any_of(marks.begin(), marks.end(), [&](const ReviewMark& mark) {
            return samePair(mark, key.lessonId, key.sectionIndex);
        });
    });

} // namespace orva::providers
