// The profile page and its small views: the year line, the avatar's fallbacks, what a
// device account shows, and when the success message appears.

#include "account_fixture.h"

#include "features/profile/account_sheets.h"
#include "features/profile/profile_screen.h"
#include "l10n/tr.h"
#include "ui/cards/account_views.h"
#include "ui/kit/account_page.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/pictures/app_network_image.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace orva::features::profile {
namespace {

using l10n::Tr;
using test::account::AccountGraph;
using test::account::devicePupil;
using test::account::emailPupil;
using Harness = test::account::ScreenHarness<ProfileScreen>;

TEST(YearLine, JoinsYearAndStreamAndNeedsAYear) {
    struct Case {
        const char* year;
        const char* stream;
        std::optional<QString> expected;
    };
    // Both parts are trimmed before they are joined: " 3AS " and " Sciences " give "3AS •
    // Sciences". An absent or blank stream leaves the year alone, without a dangling bullet, while
    // a missing year gives no line at all, even with a stream.
    const Case cases[] = {
        {" 3AS ", " Sciences ", QStringLiteral("3AS • Sciences")},
        {"2AS", nullptr, QStringLiteral("2AS")},
        {"2AS", "  ", QStringLiteral("2AS")},
        {nullptr, "Sciences", std::nullopt},
        {"  ", "Sciences", std::nullopt},
    };
    for (const Case& c : cases) {
        models::AppUser user;
        // A null pointer in the table leaves the field unset, whereas "  " sets a year whose name
        // is blank. The two take different paths but must both end without a line.
        if (c.year)
            user.schoolYear = models::YearRef{1, {}, QString::fromUtf8(c.year), {}};
        if (c.stream)
            user.stream = models::StreamRef{1, {}, QString::fromUtf8(c.stream)};
        // The replacement text keeps a null pointer out of the message stream when the case has no
        // year.
        EXPECT_EQ(ui::yearLine(user), c.expected) << (c.year ? c.year : "<none>");
    }
}

TEST(UserAvatar, FallsBackToTheInitialOrThePersonIcon) {
    // A letter with its combining mark is one initial; blanks give the icon.
    EXPECT_EQ(ui::avatarInitial(QStringLiteral("  e\u0301lodie")), QStringLiteral("e\u0301"));
    // The initial is the first character in stored order, which for Arabic is the one drawn at the
    // right.
    EXPECT_EQ(ui::avatarInitial(QStringLiteral("سارة")), QStringLiteral("س"));
    EXPECT_EQ(ui::avatarInitial(QStringLiteral("   ")), QString());

    AccountGraph graph;
    models::AppUser blank = emailPupil();
    // A name of blanks rather than an empty one, so the trimming is covered too.
    blank.name = QStringLiteral("   ");
    ui::UserAvatar icon(*graph.context, blank, 96);
    EXPECT_TRUE(icon.initial().isEmpty());
    // True although the initial is empty, so this flag must not be read as "there is a letter to
    // draw".
    EXPECT_TRUE(icon.showsInitials());
    // The label is filled with an empty name, not with the three blanks from the account.
    EXPECT_EQ(icon.accessibleName(),
              Tr::tr(u"profile.avatar_semantics", {{QStringLiteral("name"), QString()}}));

    // Nothing listens on port 9 of the loopback: the load fails and the disc stays.
    models::AppUser pictured = emailPupil();
    pictured.avatarUrl = QStringLiteral("http://127.0.0.1:9/me.png");
    ui::UserAvatar avatar(*graph.context, pictured, 96);
    avatar.show();
    ASSERT_TRUE(avatar.picture());
    // The load fails asynchronously, so the loop polls: up to 200 rounds with a 5 ms wait, about a
    // second in all, and it ends as soon as the failure is reported.
    for (int i = 0; i < 200 && !avatar.picture()->loadState().failed; ++i) {
        graph.settle();
        QTest::qWait(5);
    }
    EXPECT_TRUE(avatar.picture()->loadState().failed);
    // After the failure the picture is in its fallback state and the avatar still holds the S of
    // Sara.
    EXPECT_EQ(avatar.picture()->shown(), ui::ImageShown::fallback);
    EXPECT_EQ(avatar.initial(), QStringLiteral("S"));
}

TEST(ProfileCard, SpeaksTheNameYearAndActionAsOneLabel) {
    AccountGraph graph;
    models::AppUser user = emailPupil();
    EXPECT_EQ(ui::ProfileCard(*graph.context, user, {}).semantics(),
              QStringLiteral("Sara Amrani، 3AS • Sciences، ") + Tr::tr(u"more.profile.open"));
    // The stream is still set here. Without a year it must not be spoken, and the text for a
    // missing year takes the place of the whole year line.
    user.schoolYear.reset();
    EXPECT_EQ(ui::ProfileCard(*graph.context, user, {}).semantics(),
              QStringLiteral("Sara Amrani، ") + Tr::tr(u"more.profile.no_year") +
                  QStringLiteral("، ") + Tr::tr(u"more.profile.open"));
}

TEST(ProfileScreen, ADeviceAccountShowsItsPhoneAndBirthDateAndNoEmailRows) {
    struct Case {
        std::optional<QString> phone;
        std::optional<QDate> birth;
    };
    const Case cases[] = {
        {QStringLiteral("0550 12 34 56"), QDate(2008, 3, 9)},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        AccountGraph graph;
        graph.signIn(devicePupil(c.phone, c.birth));
        Harness h(graph);
        // These rows belong to an e-mail account, and they must be missing whether or not the
        // phone and birth date are known.
        for (const char* absent : {"profile.email", "profile.google", "profile.password"})
            EXPECT_FALSE(h.tile(absent)) << absent;
        auto* phone = h.tile("profile.phone");
        ASSERT_TRUE(phone);
        EXPECT_EQ(phone->state().subtitle->layout->text(),
                  c.phone ? *c.phone : Tr::tr(u"widgets.value.unset"));
        // The unset text reads in the interface direction, a number left to right.
        EXPECT_EQ(phone->state().subtitle->layout->textOption().textDirection(),
                  c.phone ? Qt::LeftToRight : h.screen->layoutDirection());
        // The two missing values are treated differently: an unknown phone keeps its row with the
        // unset text, while an unknown birth date has no row.
        EXPECT_EQ(h.tile("profile.birth_date") != nullptr, c.birth.has_value());
        if (c.birth) {
            // Month and day are padded to two digits, so 9 March 2008 reads 2008-03-09.
            EXPECT_EQ(h.tile("profile.birth_date")->state().subtitle->layout->text(),
                      QStringLiteral("2008-03-09"));
        }
        auto* line = h.screen->findChild<ui::KitText*>(QStringLiteral("profile.account_line"));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text(), Tr::tr(u"profile.device_account"));
    }
}

TEST(ProfileScreen, AnEmailAccountShowsItsEmailGoogleAndPasswordRows) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    Harness h(graph);
    EXPECT_FALSE(h.tile("profile.phone"));
    ASSERT_TRUE(h.tile("profile.email") && h.tile("profile.google") && h.tile("profile.password"));
    // The verified mark is a chip in the row's trailing slot, not part of its subtitle.
    auto* chip = qobject_cast<ui::InfoChip*>(h.tile("profile.email")->trailing());
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), Tr::tr(u"profile.email.verified"));
    EXPECT_EQ(h.tile("profile.google")->state().subtitle->layout->text(),
              Tr::tr(u"profile.google.linked"));
}

// Three rounds on one page: an unchanged name, a sheet closed by hand and a real change. The call
// count is never reset, so the final count of one also proves that the closed sheet sent nothing.
TEST(ProfileScreen, TheSuccessMessageFollowsOnlyARealSave) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    Harness h(graph);
    // Opens the sheet anew for each round and checks that it is the one route on the page, so a
    // sheet or message left over from the round before would be noticed. A pointer it returns
    // belongs to that round's sheet and must not be used in the next.
    const auto openSheet = [&] {
        h.tap(h.tile("profile.name"));
        EXPECT_EQ(h.routes().size(), 1);
        return h.routes().last()->findChild<EditNameSheet*>();
    };
    // Unchanged (blanks added): closes, sends nothing, says nothing.
    auto* sheet = openSheet();
    ASSERT_TRUE(sheet);
    sheet->nameField()->edit()->setText(QStringLiteral("  Sara Amrani "));
    sheet->submit();
    graph.settle();
    // The closing route gets 400 ms of real time to go away, and the second settle handles what
    // its end set off. Checking the routes earlier could still find the sheet.
    QTest::qWait(400);
    graph.settle();
    EXPECT_TRUE(h.routes().isEmpty());
    EXPECT_EQ(graph.calls(QStringLiteral("updateMe")), 0);

    // Closed without saving: nothing either.
    openSheet();
    h.routes().last()->dismiss();
    QTest::qWait(400);
    graph.settle();
    EXPECT_TRUE(h.routes().isEmpty());

    models::AppUser renamed = emailPupil();
    renamed.name = QStringLiteral("Sara B.");
    // The answer has to be scripted before submit(), and it carries the new name because the title
    // checked at the end must show the saved user.
    graph.api->answer("updateMe", renamed);
    sheet = openSheet();
    sheet->nameField()->edit()->setText(QStringLiteral("Sara B."));
    sheet->submit();
    graph.settle();
    QTest::qWait(400);
    graph.settle();
    EXPECT_EQ(graph.calls(QStringLiteral("updateMe")), 1);
    // One route again, but no longer the sheet: the cast to a modal card below tells the success
    // message from a sheet that stayed open.
    ASSERT_EQ(h.routes().size(), 1);
    auto* card = qobject_cast<ui::ModalCard*>(h.routes().first()->content());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->options().message, Tr::tr(u"profile.name.saved"));
    auto* title = h.screen->findChild<ui::KitText*>(QStringLiteral("profile.name_title"));
    ASSERT_TRUE(title);
    // The page behind the message has taken over the new name without being opened again.
    EXPECT_EQ(title->text(), QStringLiteral("Sara B."));
}

} // namespace
} // namespace orva::features::profile
