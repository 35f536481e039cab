/*
 * Builds the credits page: a scroll page that stays, holding one content widget that is thrown
 * away and rebuilt as a whole. The constructor follows the app configuration; each value delivered
 * sets the links and calls render(), and a language change calls it too. render() stacks the
 * thanks panel, the team cards, the link tiles, the trust card and the closing line, and refreshes
 * the pointers that the accessors hand out. The helpers before the class build single pieces and
 * keep no state.
 */
#include "features/home/credits_screen.h"

#include "features/home/home_cards.h"
#include "features/home/home_hero.h"
#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/external_links.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/decoration.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::home {

using l10n::Tr;

namespace {

// Side of the badge disc; the heart icon takes half of it, 56 / 2 = 28.
constexpr int kCreditsBadge = 56;

// Hands on the text key and a style function of the theme, so neither the wording nor the colours
// are worked out here.
ui::KitText* creditsText(const char* key, ui::StyleOf style,
                         ui::TextRole role = ui::TextRole::text) {
    auto* label = new ui::KitText(ui::LiveText(key), std::move(style));
    label->setRole(role);
    return label;
}

QWidget* creditsTile(const char* icon, const ui::AppHue& tileHue) {
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    tile.hue = tileHue;
    tile.size = 48;
    auto* view = ui::KitPieceView::iconTile(tile);
    // The tile only decorates the text beside it, so its accessible name is cleared.
    view->setAccessibleName(QString());
    return view;
}

// The heart badge, the title and the thanks, on the brand band in light and a flat surface in
// dark.
class CreditsThanksPanel : public QWidget {
public:
    CreditsThanksPanel() {
        setObjectName(QStringLiteral("credits.thanks"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::xl));
        column->setSpacing(ui::AppSpacing::md);
        auto* badge = new ui::IconView(
            ui::MaterialIcon{QStringLiteral("favorite"), ui::IconStyle::filled}, kCreditsBadge / 2,
            [](const ui::AppTheme& t) { return HomeHeroStyle::mark(t); });
        // Paints nothing of its own: it reserves the 56 by 56 place, centres the icon and gives
        // paintEvent() the geometry for the circle. It must stay a direct child of the panel,
        // because that geometry is read in the panel's coordinates.
        auto* disc = new QWidget;
        disc->setFixedSize(kCreditsBadge, kCreditsBadge);
        auto* discLayout = new QVBoxLayout(disc);
        discLayout->setContentsMargins(0, 0, 0, 0);
        discLayout->addWidget(badge, 0, Qt::AlignCenter);
        m_disc = disc;
        column->addWidget(disc, 0, Qt::AlignHCenter);
        auto* title = creditsText(
            "home.credits.title",
            [](const ui::AppTheme& t) {
                return t.text.titleLarge.withWeight(800).withColor(HomeHeroStyle::ink(t));
            },
            ui::TextRole::header);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto* intro = creditsText("home.credits.intro", [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withColor(HomeHeroStyle::muted(t));
        });
        intro->setAlignment(Qt::AlignCenter);
        column->addWidget(intro);
    }
    // Drawn in the dark theme as a flat surface, else on the brand band.
    static bool flat(const ui::AppTheme& t) { return t.isDark(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Looked up on each paint, so no colour is stored in the panel.
        const ui::AppTheme& t = ui::themeOf(this);
        ui::BoxDecoration d;
        if (flat(t))
            d.color = t.scheme.surface;
        else
            d.gradient = ui::AppGradients::brandBand(layoutDirection());
        d.border = ui::BoxBorder::all({HomeHeroStyle::hairline(t), 1});
        d.radius = ui::AppRadius::xl;
        ui::paintBoxDecoration(p, QRectF(rect()), d);
        // The circle goes over the band but under the heart, since Qt paints child widgets after
        // their parent.
        const QRectF disc = QRectF(m_disc->geometry());
        p.setPen(Qt::NoPen);
        p.setBrush(t.scheme.surface);
        p.drawEllipse(disc);
    }

private:
    QWidget* m_disc = nullptr;
};

// Translates the key at once, unlike creditsText(), so a heading is right only for the language it
// was built in; the constructor re-renders on a language change for this reason. The key also
// serves as the object name, which stays the same in each language.
QWidget* creditsSection(const char* key) {
    auto* view = ui::KitPieceView::sectionHeader({Tr::tr(QString::fromLatin1(key))});
    view->setObjectName(QString::fromLatin1(key));
    return view;
}

// The card speaks name and role as one label, so both texts inside have the hidden role; otherwise
// a screen reader would meet them twice. The label is translated here and is renewed only by
// building the card again.
ui::SoftCard* makePersonCard(const CreditsPerson& person) {
    const QString name = Tr::tr(QString::fromLatin1(person.nameKey));
    const QString role = Tr::tr(QString::fromLatin1(person.roleKey));
    auto* card = new ui::SoftCard({.semanticLabel = homeLabel({name, role})});
    card->setObjectName(QStringLiteral("credits.person"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    row->addWidget(creditsTile(person.icon, homeHue(u"blue")));
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    column->addWidget(creditsText(
        person.nameKey, [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); },
        ui::TextRole::hidden));
    column->addWidget(creditsText(
        person.roleKey,
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); },
        ui::TextRole::hidden));
    // The stretch of 1 gives the texts all the width the tile leaves.
    row->addLayout(column, 1);
    card->setChild(body);
    return card;
}

// Unlike the person card this one gets no spoken label, so its two texts keep the ordinary text
// role.
ui::SoftCard* makeTrustCard() {
    auto* card = new ui::SoftCard({});
    card->setObjectName(QStringLiteral("credits.trust"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    row->addWidget(creditsTile("verified", homeHue(u"green")), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::xs);
    column->addWidget(creditsText("home.credits.review.title", [](const ui::AppTheme& t) {
        return t.text.titleSmall.withWeight(800);
    }));
    column->addWidget(creditsText("home.credits.review.body", [](const ui::AppTheme& t) {
        return t.text.bodySmall.withColor(t.tokens->textMuted);
    }));
    row->addLayout(column, 1);
    card->setChild(body);
    return card;
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Another member needs just another entry with an icon name and two text keys.
const QList<CreditsPerson>& CreditsScreen::team() {
    static const QList<CreditsPerson> people{
        {"edit_note", "home.credits.orva.name", "home.credits.orva.role"}};
    return people;
}

CreditsScreen::CreditsScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("CreditsScreen"));
    // The page must exist before follow() is called, because the callback renders into its column.
    m_page =
        new ui::ScrollPage(ui::ScrollPageOptions::titled(ui::LiveText("home.credits.title")), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      // Two things can be missing: the value itself (null pointer) or a
                      // configuration inside it (empty optional). Either way the links go back to
                      // a default AppLinksConfig, so links from an earlier value do not linger.
                      const auto* config = v.valueOrNull();
                      m_links = config && *config ? (*config)->links : models::AppLinksConfig{};
                      render();
                  });
    // The section titles are painted in the language of the moment.
    ui::onLanguageChange(this, [this] { render(); });
}

// Ends the lifetime while the members that its callbacks use still exist.
CreditsScreen::~CreditsScreen() {
    m_lifetime.end();
}

// Reads the layout instead of a stored list, so the order is the one on screen. Entries without a
// widget are skipped, and before the first render() the list is empty.
QList<QWidget*> CreditsScreen::items() const {
    QList<QWidget*> out;
    if (!m_content)
        return out;
    auto* layout = m_content->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            out << w;
    return out;
}

void CreditsScreen::render() {
    // deleteLater() frees the old content only back in the event loop, so it is hidden now to keep
    // it from showing beside the new one.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // These pointers lead into the content just discarded. The other member pointers are
    // overwritten below, but this list is appended to and has to be emptied.
    m_people.clear();
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::lg);
    m_thanks = new CreditsThanksPanel;
    column->addWidget(m_thanks);
    column->addWidget(creditsSection("home.credits.team"));
    for (const CreditsPerson& person : team()) {
        auto* card = makePersonCard(person);
        m_people << card;
        column->addWidget(card);
    }
    m_follow = ui::socialLinkTiles(nullptr, m_links, [this](QUrl url) { openLink(url); });
    // The heading depends on the tiles, so that no bare title is left when there are none.
    if (!m_follow.isEmpty()) {
        column->addWidget(creditsSection("home.credits.follow"));
        for (ui::MenuTile* tile : std::as_const(m_follow))
            column->addWidget(tile);
    }
    m_trust = makeTrustCard();
    column->addWidget(m_trust);
    auto* closing = creditsText("home.credits.closing", [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withWeight(600).withColor(t.tokens->textMuted);
    });
    closing->setObjectName(QStringLiteral("credits.closing"));
    closing->setAlignment(Qt::AlignCenter);
    column->addWidget(closing);
    // Added last, when the column is complete; the layout also gives the content its parent.
    m_page->column()->addWidget(m_content);
}

// The launch goes through m_lifetime, which the destructor ends. The failure text is translated
// when the link is opened, not when its tile is built.
void CreditsScreen::openLink(const QUrl& url) {
    m_lifetime.track(
        [&] {
            return ui::launchExternal(this, m_context.container, url, Tr::tr(u"about.link_failed"));
        },
        [] {});
}

} // namespace orva::features::home
