#pragma once
// The page that thanks the teachers who wrote the content: a thank-you panel, the content
// team, the teacher's social links when the service configures any, how the content is
// checked, and a closing line. Read-only.

#include "core/async/lifetime.h"
#include "models/app_config_data.h"

#include <QWidget>

namespace orva::ui {
struct ScreenContext;
class ScrollPage;
class MenuTile;
} // namespace orva::ui

namespace orva::features::home {

// One member of the content team, by text keys.
struct CreditsPerson {
    const char* icon;
    const char* nameKey;
    const char* roleKey;
};

class CreditsScreen : public QWidget {
    Q_OBJECT
public:
    static const QList<CreditsPerson>& team();

    explicit CreditsScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~CreditsScreen() override;
    ui::ScrollPage* page() const { return m_page; }
    // The thank-you panel, the person cards, the follow tiles and the trust card, as shown.
    QWidget* thanksPanel() const { return m_thanks; }
    const QList<QWidget*>& personCards() const { return m_people; }
    const QList<ui::MenuTile*>& followTiles() const { return m_follow; }
    QWidget* trustCard() const { return m_trust; }
    // The column's items in order.
    QList<QWidget*> items() const;

private:
    void render();
    void openLink(const QUrl& url);

    ui::ScreenContext& m_context;
    ui::ScrollPage* m_page;
    models::AppLinksConfig m_links;
    QWidget* m_content = nullptr;
    QWidget* m_thanks = nullptr;
    QList<QWidget*> m_people;
    QList<ui::MenuTile*> m_follow;
    QWidget* m_trust = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::home
