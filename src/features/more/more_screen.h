#pragma once
// The root page of the More tab: the pupil's card, the account and application pages,
// support, sharing, the about page and sign-out, and the version at the bottom.

#include "core/async/lifetime.h"
#include "models/app_config_data.h"
#include "models/user.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct ScreenContext;
class KitText;
class AccountPage;
struct AppPage;
} // namespace orva::ui

namespace orva::features::more {

// "Version" and the version text (left to right), centred, in the tertiary colour.
class VersionFooter : public QWidget {
    Q_OBJECT
public:
    explicit VersionFooter(const QString& version, QWidget* parent = nullptr);
    QString text() const;

private:
    ui::KitText* m_label;
    ui::KitText* m_version;
};

class MoreScreen : public QWidget {
    Q_OBJECT
public:
    explicit MoreScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ui::AccountPage* page() const { return m_page; }

    void share();
    void confirmSignOut();

private:
    void render();
    void addAccountSection();
    void addAppSection();
    void addSupportSection();
    // Opens the page `route` makes, for as long as this screen lives.
    std::function<void()> opener(std::function<ui::AppPage()> route);
    void open(const QUrl& uri);

    ui::ScreenContext& m_context;
    ui::AccountPage* m_page;
    std::optional<models::AppUser> m_user;
    models::AppLinksConfig m_links;
    QString m_version;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::more
