// Texts that come in Arabic on a left-to-right screen (the Arabic-only quiz texts in French and
// English) read right to left, with their stop at their end, and take Arabic counts inside.

#include "app_fonts_fixture.h"

#include "l10n/tr.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>

namespace orva::ui {
namespace {

const char* directionName(Qt::LayoutDirection d) {
    return d == Qt::RightToLeft ? "right to left" : "left to right";
}

Qt::LayoutDirection directionOf(const TextBox& box) {
    return box.layout->textOption().textDirection();
}

bool hasLatinLetter(const QString& text) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

QStringList placeholdersOf(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(\{([A-Za-z0-9]+)\})"));
    QStringList names;
    for (auto it = re.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The text's end is the leftmost caret place of its line and the line reaches the right edge:
// an Arabic paragraph, aligned to its own leading side, its stop at its end.
void expectReadsRightToLeft(const TextBox& box, const QString& text, qreal width) {
    ASSERT_EQ(box.layout->lineCount(), 1);
    const QTextLine line = box.layout->lineAt(0);
    const qreal endX = line.cursorToX(int(text.size()));
    for (int i = 0; i < text.size(); ++i)
        EXPECT_LE(endX, line.cursorToX(i) + 0.5) << "caret " << i;
    EXPECT_NEAR(line.naturalTextRect().right(), width, 1.0);
    EXPECT_EQ(box.layout->text(), text);
}

struct KitTextDirection : ::testing::Test {
    void SetUp() override { test::ensureAppFonts(); }
    void TearDown() override { l10n::Tr::setLanguage(u"ar"); }
};

// Every row of the Arabic-only chunk, in French and in English: its text comes in Arabic, so
// the count placed in it is the Arabic one, and a text widget holding the key lays it out as an
// Arabic paragraph on a left-to-right screen.
TEST_F(KitTextDirection, EveryQuizRowReadsAsAnArabicParagraphWithArabicCountsInside) {
    const l10n::StringChunk* quiz = nullptr;
    for (const l10n::StringChunk& chunk : l10n::AppStrings::chunks())
        if (QLatin1String(chunk.area) == QLatin1String("quiz"))
            quiz = &chunk;
    ASSERT_NE(quiz, nullptr);
    ASSERT_GT(quiz->rows().size(), 150u);
    QWidget screen;
    screen.setLayoutDirection(Qt::LeftToRight);
    constexpr qreal width = 4000; // one line each
    for (const char* language : {"fr", "en"}) {
        const l10n::ScopedLanguage scoped(QString::fromLatin1(language));
        for (const l10n::StringEntry& row : quiz->rows()) {
            const QString key = QString::fromUtf8(row.key);
            SCOPED_TRACE(std::string(language) + " " + row.key);
            ASSERT_EQ(l10n::Tr::languageOf(key), QStringLiteral("ar"));
            const QString count = l10n::Tr::trCount(l10n::Tr::languageOf(key), u"questions", 4);
            l10n::TrArgs args;
            for (const QString& name : placeholdersOf(QString::fromUtf8(row.ar)))
                args.append({name, count});
            auto* text = new KitText(&screen);
            text->setText(LiveText::ofKey(key, args));
            EXPECT_FALSE(hasLatinLetter(text->text())) << text->text().toStdString();
            EXPECT_EQ(text->textDirection(), Qt::RightToLeft);
            expectReadsRightToLeft(text->layoutAt(width), text->text(), width);
            delete text;
        }
    }
}

TEST_F(KitTextDirection, AKeyGoesByItsLanguageALiteralByItsFirstLetterAFixedOneStays) {
    struct Case {
        const char* what;
        const char* language;
        Qt::LayoutDirection screen;
        LiveText text;
        std::optional<Qt::LayoutDirection> fixed;
        Qt::LayoutDirection expected;
    };
    const Case cases[] = {
        {"an Arabic-only key in French", "fr", Qt::LeftToRight, LiveText("quiz.player.next"),
         std::nullopt, Qt::RightToLeft},
        {"an Arabic-only key in English", "en", Qt::LeftToRight,
         LiveText("quiz.intro.rules_practice"), std::nullopt, Qt::RightToLeft},
        {"a French key", "fr", Qt::LeftToRight, LiveText("common.retry"), std::nullopt,
         Qt::LeftToRight},
        {"an Arabic date after its digits", "fr", Qt::LeftToRight,
         LiveText::literal(QStringLiteral("16 ديسمبر 2026")), std::nullopt, Qt::RightToLeft},
        {"a French count", "fr", Qt::LeftToRight, LiveText::literal(QStringLiteral("4 questions")),
         std::nullopt, Qt::LeftToRight},
        {"a Latin name on an Arabic screen", "ar", Qt::RightToLeft,
         LiveText::literal(QStringLiteral("Newton")), std::nullopt, Qt::RightToLeft},
        {"figures fixed left to right", "fr", Qt::LeftToRight,
         LiveText::literal(QStringLiteral("8 / 10 • 80%")), Qt::LeftToRight, Qt::LeftToRight},
        {"Arabic fixed left to right", "fr", Qt::LeftToRight,
         LiveText::literal(QStringLiteral("ق = ك × ت")), Qt::LeftToRight, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const l10n::ScopedLanguage scoped(QString::fromLatin1(c.language));
        QWidget screen;
        screen.setLayoutDirection(c.screen);
        KitText text(
            c.text, [](const AppTheme& t) { return t.text.bodyMedium; }, &screen);
        text.setTextDirection(c.fixed);
        EXPECT_EQ(text.textDirection(), c.expected) << directionName(text.textDirection());
        EXPECT_EQ(directionOf(text.layoutAt(300)), c.expected);
    }

    // The key is read again in the new language, and its direction with it.
    const l10n::ScopedLanguage french(u"fr");
    QWidget screen;
    screen.setLayoutDirection(Qt::LeftToRight);
    KitText text(
        LiveText("common.retry"), [](const AppTheme& t) { return t.text.bodyMedium; }, &screen);
    EXPECT_EQ(text.textDirection(), Qt::LeftToRight);
    text.setText(LiveText("quiz.player.retry"));
    EXPECT_EQ(text.textDirection(), Qt::RightToLeft);

    // A literal keeps its place on the screen: an Arabic name in a French list reads right to
    // left but still starts at the list's left edge.
    KitText name(
        LiveText::literal(QStringLiteral("ثابت الزمن τ = RC")),
        [](const AppTheme& t) { return t.text.bodyMedium; }, &screen);
    const TextBox box = name.layoutAt(300);
    EXPECT_EQ(directionOf(box), Qt::RightToLeft);
    EXPECT_NEAR(box.layout->lineAt(0).naturalTextRect().left(), 0, 1.0);
}

// Counts and joined counts are read again in the new language like a key, and take the
// interface language's direction; parts with no text drop out of a join.
TEST_F(KitTextDirection, CountsAndJoinedCountsFollowTheLanguage) {
    const LiveText stats =
        LiveText::joined({LiveText::count(QStringLiteral("lessons"), 3), LiveText::literal({}),
                          LiveText::count(QStringLiteral("tests"), 1)},
                         QStringLiteral("unit.hub.list_separator"));
    EXPECT_TRUE(stats.followsLanguage());
    EXPECT_FALSE(stats.isEmpty());
    EXPECT_EQ(stats,
              LiveText::joined({LiveText::count(QStringLiteral("lessons"), 3),
                                LiveText::literal({}), LiveText::count(QStringLiteral("tests"), 1)},
                               QStringLiteral("unit.hub.list_separator")));
    EXPECT_FALSE(LiveText::count(QStringLiteral("lessons"), 3) ==
                 LiveText::count(QStringLiteral("lessons"), 4));

    QWidget screen;
    screen.setLayoutDirection(Qt::LeftToRight);
    const l10n::ScopedLanguage french(u"fr");
    KitText text(
        stats, [](const AppTheme& t) { return t.text.bodyMedium; }, &screen);
    EXPECT_EQ(text.text(), QStringLiteral("3 leçons, 1 devoir"));
    EXPECT_EQ(text.textDirection(), Qt::LeftToRight);

    l10n::Tr::setLanguage(u"ar");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&text, &change);
    EXPECT_EQ(text.text().count(QStringLiteral("، ")), 1) << text.text().toStdString();
    EXPECT_FALSE(hasLatinLetter(text.text()));
    EXPECT_EQ(text.textDirection(), Qt::RightToLeft);
}

// The kit's painted texts take a sentence's own direction too: dialogs, status views, snack
// bars and button labels, on a left-to-right screen.
TEST_F(KitTextDirection, PaintedKitTextsLayAnArabicSentenceRightToLeft) {
    const AppTheme& theme = themeOf(nullptr);
    using Layout = std::function<TextBox(const QString& text)>;
    const std::pair<const char*, Layout> painters[] = {
        {"dialog title",
         [&](const QString& text) {
             return layoutModalCard(340, {.title = text, .message = QStringLiteral("m")},
                                    Qt::LeftToRight, theme)
                 .title;
         }},
        {"dialog message",
         [&](const QString& text) {
             return layoutModalCard(340, {.title = QStringLiteral("t"), .message = text},
                                    Qt::LeftToRight, theme)
                 .message;
         }},
        {"status title",
         [](const QString& text) {
             return layoutStatusColumn(340, {.title = text}, Qt::LeftToRight).title;
         }},
        {"status message",
         [](const QString& text) {
             return layoutStatusColumn(340, {.title = QStringLiteral("t"), .message = text},
                                       Qt::LeftToRight)
                 .message;
         }},
        {"snack bar",
         [&](const QString& text) {
             return layoutSnackBar(QSizeF(400, 800), text, Qt::LeftToRight, 0, theme).text;
         }},
        {"button label",
         [&](const QString& text) {
             return layoutButton(QSizeF(300, 48), ButtonLook{}, ButtonKind::filled, {text}, true,
                                 false, false, Qt::LeftToRight, theme)
                 .label;
         }},
    };
    const QString arabic = QStringLiteral("لم تُجب عن 4 أسئلة. هل تريد التسليم؟");
    const QString french = QStringLiteral("Réessayer plus tard.");
    for (const auto& [what, layout] : painters) {
        SCOPED_TRACE(what);
        EXPECT_EQ(directionOf(layout(arabic)), Qt::RightToLeft);
        EXPECT_EQ(directionOf(layout(french)), Qt::LeftToRight);
    }
}

} // namespace
} // namespace orva::ui
