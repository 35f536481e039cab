#pragma once
// What the service knows about the signed-in pupil, and the way to every change of the
// account: name, password, sign-out everywhere and deletion.

#include "core/async/lifetime.h"
#include "models/user.h"

#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class AccountPage;
} // namespace orva::ui

namespace orva::features::profile {

class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProfileScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ui::AccountPage* page() const { return m_page; }

    void editName();
    void changePassword();
    void signOutEverywhere();
    void deleteAccount();

private:
    void render();
    // A section title re-read on each language change.
    void addSection(const char* key);

    ui::ScreenContext& m_context;
    ui::AccountPage* m_page;
    std::optional<models::AppUser> m_user;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::profile
