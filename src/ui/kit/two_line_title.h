#pragma once
// App-bar titles: wholeToolbarHeight measures how tall a toolbar must be to show a whole
// (often long, Arabic) title; TwoLineTitle is the one-line centred title for short ones.

#include "ui/kit/kit_text.h"

#include <optional>

namespace orva::ui {

struct AppTheme;

struct ToolbarTitleRequest {
    QString title;
    qreal windowWidth = 0;
    qreal textScale = 1; // the system's; limited to 1.34
    qreal actionsWidth = 0;
    std::optional<qreal> minHeight; // none: 84 with a subtitle, else 64
    std::optional<QString> subtitle;
    std::optional<TextStyle> subtitleStyle;
    std::optional<int> titleMaxLines;
};

qreal wholeToolbarHeight(const AppTheme& theme, const ToolbarTitleRequest& request);
// The same in the window of `context` (its width and text scale).
qreal wholeToolbarHeight(const QWidget* context, ToolbarTitleRequest request);

// The text scale a window was given (the "orva.textScale" property), 1 without one.
qreal textScaleOf(const QWidget* widget);

class TwoLineTitle : public KitText {
    Q_OBJECT
public:
    explicit TwoLineTitle(const QString& title, QWidget* parent = nullptr);
};

} // namespace orva::ui
