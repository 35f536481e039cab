/*
 * Shows the signed-in user's account as a page of rows and starts the account changes from it. A
 * change of currentUserProvider drives the page: the constructor's callback stores the user in
 * m_user and calls render, which clears the rows and builds them again. An edit never touches the
 * rows itself; they change when the provider delivers the new user. The sheets and follow-up
 * dialogs are tracked by m_lifetime and end with the page, while deletion is tracked by the app's
 * lifetime because its answer arrives after the page has gone.
 */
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
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::profile {

using l10n::Tr;
using ui::rowIcon;

namespace {

// The "saved" dialog after a sheet; its texts and colour are read again after a change.
QCoro::Task<void> showSavedDialog(QWidget* page, QStringView messageKey) {
    // The key is copied into a QString because a QStringView owns no text and the closure runs
    // again later, when the caller's view may be gone.
    return ui::showInfoDialog(page, [page, key = messageKey.toString()] {
        return ui::InfoDialogOptions{rowIcon("check_circle"), Tr::tr(u"profile.success"),
                                     Tr::tr(key), ui::themeOf(page).tokens->success};
    });
}

} // namespace

// The page and its layout are built before follow is called, because the callback renders into
// m_page. Keep follow as the last step.
ProfileScreen::ProfileScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_page = new ui::AccountPage(ui::LiveText("profile.title"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    state::follow(m_lifetime, context.container, providers::currentUserProvider,
                  [this](const std::optional<models::AppUser>& user) {
                      // Stored before rendering, since render reads m_user and takes no argument.
                      // An empty optional is stored too, and that is what empties the page after a
                      // sign-out.
                      m_user = user;
                      render();
                  });
}

// Builds all rows anew instead of patching them, so a change from a device account to an email
// account cannot leave rows of the other kind behind.
void ProfileScreen::render() {
    // Clearing comes before the check for a user; the other way round, the last user's rows would
    // stay on show once nobody is signed in.
    m_page->clearRows();
    if (!m_user)
        return;
    addIdentity(*m_user);
    addAccountSection(*m_user);
    addSecuritySection(*m_user);
    m_page->addSection("profile.section.manage");
    m_page->addLiveTile(
        "profile.delete",
        [] {
            ui::MenuTileInput remove{rowIcon("delete_forever"), Tr::tr(u"profile.delete"),
                                     Tr::tr(u"profile.delete.hint")};
            remove.destructive = true;
            return remove;
        },
        [this] { deleteAccount(); });
}

// The avatar, the name and the account line centred over the sections.
void ProfileScreen::addIdentity(const models::AppUser& user) {
    const bool device = user.isDeviceAccount;
    m_page->addGap(ui::AppSpacing::sm);
    m_page->addRow(new ui::UserAvatar(m_context, user, 96), Qt::AlignHCenter);
    m_page->addGap(ui::AppSpacing::md);
    // The name is the user's own text, so it goes through literal; the plain LiveText constructor
    // takes a translation key.
    auto* name =
        new ui::KitText(ui::LiveText::literal(user.name.trimmed()), [](const ui::AppTheme& t) {
            return t.text.titleLarge.withSize(20).withWeight(800);
        });
    name->setAlignment(Qt::AlignHCenter);
    name->setObjectName(QStringLiteral("profile.name_title"));
    m_page->addRow(name);
    m_page->addGap(ui::AppSpacing::xs);
    auto* account = new ui::KitText(
        device ? ui::LiveText("profile.device_account") : ui::LiveText::literal(user.email),
        [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->textTertiary); });
    account->setAlignment(Qt::AlignHCenter);
    account->setObjectName(QStringLiteral("profile.account_line"));
    // An email address reads left to right in every interface language. The device account label
    // is translated text, so it keeps the direction of its language.
    if (!device)
        account->setTextDirection(Qt::LeftToRight);
    m_page->addRow(account);
}

// Name and year are shown for both kinds of account; the rows between them depend on the kind. The
// tile closures capture copies, never the user reference, because they run again later, when
// m_user may already hold another user.
void ProfileScreen::addAccountSection(const models::AppUser& user) {
    m_page->addSection("profile.section.account");
    m_page->addLiveTile(
        "profile.name",
        [name = user.name.trimmed()] {
            return ui::MenuTileInput{rowIcon("person_outline"), Tr::tr(u"profile.name"), name,
                                     false, rowIcon("edit", true)};
        },
        [this] { editName(); });
    if (user.isDeviceAccount)
        addDeviceRows(user);
    else
        addEmailRows(user);
    m_page->addLiveTile(
        "profile.year",
        [year = ui::yearLine(user)] {
            // The text for an unset year is looked up inside the closure, so it follows a change
            // of language, while the year line itself was fixed when the row was built.
            return ui::MenuTileInput{rowIcon("school", true), Tr::tr(u"profile.year"),
                                     year.value_or(Tr::tr(u"widgets.value.unset"))};
        },
        [this] {
            // What the onboarding route returns is ignored. A year chosen there reaches this row
            // only through currentUserProvider and the render that follows.
            m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::onboarding()); },
                             [](const QVariant&) {});
        });
}

// These rows have no tap action, so a device account's phone and birth date can be read here but
// not edited.
void ProfileScreen::addDeviceRows(const models::AppUser& user) {
    // A phone number made only of spaces counts as missing: "  " trims to nothing, hasPhone is
    // false, and the row shows the unset text instead of a blank.
    const bool hasPhone = user.phone && !user.phone->trimmed().isEmpty();
    m_page->addLiveTile(
        "profile.phone", [hasPhone, phone = user.phone.value_or(QString()).trimmed()] {
            return ui::MenuTileInput{rowIcon("phone_android"), Tr::tr(u"profile.phone"),
                                     hasPhone ? phone : Tr::tr(u"widgets.value.unset"), hasPhone};
        });
    // Unlike the phone, a missing birth date leaves the whole row out.
    if (user.birthDate)
        m_page->addLiveTile("profile.birth_date",
                            [date = models::DeviceLoginRequest::ymd(*user.birthDate)] {
                                return ui::MenuTileInput{rowIcon("cake", true),
                                                         Tr::tr(u"profile.birth_date"), date, true};
                            });
}

void ProfileScreen::addEmailRows(const models::AppUser& user) {
    auto* email = m_page->addLiveTile("profile.email", [email = user.email] {
        return ui::MenuTileInput{rowIcon("mail_outline"), Tr::tr(u"profile.email"), email, true};
    });
    // The chip's colours are passed as functions of the theme, not as fixed colours, so they can
    // be worked out again for another theme. Only the verified chip carries an icon.
    email->setTrailing(user.emailVerified
                           ? new ui::InfoChip(
                                 ui::LiveText("profile.email.verified"),
                                 [](const ui::AppTheme& t) { return t.tokens->successWash; },
                                 [](const ui::AppTheme& t) { return t.tokens->positiveInk; },
                                 rowIcon("verified"))
                           : new ui::InfoChip(
                                 ui::LiveText("profile.email.unverified"),
                                 [](const ui::AppTheme& t) { return t.tokens->warningWash; },
                                 [](const ui::AppTheme& t) { return t.tokens->cautionInk; }));
    // Copied into a local because the subtitle, the icon and the icon's colour must agree, and two
    // of them are worked out later, in closures.
    const bool linked = user.hasGoogle();
    auto* google = m_page->addLiveTile("profile.google", [linked] {
        return ui::MenuTileInput{
            rowIcon("account_circle", true), Tr::tr(u"profile.google"),
            Tr::tr(linked ? u"profile.google.linked" : u"profile.google.unlinked")};
    });
    google->setTrailing(
        ui::accountIcon(rowIcon(linked ? "link" : "link_off"), 22, [linked](const ui::AppTheme& t) {
            return linked ? t.tokens->positiveInk : t.tokens->textMuted;
        }));
}

void ProfileScreen::addSecuritySection(const models::AppUser& user) {
    m_page->addSection("profile.section.security");
    // A device account gets no password row. For the others, hasPassword decides whether the row
    // offers to change a password or to set a first one.
    if (!user.isDeviceAccount)
        m_page->addLiveTile(
            "profile.password",
            [hasPassword = user.hasPassword] {
                return ui::MenuTileInput{
                    rowIcon("lock_outline"), Tr::tr(u"profile.password"),
                    Tr::tr(hasPassword ? u"profile.password.change" : u"profile.password.set")};
            },
            [this] { changePassword(); });
    m_page->addLiveTile(
        "profile.logout_all",
        [] {
            return ui::MenuTileInput{rowIcon("devices_other"), Tr::tr(u"profile.logout_all"),
                                     Tr::tr(u"profile.logout_all.hint")};
        },
        [this] { signOutEverywhere(); });
}

void ProfileScreen::editName() {
    // The row can outlast the user for a moment, and m_user is dereferenced below, so a tap
    // without a user does nothing.
    if (!m_user)
        return;
    // The sheet and the dialog belong to this page: they end with it.
    m_lifetime.track([&] { return showEditNameSheet(this, m_context.container, m_user->name); },
                     [this](bool saved) {
                         // False means the sheet closed without a saved change, so no dialog
                         // follows. The dialog is a second tracked task, started only once the
                         // sheet's task has given its answer.
                         if (saved)
                             m_lifetime.track(
                                 [this] { return showSavedDialog(this, u"profile.name.saved"); },
                                 [] {});
                     });
}

void ProfileScreen::changePassword() {
    if (!m_user)
        return;
    // The sheet and the dialog belong to this page: they end with it.
    m_lifetime.track(
        [&] { return showPasswordSheet(this, m_context.container, m_user->hasPassword); },
        [this](bool saved) {
            if (saved)
                m_lifetime.track(
                    [this] { return showSavedDialog(this, u"profile.password.saved"); }, [] {});
        });
}

// Needs no check of m_user, because neither the question nor the sign-out uses the user's data.
void ProfileScreen::signOutEverywhere() {
    // Read again after a change of language.
    const auto ask = ui::confirmDialogOf({.title = u"profile.logout_all.title",
                                          .message = u"profile.logout_all.message",
                                          .confirmLabel = u"profile.logout_all.confirm",
                                          .danger = true,
                                          .icon = rowIcon("devices_other")});
    m_lifetime.track([&] { return ui::showConfirmDialog(this, ask); },
                     [this](bool confirmed) {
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
    // The text is fetched now, in the language of the moment, so the callback below needs nothing
    // from this page and captures only the host and the string.
    const QString done = Tr::tr(u"profile.delete.done");
    // The answer comes after the session ended and this page went: the app's lifetime holds it.
    m_context.appLifetime.track(
        showDeleteAccountDialog(this, m_context.container, m_user->hasPassword),
        [host, done](bool deleted) {
            // The QPointer turns null if the host was destroyed in the meantime; then the message
            // is dropped. A deletion that was cancelled or failed shows nothing here.
            if (deleted && host) {
                // Whatever snack bar is showing is hidden first, so the deletion message takes its
                // place.
                host->hideCurrent();
                host->show(done);
            }
        });
}

} // namespace orva::features::profile
