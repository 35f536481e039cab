/*
 * Checks how quiz and font settings become stored text and come back, and how font names are
 * looked up. Both decoders take any text and always yield a usable record: a field of the wrong
 * type discards the whole record, while an unknown name of the right type costs only its own
 * field. Encoding is compared as exact text, then decoded again to prove that nothing is lost.
 * Changes go through copyWith, which keeps what the caller leaves out.
 */
#include "core/feedback/haptics.h"
#include "models/font_settings.h"
#include "models/quiz_settings.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace orva::models;

// One bad field drops the good ones with it: 12.9 minutes beside a vibration of "false" in quotes
// gives the default 10 minutes, not 12. An explicit null also counts as a bad type.
TEST(QuizSettings, DecodeIsAllOrNothing) {
    const QuizSettings defaults;
    QuizSettings twelve;
    // The fraction of the stored 12.9 is cut off, not rounded to 13.
    twelve.timerMinutes = 12;
    const struct {
        const char* stored;
        QuizSettings expected;
    } cases[] = {
        {R"({"timerMinutes":12.9})", twelve},
        {R"({"timerMinutes":12.9,"vibration":"false"})", defaults},
        {R"({"vibration":"true","timerEnabled":true})", defaults},
        {R"({"timerMinutes":"12"})", defaults},
        {R"({"timerMinutes":null,"sound":null})", defaults},
        {R"([true])", defaults},
        {"not json", defaults},
        {"", defaults},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuizSettings::decode(QString::fromUtf8(c.stored)), c.expected) << c.stored;

    // The stored name must match exactly. "at_end" has the right type but is unknown, so the mode
    // falls back to immediate.
    EXPECT_EQ(QuizSettings::decode(QStringLiteral(R"({"revealMode":"at_end"})")).revealMode,
              QuizReveal::immediate);
    EXPECT_EQ(QuizSettings::decode(QStringLiteral(R"({"revealMode":"atEnd"})")).revealMode,
              QuizReveal::atEnd);
    // Truncation goes towards zero, so -2.7 becomes -2 and not -3. Negative delays are not raised
    // to 0 by the decoder.
    EXPECT_EQ(
        QuizSettings::decode(QStringLiteral(R"({"revealDelaySeconds":-2.7})")).revealDelaySeconds,
        -2);
    // Too large a number stops at the int maximum. A bare cast from such a double would be
    // undefined behaviour.
    EXPECT_EQ(QuizSettings::decode(QStringLiteral(R"({"timerMinutes":1e300})")).timerMinutes,
              std::numeric_limits<int>::max());
}

TEST(QuizSettings, EncodeKeepsKeyOrderAndRoundTrips) {
    // This literal also pins every default, so changing a default or the key order fails here.
    EXPECT_EQ(QuizSettings().encode(),
              QStringLiteral(R"({"timerEnabled":false,"timerMinutes":10,"autoNext":false,)"
                             R"("animations":true,"vibration":true,"sound":true,)"
                             R"("shuffleQuestions":false,"shuffleOptions":false,)"
                             R"("revealMode":"immediate","revealDelaySeconds":0})"));
    QuizSettings s;
    s.autoNext = true;
    s.shuffleOptions = true;
    s = s.copyWith(
        {.timerEnabled = true, .revealMode = QuizReveal::atEnd, .revealDelaySeconds = 3});
    EXPECT_TRUE(s.autoNext); // carried over
    EXPECT_TRUE(s.timerEnabled);
    EXPECT_EQ(QuizSettings::decode(s.encode()), s);
    EXPECT_NE(s, QuizSettings());
    EXPECT_EQ(qHash(s), qHash(QuizSettings::decode(s.encode())));
    // Two of the three entries are equal and must collapse into one, which works only if equal
    // settings also hash alike.
    EXPECT_EQ(QSet<QuizSettings>({s, QuizSettings::decode(s.encode()), QuizSettings()}).size(), 2);
}

TEST(QuizSettings, FeedsHaptics) {
    // The check happens at compile time: if the settings lose a switch the concept asks for, the
    // build breaks and no test needs to run.
    static_assert(orva::core::HasFeedbackSwitches<QuizSettings>);
}

TEST(FontSettings, DecodeAndEncode) {
    const FontSettings cairo =
        FontSettings::decode(QStringLiteral(R"({"body":"Cairo","heading":"Comic Sans"})"));
    EXPECT_EQ(cairo.body, AppFont::cairo);
    // An unknown heading font becomes no heading, and the valid body beside it survives.
    EXPECT_EQ(cairo.heading, std::nullopt);
    // Family names are case-sensitive, and the body cannot be empty, so "cairo" falls back to
    // Tajawal.
    EXPECT_EQ(FontSettings::decode(QStringLiteral(R"({"body":"cairo"})")).body, AppFont::tajawal);
    EXPECT_EQ(FontSettings::decode(QStringLiteral(R"({"body":5,"heading":"Cairo"})")),
              FontSettings());
    EXPECT_EQ(FontSettings::decode(QStringLiteral("[]")), FontSettings());
    EXPECT_EQ(FontSettings::decode(QString()), FontSettings());

    const FontSettings pair = FontSettings().copyWith(AppFont::readexPro, AppFont::notoKufiArabic);
    EXPECT_EQ(pair.encode(),
              QStringLiteral(R"({"body":"Readex Pro","heading":"Noto Kufi Arabic"})"));
    EXPECT_EQ(FontSettings::decode(pair.encode()), pair);
    EXPECT_EQ(FontSettings().encode(), QStringLiteral(R"({"body":"Tajawal","heading":null})"));
    // A null heading argument means keep the present one, as the next check shows, so removing it
    // takes the separate flag. The flag wins even when a heading is passed too.
    EXPECT_EQ(pair.copyWith(std::nullopt, AppFont::cairo, /*clearHeading=*/true).heading,
              std::nullopt);
    EXPECT_EQ(pair.copyWith(std::nullopt).heading, AppFont::notoKufiArabic);
}

TEST(AppFont, FamiliesAndKeys) {
    const QList<AppFont> all = allAppFonts();
    // The fixed count makes a new font fail here until this test is looked at again.
    ASSERT_EQ(all.size(), 7);
    for (const AppFont f : all)
        EXPECT_EQ(appFontTryByFamily(appFontFamily(f)), f);
    EXPECT_EQ(appFontTryByFamily(u"IBM Plex Sans Arabic"), AppFont::ibmPlexSansArabic);
    // The lookup wants the family name with its space, "Readex Pro", not the spelling used in the
    // translation keys.
    EXPECT_EQ(appFontTryByFamily(u"ReadexPro"), std::nullopt);
    EXPECT_EQ(appFontByFamily(u"unknown"), AppFont::tajawal);
    EXPECT_EQ(appFontLabelKey(AppFont::readexPro), QStringLiteral("widgets.font.readexPro.label"));
    EXPECT_EQ(appFontDescriptionKey(AppFont::almarai),
              QStringLiteral("widgets.font.almarai.description"));
    EXPECT_EQ(appFontNoteKey(AppFont::almarai), QStringLiteral("widgets.font.almarai.note"));
    EXPECT_EQ(appFontNoteKey(AppFont::tajawal), QStringLiteral("widgets.font.tajawal.note"));
    EXPECT_EQ(appFontNoteKey(AppFont::cairo), std::nullopt);
}
