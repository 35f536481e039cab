// Remembered accounts and the device-profile sheet: what the pupil types, what is sent, and
// where the service's answers show.

#include "../focus_ring_probe.h"
#include "sign_in_fixture.h"
#include "support/test_support.h"

#include "core/network/api_exception.h"
#include "core/theme/app_motion.h"
#include "features/auth/widgets/device_accounts_section.h"
#include "features/auth/widgets/device_profile_sheet.h"
#include "l10n/tr.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::auth {
namespace {

using l10n::Tr;

TEST(DeviceAccounts, ANamelessAccountShowsItsAddressBeforeTheAtSign) {
    core::DeviceAccount account{QStringLiteral("sara.a@example.com"), QString(), false, {}};
    EXPECT_EQ(account.displayName(), QStringLiteral("sara.a"));
    EXPECT_EQ(deviceAccountLetter(account), QStringLiteral("S"));
    // One perceived character, not one code unit.
    core::DeviceAccount accented{
        QStringLiteral("x@e.com"), QString::fromUtf8("e\u0301lise"), false, {}};
    // The e and its combining accent are two code units. Both are kept and the letter is raised to
    // upper case; taking one unit would lose the accent.
    EXPECT_EQ(deviceAccountLetter(accented), QString::fromUtf8("E\u0301"));

    QList<core::DeviceAccount> picked;
    DeviceAccountsSection section([&](const auto& a) { picked << a; }, {});
    section.setAccounts({account});
    ASSERT_NE(section.rowOf(account.email), nullptr);
    EXPECT_EQ(
        section.rowOf(account.email)->accessibleName(),
        Tr::tr(u"auth.accounts.semantics", {{QStringLiteral("name"), QStringLiteral("sara.a")},
                                            {QStringLiteral("email"), account.email}}));
    // The row still exists after this, but a click on it must not reach the callback.
    section.setSectionEnabled(false);
    QTest::mouseClick(section.rowOf(account.email), Qt::LeftButton);
    EXPECT_TRUE(picked.isEmpty());
    section.setAccounts({});
    EXPECT_TRUE(section.isHidden());
}

// Each row with the keyboard: Tab goes from its pick area to its remove button and on to the
// next row, the pick area shows the ring, and Enter or Space picks or removes.
TEST(DeviceAccounts, KeysPickAndRemoveRowByRow) {
    // One account with and one without the flag, so the key order is checked across rows that are
    // not built from identical data.
    const core::DeviceAccount sara{
        QStringLiteral("sara@example.com"), QStringLiteral("Sara"), false, {}};
    const core::DeviceAccount omar{
        QStringLiteral("omar@example.com"), QStringLiteral("Omar"), true, {}};
    QList<QString> picked, removed;
    DeviceAccountsSection section([&](const auto& a) { picked << a.email; },
                                  [&](const auto& a) { removed << a.email; });
    section.setAccounts({sara, omar});
    // The height is taken after the accounts are set, so that both rows fit into it.
    section.resize(380, section.sizeHint().height());
    section.show();
    // Qt gives the keyboard focus to a widget only in the active window; without this,
    // focusWidget() would not follow the Tab key.
    QApplication::setActiveWindow(&section);
    QWidget* pick = section.rowOf(sara.email);
    // The remove button is found by an object name made of a fixed prefix and the account's
    // address, so it stays unique per row.
    auto* remove =
        section.findChild<QWidget*>(QStringLiteral("device-account-remove:") + sara.email);
    ASSERT_TRUE(pick && remove);
    pick->setFocus(Qt::TabFocusReason);
    // A focus set from code does not mark the window as used by keyboard, and the ring is shown
    // for keyboard focus.
    section.window()->setAttribute(Qt::WA_KeyboardFocusChange); // as Tab leaves it
    EXPECT_TRUE(test::showsFocusRing(pick));
    QTest::keyClick(pick, Qt::Key_Return);
    QTest::keyClick(pick, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), remove);
    // The callback only records the address, so the row stays in place and Tab can go on from its
    // remove button to Omar's row.
    QTest::keyClick(remove, Qt::Key_Enter);
    QTest::keyClick(remove, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), section.rowOf(omar.email));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Return and Space pick, the keypad's Enter removes. The exact lists also show that a key on
    // one area never triggers the other.
    EXPECT_EQ(picked, (QList<QString>{sara.email, omar.email}));
    EXPECT_EQ(removed, QList<QString>{sara.email});
}

TEST(DeviceProfile, NameNeedsTwoCharactersAfterTrimming) {
    const QString required = Tr::tr(u"auth.device_login.name_required");
    EXPECT_EQ(deviceNameError(QStringLiteral("a")), required);
    // Three characters as typed but one after trimming, so the name is refused. Two are the least
    // that pass.
    EXPECT_EQ(deviceNameError(QStringLiteral(" a ")), required);
    EXPECT_EQ(deviceNameError(QString()), required);
    EXPECT_EQ(deviceNameError(QStringLiteral("ab")), std::nullopt);
}

TEST(DeviceProfile, PickerEndsYesterdayByTheCalendarAcrossAShortDay) {
    // Pinned before the local time below is built, because Qt::LocalTime is read in whatever zone
    // is current.
    const test::TimeZonePin paris("Europe/Paris");
    // 2025-03-30 had 23 hours in Paris.
    const QDateTime now(QDate(2025, 3, 31), QTime(10, 0), Qt::LocalTime);
    // The time is handed over in UTC and must be turned back into the local calendar day. Stepping
    // by days gives 30 March. Taking 24 hours from local midnight on the 31st would land at 23:00
    // on the 29th, because the day between was an hour short.
    const BirthDateRange range = birthDateRange(now.toUTC(), std::nullopt);
    EXPECT_EQ(range.last, QDate(2025, 3, 30));
    EXPECT_EQ(range.first, QDate(1940, 1, 1));
    // Without an earlier choice the picker opens on 1 January sixteen years back: 2025 - 16 =
    // 2009. A date already chosen takes its place, as the next check shows.
    EXPECT_EQ(range.initial, QDate(2009, 1, 1));
    EXPECT_EQ(birthDateRange(now, QDate(2008, 5, 6)).initial, QDate(2008, 5, 6));
}

class DeviceProfileSheetTest : public ::testing::Test {
protected:
    // Declared before the sheet, which is built on its container, and therefore destroyed after
    // it.
    test::signin::SignInGraph graph;
    DeviceProfileSheet sheet{*graph.container};
    bool signedIn = false;

    void SetUp() override {
        // Replaces the dialog with a task that finishes at once and picks the range's initial
        // date, so pickBirthDate() has its result when it returns.
        sheet.setDatePicker(
            [](QWidget*, BirthDateRange range) -> QCoro::Task<std::optional<QDate>> {
                co_return range.initial;
            });
        sheet.setOnSignedIn([this] { signedIn = true; });
        sheet.resize(400, 700);
        sheet.show();
    }
    void type(ui::AppTextField* field, const QString& text) {
        // Sends real key events, so the field's input filter applies as it does for a pupil
        // typing.
        QTest::keyClicks(field->edit(), text);
    }
    int deviceCalls() const {
        // Counts the recorded calls whose text contains this name.
        return static_cast<int>(graph.api->calls.filter(QStringLiteral("loginWithDevice")).size());
    }
};

TEST_F(DeviceProfileSheetTest, NothingIsSentWithoutABirthDateAndAPickClearsTheMessage) {
    type(sheet.nameField(), QStringLiteral("Sara"));
    // The name is valid here, so the missing date alone must stop the request.
    sheet.submit();
    graph.settle();
    EXPECT_EQ(sheet.birthErrorText(), Tr::tr(u"auth.device_login.birth_required"));
    EXPECT_EQ(deviceCalls(), 0);
    // No settle is needed before the next check, because the fixture's picker never waits.
    sheet.pickBirthDate();
    EXPECT_TRUE(sheet.birthErrorText().isEmpty());
}

TEST_F(DeviceProfileSheetTest, PhoneKeepsDialCharactersAndBlankPhoneIsNotSent) {
    // The letters and the hyphen are dropped while typing: "05a5b0-1" leaves 05501.
    type(sheet.phoneField(), QStringLiteral("05a5b0-1"));
    EXPECT_EQ(sheet.phoneField()->edit()->text(), QStringLiteral("05501"));
    sheet.phoneField()->edit()->clear();
    // A phone made of blanks must be sent as absent, not as an empty or blank text.
    type(sheet.phoneField(), QStringLiteral("   "));
    type(sheet.nameField(), QStringLiteral("  Sara Amrani "));
    sheet.pickBirthDate();
    sheet.submit();
    graph.settle();
    // Asserted first, since the lines below read through the optional.
    ASSERT_TRUE(graph.api->lastDeviceRequest);
    EXPECT_EQ(graph.api->lastDeviceRequest->name, QStringLiteral("Sara Amrani"));
    EXPECT_EQ(graph.api->lastDeviceRequest->phone, std::nullopt);
    // This is the date the fixture's picker returned, the range's initial one, so the pupil's
    // choice arrives unchanged.
    EXPECT_EQ(graph.api->lastDeviceRequest->birthDate, QDate(2009, 1, 1));
    EXPECT_TRUE(signedIn);
}

TEST_F(DeviceProfileSheetTest, ServiceFieldErrorsShowUnderTheirFieldsNotInTheBanner) {
    // The keys are the service's own field names. Note birth_date with an underscore: each key has
    // to be matched to the widget that shows its message.
    graph.api->failures.insert(
        QStringLiteral("loginWithDevice"),
        core::ApiException(
            core::ApiErrorCode::validationFailed,
            {.fieldErrors = {{QStringLiteral("name"), {QStringLiteral("bad name")}},
                             {QStringLiteral("phone"), {QStringLiteral("bad phone")}},
                             {QStringLiteral("birth_date"), {QStringLiteral("bad date")}}}}));
    type(sheet.nameField(), QStringLiteral("Sara"));
    sheet.pickBirthDate();
    sheet.submit();
    graph.settle();
    EXPECT_EQ(sheet.nameField()->errorText()->text(), QStringLiteral("bad name"));
    EXPECT_EQ(sheet.phoneField()->errorText()->text(), QStringLiteral("bad phone"));
    EXPECT_EQ(sheet.birthErrorText(), QStringLiteral("bad date"));
    // All three messages have found a field, so nothing is left for the banner to say.
    EXPECT_TRUE(sheet.banner()->isHidden());
    EXPECT_FALSE(signedIn);
    // After a refusal the button must work again, or the pupil could not correct the entry and
    // retry.
    EXPECT_TRUE(sheet.submitButton()->isEnabled());

    // A server error names no field, so this time the message has to appear in the banner.
    graph.api->failures.insert(QStringLiteral("loginWithDevice"),
                               core::ApiException(core::ApiErrorCode::serverError));
    sheet.submit();
    graph.settle();
    EXPECT_FALSE(sheet.banner()->isHidden());
    EXPECT_EQ(sheet.banner()->visibleText(), Tr::tr(u"errors.server_error"));
}

TEST_F(DeviceProfileSheetTest, EveryMessageSitsAtTheFieldsInsetUnderItsBox) {
    graph.api->failures.insert(
        QStringLiteral("loginWithDevice"),
        core::ApiException(
            core::ApiErrorCode::validationFailed,
            {.fieldErrors = {{QStringLiteral("name"), {QStringLiteral("bad name")}},
                             {QStringLiteral("birth_date"), {QStringLiteral("bad date")}}}}));
    type(sheet.nameField(), QStringLiteral("Sara"));
    sheet.pickBirthDate();
    sheet.submit();
    graph.settle();
    // Box and message may have different parents, so both are brought into the sheet's coordinates
    // before their edges are compared.
    const auto inSheet = [this](const QWidget* w) {
        return QRect(w->mapTo(&sheet, QPoint(0, 0)), w->size());
    };
    // Measured after the messages have appeared, because showing them can move the fields below.
    const QRect nameBox = inSheet(sheet.nameField());
    const QRect birthBox = inSheet(sheet.birthBox());
    const std::pair<QRect, QRect> shown[] = {
        {nameBox, inSheet(sheet.nameField()->errorText())},
        {birthBox, inSheet(sheet.birthErrorLabel())},
    };
    for (const auto& [box, message] : shown) {
        EXPECT_EQ(message.left() - box.left(), 16);
        // QRect::right() is the last pixel inside the rectangle. Both sides use it, so the
        // difference is the true inset of 16 and mirrors the left edge.
        EXPECT_EQ(box.right() - message.right(), 16);
        EXPECT_GT(message.height(), 0);
    }
    // The message must start at least 6 below the last pixel row of the box, which leaves five or
    // more rows free between them.
    EXPECT_GE(inSheet(sheet.birthErrorLabel()).top(), birthBox.bottom() + 6);
}

// The box is drawn as an input: a message under it turns its outline the error colour.
TEST_F(DeviceProfileSheetTest, TheBirthDateBoxIsOutlinedInTheErrorColourWhileItsMessageShows) {
    const ui::InputLook& look = ui::themeOf(&sheet).controls.input;
    // Samples the drawn picture in its leftmost column at half height, where the straight part of
    // the outline runs, away from the corners.
    const auto outline = [this] {
        const QImage image = sheet.birthBox()->grab().toImage();
        return image.pixelColor(0, image.height() / 2);
    };
    // The three channel differences may add up to at most 23, which allows for a slight blend at
    // the edge but still tells the two border colours apart.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               24;
    };
    EXPECT_TRUE(near(outline(), look.enabledBorder.color));
    // One letter is too short for a name, so the same submit brings a message under both fields
    // and their outlines can be compared.
    type(sheet.nameField(), QStringLiteral("S"));
    QTest::mouseClick(sheet.submitButton(), Qt::LeftButton);
    graph.settle();
    ASSERT_FALSE(sheet.birthErrorText().isEmpty());
    ASSERT_FALSE(sheet.nameField()->errorText()->text().isEmpty());
    // The name field exposes its border colour and is compared exactly; the birth date box is
    // judged by its pixels.
    EXPECT_EQ(sheet.nameField()->state().border.color, look.errorBorder.color);
    EXPECT_TRUE(near(outline(), look.errorBorder.color)); // as the name's
    sheet.pickBirthDate();
    EXPECT_TRUE(near(outline(), look.enabledBorder.color));
}

TEST_F(DeviceProfileSheetTest, ItsTextsAndMessagesFollowTheLanguageWhileOpen) {
    const l10n::ScopedLanguage fr(u"fr");
    // The fixture built the sheet before the language changed, so it has to be told to take up
    // French.
    ui::broadcastLanguageChange();
    type(sheet.nameField(), QStringLiteral("S"));
    // Both messages are raised while French is active. They must later change on their own,
    // without a second submit, so the sheet cannot keep them as finished strings.
    sheet.submit();
    graph.settle();
    // Taken now because Tr::tr answers in the current language; after the switch the French title
    // could no longer be asked for.
    const QString frTitle = Tr::tr(u"auth.device_login.sheet_title");
    Tr::setLanguage(u"ar");
    ui::broadcastLanguageChange();
    EXPECT_EQ(sheet.birthErrorText(), Tr::tr(u"auth.device_login.birth_required"));
    EXPECT_EQ(sheet.nameField()->errorText()->text(), Tr::tr(u"auth.device_login.name_required"));
    EXPECT_EQ(sheet.nameField()->labelText()->text(), Tr::tr(u"auth.device_login.name"));
    EXPECT_EQ(sheet.submitButton()->text(), Tr::tr(u"auth.device_login.submit"));
    QStringList shown;
    // Gathers every text in the sheet, so the last check also catches a French title left standing
    // beside the new one.
    for (const ui::KitText* text : sheet.findChildren<ui::KitText*>())
        shown << text->text();
    EXPECT_TRUE(shown.contains(Tr::tr(u"auth.device_login.sheet_title")));
    EXPECT_TRUE(shown.contains(Tr::tr(u"auth.device_login.birth_pick")));
    EXPECT_FALSE(shown.contains(frTitle));
}

TEST(DeviceProfilePicker, OpensSixteenYearsBackOffersUpToYesterdayAndCancelKeepsTheDate) {
    const test::TimeZonePin utc("UTC");
    // Less motion keeps the opening and closing of the picker from holding up the steps below.
    core::AppMotion::setUserReduced(true);
    test::signin::SignInGraph graph;
    // Fixes today as 15 June 2025, from which yesterday and the year 2009 below follow. It is set
    // before the sheet opens its first picker.
    graph.base.clock.setNow(QDateTime(QDate(2025, 6, 15), QTime(10, 0), Qt::UTC));
    DeviceProfileSheet sheet(*graph.container);
    sheet.resize(400, 760);
    sheet.show();
    // No substitute picker is set here, so the real card opens. The result is null when no route
    // is up or when the top one holds something else.
    const auto openPicker = [&]() -> ui::DatePickerCard* {
        sheet.pickBirthDate();
        const auto routes = ui::ModalRoute::routesOf(&sheet);
        return routes.isEmpty() ? nullptr
                                : qobject_cast<ui::DatePickerCard*>(routes.last()->content());
    };

    ui::DatePickerCard* card = openPicker();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->selected(), QDate(2009, 1, 1));
    EXPECT_EQ(card->helpText(), Tr::tr(u"auth.device_login.birth_date"));
    // Today is refused, and so is the day before the first allowed date. The two calls after it
    // accept the exact ends, 1 January 1940 and 14 June 2025.
    EXPECT_FALSE(card->select(QDate(2025, 6, 15)));
    EXPECT_FALSE(card->select(QDate(1939, 12, 31)));
    EXPECT_TRUE(card->select(QDate(1940, 1, 1)));
    EXPECT_TRUE(card->select(QDate(2025, 6, 14)));
    // At this point 14 June 2025 is selected in the card, so cancelling really has a choice to
    // discard.
    QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
    graph.settle();
    // The box describes itself by the chosen date, and an empty description means that none was
    // taken.
    EXPECT_TRUE(sheet.birthBox()->accessibleDescription().isEmpty());

    card = openPicker();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->selected(), QDate(2009, 1, 1)); // the cancelled choice left no trace
    card->select(QDate(2008, 5, 6));
    QTest::mouseClick(card->okButton(), Qt::LeftButton);
    graph.settle();
    EXPECT_EQ(sheet.birthBox()->accessibleDescription(), QStringLiteral("2008-05-06"));

    card = openPicker();
    ASSERT_NE(card, nullptr);
    // The picker now opens on the stored date and not on the default of 2009.
    EXPECT_EQ(card->selected(), QDate(2008, 5, 6));
    // Escape counts as cancelling, and it must keep the date confirmed earlier rather than clear
    // it.
    QTest::keyClick(card, Qt::Key_Escape);
    graph.settle();
    EXPECT_EQ(sheet.birthBox()->accessibleDescription(), QStringLiteral("2008-05-06"));
    // The setting is static and would otherwise carry over into the tests that follow.
    core::AppMotion::setUserReduced(false);
}

} // namespace
} // namespace orva::features::auth
