#include "features/about/about_screen.h"

#include "core/storage/asset_bundle.h"

#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/account_page.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_links.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/theme/paint_decoration.h"
#include "ui/theme/v2_style.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::features::about {

using l10n::Tr;
using ui::rowIcon;

const QList<LibraryLicence>& libraryLicences() {
    static const QList<LibraryLicence> list = {
        {"Qt 6 (Core, Gui, Widgets, Network, Svg, Pdf, WebEngine)", "LGPL-3.0"},
        {"Chromium (in Qt WebEngine)", "BSD-3-Clause"},
        {"QCoro", "MIT"},
        {"nlohmann/json", "MIT"},
        {"QtKeychain", "BSD-3-Clause"},
        {"Noto fonts", "SIL Open Font License 1.1"},
        {"Tajawal, Cairo, Almarai and the other Arabic typefaces", "SIL Open Font License 1.1"},
        {"Material Symbols", "Apache-2.0"},
        {"Latin Modern Math", "GUST Font License"},
    };
    return list;
}

namespace {

// The application icon, 96 by 96, rounded 24 with a hairline frame.
class AboutAppIcon : public QWidget {
public:
    AboutAppIcon(QImage image, QWidget* parent)
        : QWidget(parent)
        , m_image(std::move(image)) {
        setFixedSize(96, 96);
        setAccessibleName(Tr::tr(u"about.icon_semantics"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        const QRectF box(0.5, 0.5, 95, 95);
        clip.addRoundedRect(box, 24, 24);
        p.save();
        p.setClipPath(clip);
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
        const auto& theme = ui::themeOf(this);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 4, 12, 4);
        row->setSpacing(4);
        row->addWidget(new ui::KitText(Tr::tr(u"about.version"), theme.text.labelLarge, this));
        auto* value =
            new ui::KitText(version, ui::AppTypography::tabular(theme.text.labelLarge), this);
        value->setTextDirection(Qt::LeftToRight);
        value->setObjectName(QStringLiteral("about.version_text"));
        row->addWidget(value);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::themeOf(this).tokens->softFill);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

// The description and the credit line on an elevated card.
class AboutCard : public QWidget {
public:
    explicit AboutCard(QWidget* parent)
        : QWidget(parent) {
        const auto& theme = ui::themeOf(this);
        auto* column = new QVBoxLayout(this);
        // The bottom and side room is the shadow's.
        column->setContentsMargins(18, 16, 18, 24);
        column->setSpacing(12);
        auto body = theme.text.bodyLarge;
        body.lineHeight = 1.7;
        auto* description = new ui::KitText(Tr::tr(u"about.description"), body, this);
        description->setAlignment(Qt::AlignHCenter);
        column->addWidget(description);
        auto* author = new ui::KitText(
            Tr::tr(u"about.author"),
            theme.text.titleSmall.withColor(theme.tokens->textTertiary).withWeight(700), this);
        author->setAlignment(Qt::AlignHCenter);
        column->addWidget(author);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        ui::paintBoxDecoration(p, QRectF(rect()).adjusted(2, 0, -2, -8),
                               ui::V2Surfaces::card(ui::themeOf(this), true));
    }
};

} // namespace

LicencesPage::LicencesPage(const QString& appName, const QString& version, QWidget* parent)
    : QWidget(parent) {
    m_page = new ui::AccountPage(ui::LiveText("about.licenses"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    const auto& theme = m_page->theme();
    m_page->addGap(8);
    m_page->addRow(
        new ui::KitText(Tr::tr(u"about.licenses.intro", {{QStringLiteral("app"), appName},
                                                         {QStringLiteral("version"), version}}),
                        theme.text.bodyMedium));
    m_page->addGap(12);
    for (const auto& library : libraryLicences()) {
        auto* row = new QWidget;
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(2);
        auto* name = new ui::KitText(QString::fromUtf8(library.name),
                                     theme.text.titleSmall.withWeight(700), row);
        name->setTextDirection(Qt::LeftToRight);
        auto* licence =
            new ui::KitText(QString::fromUtf8(library.licence),
                            theme.text.bodySmall.withColor(theme.tokens->textTertiary), row);
        licence->setTextDirection(Qt::LeftToRight);
        column->addWidget(name);
        column->addWidget(licence);
        m_page->addRow(row);
    }
}

AboutScreen::AboutScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_page = new ui::AccountPage(ui::LiveText("about.title"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    m_version = context.container.read(providers::appVersionProvider);
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      const auto* config = v.valueOrNull();
                      m_links = config && *config ? (*config)->links : models::AppLinksConfig{};
                      render();
                  });
}

void AboutScreen::render() {
    m_page->clearRows();
    const auto& theme = m_page->theme();
    QImage icon;
    if (const auto bundle = m_context.container.read(providers::assetBundleProvider))
        if (const auto bytes = bundle->tryLoad(QStringLiteral("assets/images/app_icon.png")))
            icon = QImage::fromData(*bytes);
    m_page->addGap(16);
    m_page->addRow(new AboutAppIcon(icon, nullptr), Qt::AlignHCenter);
    m_page->addGap(16);
    auto nameStyle = theme.text.titleLarge.withSize(36).withWeight(800).withColor(
        theme.isDark() ? QColor(0xE6, 0xED, 0xF8) : ui::AppColors::navy());
    nameStyle.lineHeight = 1.1;
    nameStyle.letterSpacing = 0;
    auto* name = new ui::KitText(Tr::tr(u"common.app_name"), nameStyle);
    name->setAlignment(Qt::AlignHCenter);
    m_page->addRow(name);
    m_page->addGap(6);
    auto* tagline =
        new ui::KitText(Tr::tr(u"common.tagline"),
                        theme.text.titleMedium.withColor(theme.tokens->brandInk).withWeight(700));
    tagline->setAlignment(Qt::AlignHCenter);
    m_page->addRow(tagline);
    m_page->addGap(12);
    m_page->addRow(new VersionPill(m_version, nullptr), Qt::AlignHCenter);
    m_page->addGap(20);
    m_page->addRow(new AboutCard(nullptr));

    m_page->addSection(Tr::tr(u"about.links"));
    for (ui::MenuTile* tile :
         ui::socialLinkTiles(m_page->body(), m_links, [this](QUrl uri) { open(uri); }))
        m_page->addRow(tile);
    const auto external = rowIcon("open_in_new");
    if (const auto privacy = ui::webLink(m_links.privacy))
        m_page->addTile(
            "about.privacy",
            {rowIcon("privacy_tip", true), Tr::tr(u"about.privacy"), std::nullopt, false, external},
            [this, uri = *privacy] { open(uri); });
    if (const auto terms = ui::webLink(m_links.terms))
        m_page->addTile("about.terms",
                        {rowIcon("gavel"), Tr::tr(u"about.terms"), std::nullopt, false, external},
                        [this, uri = *terms] { open(uri); });
    if (const auto deletion = ui::webLink(m_links.accountDelete))
        m_page->addTile("about.account_delete",
                        {rowIcon("person_remove", true), Tr::tr(u"about.account_delete"),
                         Tr::tr(u"about.account_delete.hint"), false, external},
                        [this, uri = *deletion] { open(uri); });
    const QString email = m_links.supportEmail.value_or(QString()).trimmed();
    if (!email.isEmpty())
        m_page->addTile("about.support",
                        {rowIcon("support_agent"), Tr::tr(u"about.support"), email, true},
                        [this, email] { open(ui::mailtoUri(email)); });
    m_page->addTile("about.licenses",
                    {rowIcon("code"), Tr::tr(u"about.licenses"), Tr::tr(u"about.licenses.hint")},
                    [this] { openLicences(); });
}

void AboutScreen::open(const QUrl& uri) {
    m_lifetime.track(
        ui::launchExternal(this, m_context.container, uri, Tr::tr(u"about.link_failed")), [] {});
}

void AboutScreen::openLicences() {
    ui::AppPage page{QStringLiteral("licenses"), [version = m_version](ui::ScreenContext&) {
                         return static_cast<QWidget*>(
                             new LicencesPage(Tr::tr(u"common.app_name"), version));
                     }};
    m_lifetime.track(ui::AppNav::open(*this, std::move(page)), [](const QVariant&) {});
}

} // namespace orva::features::about
