/*
 * Builds an account page out of rows and rebuilds them all whenever the current user or the app's
 * configuration changes. The two follows in the constructor store into m_user and m_links and call
 * render, which clears the page and adds the profile card, three sections and the version footer
 * in that order. Tile actions mostly open a route through opener; others call open, share or
 * confirmSignOut. The asynchronous work they start is tracked in m_lifetime.
 */
#include "features/more/more_screen.h"

#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/account_views.h"
#include "ui/kit/account_page.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_links.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/menu_tile.h"
#include "ui/platform/share_sheet_provider.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::more {

using l10n::Tr;
using ui::rowIcon;

namespace {

// Holds the sheet for as long as it is open.
QCoro::Task<void> shareThrough(std::shared_ptr<platform::ShareSheet> sheet, QString text,
                               QString subject) {
    co_await sheet->share(std::move(text), std::move(subject));
}

// Turns a failed share into a message. Rethrowing lets the catch clauses sort the exception by
// type, and the first match wins, so ShareUnavailable must stay ahead of the general ones. Other
// failures are logged and fall through to the common error text.
QString shareFailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::ShareUnavailable&) {
        return Tr::tr(u"more.share.unavailable");
    } catch (const std::exception& e) {
        qDebug() << "[more] sharing failed:" << e.what();
    } catch (...) {
        qDebug() << "[more] sharing failed";
    }
    return l10n::errorText(error);
}

} // namespace

VersionFooter::VersionFooter(const QString& version, QWidget* parent)
    : QWidget(parent) {
    // The colour is taken from the theme passed in, so both texts share one rule and hold no fixed
    // colour.
    const ui::StyleOf style = [](const ui::AppTheme& t) {
        return t.text.labelSmall.withColor(t.tokens->textTertiary);
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, ui::AppSpacing::lg, 0, ui::AppSpacing::sm);
    row->setSpacing(ui::AppSpacing::xs);
    m_label = new ui::KitText(ui::LiveText("more.version"), style, this);
    m_version = new ui::KitText(ui::LiveText::literal(version), style, this);
    // A version such as 1.2.3 must read left to right in a right-to-left language too.
    m_version->setTextDirection(Qt::LeftToRight);
    // Equal stretches at both ends keep the pair centred.
    row->addStretch(1);
    row->addWidget(m_label);
    row->addWidget(m_version);
    row->addStretch(1);
}

QString VersionFooter::text() const {
    return m_label->text() + QLatin1Char(' ') + m_version->text();
}

MoreScreen::MoreScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_page = new ui::AccountPage(ui::LiveText("more.title"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    auto& container = context.container;
    // Read before the follows, because their callbacks may render at once and the footer needs it.
    // It is read once and not followed.
    m_version = container.read(providers::appVersionProvider);
    state::follow(m_lifetime, container, providers::currentUserProvider,
                  [this](const std::optional<models::AppUser>& user) {
                      m_user = user;
                      render();
                  });
    state::follow(m_lifetime, container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      const auto* config = v.valueOrNull();
                      // Two layers can be empty: the state may have no value, or the value may
                      // hold no configuration. Either way the links go back to a default
                      // AppLinksConfig, so nothing of an earlier configuration remains.
                      m_links = config && *config ? (*config)->links : models::AppLinksConfig{};
                      render();
                  });
}

// Rows are not compared with the old ones: clearRows comes first, or every call would add a second
// set. Values copied into the tiles, such as the year and the email, are renewed by this.
void MoreScreen::render() {
    m_page->clearRows();
    // Without a user there is no card and no gap; the sections below are still added.
    if (m_user) {
        auto* card = new ui::ProfileCard(m_context, *m_user, opener(ui::Routes::profile));
        card->setObjectName(QStringLiteral("more.profile_card"));
        m_page->addGap(ui::AppSpacing::sm);
        m_page->addRow(card);
    }
    addAccountSection();
    addAppSection();
    addSupportSection();
    auto* footer = new VersionFooter(m_version);
    footer->setObjectName(QStringLiteral("more.version"));
    m_page->addRow(footer);
}

// Wraps a route in a tap handler. The route function is called on the tap, not here, so each
// opening asks for its page anew. Whatever the page returns is ignored.
std::function<void()> MoreScreen::opener(std::function<ui::AppPage()> route) {
    return [this, route] {
        m_lifetime.track([&] { return ui::AppNav::open(*this, route()); }, [](const QVariant&) {});
    };
}

void MoreScreen::addAccountSection() {
    m_page->addSection("more.section.account");
    m_page->addLiveTile(
        "more.profile",
        [] {
            return ui::MenuTileInput{rowIcon("person_outline"), Tr::tr(u"more.item.profile"),
                                     Tr::tr(u"more.item.profile_hint")};
        },
        opener(ui::Routes::profile));
    // The year line is computed at render and captured, while the words are translated inside the
    // builder each time it runs. With no user, or no year line, the tile shows the unset text.
    m_page->addLiveTile(
        "more.year",
        [year = m_user ? ui::yearLine(*m_user) : std::nullopt] {
            return ui::MenuTileInput{rowIcon("school", true), Tr::tr(u"more.item.year"),
                                     year.value_or(Tr::tr(u"widgets.value.unset"))};
        },
        opener(ui::Routes::onboarding));
}

void MoreScreen::addAppSection() {
    m_page->addSection("more.section.app");
    m_page->addLiveTile(
        "more.notifications",
        [] {
            return ui::MenuTileInput{rowIcon("notifications_none"),
                                     Tr::tr(u"more.item.notifications"),
                                     Tr::tr(u"more.item.notifications_hint")};
        },
        [this] {
            // Nothing until the notifications feature fills its entry.
            if (const auto open = m_context.routes.entry<ui::route::NotificationsSheet>())
                m_lifetime.track([&] { return open(m_context, this); }, [] {});
        });
    m_page->addLiveTile(
        "more.settings",
        [] {
            return ui::MenuTileInput{rowIcon("settings", true), Tr::tr(u"more.item.settings"),
                                     Tr::tr(u"more.item.settings_hint")};
        },
        opener(ui::Routes::settings));
    m_page->addLiveTile(
        "more.quiz_settings",
        [] {
            return ui::MenuTileInput{rowIcon("tune"), Tr::tr(u"more.item.quiz_settings"),
                                     Tr::tr(u"more.item.quiz_settings_hint")};
        },
        opener(ui::Routes::quizSettings));
}

void MoreScreen::addSupportSection() {
    m_page->addSection("more.section.support");
    // An address made of blanks counts as missing, and then no contact tile is added. The trimmed
    // text is both shown and put into the mail link.
    const QString email = m_links.supportEmail.value_or(QString()).trimmed();
    if (!email.isEmpty())
        m_page->addLiveTile(
            "more.contact",
            [email] {
                return ui::MenuTileInput{rowIcon("mail_outline"), Tr::tr(u"more.item.contact"),
                                         email, true};
            },
            [this, email] { open(ui::mailtoUri(email, Tr::tr(u"more.contact.subject"))); });
    m_page->addLiveTile(
        "more.share",
        [] {
            return ui::MenuTileInput{rowIcon("share"), Tr::tr(u"more.item.share"),
                                     Tr::tr(u"more.item.share_hint")};
        },
        [this] { share(); });
    // Trailing icon shared by the privacy and terms tiles, whose taps leave the app.
    const auto external = rowIcon("open_in_new");
    // When webLink gives nothing, the tile is left out. The address is copied into the handler,
    // since privacy itself ends with this statement.
    if (const auto privacy = ui::webLink(m_links.privacy))
        m_page->addLiveTile(
            "more.privacy",
            [external] {
                return ui::MenuTileInput{rowIcon("privacy_tip", true), Tr::tr(u"more.item.privacy"),
                                         std::nullopt, false, external};
            },
            [this, uri = *privacy] { open(uri); });
    if (const auto terms = ui::webLink(m_links.terms))
        m_page->addLiveTile(
            "more.terms",
            [external] {
                return ui::MenuTileInput{rowIcon("gavel"), Tr::tr(u"more.item.terms"), std::nullopt,
                                         false, external};
            },
            [this, uri = *terms] { open(uri); });
    m_page->addLiveTile(
        "more.about",
        [] {
            return ui::MenuTileInput{rowIcon("info", true), Tr::tr(u"more.item.about")};
        },
        opener(ui::Routes::about));
    m_page->addLiveTile(
        "more.logout",
        [] {
            ui::MenuTileInput logout{rowIcon("logout"), Tr::tr(u"more.item.logout")};
            logout.destructive = true;
            return logout;
        },
        [this] { confirmSignOut(); });
}

// The failure text is translated at the tap and handed to launchExternal; success needs no further
// step.
void MoreScreen::open(const QUrl& uri) {
    m_lifetime.track(
        ui::launchExternal(this, m_context.container, uri, Tr::tr(u"more.link.failed")), [] {});
}

// Reads the configuration at the tap, because the store address is asked of the whole
// configuration and m_links keeps only its links. The Android store address is used whatever the
// device. With none, the text goes out alone; with one, it follows on a line of its own.
void MoreScreen::share() {
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    auto& container = m_context.container;
    const auto config = container.read(providers::appConfigProvider);
    std::optional<QString> store;
    if (const auto* value = config.valueOrNull(); value && *value)
        store = (*value)->storeUrlFor(models::TargetPlatform::android);
    QString text = Tr::tr(u"more.share.text");
    if (store)
        text += QLatin1Char('\n') + *store;
    m_lifetime.track(
        shareThrough(container.read(ui::shareSheetProvider), text, Tr::tr(u"more.share.subject")),
        [] {},
        [host](std::exception_ptr error) {
            if (!host)
                return;
            host->hideCurrent();
            host->show(shareFailureText(error));
        });
}

// Nothing happens unless the dialog answers true. The sign-out is then tracked on its own from
// inside the first callback, and no page is opened here afterwards.
void MoreScreen::confirmSignOut() {
    // Read again after a change of language.
    const auto ask = ui::confirmDialogOf({.title = u"more.logout.title",
                                          .message = u"more.logout.message",
                                          .confirmLabel = u"more.item.logout",
                                          .danger = true,
                                          .icon = rowIcon("logout")});
    m_lifetime.track([&] { return ui::showConfirmDialog(this, ask); },
                     [this](bool confirmed) {
                         if (!confirmed)
                             return;
                         auto auth = m_context.container.notifierHandle(providers::authProvider);
                         m_lifetime.track(auth->signOut(), [] {});
                     });
}

} // namespace orva::features::more
