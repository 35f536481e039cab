#pragma once
// The pupil's grade of one flashcard review, worst to best. On the wire a grade is its
// member name; the records layer holds that table.

namespace orva::core {

enum class FlashcardGrade { again, hard, good, easy };

} // namespace orva::core
