/*
 * Checks the text tables, the lookup over them, and the wording of counts and errors. The table
 * tests walk the rows of each chunk and compare them with one another and with a key list read
 * from the source tree. The lookup tests then go from StringTable and AppStrings up to Tr, which
 * adds a current language, and to errorText, which picks a text for an exception. The current
 * language is shared state that starts as Arabic, so tests that need another one set it through
 * ScopedLanguage, which puts the former one back at the end of its block.
 */
#include "core/network/api_exception.h"
#include "l10n/app_strings.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "support/test_support.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orva::core;
using namespace orva::l10n;

namespace {
using orva::test::u;

// The result is a set of names with their braces, so order and repetition do not count: "{a} {b}
// {a}" and "{b} {a}" give the same set. A translation may therefore move or repeat a placeholder,
// but not drop or rename one.
QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(\{[A-Za-z0-9]+\})"));
    QSet<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}
} // namespace

// Guards the data itself: every later chunk adds rows here.
TEST(AppStringsTable, KeysAreUniqueWellFormedAndConsistent) {
    // A key is a lowercase area followed by one or more dotted parts. "common.time.minutes" fits;
    // "common" alone and "Common.retry" do not.
    static const QRegularExpression keyShape(QStringLiteral(R"(^[a-z]+(\.[A-Za-z0-9_\-]+)+$)"));
    // The map spans all chunks, so a key repeated within one chunk or across two is caught. It
    // keeps the area of the earlier row for the message. Merging lets a later row overwrite an
    // earlier one without notice, so a repeated key would hide a text.
    QHash<QString, QString> areaOfKey;
    for (const StringChunk& chunk : AppStrings::chunks()) {
        for (const StringEntry& row : chunk.rows()) {
            const QString key = QString::fromUtf8(row.key);
            EXPECT_TRUE(keyShape.match(key).hasMatch()) << row.key;
            EXPECT_FALSE(areaOfKey.contains(key))
                << row.key << " in " << chunk.area << " and " << areaOfKey.value(key).toStdString();
            areaOfKey.insert(key, QString::fromUtf8(chunk.area));
            // This one is an ASSERT because the Arabic text is converted just below and serves as
            // the model for the other languages' placeholders. It is also the text that the other
            // languages fall back to.
            ASSERT_TRUE(row.ar && *row.ar) << row.key << " has no Arabic text";
            const QSet<QString> expected = placeholders(QString::fromUtf8(row.ar));
            for (const char* other : {row.fr, row.en}) {
                // A missing translation is accepted here. Which rows may lack one is settled by
                // the next test.
                if (other) {
                    EXPECT_EQ(placeholders(QString::fromUtf8(other)), expected) << row.key;
                }
            }
        }
    }
}

// The tables hold exactly the keys of the list in text_keys.txt: none missing, none the list
// does not name. Arabic has every text; French and English every text but the quiz screens'
// and the Arabic-only plural forms of the planner's counts, which fall back to Arabic.
TEST(AppStringsTable, HoldsExactlyTheListedKeys) {
    QFile file(QStringLiteral(ORVA_SOURCE_DIR "/tests/core/l10n/text_keys.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> listed;
    // The list has four kinds of line: blank, comment with #, whole keys after +, and a prefix
    // with a colon followed by the endings that share it.
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'+')) { // whole keys
            for (const QString& key : line.mid(1).split(u','))
                listed.insert(key.trimmed());
            continue;
        }
        // The prefix and each ending are joined as they stand, so the prefix has to bring its own
        // final dot: "common.: retry, save" lists common.retry and common.save. A line with no
        // colon, or with nothing before it, stops the test.
        const qsizetype colon = line.indexOf(u':');
        ASSERT_GT(colon, 0) << line.toStdString();
        const QString prefix = line.left(colon);
        for (const QString& rest : line.mid(colon + 1).split(u','))
            listed.insert(prefix + rest.trimmed());
    }

    static const QSet<QString> arabicOnlyPlanner{QStringLiteral("planner.count.tasks.two"),
                                                 QStringLiteral("planner.count.tasks.few"),
                                                 QStringLiteral("planner.count.tasks.many"),
                                                 QStringLiteral("planner.count.activities.two"),
                                                 QStringLiteral("planner.count.activities.few"),
                                                 QStringLiteral("planner.count.activities.many")};
    QSet<QString> tabled;
    for (const StringChunk& chunk : AppStrings::chunks()) {
        for (const StringEntry& row : chunk.rows()) {
            const QString key = QString::fromUtf8(row.key);
            tabled.insert(key);
            EXPECT_TRUE(listed.contains(key)) << row.key << " is not in the key list";
            // The rule is checked in both directions. A French or English text added to one of
            // these rows fails too, until the key is no longer counted as Arabic-only.
            const bool arabicOnly = key.startsWith(u"quiz.") || arabicOnlyPlanner.contains(key);
            EXPECT_EQ(row.fr != nullptr, !arabicOnly) << row.key << " (French)";
            EXPECT_EQ(row.en != nullptr, !arabicOnly) << row.key << " (English)";
        }
    }
    // The loop above finds rows that the list does not name; this one finds listed keys that have
    // no row.
    for (const QString& key : listed)
        EXPECT_TRUE(tabled.contains(key)) << key.toStdString() << " has no row";
}

// French guillemets hold their word with a no-break space, so a line never ends on « nor
// starts with ».
TEST(AppStringsTable, FrenchGuillemetsHoldTheirWord) {
    // Accepts the no-break space (U+00A0) and the narrow no-break space (U+202F). An ordinary
    // space would allow a line break.
    const auto noBreak = [](QChar c) { return c == QChar(0x00A0) || c == QChar(0x202F); };
    for (const StringChunk& chunk : AppStrings::chunks()) {
        for (const StringEntry& row : chunk.rows()) {
            if (!row.fr)
                continue;
            const QString text = QString::fromUtf8(row.fr);
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == u'«') {
                    // The bounds are tested first, so an opening mark at the very end of a text
                    // fails the check instead of reading past it. The closing mark below is
                    // treated the same way at the start.
                    EXPECT_TRUE(i + 1 < text.size() && noBreak(text[i + 1])) << row.key;
                }
                if (text[i] == u'»') {
                    EXPECT_TRUE(i > 0 && noBreak(text[i - 1])) << row.key;
                }
            }
        }
    }
}

TEST(AppStrings, LookupAndFallback) {
    EXPECT_EQ(AppStrings::resolve(u"fr", u"common.retry"), QStringLiteral("Réessayer"));
    EXPECT_EQ(AppStrings::resolve(u"en", u"common.retry"), QStringLiteral("Retry"));
    EXPECT_EQ(AppStrings::resolve(u"ar", u"common.retry"), u(u"إعادة المحاولة"));
    // An unknown language reads Arabic; an unknown key comes back as itself.
    EXPECT_EQ(AppStrings::resolve(u"de", u"common.retry"), u(u"إعادة المحاولة"));
    EXPECT_EQ(AppStrings::resolve(u"en", u"no.such.key"), QStringLiteral("no.such.key"));
    // lookup reports only what the asked language itself holds, so it gives nothing where resolve
    // falls back to Arabic or to the key.
    EXPECT_EQ(AppStrings::lookup(u"fr", u"no.such.key"), std::nullopt);
    EXPECT_EQ(AppStrings::lookup(u"de", u"common.retry"), std::nullopt);
}

namespace {
// A quiz-like chunk with Arabic only, and a later chunk that overwrites one key.
std::span<const StringEntry> firstRows() {
    // The rows are static because the function returns a span, which does not own them; rows local
    // to the call would be gone by the time the table read them.
    static constexpr StringEntry rows[] = {
        {"quiz.player.next", "التالي"},
        {"x.both", "عربي", "français", "english"},
    };
    return rows;
}
std::span<const StringEntry> laterRows() {
    static constexpr StringEntry rows[] = {{"x.both", "عربي ٢", nullptr, "english 2"}};
    return rows;
}
} // namespace

TEST(StringTable, MergeOrderAndArabicFallback) {
    // The order of this array decides which row wins for a key that both chunks hold.
    const StringChunk chunks[] = {{"first", firstRows}, {"later", laterRows}};
    const StringTable table(chunks);
    EXPECT_EQ(table.resolve(u"en", u"quiz.player.next"), u(u"التالي"));
    // The same key resolves to the Arabic text one line above, so resolve does the falling back
    // and lookup does not.
    EXPECT_EQ(table.lookup(u"en", u"quiz.player.next"), std::nullopt);
    EXPECT_EQ(table.resolve(u"en", u"x.both"), QStringLiteral("english 2"));
    // The later chunk had no French text: the earlier one's stays.
    EXPECT_EQ(table.resolve(u"fr", u"x.both"), QStringLiteral("français"));
    EXPECT_EQ(table.resolve(u"ar", u"x.both"), u(u"عربي ٢"));
}

TEST(AppStrings, Placeholders) {
    // A name used twice is filled both times, and values may be numbers or texts.
    EXPECT_EQ(fillPlaceholders(QStringLiteral("{a} and {a} of {b}"),
                               {{QStringLiteral("a"), 3}, {QStringLiteral("b"), "x"}}),
              QStringLiteral("3 and 3 of x"));
    // One pass: an inserted value holding a placeholder is left as it is, whatever the order.
    EXPECT_EQ(fillPlaceholders(QStringLiteral("{a}"),
                               {{QStringLiteral("a"), "{b}"}, {QStringLiteral("b"), -2}}),
              QStringLiteral("{b}"));
    EXPECT_EQ(
        fillPlaceholders(QStringLiteral("{item}: {value}"),
                         {{QStringLiteral("item"), "a {value}"}, {QStringLiteral("value"), "b"}}),
        QStringLiteral("a {value}: b"));
    // Unknown names and stray braces stay.
    EXPECT_EQ(fillPlaceholders(QStringLiteral("{{x} {n}} {"), {{QStringLiteral("n"), 4}}),
              QStringLiteral("{{x} 4} {"));
    // A placeholder without a value stays; a value without a placeholder changes nothing.
    EXPECT_EQ(AppStrings::resolve(u"en", u"common.time.minutes", {{QStringLiteral("x"), 1}}),
              QStringLiteral("{n} min ago"));
    EXPECT_EQ(AppStrings::resolve(u"en", u"common.time.minutes", {{QStringLiteral("n"), 5}}),
              QStringLiteral("5 min ago"));
    // Only the language part of the locale is kept; the country is dropped.
    EXPECT_EQ(languageCodeOf(QLocale(QLocale::French, QLocale::Algeria)), QStringLiteral("fr"));
}

TEST(Tr, LanguageAndCounts) {
    // No language has been set in this test, so these checks rest on the default and on other
    // tests having restored it.
    EXPECT_EQ(Tr::language(), QStringLiteral("ar"));
    EXPECT_TRUE(Tr::isArabicUi());
    // The Arabic forms for zero and one are whole phrases without a digit. From the "many" form,
    // used here for 12, the number is written out.
    EXPECT_EQ(Tr::trCount(u"lessons", 0), u(u"لا توجد دروس"));
    EXPECT_EQ(Tr::trCount(u"lessons", 1), u(u"درس واحد"));
    EXPECT_EQ(Tr::trCount(u"compositions", 12), u(u"12 اختبارًا"));
    {
        // A code with a country is accepted and reduced to its language.
        ScopedLanguage fr(u"fr_DZ");
        EXPECT_EQ(Tr::language(), QStringLiteral("fr"));
        EXPECT_FALSE(Tr::isArabicUi());
        // French uses the singular for 0 and -1 as well as for 1, and the plural from 2. English,
        // checked below, uses the singular for 1 but not for 0.
        EXPECT_EQ(Tr::trCount(u"lessons", 0), QStringLiteral("0 leçon"));
        EXPECT_EQ(Tr::trCount(u"lessons", -1), QStringLiteral("-1 leçon"));
        EXPECT_EQ(Tr::trCount(u"lessons", 2), QStringLiteral("2 leçons"));
        EXPECT_EQ(Tr::tr(u"common.time.days", {{QStringLiteral("n"), 4}}),
                  QStringLiteral("il y a 4 jours"));
    }
    {
        ScopedLanguage en(u"en");
        EXPECT_EQ(Tr::trCount(u"lessons", 0), QStringLiteral("0 lessons"));
        EXPECT_EQ(Tr::trCount(u"lessons", 1), QStringLiteral("1 lesson"));
        EXPECT_EQ(Tr::trCount(u"tests", 3), QStringLiteral("3 term tests"));
        // The translator keeps the language that was current when it was made. It still answers in
        // English after the switch to French, so a stored one does not follow later changes.
        const Translate bound = Tr::translator();
        Tr::setLanguage(u"fr");
        EXPECT_EQ(bound(u"common.save", {}), QStringLiteral("Save"));
    }
    // The language set by hand inside the block is undone too: leaving the scope brings back what
    // was current before it.
    EXPECT_EQ(Tr::language(), QStringLiteral("ar"));
}

// The language a key's text actually comes in, so that what is placed inside it matches.
TEST(Tr, AKeyTellsTheLanguageItsTextComesIn) {
    const struct {
        const char* language;
        const char16_t* key;
        const char* expected;
    } cases[] = {
        {"fr", u"common.retry", "fr"},
        {"en", u"common.retry", "en"},
        {"ar", u"common.retry", "ar"},
        {"fr", u"quiz.player.unanswered_left", "ar"}, // the Arabic-only chunk
        {"en", u"quiz.mistakes.count", "ar"},
        {"de", u"common.retry", "ar"}, // an unknown language reads Arabic
        {"fr", u"no.such.key", "fr"},  // the key itself
    };
    for (const auto& c : cases) {
        // Each pass sets its own language and restores the former one before the next pass begins.
        ScopedLanguage language(QString::fromLatin1(c.language));
        EXPECT_EQ(Tr::languageOf(c.key), QString::fromLatin1(c.expected))
            << c.language << " " << QString::fromUtf16(c.key).toStdString();
    }
    // A count placed in an Arabic-only text in French takes the Arabic agreement.
    ScopedLanguage fr(u"fr");
    // The interface is French here, but this key has only an Arabic text, so languageOf gives "ar"
    // and the count is worded in Arabic. Counting in the interface language would put a French
    // phrase inside an Arabic sentence.
    const QStringView key = u"quiz.player.unanswered_left";
    EXPECT_EQ(
        Tr::tr(key, {{QStringLiteral("count"), Tr::trCount(Tr::languageOf(key), u"questions", 4)}}),
        u(u"لم تُجب بعد عن 4 أسئلة"));
}

TEST(Tr, ArabicPluralCategories) {
    // Only 0, 1 and 2 have their own category. Beyond them the last two digits decide: 3 to 10 is
    // few, 11 to 99 is many, and the rest is other. So 103 ends in 03 and is few, 111 ends in 11
    // and is many, and 102 ends in 02 and is other, not two. The sign is ignored, so -3 is few.
    const struct {
        qint64 n;
        const char* category;
    } cases[] = {{0, "zero"},    {1, "one"},   {2, "two"},    {3, "few"},
                 {10, "few"},    {11, "many"}, {99, "many"},  {100, "other"},
                 {102, "other"}, {103, "few"}, {111, "many"}, {-3, "few"}};
    for (const auto& c : cases)
        EXPECT_EQ(arabicPluralCategory(c.n), QString::fromLatin1(c.category)) << c.n;
}

TEST(ErrorText, FollowsMessageThenFieldErrorThenCode) {
    const ApiException withMessage(ApiErrorCode::notFound, {.message = QStringLiteral("Gone")});
    EXPECT_EQ(errorText(withMessage), QStringLiteral("Gone"));

    // The first field has no messages and is passed over. Of the two messages for the second
    // field, the first is shown.
    const ApiException fields(
        ApiErrorCode::validationFailed,
        {.fieldErrors = {{QStringLiteral("email"), {}},
                         {QStringLiteral("password"),
                          {QStringLiteral("too short"), QStringLiteral("too plain")}}}});
    EXPECT_EQ(errorText(fields), QStringLiteral("too short"));

    // Field errors count only for a validation failure.
    const ApiException other(ApiErrorCode::forbidden,
                             {.fieldErrors = {{QStringLiteral("x"), {QStringLiteral("y")}}}});
    EXPECT_EQ(errorText(other), u(u"ليست لديك صلاحية للقيام بهذا الإجراء."));
    // With neither a message nor field errors, the text comes from the code alone.
    EXPECT_EQ(errorText(ApiException(ApiErrorCode::validationFailed)),
              u(u"البيانات المدخلة غير صالحة."));

    ScopedLanguage en(u"en");
    EXPECT_EQ(errorText(ApiException(ApiErrorCode::network)),
              QStringLiteral("No internet connection."));
    // An exception that is not an ApiException gets the general text; its own what() is not shown
    // to the user.
    EXPECT_EQ(errorText(std::runtime_error("boom")),
              QStringLiteral("An unexpected error occurred."));
    // An exception pointer may hold something that is not a std::exception, here an int, and still
    // yields the general text. The next check holds an ApiException, which is unwrapped and worded
    // by its code.
    EXPECT_EQ(errorText(std::make_exception_ptr(42)),
              QStringLiteral("An unexpected error occurred."));
    EXPECT_EQ(errorText(std::make_exception_ptr(ApiException(ApiErrorCode::timeout))),
              QStringLiteral("The server took too long to respond."));
}

TEST(ErrorText, EveryCodeHasATextInEveryLanguage) {
    // The loop relies on the codes running from 0 without gaps and on notDownloadable being the
    // last. A code added after it is not covered until this bound moves.
    for (int i = 0; i <= int(ApiErrorCode::notDownloadable); ++i) {
        const QString key = QStringLiteral("errors.") + wire(ApiErrorCode(i));
        // lookup is used rather than resolve, which would fall back to Arabic and hide a missing
        // French or English text.
        for (const char16_t* language : {u"ar", u"fr", u"en"})
            EXPECT_TRUE(AppStrings::lookup(language, key).has_value()) << key.toStdString();
    }
}
