#pragma once
// What the matching view and its rows share: sizes and the plain texts they show.

#include "features/quiz/widgets/quiz_view_kit.h"
#include "ui/theme/app_spacing.h"

#include <QString>

#include <optional>

class QWidget;

namespace orva::features::quiz {

inline constexpr int kMatchRowPad = ui::AppSpacing::md, kMatchSlotMin = 112;

// An item's text as plain text (math as its source).
QString matchPlain(const std::optional<QString>& text);
// A text that lets taps through to the row under it.
QuizText* matchText(const QString& text, QuizStyleOf style, QWidget* parent);

} // namespace orva::features::quiz
