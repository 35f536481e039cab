#pragma once
// Pairs the worked examples of a solution with the questions of its exercise, so that each
// question can open the step that answers it.

#include "models/content_block.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::features::exercises {

// The number a title gives: the first run of digits (ASCII, Arabic-Indic or Extended
// Arabic-Indic, mixed freely) read in base 10; none without a run, or when it exceeds 9999.
std::optional<int> questionNumberIn(const QString& text);

// One example block per question, in question order, or none when the blocks do not pair one to
// one with the `questionCount` questions. Unknown blocks are ignored; any other kind than an
// example breaks the pairing. Examples go to the question their title numbers; when a title has
// no usable number (none, out of range, or taken already), they go by position instead.
std::optional<QList<models::ExampleBlock>>
matchSolutionSteps(qsizetype questionCount, const QList<models::ContentBlock>& blocks);

} // namespace orva::features::exercises
