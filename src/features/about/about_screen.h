#pragma once
// The about page (icon, name, tagline, version, description, credit line and the configured
// outside links) and the page listing the libraries the program links and the fonts it ships
// (licence_list.h).

#include "core/async/lifetime.h"
#include "models/app_config_data.h"

#include <QWidget>

namespace orva::ui {
struct ScreenContext;
class AccountPage;
} // namespace orva::ui

namespace orva::features::about {

class LicencesPage : public QWidget {
    Q_OBJECT
public:
    LicencesPage(const QString& appName, const QString& version, QWidget* parent = nullptr);
    ui::AccountPage* page() const { return m_page; }

private:
    ui::AccountPage* m_page;
};

class AboutScreen : public QWidget {
    Q_OBJECT
public:
    explicit AboutScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ui::AccountPage* page() const { return m_page; }
    void openLicences();

private:
    void render();
    void addLinks();
    void open(const QUrl& uri);

    ui::ScreenContext& m_context;
    ui::AccountPage* m_page;
    models::AppLinksConfig m_links;
    QString m_version;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::about
