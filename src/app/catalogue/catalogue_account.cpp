/*
 * Fills the catalogue's account section from sample pupils and a sample link configuration. Each
 * entry joins a caption, a window size, a setup and a function that opens the view in the window
 * it is given. The setup is made while the list is filled, but the function runs later with a
 * graph of its own, so it uses only its arguments and free functions. Pages are placed with
 * fillWindow(), sheets with ui::openSheet(), and the dialog is started as a tracked task.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "features/about/about_screen.h"
#include "features/more/more_screen.h"
#include "features/profile/account_sheets.h"
#include "features/profile/profile_screen.h"
#include "ui/kit/form_parts.h"
#include "ui/widgets/modal_sheet.h"

#include "ui/kit/kit_check_box.h"
#include <QLineEdit>

namespace orva::app {

namespace {

// The fullest account of this section: verified address, linked provider, school year and stream.
// Its name is in Arabic script, which shows right-to-left text even under a left-to-right
// interface.
models::AppUser emailPupil() {
    models::AppUser user;
    user.id = 7;
    user.name = QStringLiteral("سارة عمراني");
    user.email = QStringLiteral("sara.amrani@example.com");
    user.isDeviceAccount = false;
    user.emailVerified = true;
    user.providers = {QStringLiteral("google")};
    user.schoolYear = models::YearRef{3, QStringLiteral("3as"), QStringLiteral("3AS"), {}};
    user.stream = models::StreamRef{2, QStringLiteral("sci"), QStringLiteral("علوم تجريبية")};
    return user;
}

// The opposite case: no e-mail, password or stream is given, while phone and birth date are. It
// shows how the profile page copes with the absent values.
models::AppUser devicePupil() {
    models::AppUser user;
    user.id = 8;
    user.name = QStringLiteral("Yanis");
    user.isDeviceAccount = true;
    user.hasPassword = false;
    user.phone = QStringLiteral("0550 12 34 56");
    user.birthDate = QDate(2008, 3, 9);
    user.schoolYear = models::YearRef{2, QStringLiteral("2as"), QStringLiteral("2AS"), {}};
    return user;
}

// A stream name long enough to take the year chip's two lines, beside the demo chip.
models::AppUser longStreamPupil() {
    // Starts from the e-mail pupil, so that only the name, the year and the stream differ between
    // the two entries of the same screen.
    models::AppUser user = emailPupil();
    user.name = QStringLiteral("Yanis Benali");
    user.schoolYear = models::YearRef{3, QStringLiteral("3as"), QStringLiteral("Terminale"), {}};
    user.stream = models::StreamRef{
        5, QStringLiteral("tm"),
        QStringLiteral("Sciences et technologies de l'ingénieur, option génie des procédés")};
    return user;
}

// The pupil and every link of the configuration; no demo controls.
CatalogueSetup accountSetup(models::AppUser user) {
    CatalogueSetup s;
    s.user = std::move(user);
    s.demoBackend = false;
    // A reference into s.config, so the assignments below end up in the returned setup.
    auto& links = s.config.links;
    links.supportEmail = QStringLiteral("help@orva.dz");
    links.privacy = QStringLiteral("https://orva.dz/privacy");
    links.terms = QStringLiteral("https://orva.dz/terms");
    links.accountDelete = QStringLiteral("https://orva.dz/delete");
    links.instagram = QStringLiteral("https://instagram.com/orva.study/");
    links.telegram = QStringLiteral("https://t.me/orvastudy");
    return s;
}

} // namespace

void addAccountScreens(QList<CatalogueScreen>& out) {
    using namespace features;
    const QString sheet = QStringLiteral("account");
    // All entries of this section are 440 wide and differ only in height, from 420 to 1500, so
    // that a long page can be seen without scrolling and a sheet has some window above it.
    const QSize tall(440, 1500), profile(440, 1050);
    out << CatalogueScreen{
        sheet, QStringLiteral("MoreScreen"), tall, accountSetup(emailPupil()),
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new more::MoreScreen(g.context())); }};
    // The setup is made separately because accountSetup() turns the demo backend off; this is the
    // one entry here that turns it on.
    auto demo = accountSetup(longStreamPupil());
    demo.demoBackend = true;
    out << CatalogueScreen{
        sheet, QStringLiteral("MoreScreen · demo backend, long stream name"), QSize(440, 420), demo,
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new more::MoreScreen(g.context())); }};
    out << CatalogueScreen{
        sheet, QStringLiteral("AboutScreen"), tall, accountSetup(emailPupil()),
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new about::AboutScreen(g.context())); }};
    // The page takes its name and version as arguments and needs nothing from the graph, hence the
    // unnamed parameter.
    out << CatalogueScreen{sheet, QStringLiteral("LicencesPage"), QSize(440, 1500),
                           accountSetup(emailPupil()), [](CatalogueGraph&, QWidget& w) {
                               fillWindow(w, new about::LicencesPage(QStringLiteral("Orva Study"),
                                                                     QStringLiteral("2.4.1")));
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("ProfileScreen · e-mail account"), profile,
                           accountSetup(emailPupil()), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new profile::ProfileScreen(g.context()));
                           }};
    // The same screen and size as the entry before; only the pupil in the setup changes what is
    // shown.
    out << CatalogueScreen{sheet, QStringLiteral("ProfileScreen · device account"), profile,
                           accountSetup(devicePupil()), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new profile::ProfileScreen(g.context()));
                           }};
    out << CatalogueScreen{
        sheet, QStringLiteral("EditNameSheet"), QSize(440, 560), accountSetup(emailPupil()),
        [](CatalogueGraph& g, QWidget& w) {
            // The sheet starts with the name of the same sample pupil that the setup signs in, so
            // the two agree.
            ui::openSheet(&w, new profile::EditNameSheet(g.container(), emailPupil().name), true);
        }};
    out << CatalogueScreen{sheet, QStringLiteral("PasswordSheet · change, shown"), QSize(440, 720),
                           accountSetup(emailPupil()), [](CatalogueGraph& g, QWidget& w) {
                               // Filled before it is opened, so the sheet appears with its text
                               // already in place.
                               auto* s = new profile::PasswordSheet(g.container(), true);
                               s->newField()->edit()->setText(QStringLiteral("abc12345"));
                               // A click, and not a direct change of state, so that the toggle's
                               // own handling runs and makes the typed password readable.
                               s->visibilityToggle()->click();
                               ui::openSheet(&w, s, true);
                           }};
    out << CatalogueScreen{
        sheet, QStringLiteral("DeleteAccountDialog · password"), QSize(440, 640),
        accountSetup(emailPupil()), [](CatalogueGraph& g, QWidget& w) {
            // The dialog is opened by a task that yields a bool. The answer does not matter here,
            // so the callback ignores it; tracking ties the task to the graph's lifetime.
            g.lifetime().track(
                [&] { return profile::showDeleteAccountDialog(&w, g.container(), true); },
                [](bool) {});
        }};
    out << CatalogueScreen{
        sheet, QStringLiteral("DeleteAccountDialog · ticked"), QSize(440, 640),
        accountSetup(devicePupil()), [](CatalogueGraph& g, QWidget& w) {
            // The last argument is false to match a pupil without a password: this form has a box
            // to tick where the entry before asks for the password.
            g.lifetime().track(
                [&] { return profile::showDeleteAccountDialog(&w, g.container(), false); },
                [](bool) {});
            // Lets the tracked task get as far as creating the dialog; searched for too early, it
            // would not be found and the box would stay unticked.
            settleEvents();
            // The search starts at the top-level window because the dialog need not be a child of
            // w itself.
            if (auto* dialog = w.window()->findChild<profile::DeleteAccountDialog*>())
                dialog->understoodBox()->setChecked(true);
        }};
}

} // namespace orva::app
