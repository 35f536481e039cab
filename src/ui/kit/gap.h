#pragma once
// A fixed-height blank between stacked pieces: a widget, so that it shows and hides with the
// piece it separates.

#include <QWidget>

namespace orva::ui {

inline QWidget* verticalGap(int height, QWidget* parent = nullptr) {
    auto* gap = new QWidget(parent);
    gap->setFixedHeight(height);
    return gap;
}

} // namespace orva::ui
