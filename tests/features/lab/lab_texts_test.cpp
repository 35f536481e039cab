// Lab texts: the symbol notation, readout values, events and speeds, and every key the
// sixteen experiments show, in the three languages.
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_texts.h"
#include "l10n/strings/string_chunks.h"
#include "l10n/tr.h"
#include "lab_text_census.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

using namespace orva;
using namespace orva::features::lab;
using experiments::LabReadout;
using experiments::LabValueFormat;

namespace {

// Follows lab text from its written notation to what a student sees and hears. Symbols such as V_b
// are split into pieces, measured, drawn and spoken, then readouts, event sentences and speeds are
// formatted, and finally the string tables are searched. The small builders make pieces that are
// compared by value with what labSymbolPieces returns. Where wording depends on the language, a
// ScopedLanguage sets it until the end of its block. The last test runs the registered experiments
// through labCensus and looks up each key found in Arabic, French and English.
struct SymbolCase {
    const char* text;
    QList<LabSymbolPiece> pieces;
};

LabSymbolPiece plain(const char* t) {
    return {.plain = QString::fromUtf8(t)};
}
// An opening bracket belongs to the base and the closing one to close, so (u_C) is base "(u",
// script C and close ")". That keeps the bracketed symbol in one piece.
LabSymbolPiece sym(const char* base, QList<LabScript> scripts, const char* close = "") {
    return {.symbol = true,
            .base = QString::fromUtf8(base),
            .scripts = scripts,
            .close = QString::fromUtf8(close)};
}
// The flag in LabScript is true for a subscript and false for a superscript.
LabScript sub(const char* t) {
    return {true, QString::fromUtf8(t)};
}
LabScript sup(const char* t) {
    return {false, QString::fromUtf8(t)};
}

TEST(LabSymbolTextTest, ScriptsAreFoundWhereTheNotationHolds) {
    // Without braces a script takes one run of letters or digits, with a leading minus allowed:
    // 10^-3 m gives the script -3 and t_1/2 stops after the 1, leaving "/2" plain. Braces are
    // dropped from the result. A Greek base such as θ_e is not split, and characters that are
    // already raised stay in the plain text.
    const SymbolCase cases[] = {
        {"V_b", {sym("V", {sub("b")})}},
        {"v_lim", {sym("v", {sub("lim")})}},
        {"x^{2n}", {sym("x", {sup("2n")})}},
        {"10^-3 m", {sym("10", {sup("-3")}), plain(" m")}},
        {"(u_C)", {sym("(u", {sub("C")}, ")")}},
        {"E_p^{max} = ", {sym("E", {sub("p"), sup("max")}), plain(" = ")}},
        {"t_1/2", {sym("t", {sub("1")}), plain("/2")}},
        {"\u03B8_e", {plain("\u03B8_e")}},
        {"dpH/dV", {plain("dpH/dV")}},
        {"mL\u207B\u00B9", {plain("mL\u207B\u00B9")}},
        {"t/t\u00BD", {plain("t/t\u00BD")}},
        {"\u0627\u0644\u062A\u0648\u062A\u0631 U_R",
         {plain("\u0627\u0644\u062A\u0648\u062A\u0631 "), sym("U", {sub("R")})}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labSymbolPieces(QString::fromUtf8(c.text)), c.pieces) << c.text;
    // The underscore goes and the symbol is wrapped in U+2066 and U+2069, which keep its letters
    // left to right inside right-to-left text.
    EXPECT_EQ(labSymbolPlainText(QStringLiteral("V_b = 2")), QStringLiteral("\u2066Vb\u2069 = 2"));
}

// A reader hears a symbol's scripts, never "_" or "^", nor the TeX of a step's formula.
TEST(LabSymbolTextTest, AReaderHearsScriptsAsCharactersOrWords) {
    // A script with a Unicode character of its own is spoken as that character, so x^2 gives x²,
    // while a letter gets the word for a subscript in the current language. A fraction is put in
    // brackets, so that t sub (1/2) is not heard as half of t sub 1. Between dollar signs the TeX
    // spacing and the braces around the decimal comma disappear too.
    const struct {
        const char* language;
        const char* text;
        const char* said;
    } cases[] = {
        {"en", "u_C = 2.36 V", "\u2066u sub C\u2069 = 2.36 V"},
        {"fr", "Tension u_C", "Tension \u2066u indice C\u2069"},
        {"en", "V_{O_2} (mL)", "\u2066V sub O₂\u2069 (mL)"},
        {"en", "x^2 + t_{1/2}", "\u2066x²\u2069 + \u2066t sub (1/2)\u2069"},
        {"fr", "Fixe τ à $u_C = 0{,}63\\,E$", "Fixe τ à u indice C = 0,63 E"},
    };
    for (const auto& c : cases) {
        // Built inside the loop so that each case restores the language before the next one sets
        // its own.
        const l10n::ScopedLanguage language(QString::fromLatin1(c.language));
        const QString said = labSpokenText(QString::fromUtf8(c.text));
        EXPECT_EQ(said, QString::fromUtf8(c.said)) << c.text;
        EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral(R"([_^$\\{}])"))));
    }
}

// The symbol is laid out as four runs in order: base, subscript, superscript, closing bracket.
TEST(LabSymbolTextTest, ScriptsAreSmallerAndShiftedAfterTheirBase) {
    QFont font;
    font.setPixelSize(20);
    const auto g = layoutLabSymbol(sym("V", {sub("b"), sup("2")}, ")"), font);
    ASSERT_EQ(g.runs.size(), 4);
    EXPECT_EQ(g.runs[0].origin, QPointF(0, 0));
    EXPECT_FALSE(g.runs[0].script);
    EXPECT_TRUE(g.runs[1].script);
    // Left to right, whatever the paragraph's direction.
    EXPECT_GT(g.runs[1].origin.x(), 0);
    // The superscript starts to the right of the subscript; the two are not stacked at the same x.
    EXPECT_GT(g.runs[2].origin.x(), g.runs[1].origin.x());
    EXPECT_GT(g.runs[3].origin.x(), g.runs[2].origin.x());
    // Down 0.3 and up 0.32 of the size from the same centred line.
    EXPECT_NEAR(g.runs[1].origin.y() - g.runs[2].origin.y(), 0.62 * 20, 1e-9);
    // The closing bracket returns to the line of the base instead of staying raised with the last
    // script.
    EXPECT_EQ(g.runs[3].origin.y(), 0);

    // A style in points gets scripts at 0.72 of its pixel size too.
    QFont points;
    // A QFont sized in points reports -1 as its pixel size, so the script size cannot be scaled
    // from pixelSize() directly.
    points.setPointSizeF(15);
    const QFontMetricsF m(points);
    const auto p = layoutLabSymbol(sym("V", {sub("bb")}), points);
    // Taking away the advance of V leaves the room given to the script. At 0.72 of the size, "bb"
    // needs about 0.72 of its full advance, which clears the bound of 0.6; a script of almost no
    // size would not.
    EXPECT_GT(p.width - m.horizontalAdvance(QStringLiteral("V")),
              0.6 * m.horizontalAdvance(QStringLiteral("bb")));
}

TEST(LabSymbolTextTest, ASymbolIsOneObjectIsolatedInArabicText) {
    l10n::ScopedLanguage arabic(u"ar");
    LabSymbolText text(ui::LiveText::literal(QStringLiteral("\u062C\u0647\u062F V_b \u0648")),
                       nullptr);
    text.setLayoutDirection(Qt::RightToLeft);
    const QString shown = text.document().toPlainText();
    // In the document the whole symbol is a single U+FFFC, so the bidirectional algorithm cannot
    // reorder its base and scripts. The isolates around it keep it apart from the Arabic words.
    EXPECT_EQ(shown.count(QChar::ObjectReplacementCharacter), 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("\u2066\uFFFC\u2069")));
    // The replacement character says nothing to a screen reader, so the accessible name carries
    // the spoken form, with the word for a subscript taken from the Arabic strings.
    EXPECT_EQ(text.accessibleName(), QStringLiteral("\u062C\u0647\u062F \u2066V ") +
                                         l10n::Tr::tr(u"widgets.formula.subscript") +
                                         QStringLiteral(" b\u2069 \u0648"));
}

TEST(LabSymbolTextTest, ASymbolDrawsTheSameInBothDirections) {
    const auto draw = [](Qt::LayoutDirection direction) {
        LabSymbolText text(ui::LiveText::literal(QStringLiteral("(u_C)")), nullptr);
        text.setLayoutDirection(direction);
        // Qt swaps left and right alignment in a right-to-left layout unless AlignAbsolute is
        // given. Without it the two images would differ by position alone.
        text.setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignTop);
        QImage image(200, 40, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so both images need the same fill before they
        // can be compared.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(direction); // as an Arabic window's painter has it
        text.document().drawContents(&painter);
        return image;
    };
    // The symbol sits at the left edge either way; it must not come out mirrored.
    EXPECT_EQ(draw(Qt::LeftToRight).copy(0, 0, 60, 40), draw(Qt::RightToLeft).copy(0, 0, 60, 40));
}

// The value is optional so that a case can stand for a quantity with no reading. The text field
// stays unset, and a test of the text format fills it in afterwards.
LabReadout readout(LabValueFormat format, std::optional<double> value, int decimals = 2,
                   const char* unit = "") {
    return {.key = "k",
            .unit = QString::fromUtf8(unit),
            .decimals = decimals,
            .format = format,
            .value = value};
}

TEST(LabTextsTest, ReadoutValuesFollowTheirFormat) {
    l10n::ScopedLanguage english(u"en");
    const QString dash = l10n::Tr::tr(u"lab.common.text.dash");
    // Rules out the key itself coming back, because the dash cases below would then compare two
    // untranslated keys and still pass.
    EXPECT_NE(dash, QStringLiteral("lab.common.text.dash"));
    // The scientific format uses a power of ten only for very small or very large values: 0.0005
    // and 2000000 get one, while 0.5, 250000 and zero keep plain decimals. NaN, infinity and an
    // absent value all show the dash. A percentage carries its sign within the value, as in "63.2
    // %".
    const struct {
        LabReadout r;
        QString shown;
    } cases[] = {
        {readout(LabValueFormat::scientific, 0.0005), QStringLiteral("5.00\u00D710\u207B\u2074")},
        {readout(LabValueFormat::scientific, 0.5), QStringLiteral("0.50")},
        {readout(LabValueFormat::scientific, 250000), QStringLiteral("250000.00")},
        {readout(LabValueFormat::scientific, 2000000), QStringLiteral("2.00\u00D710\u2076")},
        {readout(LabValueFormat::scientific, 0), QStringLiteral("0.00")},
        {readout(LabValueFormat::fixed, std::nan("")), dash},
        {readout(LabValueFormat::fixed, std::nullopt), dash},
        {readout(LabValueFormat::integer, INFINITY), dash},
        {readout(LabValueFormat::percent, 63.21, 1, "%"), QStringLiteral("63.2 %")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labReadoutValue(QStringLiteral("rc-circuit"), c.r), c.shown)
            << c.shown.toStdString();

    // The percent sign is already part of the value, so showing the unit separately would print it
    // twice. An empty unit takes no place either.
    EXPECT_FALSE(labReadoutShowsUnit(readout(LabValueFormat::percent, 1, 1, "%")));
    EXPECT_TRUE(labReadoutShowsUnit(readout(LabValueFormat::scientific, 1, 1, "V")));
    EXPECT_FALSE(labReadoutShowsUnit(readout(LabValueFormat::fixed, 1, 1, "")));

    // A text that looks like a name is looked up under lab.<slug>.text, while one such as "12.5"
    // is shown as it stands.
    LabReadout text = readout(LabValueFormat::text, std::nullopt);
    text.text = QStringLiteral("pseudo");
    EXPECT_EQ(labReadoutValue(QStringLiteral("rlc-oscillations"), text),
              l10n::Tr::tr(u"lab.rlc-oscillations.text.pseudo"));
    text.text = QStringLiteral("12.5");
    EXPECT_EQ(labReadoutValue(QStringLiteral("rlc-oscillations"), text), QStringLiteral("12.5"));
}

TEST(LabTextsTest, EventArgumentsThatAreKeysAreResolved) {
    l10n::ScopedLanguage english(u"en");
    // The regime argument is itself a key and q is a finished value, so one has to be translated
    // before it enters the sentence and the other only inserted.
    const experiments::LabEvent event{
        .id = "regime_info",
        .args = {{"regime", "lab.rlc-oscillations.text.pseudo"}, {"q", "7.25"}}};
    const QString shown = labEventText(QStringLiteral("rlc-oscillations"), event);
    EXPECT_TRUE(shown.contains(l10n::Tr::tr(u"lab.rlc-oscillations.text.pseudo")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("lab.")));
    // This event takes its sentence from the common texts, not from a key under rc-circuit.
    EXPECT_EQ(labEventText(QStringLiteral("rc-circuit"), {.id = "finished"}),
              l10n::Tr::tr(u"lab.common.event.finished"));
}

// In an Arabic sentence a quantity written "{r} m" shows its unit before the number unless the
// quantity is isolated left to right.
TEST(LabTextsTest, ArabicQuantitiesAreIsolatedNumberThenUnit) {
    // Matches a placeholder or a number, at most one space, then a unit starting with a Latin
    // letter, Ω, µ, ° or %. Both "{r} m" and "9.8 m/s²" count. The lookbehind passes over digits
    // that belong to a name, a script or an exponent, such as the 2 of x^2. The micro sign is
    // listed under both of its code points, U+00B5 and U+03BC.
    static const QRegularExpression quantity(
        QStringLiteral("(\\{\\w+\\}|(?<![\\w.{_^])\\d+(?:[.,]\\d+)?) ?"
                       "[A-Za-z\u03A9\u00B5\u03BC\u00B0%][A-Za-z\u03A9\u00B5\u03BC\u00B0%/"
                       "\u00B2\u00B3\u207B\u00B9\u00B7]*"));
    int quantities = 0;
    QStringList bare;
    for (const auto chunk :
         {l10n::strings::labCommonStrings(), l10n::strings::labMechanicsStrings(),
          l10n::strings::labElectricityStrings(), l10n::strings::labChemistryStrings()}) {
        for (const l10n::StringEntry& row : chunk) {
            const QString ar = QString::fromUtf8(row.ar);
            for (auto it = quantity.globalMatch(ar); it.hasNext();) {
                const auto m = it.next();
                ++quantities;
                // The isolates must touch the match on both sides. The index checks come first
                // because a quantity may open or close the string, where there is no neighbour to
                // read.
                const bool isolated =
                    m.capturedStart() > 0 && ar.at(m.capturedStart() - 1) == QChar(0x2066) &&
                    m.capturedEnd() < ar.size() && ar.at(m.capturedEnd()) == QChar(0x2069);
                if (!isolated)
                    bare << QStringLiteral("%1: %2").arg(QLatin1String(row.key), m.captured());
            }
        }
    }
    // If the pattern stopped matching, the list of bare quantities would be empty and the test
    // would pass without checking a thing.
    EXPECT_GT(quantities, 60);
    EXPECT_TRUE(bare.isEmpty()) << bare.size() << " quantities:\n"
                                << bare.join(u'\n').toStdString();
}

// A value that brings its own unit or sign ("57.76 s", "-3.2") keeps its order inside Arabic
// text; French text is left as it is.
TEST(LabTextsTest, EventValuesKeepTheirOrderInArabic) {
    // The two events cover both ways a unit arrives: within the argument, or in the sentence after
    // the placeholder.
    const experiments::LabEvent half{.id = "half_reaction", .args = {{"t", "57.76 s"}}};
    const experiments::LabEvent landed{.id = "landed", .args = {{"r", "40.77"}}};
    {
        l10n::ScopedLanguage arabic(u"ar");
        EXPECT_TRUE(labEventText(QStringLiteral("reaction-kinetics"), half)
                        .endsWith(QStringLiteral("= \u206857.76 s\u2069")));
        // Two isolates nest here. The inner pair, opened by U+2068, surrounds the inserted value,
        // and the outer pair, opened by U+2066, comes from the text and holds number and unit
        // together.
        EXPECT_TRUE(labEventText(QStringLiteral("projectile-motion"), landed)
                        .endsWith(QStringLiteral("\u2066\u206840.77\u2069 m\u2069")));
    }
    // The Arabic scope has closed by now, and the expected endings contain no isolate characters
    // at all.
    l10n::ScopedLanguage french(u"fr");
    EXPECT_TRUE(labEventText(QStringLiteral("reaction-kinetics"), half)
                    .endsWith(QStringLiteral("= 57.76 s")));
    EXPECT_TRUE(labEventText(QStringLiteral("projectile-motion"), landed)
                    .endsWith(QStringLiteral(" 40.77 m")));
}

// Trailing zeros are dropped, so a speed of one reads "1" and a half reads "0.5", yet 0.25 keeps
// both decimals.
TEST(LabTextsTest, SpeedsReadAsTheyAre) {
    EXPECT_EQ(labSpeedText(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(labSpeedText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(labSpeedText(1), QStringLiteral("1"));
    EXPECT_EQ(labSpeedText(4), QStringLiteral("4"));
}

TEST(LabTextsTest, EveryKeyTheExperimentsShowHasItsTexts) {
    const auto census = test::lab::labCensus();
    // Guards against a census that found little or nothing, for which the loop below would report
    // no missing text.
    ASSERT_GT(census.size(), 300);
    // Failures are gathered instead of asserted one by one, so a single run lists the gaps in all
    // three languages.
    QStringList missing;
    for (auto it = census.constBegin(); it != census.constEnd(); ++it) {
        for (const char* language : {"ar", "fr", "en"}) {
            const auto text = l10n::AppStrings::lookup(QString::fromLatin1(language), it.key());
            if (!text) {
                // The placeholder names go into the report so that whoever writes the text knows
                // which values it will be given.
                missing << QStringLiteral("%1 %2 {%3}")
                               .arg(QLatin1String(language), it.key(),
                                    QStringList(it->values()).join(u','));
                continue;
            }
            // Every placeholder the experiment fills is written in the text.
            for (const auto& name : *it)
                if (!text->contains(QLatin1Char('{') + name + QLatin1Char('}')))
                    missing << QStringLiteral("%1 %2 lacks {%3}")
                                   .arg(QLatin1String(language), it.key(), name);
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts:\n"
                                   << missing.join(u'\n').toStdString();
}

} // namespace
