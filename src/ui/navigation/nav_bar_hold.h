#pragma once
// Hides the shell's bottom bar while a reading page is on top of its navigator, and lets it
// come back while the pupil looks at another tab (a page of the root navigator always hides
// it). Released when the hold goes.

#include "core/async/lifetime.h"

#include <QObject>

class QWidget;

namespace orva::ui {

struct ScreenContext;

class NavBarHold : public QObject {
public:
    NavBarHold(ScreenContext& context, QWidget* page);
    ~NavBarHold() override;
    bool holding() const { return m_holding; }
    // Again after the page moved or the visible tab changed.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenContext& m_context;
    QWidget* m_page;
    bool m_holding = false;
    bool m_watchedNavigator = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::ui
