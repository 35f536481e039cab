/*
 * Turns review marks into JSON and back, and keeps the published list and the stored texts in
 * step. build() reads the signed-in pupil's list and remembers the text of each accepted entry
 * under its pair. toggle() changes both the list and the remembered texts, publishes, then joins
 * the texts into one array and writes it. Marks that were not touched therefore keep stored fields
 * that ReviewMark has no member for.
 */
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

namespace {

// Lesson, section and time are required, and an entry lacking one is refused. Missing titles
// become empty strings and a missing unit becomes none.
std::optional<ReviewMark> readMark(const Json& element) {
    using namespace core::read;
    if (!element.is_object())
        return std::nullopt;
    const auto lessonId = asInt(field(element, "lesson_id"));
    const auto sectionIndex = asInt(field(element, "section_index"));
    const auto markedAt = asDate(field(element, "marked_at"));
    // The range is checked before the cast to int below, so -1 and 2147483648 drop the entry
    // instead of naming a wrong section.
    if (!lessonId || !sectionIndex || *sectionIndex < 0 || *sectionIndex > INT_MAX || !markedAt)
        return std::nullopt;
    ReviewMark mark;
    mark.lessonId = *lessonId;
    mark.sectionIndex = int(*sectionIndex);
    mark.lessonTitle = asString(field(element, "lesson_title")).value_or(QString());
    mark.sectionTitle = asString(field(element, "section_title")).value_or(QString());
    mark.unitId = asInt(field(element, "unit_id"));
    mark.markedAt = markedAt->toUTC();
    return mark;
}

// Each readable entry of the stored list with its element, the first of a pair only.
template <class F> void forEachStored(const std::optional<Json>& stored, F&& take) {
    // A missing value, or one that is not an array, counts as an empty list.
    if (!stored || !stored->is_array())
        return;
    QSet<QPair<qint64, qint64>> taken;
    for (const Json& element : *stored) {
        std::optional<ReviewMark> mark = readMark(element);
        // Stored pairs (5,2), (5,2), (5,3) yield the first and the third. An unreadable entry does
        // not claim its pair, so a later readable one still counts.
        if (!mark || taken.contains({mark->lessonId, mark->sectionIndex}))
            continue;
        taken.insert({mark->lessonId, mark->sectionIndex});
        take(std::move(*mark), element);
    }
}

// Writes the same six keys that readMark looks up; an absent unit is written as null, not left
// out.
Json encodeMark(const ReviewMark& mark) {
    Json entry = Json::object();
    entry["lesson_id"] = mark.lessonId;
    entry["section_index"] = mark.sectionIndex;
    entry["lesson_title"] = core::toStdString(mark.lessonTitle);
    entry["section_title"] = core::toStdString(mark.sectionTitle);
    entry["unit_id"] = mark.unitId ? Json(*mark.unitId) : Json(nullptr);
    entry["marked_at"] = core::toStdString(models::isoUtc(mark.markedAt));
    return entry;
}

// As the store writes a value's JSON text.
std::string textOf(const Json& value) {
    // Gives compact text with non-ASCII letters left as they are. Invalid UTF-8 is replaced
    // instead of throwing, so a damaged title cannot stop a write.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ReviewMarkKey keyOf(const ReviewMark& mark) {
    return {mark.lessonId, mark.sectionIndex};
}

} // namespace

QList<ReviewMark> decodeReviewMarks(const std::optional<Json>& stored) {
    QList<ReviewMark> marks;
    forEachStored(stored, [&](ReviewMark mark, const Json&) { marks.append(std::move(mark)); });
    return marks;
}

Json encodeReviewMarks(const QList<ReviewMark>& marks) {
    Json list = Json::array();
    for (const ReviewMark& mark : marks)
        list.push_back(encodeMark(mark));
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
    // Taken now, because `mark` is moved into the list in one of the branches.
    const ReviewMarkKey key = keyOf(mark);
    if (isMarked(mark.lessonId, mark.sectionIndex)) {
        for (const ReviewMark& kept : state()) {
            if (!samePair(kept, mark.lessonId, mark.sectionIndex))
                next.append(kept);
        }
        // The map holds texts of listed marks only. Marking the pair again later starts from a new
        // encoding, without extra fields the old entry had.
        m_texts.remove(key);
    } else {
        // Must come before the move below, which may leave the titles empty.
        m_texts.insert(key, textOf(encodeMark(mark)));
        next = state();
        next.append(std::move(mark));
    }
    // Happens even when nobody is signed in; such a change lives in memory only and is gone at the
    // next build().
    setState(next);
    const std::optional<qint64> user = ref().read(sessionUserIdProvider);
    if (!user)
        co_return;
    // Joined by hand because encodeReviewMarks would encode every mark anew and lose the extra
    // fields. Two marks give [a,b] and an empty list gives [].
    std::string text = "[";
    for (const ReviewMark& listed : next) {
        // The opening bracket alone has size 1, so a comma goes before every element but the
        // first.
        if (text.size() > 1)
            text += ',';
        const auto found = m_texts.constFind(keyOf(listed));
        // A listed mark without a remembered text is encoded on the spot, so it is never left out
        // of the write.
        text += found != m_texts.constEnd() ? *found : textOf(encodeMark(listed));
    }
    text += ']';
    const auto store = ref().read(localStoreProvider);
    auto writing = store->setString(core::StoreKeys::reviewMarks(*user), core::toQString(text));
    co_await std::move(writing);
}

QList<ReviewMark> ReviewMarksNotifier::build(state::Ref& ref) {
    const std::optional<qint64> user = ref.watch(sessionUserIdProvider);
    const auto store = ref.watch(localStoreProvider);
    // Cleared before the early return, so texts of the previous pupil cannot remain when nobody is
    // signed in.
    m_texts.clear();
    if (!user)
        return {};
    QList<ReviewMark> marks;
    forEachStored(store->getJson(core::StoreKeys::reviewMarks(*user)),
                  [&](ReviewMark mark, const Json& element) {
                      // Stores the element as read, not a new encoding of `mark`; this is what
                      // preserves the fields readMark ignores.
                      m_texts.insert(keyOf(mark), textOf(element));
                      marks.append(std::move(mark));
                  });
    return marks;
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
