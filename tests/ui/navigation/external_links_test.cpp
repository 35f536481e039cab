// The helpers that turn configured texts into addresses and dates: what passes, what is
// refused, and that a configured e-mail cannot smuggle in mail fields.

#include "core/format/arabic_date.h"
#include "l10n/tr.h"
#include "ui/navigation/external_links.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace orva::ui {
namespace {

TEST(WebLink, KeepsOnlyTrimmedHttpAndHttpsAddresses) {
    struct Case {
        std::optional<QString> text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral(" https://x.org/p "), QStringLiteral("https://x.org/p")},
        {QStringLiteral("HTTP://x.org"), QStringLiteral("http://x.org")},
        {QStringLiteral("ftp://x/y"), std::nullopt},
        {QStringLiteral("example.com"), std::nullopt},
        {QStringLiteral("mailto:a@b.c"), std::nullopt},
        {QStringLiteral("javascript:alert(1)"), std::nullopt},
        {QStringLiteral("https:///no-host"), std::nullopt},
        {QStringLiteral("http:example.org/p"), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = webLink(c.text);
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        // An ASSERT, because the comparison below dereferences the expected value, which is empty
        // for the refused rows.
        ASSERT_EQ(url.has_value(), c.expected.has_value());
        if (url) {
            EXPECT_EQ(url->toString(), *c.expected);
        }
    }
}

// A trailing slash adds no segment: "/name/" and "/a/name" both give "@name". With no segment at
// all the bare host is expected, without the "@".
TEST(SocialHandle, TakesTheLastPathSegmentElseTheHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://instagram.com/name/", "@name"},
        {"https://instagram.com/a/name", "@name"},
        {"https://t.me", "t.me"},
        {"https://t.me/", "t.me"},
    };
    for (const auto& [address, handle] : cases)
        EXPECT_EQ(socialHandle(QUrl(QString::fromLatin1(address))), QString::fromLatin1(handle))
            << address;
}

TEST(MailtoUri, TrimsTheAddressAndEncodesOnlyTheSubject) {
    EXPECT_EQ(mailtoUri(QStringLiteral(" a@b.c "), QStringLiteral("App update"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:a@b.c?subject=App%20update"));
    const QUrl plain = mailtoUri(QStringLiteral("a@b.c"));
    EXPECT_FALSE(plain.hasQuery());
    EXPECT_EQ(plain.toString(QUrl::FullyEncoded), QStringLiteral("mailto:a@b.c"));
    // "&" in a subject stays data, not a second field.
    const QUrl amp = mailtoUri(QStringLiteral("a@b.c"), QStringLiteral("x&cc=y"));
    // The "=" is encoded too, so the whole text "x&cc=y" reads back as the value of the one
    // subject field.
    EXPECT_EQ(amp.query(QUrl::FullyEncoded), QStringLiteral("subject=x%26cc%3Dy"));
}

TEST(MailtoUri, AConfiguredAddressCannotAddMailFields) {
    // Parsed as part of a URL, the "?" would start a query and the "#" a fragment. The checks
    // below want both kept as plain characters of the path, so the decoded path equals the
    // configured text.
    const QString hostile = QStringLiteral("a@b.c?cc=x@evil.d#body=hi");
    const QUrl uri = mailtoUri(hostile);
    EXPECT_FALSE(uri.hasQuery());
    EXPECT_FALSE(uri.hasFragment());
    EXPECT_EQ(uri.path(QUrl::FullyDecoded), hostile);
    // Also with a subject: the subject stays the only query item.
    const QUrl withSubject = mailtoUri(hostile, QStringLiteral("Hi"));
    EXPECT_EQ(withSubject.query(QUrl::FullyEncoded), QStringLiteral("subject=Hi"));
    EXPECT_EQ(withSubject.path(QUrl::FullyDecoded), hostile);
    // A comma would make a second recipient: only the first address is taken.
    EXPECT_EQ(mailtoUri(QStringLiteral(" a@b.c, x@evil.d")).toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:a@b.c"));
}

// The local calendar day of Algiers (UTC+1), in each interface language.
TEST(FormatLocalDate, ShowsTheLocalDayInTheInterfaceLanguage) {
    // A null array means TZ was not set at all, which the end of the test tells apart from an
    // empty value.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Africa/Algiers");
    // The C library takes up a changed TZ through this call, so it follows both the change here
    // and the restore at the end.
    tzset();
    const QString oldLanguage = l10n::Tr::language();
    // 23:30 UTC on 31 January is 00:30 on 1 February in Algiers, so a result still in UTC would
    // show the wrong day and month.
    const QDateTime lateUtc(QDate(2025, 1, 31), QTime(23, 30), QTimeZone::utc());

    l10n::Tr::setLanguage(u"fr");
    const QString french = formatLocalDate(lateUtc);
    EXPECT_TRUE(french.startsWith(QStringLiteral("1 f"))) << french.toStdString();
    EXPECT_TRUE(french.contains(QStringLiteral("2025")));
    l10n::Tr::setLanguage(u"en");
    EXPECT_TRUE(formatLocalDate(lateUtc).startsWith(QStringLiteral("Feb 1")));
    l10n::Tr::setLanguage(u"ar");
    EXPECT_EQ(formatLocalDate(lateUtc), core::ArabicDate::full(lateUtc));
    EXPECT_TRUE(formatLocalDate(lateUtc).startsWith(QStringLiteral("1 ")));

    // The language and TZ are shared by the whole process. The checks above are EXPECTs, so a
    // failed one still reaches this restore.
    l10n::Tr::setLanguage(oldLanguage);
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

} // namespace
} // namespace orva::ui
