// Remembered accounts and the device-profile sheet: what the pupil types, what is sent, and
// where the service's answers show.

#include "sign_in_fixture.h"
#include "support/test_support.h"

#include "core/network/api_exception.h"
#include "features/auth/widgets/device_accounts_section.h"
#include "features/auth/widgets/device_profile_sheet.h"
#include "l10n/tr.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"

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
    EXPECT_EQ(deviceAccountLetter(accented), QString::fromUtf8("E\u0301"));

    QList<core::DeviceAccount> picked;
    DeviceAccountsSection section([&](const auto& a) { picked << a; }, {});
    section.setAccounts({account});
    ASSERT_NE(section.rowOf(account.email), nullptr);
    EXPECT_EQ(
        section.rowOf(account.email)->accessibleName(),
        Tr::tr(u"auth.accounts.semantics", {{QStringLiteral("name"), QStringLiteral("sara.a")},
                                            {QStringLiteral("email"), account.email}}));
    section.setSectionEnabled(false);
    QTest::mouseClick(section.rowOf(account.email), Qt::LeftButton);
    EXPECT_TRUE(picked.isEmpty());
    section.setAccounts({});
    EXPECT_TRUE(section.isHidden());
}

TEST(DeviceProfile, NameNeedsTwoCharactersAfterTrimming) {
    const QString required = Tr::tr(u"auth.device_login.name_required");
    EXPECT_EQ(deviceNameError(QStringLiteral("a")), required);
    EXPECT_EQ(deviceNameError(QStringLiteral(" a ")), required);
    EXPECT_EQ(deviceNameError(QString()), required);
    EXPECT_EQ(deviceNameError(QStringLiteral("ab")), std::nullopt);
}

TEST(DeviceProfile, PickerEndsYesterdayByTheCalendarAcrossAShortDay) {
    const test::TimeZonePin paris("Europe/Paris");
    // 2025-03-30 had 23 hours in Paris.
    const QDateTime now(QDate(2025, 3, 31), QTime(10, 0), Qt::LocalTime);
    const BirthDateRange range = birthDateRange(now.toUTC(), std::nullopt);
    EXPECT_EQ(range.last, QDate(2025, 3, 30));
    EXPECT_EQ(range.first, QDate(1940, 1, 1));
    EXPECT_EQ(range.initial, QDate(2009, 1, 1));
    EXPECT_EQ(birthDateRange(now, QDate(2008, 5, 6)).initial, QDate(2008, 5, 6));
}

class DeviceProfileSheetTest : public ::testing::Test {
protected:
    test::signin::SignInGraph graph;
    DeviceProfileSheet sheet{*graph.container};
    bool signedIn = false;

    void SetUp() override {
        sheet.setDatePicker([](QWidget*, BirthDateRange range) { return range.initial; });
        sheet.setOnSignedIn([this] { signedIn = true; });
        sheet.resize(400, 700);
        sheet.show();
    }
    void type(ui::AppTextField* field, const QString& text) {
        QTest::keyClicks(field->edit(), text);
    }
    int deviceCalls() const {
        return static_cast<int>(graph.api->calls.filter(QStringLiteral("loginWithDevice")).size());
    }
};

TEST_F(DeviceProfileSheetTest, NothingIsSentWithoutABirthDateAndAPickClearsTheMessage) {
    type(sheet.nameField(), QStringLiteral("Sara"));
    sheet.submit();
    graph.settle();
    EXPECT_EQ(sheet.birthErrorText(), Tr::tr(u"auth.device_login.birth_required"));
    EXPECT_EQ(deviceCalls(), 0);
    sheet.pickBirthDate();
    EXPECT_TRUE(sheet.birthErrorText().isEmpty());
}

TEST_F(DeviceProfileSheetTest, PhoneKeepsDialCharactersAndBlankPhoneIsNotSent) {
    type(sheet.phoneField(), QStringLiteral("05a5b0-1"));
    EXPECT_EQ(sheet.phoneField()->edit()->text(), QStringLiteral("05501"));
    sheet.phoneField()->edit()->clear();
    type(sheet.phoneField(), QStringLiteral("   "));
    type(sheet.nameField(), QStringLiteral("  Sara Amrani "));
    sheet.pickBirthDate();
    sheet.submit();
    graph.settle();
    ASSERT_TRUE(graph.api->lastDeviceRequest);
    EXPECT_EQ(graph.api->lastDeviceRequest->name, QStringLiteral("Sara Amrani"));
    EXPECT_EQ(graph.api->lastDeviceRequest->phone, std::nullopt);
    EXPECT_EQ(graph.api->lastDeviceRequest->birthDate, QDate(2009, 1, 1));
    EXPECT_TRUE(signedIn);
}

TEST_F(DeviceProfileSheetTest, ServiceFieldErrorsShowUnderTheirFieldsNotInTheBanner) {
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
    EXPECT_TRUE(sheet.banner()->isHidden());
    EXPECT_FALSE(signedIn);
    EXPECT_TRUE(sheet.submitButton()->isEnabled());

    graph.api->failures.insert(QStringLiteral("loginWithDevice"),
                               core::ApiException(core::ApiErrorCode::serverError));
    sheet.submit();
    graph.settle();
    EXPECT_FALSE(sheet.banner()->isHidden());
    EXPECT_EQ(sheet.banner()->visibleText(), Tr::tr(u"errors.server_error"));
}

} // namespace
} // namespace orva::features::auth
