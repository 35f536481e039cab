#pragma once
// A screen ready to be opened: its route name, where it goes and how to build it. Nothing is
// built until a navigator pushes the page, and each push builds a new screen.

#include <QString>

#include <functional>

class QWidget;

namespace orva::ui {

struct ScreenContext;

enum class PushKind {
    deeper,    // on the navigator of the tab the caller lives in; the bottom bar stays
    overShell, // on the root navigator, above the shell
    takeover,  // on the root navigator as a full-screen dialog page
};

enum class AppTab { home, library, more };
inline constexpr int kAppTabCount = 3;

// "home", "library", "more".
QString name(AppTab tab);

struct AppPage {
    using Builder = std::function<QWidget*(ScreenContext&)>;
    QString name;
    Builder builder;
    PushKind kind = PushKind::deeper;
};

} // namespace orva::ui
