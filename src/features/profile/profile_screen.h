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
    void addIdentity(const models::AppUser& user);
    void addAccountSection(const models::AppUser& user);
    void addDeviceRows(const models::AppUser& user);
    void addEmailRows(const models::AppUser& user);
    void addSecuritySection(const models::AppUser& user);

    ui::ScreenContext& m_context;
    ui::AccountPage* m_page;
    std::optional<models::AppUser> m_user;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::profile
