#pragma once
// Lesson sections the pupil flagged to come back to, kept per pupil in the local store (never
// sent to the service), oldest first.

#include "state/notifier_provider.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string>

namespace orva::providers {

// One mark per (lesson, section) pair.
struct ReviewMark {
    qint64 lessonId = 0;
    int sectionIndex = 0; // also the reader's page index
    QString lessonTitle;
    QString sectionTitle;
    std::optional<qint64> unitId; // only for counting per unit
    QDateTime markedAt;           // UTC

    bool operator==(const ReviewMark&) const = default;
};

// The stored list, lenient: bad entries are dropped and the first of a pair wins.
QList<ReviewMark> decodeReviewMarks(const std::optional<Json>& stored);
// To the whole second, in the stored key order.
Json encodeReviewMarks(const QList<ReviewMark>& marks);

struct ReviewMarkKey {
    qint64 lessonId = 0;
    int sectionIndex = 0;
    bool operator==(const ReviewMarkKey&) const = default;
};
size_t qHash(const ReviewMarkKey& key, size_t seed = 0);

class ReviewMarksNotifier : public state::Notifier<QList<ReviewMark>> {
public:
    bool isMarked(qint64 lessonId, int sectionIndex) const;
    // Marks with this unit; marks without a unit never count.
    int countForUnit(qint64 unitId) const;
    // Removes the pair's mark, or appends `mark`. Published at once; then the list is written
    // for the signed-in pupil (nothing is written without one): only this mark is encoded, the
    // others go back as they were read. A failed write is passed on and the published list
    // keeps the change.
    QCoro::Task<void> toggle(ReviewMark mark);

protected:
    QList<ReviewMark> build(state::Ref& ref) override;

private:
    // Each listed mark's stored text, as read or as first written: a change to a long list
    // encodes one mark, and fields a newer build stored stay with their marks.
    QHash<ReviewMarkKey, std::string> m_texts;
};

// Kept for the run; read again whenever the signed-in pupil changes.
extern const state::NotifierProvider<ReviewMarksNotifier> reviewMarksProvider;

// Whether the pair is marked; listeners hear only of changes of this answer.
extern const state::ProviderFamily<bool, ReviewMarkKey> isReviewMarkedProvider;

} // namespace orva::providers
