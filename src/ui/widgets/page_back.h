#pragma once
// How a view asks the page it sits on to close: the navigator registers a back handler on
// each page widget; a view looks up the nearest one above it.

#include <functional>
#include <optional>

class QWidget;

namespace orva::ui {

struct PageBack {
    std::function<bool()> canGoBack;
    std::function<void()> goBack; // a page that refuses to close stays open
};

void setPageBack(QWidget* page, PageBack back);
// The handler of the nearest page above `widget` (itself included); none without a navigator.
std::optional<PageBack> nearestPageBack(const QWidget* widget);

} // namespace orva::ui
