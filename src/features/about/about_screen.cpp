/*
 * Builds the about screen and the licences page opened from it, both as rows added to an
 * AccountPage. AboutScreen follows the app configuration; each value it receives replaces m_links
 * and runs render(), which clears the page and adds the icon, name, tagline, version pill, card
 * and link tiles anew. Rows therefore hold no state worth keeping between renders. The small
 * widgets at the top paint themselves and look up the theme while painting. Links leave through
 * open(), while the licences page is pushed by openLicences() with a copy of the version text.
 */
#include "features/about/about_screen.h"

#include "core/storage/asset_bundle.h"
#include "features/about/licence_list.h"
#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/account_page.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_links.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <utility>

namespace orva::features::about {

using l10n::Tr;
using ui::rowIcon;

namespace {

// The application icon, 96 by 96, rounded 24 with a hairline frame.
class AboutAppIcon : public QWidget {
public:
    AboutAppIcon(QImage image, QWidget* parent)
        : QWidget(parent)
        , m_image(std::move(image)) {
        setFixedSize(96, 96);
        // The picture is painted and carries no text, so the accessible name is its only wording
        // and has to change with the language.
        ui::onLanguageChange(this, [this] { setAccessibleName(Tr::tr(u"about.icon_semantics")); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        // Inset by half a pixel because a 1 wide pen is centred on its path: the left edge at 0.5
        // covers 0 to 1 and the right edge at 95.5 covers 95 to 96, so the frame fills whole
        // pixels inside the widget.
        const QRectF box(0.5, 0.5, 95, 95);
        clip.addRoundedRect(box, ui::AppRadius::xl, ui::AppRadius::xl);
        // The clip applies to the picture only. It is undone by restore() before the frame is
        // drawn, as otherwise the outer half of the stroke, which lies beyond the path, would be
        // cut away.
        p.save();
        p.setClipPath(clip);
        // A null image, from an asset that is absent or cannot be decoded, leaves a rounded square
        // in the brand colour instead of an empty frame.
        if (!m_image.isNull())
            p.drawImage(QRectF(0, 0, 96, 96), m_image);
        else
            p.fillRect(rect(), ui::AppColors::brand());
        p.restore();
        p.setPen(QPen(ui::themeOf(this).tokens->hairline, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }

private:
    QImage m_image;
};

// A pill on the soft fill holding "Version" and the version text.
class VersionPill : public QWidget {
public:
    VersionPill(const QString& version, QWidget* parent)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::md, ui::AppSpacing::xs));
        row->setSpacing(ui::AppSpacing::xs);
        row->addWidget(new ui::KitText(
            ui::LiveText("about.version"), [](const ui::AppTheme& t) { return t.text.labelLarge; },
            this));
        // The version is literal text, not a translation key like the label beside it.
        auto* value = new ui::KitText(
            ui::LiveText::literal(version),
            [](const ui::AppTheme& t) { return ui::AppTypography::tabular(t.text.labelLarge); },
            this);
        // Keeps the parts of the version in their written order when the interface runs right to
        // left.
        value->setTextDirection(Qt::LeftToRight);
        value->setObjectName(QStringLiteral("about.version_text"));
        row->addWidget(value);
        // Maximum stops the layout from widening the pill beyond its size hint, so it stays
        // wrapped round its text.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::themeOf(this).tokens->softFill);
        // A radius of half the height gives semicircular ends whatever the font size: a pill 32
        // high gets a radius of 16.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

// The description and the credit line on an elevated card.
class AboutCard : public QWidget {
public:
    explicit AboutCard(QWidget* parent)
        : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        // The bottom and side room is the shadow's.
        column->setContentsMargins(18, ui::AppSpacing::lg, 18, ui::AppSpacing::xxl);
        column->setSpacing(ui::AppSpacing::md);
        auto* description = new ui::KitText(
            ui::LiveText("about.description"),
            [](const ui::AppTheme& t) {
                auto body = t.text.bodyLarge;
                body.lineHeight = 1.7;
                return body;
            },
            this);
        description->setAlignment(Qt::AlignHCenter);
        column->addWidget(description);
        auto* author = new ui::KitText(
            ui::LiveText("about.author"),
            [](const ui::AppTheme& t) {
                return t.text.titleSmall.withColor(t.tokens->textTertiary).withWeight(700);
            },
            this);
        author->setAlignment(Qt::AlignHCenter);
        column->addWidget(author);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The card is painted smaller than the widget, leaving room for the shadow: a widget of
        // 300 by 200 gets a card of 296 by 192. The text margin of 18 is thus 16 from the card's
        // side edge, and these numbers must change together with the margins in the constructor.
        ui::paintBoxDecoration(p, QRectF(rect()).adjusted(2, 0, -2, -8),
                               ui::AppSurfaces::card(ui::themeOf(this), true));
    }
};

// One library or font: its name, its licence and, for a font the build changed, a note. Names
// and licence names are Latin in every language; they sit at the reading start like the note.
class LicenceRow : public QWidget {
public:
    // The entry is only read during construction; its name and licence are copied into strings, so
    // the row keeps no reference to it.
    explicit LicenceRow(const LibraryLicence& entry) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, ui::AppSpacing::sm, 0, ui::AppSpacing::sm);
        column->setSpacing(ui::AppSpacing::tight);
        auto* name = new ui::KitText(
            ui::LiveText::literal(QString::fromUtf8(entry.name)),
            [](const ui::AppTheme& t) { return t.text.titleSmall.withWeight(700); }, this);
        auto* licence = new ui::KitText(
            ui::LiveText::literal(QString::fromUtf8(entry.licence)),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->textTertiary);
            },
            this);
        column->addWidget(name);
        column->addWidget(licence);
        // Unlike the name and licence, the note is a translation key, so it goes to LiveText
        // directly and not through literal(). Without a note the row has just two lines.
        if (entry.note)
            column->addWidget(new ui::KitText(
                ui::LiveText(entry.note), [](const ui::AppTheme& t) { return t.text.bodySmall; },
                this));
    }
};

} // namespace

LicencesPage::LicencesPage(const QString& appName, const QString& version, QWidget* parent)
    : QWidget(parent) {
    m_page = new ui::AccountPage(ui::LiveText("about.licenses"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    m_page->addGap(ui::AppSpacing::sm);
    // The app name and version fill the "app" and "version" placeholders of the translated
    // sentence.
    m_page->addRow(new ui::KitText(
        ui::LiveText("about.licenses.intro",
                     {{QStringLiteral("app"), appName}, {QStringLiteral("version"), version}}),
        [](const ui::AppTheme& t) { return t.text.bodyMedium; }));
    // Adds the entries of one kind in the order libraryLicences() lists them, walking the whole
    // list on each call.
    const auto section = [this](const char* title, LibraryLicence::Kind kind) {
        bool first = true;
        for (const auto& entry : libraryLicences()) {
            // Must come before the exchange below: an entry of another kind would otherwise use up
            // the heading.
            if (entry.kind != kind)
                continue;
            // Gives the old value and stores false. The first matching entry reads true and adds
            // the gap and heading, the later ones read false and add just their row. With no
            // match, no heading appears.
            if (std::exchange(first, false)) {
                m_page->addGap(ui::AppSpacing::md);
                m_page->addRow(new ui::SectionHeader(ui::LiveText(title)));
            }
            m_page->addRow(new LicenceRow(entry));
        }
    };
    // Each kind is shown only through a call here, so a new kind needs its own line.
    section("about.licenses.libraries", LibraryLicence::Kind::library);
    section("about.licenses.fonts", LibraryLicence::Kind::font);
}

AboutScreen::AboutScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_page = new ui::AccountPage(ui::LiveText("about.title"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    // Read once and before the configuration is followed, because render(), run from that
    // callback, puts it in the version pill. The same goes for m_page, which render() clears and
    // fills.
    m_version = context.container.read(providers::appVersionProvider);
    // The callback uses this screen, so it is registered against m_lifetime.
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      const auto* config = v.valueOrNull();
                      // There are two ways to have no configuration: a null pointer when the
                      // provider has no value, and an empty optional inside a value. Both reset
                      // the links to defaults, so links from an earlier value do not linger.
                      m_links = config && *config ? (*config)->links : models::AppLinksConfig{};
                      render();
                  });
}

void AboutScreen::render() {
    // Has to come first: the rows below are appended, so a second configuration value would
    // otherwise show the whole page twice.
    m_page->clearRows();
    QImage icon;
    // Each step may fail without stopping the render: no bundle, no such asset or undecodable
    // bytes all leave the icon null, which AboutAppIcon covers with its plain fill.
    if (const auto bundle = m_context.container.read(providers::assetBundleProvider))
        if (const auto bytes = bundle->tryLoad(QStringLiteral("assets/images/app_icon.png")))
            icon = QImage::fromData(*bytes);
    m_page->addGap(ui::AppSpacing::lg);
    m_page->addRow(new AboutAppIcon(icon, nullptr), Qt::AlignHCenter);
    m_page->addGap(ui::AppSpacing::lg);
    auto* name = new ui::KitText(ui::LiveText("common.app_name"), [](const ui::AppTheme& t) {
        auto style = t.text.titleLarge.withSize(36).withWeight(800).withColor(
            t.isDark() ? t.colors.text : ui::AppColors::navy());
        style.lineHeight = 1.1;
        style.letterSpacing = 0;
        return style;
    });
    name->setAlignment(Qt::AlignHCenter);
    m_page->addRow(name);
    m_page->addGap(ui::AppSpacing::snug);
    auto* tagline = new ui::KitText(ui::LiveText("common.tagline"), [](const ui::AppTheme& t) {
        return t.text.titleMedium.withColor(t.tokens->brandInk).withWeight(700);
    });
    tagline->setAlignment(Qt::AlignHCenter);
    m_page->addRow(tagline);
    m_page->addGap(ui::AppSpacing::md);
    m_page->addRow(new VersionPill(m_version, nullptr), Qt::AlignHCenter);
    m_page->addGap(ui::AppSpacing::xl);
    m_page->addRow(new AboutCard(nullptr));
    addLinks();
}

// Adds the tiles that depend on m_links, then the licences tile. It appends to the page, so it
// relies on render() having cleared the old rows.
void AboutScreen::addLinks() {
    m_page->addSection("about.links");
    for (ui::MenuTile* tile :
         ui::socialLinkTiles(m_page->body(), m_links, [this](QUrl uri) { open(uri); }))
        m_page->addRow(tile);
    // Copied into the tile closures, so that they do not depend on this local after the method
    // returns.
    const auto external = rowIcon("open_in_new");
    // Without a usable web link there is no tile at all, rather than one that leads nowhere. The
    // address is copied into the tap handler; a later configuration takes effect because render()
    // builds new tiles.
    if (const auto privacy = ui::webLink(m_links.privacy))
        m_page->addLiveTile(
            "about.privacy",
            [external] {
                // The translation is looked up inside the closure, so each run of it gives the
                // text in the language then in use.
                return ui::MenuTileInput{rowIcon("privacy_tip", true), Tr::tr(u"about.privacy"),
                                         std::nullopt, false, external};
            },
            [this, uri = *privacy] { open(uri); });
    if (const auto terms = ui::webLink(m_links.terms))
        m_page->addLiveTile(
            "about.terms",
            [external] {
                return ui::MenuTileInput{rowIcon("gavel"), Tr::tr(u"about.terms"), std::nullopt,
                                         false, external};
            },
            [this, uri = *terms] { open(uri); });
    if (const auto deletion = ui::webLink(m_links.accountDelete))
        m_page->addLiveTile(
            "about.account_delete",
            [external] {
                return ui::MenuTileInput{rowIcon("person_remove", true),
                                         Tr::tr(u"about.account_delete"),
                                         Tr::tr(u"about.account_delete.hint"), false, external};
            },
            [this, uri = *deletion] { open(uri); });
    // A missing address and one of spaces only both end up empty here, and either way the support
    // tile is left out. The trimmed text serves both as the tile's second line and as the mail
    // link.
    const QString email = m_links.supportEmail.value_or(QString()).trimmed();
    if (!email.isEmpty())
        m_page->addLiveTile(
            "about.support",
            [email] {
                return ui::MenuTileInput{rowIcon("support_agent"), Tr::tr(u"about.support"), email,
                                         true};
            },
            [this, email] { open(ui::mailtoUri(email)); });
    // Added unconditionally, as it needs nothing from the configuration; it is there even when no
    // link is.
    m_page->addLiveTile(
        "about.licenses",
        [] {
            return ui::MenuTileInput{rowIcon("code"), Tr::tr(u"about.licenses"),
                                     Tr::tr(u"about.licenses.hint")};
        },
        [this] { openLicences(); });
}

// Shared by the web, social and mail links. The failure message is translated at the time of the
// tap, and nothing is left to do once the launch has ended.
void AboutScreen::open(const QUrl& uri) {
    m_lifetime.track(
        ui::launchExternal(this, m_context.container, uri, Tr::tr(u"about.link_failed")), [] {});
}

void AboutScreen::openLicences() {
    // The builder captures a copy of the version and not this screen, so building the page does
    // not depend on the screen's members.
    ui::AppPage page{QStringLiteral("licenses"), [version = m_version](ui::ScreenContext&) {
                         return static_cast<QWidget*>(
                             new LicencesPage(Tr::tr(u"common.app_name"), version));
                     }};
    // The callable borrows the local page by reference and moves it away, so it has to run once
    // and before this method returns. The result of the closed page is ignored.
    m_lifetime.track([&] { return ui::AppNav::open(*this, std::move(page)); },
                     [](const QVariant&) {});
}

} // namespace orva::features::about
