#pragma once
// The pupil's appearance settings applied to the whole interface: the theme host (fonts, brand,
// brightness; later changes animate), the interface language with its direction (right to left
// only for Arabic) told to every widget, and reduced motion. The root application holds one; the
// screen catalogue holds one per stage, so that both switch settings the same way.

#include "core/async/lifetime.h"

#include <QObject>

#include <functional>
#include <memory>

class QLocale;
class QWidget;

namespace orva::state {
class ProviderContainer;
}
namespace orva::ui {
class ThemeHost;
}

namespace orva::app {

class AppearanceScope : public QObject {
    Q_OBJECT
public:
    // `root` takes the layout direction (none: the application's alone). The theme host becomes
    // the application's until this scope ends.
    AppearanceScope(state::ProviderContainer& container, QWidget* root, QObject* parent = nullptr);
    ~AppearanceScope() override;

    ui::ThemeHost& themeHost() const { return *m_theme; }
    // After the pupil's reduce-motion setting changed (the notifier has set the flag already).
    void setOnMotionChanged(std::function<void(bool reduced)> onChanged);

private:
    void applyLocale(const QLocale& locale);

    std::unique_ptr<ui::ThemeHost> m_theme;
    QWidget* m_root;
    std::function<void(bool)> m_onMotion;
    core::Lifetime m_lifetime;
};

} // namespace orva::app
