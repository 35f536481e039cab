// The More tab as the pupil sees it: which rows the configuration brings, what is shared,
// the sign-out question, the page without a user, the notifications entry and a refused link.

#include "account_fixture.h"

#include "features/more/more_screen.h"
#include "l10n/tr.h"
#include "providers/session_providers.h"
#include "ui/cards/account_views.h"
#include "ui/kit/kit_button.h"
#include "ui/screen/screen_context.h"

#include <gtest/gtest.h>

namespace orva::features::more {
namespace {

using l10n::Tr;
using test::account::AccountGraph;
using test::account::emailPupil;
using Harness = test::account::ScreenHarness<MoreScreen>;

// Fills the three links and leaves the rest of the configuration at its defaults, so the rows in a
// test differ by these links alone. A link passed as std::nullopt is absent, which is a separate
// case from one that is present but blank.
models::AppConfigData linksConfig(std::optional<QString> email, std::optional<QString> privacy,
                                  std::optional<QString> terms) {
    models::AppConfigData config;
    config.links.supportEmail = std::move(email);
    config.links.privacy = std::move(privacy);
    config.links.terms = std::move(terms);
    return config;
}

// Every case builds its own graph and page, so the launcher's list starts empty and the count of
// one opened address holds for that case alone.
TEST(MoreScreen, ShowsOnlyTheSupportRowsTheConfigurationMakesUsable) {
    struct Case {
        const char* name;
        std::optional<models::AppConfigData> config;
        bool contact, privacy, terms;
    };
    const Case cases[] = {
        {"no configuration", std::nullopt, false, false, false},
        {"all set",
         linksConfig(QStringLiteral(" help@orva.dz "), QStringLiteral("https://orva.dz/p"),
                     QStringLiteral("https://orva.dz/t")),
         true, true, true},
        {"blank e-mail, mailto privacy",
         linksConfig(QStringLiteral("   "), QStringLiteral("mailto:p@orva.dz"),
                     QStringLiteral("https://orva.dz/t")),
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountGraph graph(c.config);
        graph.signIn(emailPupil());
        Harness h(graph);
        EXPECT_EQ(h.tile("more.contact") != nullptr, c.contact);
        EXPECT_EQ(h.tile("more.privacy") != nullptr, c.privacy);
        EXPECT_EQ(h.tile("more.terms") != nullptr, c.terms);
        // These three rows do not depend on the links, so they are expected even with no
        // configuration at all.
        EXPECT_TRUE(h.tile("more.share") && h.tile("more.about") && h.tile("more.logout"));
        if (c.contact) {
            h.tap(h.tile("more.contact"));
            // Asserted rather than expected, because first() on an empty list is not allowed.
            ASSERT_EQ(graph.launcher->opened.size(), 1);
            EXPECT_EQ(graph.launcher->opened.first().path(), QStringLiteral("help@orva.dz"));
            // The full decoding lets the translated subject be compared as plain text instead of
            // in its percent-encoded form.
            EXPECT_EQ(graph.launcher->opened.first().query(QUrl::FullyDecoded),
                      QStringLiteral("subject=") + Tr::tr(u"more.contact.subject"));
        }
    }
}

TEST(MoreScreen, SharesTheTextWithTheAndroidStoreAddressOnlyWhenThereIsOne) {
    // An absent, a padded and a blank address. The first and the last must share the same text, so
    // a configured but blank address adds no empty second line.
    for (const std::optional<QString>& store :
         {std::optional<QString>(), std::optional(QStringLiteral(" https://play.example/orva ")),
          std::optional(QStringLiteral("  "))}) {
        models::AppConfigData config;
        config.storeUrls.android = store;
        AccountGraph graph(config);
        graph.signIn(emailPupil());
        Harness h(graph);
        h.tap(h.tile("more.share"));
        ASSERT_EQ(graph.shares->texts.size(), 1);
        const bool withStore = store && !store->trimmed().isEmpty();
        EXPECT_EQ(graph.shares->texts.first(),
                  withStore
                      ? Tr::tr(u"more.share.text") + QStringLiteral("\nhttps://play.example/orva")
                      : Tr::tr(u"more.share.text"));
        EXPECT_EQ(graph.shares->subjects.first(), Tr::tr(u"more.share.subject"));
    }
}

TEST(MoreScreen, AShareSheetMissingOnThisSystemIsSaidInTheSnackBar) {
    // With recording off the tap reaches no recorder, and the page has to report the failed share
    // itself.
    AccountGraph graph(std::nullopt, /*recordShares=*/false);
    graph.signIn(emailPupil());
    Harness h(graph);
    h.tap(h.tile("more.share"));
    EXPECT_EQ(h.snack(), Tr::tr(u"more.share.unavailable"));
}

TEST(MoreScreen, DismissingTheSignOutQuestionKeepsThePupilSignedIn) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    Harness h(graph);
    h.tap(h.tile("more.logout"));
    ASSERT_EQ(h.routes().size(), 1);
    h.routes().first()->dismiss();
    // Lets the work waiting on the question finish, so that an unwanted sign-out would already
    // show in the user and in the call count below.
    graph.settle();
    EXPECT_TRUE(graph.container->read(providers::currentUserProvider));
    EXPECT_EQ(graph.calls(QStringLiteral("logout")), 0);

    // Asking again on the same page also shows that a dismissed question does not block the next
    // one.
    h.tap(h.tile("more.logout"));
    // The card's action descriptions and its buttons are read with one shared index, so the right
    // button is found by its filled look and not by its text or position.
    auto* card = qobject_cast<ui::ModalCard*>(h.routes().first()->content());
    ASSERT_TRUE(card);
    // The danger confirm is the filled action.
    for (int i = 0; i < card->options().actions.size(); ++i)
        if (card->options().actions[i].filled)
            card->buttons()[i]->click();
    graph.settle();
    EXPECT_EQ(graph.calls(QStringLiteral("logout")), 1);
    EXPECT_FALSE(graph.container->read(providers::currentUserProvider));
}

TEST(MoreScreen, WithoutAUserTheCardIsAbsentAndTheYearIsUnset) {
    AccountGraph graph;
    Harness h(graph);
    EXPECT_FALSE(h.screen->findChild<ui::ProfileCard*>());
    ASSERT_TRUE(h.tile("more.year"));
    // Reads the text from the row's layout, that is, what is drawn under the title.
    EXPECT_EQ(h.tile("more.year")->state().subtitle->layout->text(),
              Tr::tr(u"widgets.value.unset"));

    // A second graph with a signed-in pupil is the counterpart: the same lookups now find the card
    // and the joined year and stream.
    AccountGraph signedIn;
    signedIn.signIn(emailPupil());
    Harness s(signedIn);
    EXPECT_TRUE(s.screen->findChild<ui::ProfileCard*>());
    EXPECT_EQ(s.tile("more.year")->state().subtitle->layout->text(),
              QStringLiteral("3AS • Sciences"));
    auto* footer = s.screen->findChild<VersionFooter*>();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text(), Tr::tr(u"more.version") + QStringLiteral(" 2.4.1"));
}

// Gives the test's entry a task that is already finished, so a caller that awaits it goes on at
// once.
QCoro::Task<void> closedAtOnce() {
    co_return;
}

TEST(MoreScreen, TheNotificationsRowOpensTheSheetOfItsContextsEntry) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    Harness h(graph);
    // Nothing filled in: the row does nothing.
    h.tap(h.tile("more.notifications"));
    EXPECT_TRUE(h.routes().isEmpty());
    // A depth of 1 means that no page was pushed either, as the empty route list alone speaks for
    // modal routes.
    EXPECT_EQ(h.navigator->depth(), 1);

    QList<std::pair<ui::ScreenContext*, QWidget*>> opened;
    // The entry is installed after the page was built and has ignored one tap. The next tap must
    // find it, so the page has to look the entry up when tapped and not keep what it found at
    // construction.
    graph.context->routes.install<ui::route::NotificationsSheet>(
        [&opened](ui::ScreenContext& context, QWidget* from) {
            // Records the addresses of both arguments, so the checks below compare identity: the
            // graph's own context, and the page itself as the widget the sheet is opened from.
            opened.append({&context, from});
            return closedAtOnce();
        });
    h.tap(h.tile("more.notifications"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first, graph.context.get());
    EXPECT_EQ(opened.first().second, h.screen);
    EXPECT_EQ(h.navigator->depth(), 1);
}

TEST(MoreScreen, ARefusedLinkSaysSoInTheSnackBar) {
    AccountGraph graph(
        linksConfig(std::nullopt, QStringLiteral("https://orva.dz/p"), std::nullopt));
    // The launcher still records the address but reports a refusal. The count of one below
    // therefore shows that the page did try before it put up the message.
    graph.launcher->accept = false;
    graph.signIn(emailPupil());
    Harness h(graph);
    h.tap(h.tile("more.privacy"));
    ASSERT_EQ(graph.launcher->opened.size(), 1);
    EXPECT_EQ(h.snack(), Tr::tr(u"more.link.failed"));
}

} // namespace
} // namespace orva::features::more
