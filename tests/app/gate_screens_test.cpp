// The gate screens: maintenance from a service call and back, the update screen's buttons and
// what a refused address shows, and the splash rail's still and moving segment.

#include "app_fixture.h"

#include "app/app_seams.h"
#include "app/gate_screens.h"
#include "app/splash_screen.h"
#include "providers/app_config_providers.h"
#include "providers/backend_providers.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/snack_bar_host.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using l10n::Tr;

// Checks the screens that can stand in place of the signed-in app, and the functions behind their
// mail link and progress rail. The app tests after the first set the appConfig answer on a fresh
// harness, start it, pass the splash and cast the gate screen to the expected type; a null cast
// means that another screen is showing. The first test instead changes the notice while the app is
// running, to see the shell go and come back. supportMailto, layoutRail and paintRail are called
// directly, with no app around them.
TEST(MaintenanceGate, ANoticeReplacesTheShellAndARetryWithoutMaintenanceBuildsItAnew) {
    AppHarness h;
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    ASSERT_EQ(h.authScreen()->objectName(), QStringLiteral("SessionScope"));
    // A guarded pointer turns null only on destruction, so the check further down proves that the
    // old shell was deleted and not merely hidden.
    QPointer<QWidget> oldShell = h.authScreen();

    h.container()
        .notifierHandle(providers::maintenanceNoticeProvider)
        ->set(providers::MaintenanceNotice{QStringLiteral("Back at 10:00")});
    h.settle();
    auto* maintenance = qobject_cast<MaintenanceScreen*>(h.gateScreen());
    ASSERT_NE(maintenance, nullptr);
    EXPECT_EQ(maintenance->shownMessage(), QStringLiteral("Back at 10:00"));
    EXPECT_TRUE(oldShell.isNull());

    maintenance->retryButton()->click();
    h.settle();
    // The retry must clear the notice in the provider too, not just swap the screen.
    EXPECT_FALSE(h.container().read(providers::maintenanceNoticeProvider).has_value());
    ASSERT_NE(h.authGate(), nullptr);
    EXPECT_EQ(h.authScreen()->objectName(), QStringLiteral("SessionScope"));
}

TEST(MaintenanceGate, ABlankMessageShowsTheStandardText) {
    // An absent message and one of two blanks both lead to the standard text, while " Soon " is
    // shown as "Soon".
    for (const auto& message : {std::optional<QString>(), std::optional(QStringLiteral("  ")),
                                std::optional(QStringLiteral(" Soon "))}) {
        // A new harness for each message, because the configuration answer is set before the app
        // starts.
        AppHarness h;
        models::AppConfigData config;
        config.maintenance.active = true;
        config.maintenance.message = message;
        h.api->answer(QStringLiteral("appConfig"), config);
        h.start();
        h.pastSplash();
        auto* screen = qobject_cast<MaintenanceScreen*>(h.gateScreen());
        ASSERT_NE(screen, nullptr);
        const QString expected = message && !message->trimmed().isEmpty()
                                     ? message->trimmed()
                                     : Tr::tr(u"startup.maintenance.message");
        EXPECT_EQ(screen->shownMessage(), expected);
    }
}

struct UpdateCase {
    std::optional<QString> store, email;
    // What the screen must hold, in the order the cases below fill in by position: the store
    // button, the note that there is no store, the contact button.
    bool storeButton, note, contact;
};

TEST(UpdateRequiredScreen, ButtonsFollowTheStoreAddressAndTheSupportEmail) {
    // The first case has a usable email yet expects no contact button, since contact is offered
    // only where the store button is missing. Blank, absent, empty and malformed store addresses
    // all bring the note instead. An email counts after trimming, but "help.orva.dz" has no @ and
    // gives no button.
    const QList<UpdateCase> cases = {
        {QStringLiteral("https://apps.microsoft.com/x"), QStringLiteral("help@orva.dz"), true,
         false, false},
        {QStringLiteral("   "), QStringLiteral("help@orva.dz"), false, true, true},
        {std::nullopt, QStringLiteral(" help@orva.dz "), false, true, true},
        {QStringLiteral(""), QStringLiteral("help.orva.dz"), false, true, false},
        {QStringLiteral("http://[bad"), std::nullopt, false, true, false},
    };
    for (const UpdateCase& c : cases) {
        AppHarness h;
        h.api->answer(QStringLiteral("appConfig"),
                      configWith(QStringLiteral("2.0"), {}, c.store, c.email));
        h.start();
        h.pastSplash();
        auto* screen = qobject_cast<UpdateRequiredScreen*>(h.gateScreen());
        ASSERT_NE(screen, nullptr);
        const QString label = c.store.value_or("none") + " / " + c.email.value_or("none");
        // A control that does not apply is null rather than hidden, so comparing with null is
        // enough.
        EXPECT_EQ(screen->storeButton() != nullptr, c.storeButton) << label.toStdString();
        EXPECT_EQ(screen->noStoreNote() != nullptr, c.note) << label.toStdString();
        EXPECT_EQ(screen->contactButton() != nullptr, c.contact) << label.toStdString();
        EXPECT_NE(screen->doneButton(), nullptr);
    }
}

TEST(UpdateRequiredScreen, ARefusedAddressIsToldInASnackBar) {
    for (const bool store : {true, false}) {
        AppHarness h;
        // Shared with the opener held by the override, so the test can read what was asked for
        // after the click.
        auto opened = std::make_shared<QList<QUrl>>();
        h.extraOverrides << ui::externalUrlOpenerProvider.overrideWithValue(
            ui::ExternalUrlOpener([opened](QUrl uri) -> QCoro::Task<bool> {
                // The address is recorded before the refusal, which lets the test check both the
                // target and the reaction to false.
                opened->append(uri);
                co_return false;
            }));
        h.api->answer(QStringLiteral("appConfig"),
                      configWith(QStringLiteral("2.0"), {},
                                 store ? std::optional(QStringLiteral("https://store.example/app"))
                                       : std::nullopt,
                                 QStringLiteral("help@orva.dz")));
        h.start();
        h.pastSplash();
        auto* screen = qobject_cast<UpdateRequiredScreen*>(h.gateScreen());
        ASSERT_NE(screen, nullptr);
        if (store)
            screen->storeButton()->click();
        else
            screen->contactButton()->click();
        h.settle();
        // Guards the first() calls below and shows that one click makes a single attempt.
        ASSERT_EQ(opened->size(), 1);
        auto* messenger = ui::SnackBarHost::existing(screen);
        ASSERT_NE(messenger, nullptr);
        if (store) {
            EXPECT_EQ(opened->first(), QUrl(QStringLiteral("https://store.example/app")));
            EXPECT_EQ(messenger->currentText(), Tr::tr(u"startup.update.open_failed"));
        } else {
            EXPECT_EQ(opened->first(), supportMailto(QStringLiteral("help@orva.dz"),
                                                     Tr::tr(u"startup.update.mail_subject")));
            EXPECT_EQ(messenger->currentText(),
                      Tr::tr(u"startup.update.mail_failed",
                             {{QStringLiteral("email"), QStringLiteral("help@orva.dz")}}));
        }
        // A refused address leaves the same screen object in place, so the pupil can try again.
        EXPECT_EQ(h.gateScreen(), screen);
    }
}

TEST(SupportMailto, SubjectIsPercentEncodedAndCannotAddFields) {
    const QUrl uri =
        supportMailto(QStringLiteral("help@orva.dz"), QStringLiteral("Mise à jour & x=1"));
    EXPECT_EQ(uri.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(uri.path(), QStringLiteral("help@orva.dz"));
    // The & and = of the subject become %26 and %3D, so "x=1" stays part of the subject instead of
    // becoming a mail field of its own. The à is two bytes in UTF-8, hence %C3%A0, and a space is
    // %20.
    EXPECT_EQ(uri.toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@orva.dz?subject=Mise%20%C3%A0%20jour%20%26%20x%3D1"));
    EXPECT_TRUE(ui::isExternalAddress(uri));
}

TEST(SplashRail, StillHalfBarUnderReducedMotionMovingSegmentOtherwise) {
    const QSizeF size(206, 6);
    struct Case {
        // Progress of the moving segment from 0 to 1; without a value the rail stands still.
        std::optional<qreal> t;
        Qt::LayoutDirection dir;
        std::optional<std::pair<qreal, qreal>> segment; // left, right
    };
    // Without progress the bar is half the width, 206 / 2 = 103, on the side where reading starts.
    // At 0.25 it spans 0 to 72.1, and right to left mirrors that: 206 - 72.1 = 133.9 to 206. At
    // 0.5 it lies centred, 61.8 from either edge. At both ends of the run there is no segment.
    const QList<Case> cases = {
        {std::nullopt, Qt::LeftToRight, std::pair{0.0, 103.0}},
        {std::nullopt, Qt::RightToLeft, std::pair{103.0, 206.0}},
        {0.0, Qt::LeftToRight, std::nullopt},
        {0.25, Qt::LeftToRight, std::pair{0.0, 72.1}},
        {0.25, Qt::RightToLeft, std::pair{133.9, 206.0}},
        {0.5, Qt::LeftToRight, std::pair{61.8, 144.2}},
        {1.0, Qt::LeftToRight, std::nullopt},
    };
    for (const Case& c : cases) {
        const RailState s = layoutRail(size, c.t, c.dir);
        // Presence is compared first, so past the continue below both segments are known to hold a
        // value.
        ASSERT_EQ(s.segment.has_value(), c.segment.has_value()) << c.t.value_or(-1);
        if (!c.segment)
            continue;
        EXPECT_NEAR(s.segment->left(), c.segment->first, 0.01) << c.t.value_or(-1) << c.dir;
        EXPECT_NEAR(s.segment->right(), c.segment->second, 0.01) << c.t.value_or(-1) << c.dir;
    }
    // Painted: in right-to-left layout the still bar fills the right half.
    QImage image(206, 6, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before anything is painted on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintRail(p, layoutRail(size, std::nullopt, Qt::RightToLeft));
    p.end();
    // The bar covers 103 to 206, so x = 50 must show the bare track and x = 150 the bar; y = 3 is
    // mid-height.
    EXPECT_EQ(image.pixelColor(50, 3).rgb(), ui::AppColors::brandPale().rgb());
    EXPECT_NE(image.pixelColor(150, 3).rgb(), ui::AppColors::brandPale().rgb());
}

} // namespace
} // namespace orva::test::app
