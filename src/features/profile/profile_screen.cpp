#include "features/profile/profile_screen.h"

#include "features/profile/account_sheets.h"
#include "l10n/tr.h"
#include "providers/auth_notifier.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/account_views.h"
#include "ui/kit/account_page.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::profile {

using l10n::Tr;
using ui::rowIcon;

ProfileScreen::ProfileScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_page = new ui::AccountPage(ui::LiveText("profile.title"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    state::follow(m_lifetime, context.container, providers::currentUserProvider,
                  [this](const std::optional<models::AppUser>& user) {
                      m_user = user;
                      render();
                  });
}

void ProfileScreen::render() {
    m_page->clearRows();
    if (!m_user)
        return;
    const models::AppUser& user = *m_user;
    const auto& theme = m_page->theme();
    const bool device = user.isDeviceAccount;
    const QString unset = Tr::tr(u"widgets.value.unset");

    m_page->addGap(8);
    m_page->addRow(new ui::UserAvatar(m_context, user, 96), Qt::AlignHCenter);
    m_page->addGap(12);
    auto* name =
        new ui::KitText(user.name.trimmed(), theme.text.titleLarge.withSize(20).withWeight(800));
    name->setAlignment(Qt::AlignHCenter);
    name->setObjectName(QStringLiteral("profile.name_title"));
    m_page->addRow(name);
    m_page->addGap(4);
    auto* account = new ui::KitText(device ? Tr::tr(u"profile.device_account") : user.email,
                                    theme.text.bodyMedium.withColor(theme.tokens->textTertiary));
    account->setAlignment(Qt::AlignHCenter);
    account->setObjectName(QStringLiteral("profile.account_line"));
    if (!device)
        account->setTextDirection(Qt::LeftToRight);
    m_page->addRow(account);

    m_page->addSection(Tr::tr(u"profile.section.account"));
    m_page->addTile("profile.name",
                    {rowIcon("person_outline"), Tr::tr(u"profile.name"), user.name.trimmed(), false,
                     rowIcon("edit", true)},
                    [this] { editName(); });
    if (device) {
        const bool hasPhone = user.phone && !user.phone->trimmed().isEmpty();
        m_page->addTile("profile.phone", {rowIcon("phone_android"), Tr::tr(u"profile.phone"),
                                          hasPhone ? user.phone->trimmed() : unset, hasPhone});
        if (user.birthDate)
            m_page->addTile("profile.birth_date",
                            {rowIcon("cake", true), Tr::tr(u"profile.birth_date"),
                             models::DeviceLoginRequest::ymd(*user.birthDate), true});
    } else {
        auto* email = m_page->addTile(
            "profile.email", {rowIcon("mail_outline"), Tr::tr(u"profile.email"), user.email, true});
        email->setTrailing(
            user.emailVerified
                ? new ui::InfoChip(Tr::tr(u"profile.email.verified"), theme.tokens->successWash,
                                   theme.tokens->positiveInk, rowIcon("verified"))
                : new ui::InfoChip(Tr::tr(u"profile.email.unverified"), theme.tokens->warningWash,
                                   theme.tokens->cautionInk));
        const bool linked = user.hasGoogle();
        auto* google = m_page->addTile(
            "profile.google",
            {rowIcon("account_circle", true), Tr::tr(u"profile.google"),
             Tr::tr(linked ? u"profile.google.linked" : u"profile.google.unlinked")});
        google->setTrailing(
            ui::accountIcon(rowIcon(linked ? "link" : "link_off"), 22,
                            linked ? theme.tokens->positiveInk : theme.tokens->textMuted));
    }
    m_page->addTile(
        "profile.year",
        {rowIcon("school", true), Tr::tr(u"profile.year"), ui::yearLine(user).value_or(unset)},
        [this] {
            m_lifetime.track(ui::AppNav::open(*this, ui::Routes::onboarding()),
                             [](const QVariant&) {});
        });

    m_page->addSection(Tr::tr(u"profile.section.security"));
    if (!device)
        m_page->addTile(
            "profile.password",
            {rowIcon("lock_outline"), Tr::tr(u"profile.password"),
             Tr::tr(user.hasPassword ? u"profile.password.change" : u"profile.password.set")},
            [this] { changePassword(); });
    m_page->addTile("profile.logout_all",
                    {rowIcon("devices_other"), Tr::tr(u"profile.logout_all"),
                     Tr::tr(u"profile.logout_all.hint")},
                    [this] { signOutEverywhere(); });

    m_page->addSection(Tr::tr(u"profile.section.manage"));
    ui::MenuTileInput remove{rowIcon("delete_forever"), Tr::tr(u"profile.delete"),
                             Tr::tr(u"profile.delete.hint")};
    remove.destructive = true;
    m_page->addTile("profile.delete", std::move(remove), [this] { deleteAccount(); });
}

void ProfileScreen::editName() {
    if (!m_user)
        return;
    m_lifetime.track(
        showEditNameSheet(this, m_context.container, m_user->name), [this](bool saved) {
            if (saved)
                m_lifetime.track(
                    ui::showInfoDialog(this, {rowIcon("check_circle"), Tr::tr(u"profile.success"),
                                              Tr::tr(u"profile.name.saved"),
                                              ui::themeOf(this).tokens->success}),
                    [] {});
        });
}

void ProfileScreen::changePassword() {
    if (!m_user)
        return;
    m_lifetime.track(
        showPasswordSheet(this, m_context.container, m_user->hasPassword), [this](bool saved) {
            if (saved)
                m_lifetime.track(
                    ui::showInfoDialog(this, {rowIcon("check_circle"), Tr::tr(u"profile.success"),
                                              Tr::tr(u"profile.password.saved"),
                                              ui::themeOf(this).tokens->success}),
                    [] {});
        });
}

void ProfileScreen::signOutEverywhere() {
    ui::ConfirmDialogOptions ask;
    ask.title = Tr::tr(u"profile.logout_all.title");
    ask.message = Tr::tr(u"profile.logout_all.message");
    ask.confirmLabel = Tr::tr(u"profile.logout_all.confirm");
    ask.danger = true;
    ask.icon = rowIcon("devices_other");
    m_lifetime.track(ui::showConfirmDialog(this, ask), [this](bool confirmed) {
        if (!confirmed)
            return;
        // The session end replaces the shell; the task outlives this page.
        auto auth = m_context.container.notifierHandle(providers::authProvider);
        m_lifetime.track(auth->signOut(true), [] {});
    });
}

void ProfileScreen::deleteAccount() {
    if (!m_user)
        return;
    // Taken first: by the answer the session has ended and this page is going.
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const QString done = Tr::tr(u"profile.delete.done");
    // The answer comes after the session ended and this page went: the app's lifetime holds it.
    m_context.appLifetime.track(
        showDeleteAccountDialog(this, m_context.container, m_user->hasPassword),
        [host, done](bool deleted) {
            if (deleted && host) {
                host->hideCurrent();
                host->show(done);
            }
        });
}

} // namespace orva::features::profile
