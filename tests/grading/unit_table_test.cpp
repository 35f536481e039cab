/*
 * Checks how a typed unit is brought to one canonical spelling and then looked up in a table read
 * from JSON. unitCanon does the folding; UnitTable::fromJson keeps the usable elements and records
 * the canonical form of each symbol and alias, which unitId and suggestions search. The loader
 * tests cover where the JSON comes from and what happens when it is missing or broken. The last
 * test runs the real table through the same path, so an edit to that asset can fail here without
 * any change in code.
 */
#include "grading/unit_table.h"
#include "grading/unit_table_loader.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace orva;
using namespace orva::grading;

namespace {

QString canon(const char16_t* text) {
    return unitCanon(QStringView(text));
}

// Reduces units to their symbols, so that one comparison checks both the selection and its order.
QStringList symbols(const QList<UnitDefinition>& units) {
    QStringList out;
    for (const auto& unit : units)
        out.append(unit.symbol);
    return out;
}

} // namespace

TEST(UnitCanon, FoldsSpellingVariants) {
    struct Case {
        const char16_t* typed;
        const char16_t* canonical;
    };
    // The canonical form is a key for matching, not a text to display: Ω becomes "ohm" and µ
    // becomes "u". Blanks next to a slash vanish, but a blank between two units is a product, so
    // "N m" gives "N.m". Case is kept because "mm" and "Mm" are different units. A negative power
    // isn't turned into a slash, so "m.s-2" and "m/s2" stay distinct.
    const Case cases[] = {
        {u"m / s", u"m/s"},
        {u"m/ s", u"m/s"},
        {u"N · m", u"N.m"},
        {u"N*m", u"N.m"},
        {u"N m", u"N.m"},
        {u"m·s⁻²", u"m.s-2"},
        {u"m s^-2", u"m.s-2"},
        {u"µF", u"uF"},
        {u"μF", u"uF"},
        {u"kΩ", u"kohm"},
        {u"k\u2126", u"kohm"},
        {u"℃", u"°C"},
        {u"\u212A", u"K"},
        {u"m÷s", u"m/s"},
        {u"(kg)", u"kg"},
        {u"  . m .  ", u"m"},
        {u"mm", u"mm"},
        {u"Mm", u"Mm"},
        {u"م / ث", u"م/ث"},
        {u"م/ث", u"م/ث"},
        {u"كـغ", u"كغ"},
        {u"\u06A9لغ", u"كلغ"},
        {u"\uFEFB", u"لا"},
        {u"م/ث\u00B2", u"م/ث2"},
        {u"m\u00ADm", u"mm"},
        {u"\u200Fm\u200E", u"m"},
        {u"١٠", u"10"},
        {u"\U0001D400", u"\U0001D400"}, // a code point beyond 16 bits survives whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(canon(c.typed), QString::fromUtf16(c.canonical))
            << QString::fromUtf16(c.typed).toStdString();
    // A JSON value that isn't a text gives an empty string instead of an error.
    EXPECT_EQ(unitCanon(Json(5)), QString());
    EXPECT_EQ(unitCanon(Json("m / s")), QStringLiteral("m/s"));
}

TEST(UnitTableFromJson, KeepsCountingElementsAndFirstClaims) {
    // Elements that must be dropped sit between good ones: a family with a numeric key, a bare
    // text, a unit whose factor is a text and a unit without a family. Two units claim "M", which
    // tests that the first one keeps it.
    const Json json = Json::parse(R"({
        "families": [{"key": "length", "base": "m"}, {"key": 1, "base": "m"}, "x",
                     {"key": "speed", "base": "m/s", "name": "Speed"}],
        "units": [
            {"symbol": "m", "family": "length", "factor": 1, "name": "metre", "aliases": ["M", 3, " . "]},
            {"symbol": "mi", "family": "length", "factor": "1609", "aliases": ["mile"]},
            {"symbol": "Mm", "family": "length", "factor": 1e6, "aliases": ["M", "megametre"]},
            {"symbol": "m/s", "family": "speed", "factor": 1.0, "aliases": ["m . s-1"]},
            {"symbol": "x", "factor": 1}
        ]})");
    const UnitTable table = UnitTable::fromJson(json);
    // Stops the test if the count is wrong, because the next line reads the second family.
    ASSERT_EQ(table.families().size(), 2);
    EXPECT_EQ(table.families()[1], (UnitFamily{"speed", "m/s", "Speed"}));
    EXPECT_EQ(symbols(table.units()), (QStringList{"m", "Mm", "m/s"}));
    // The alias 3 is dropped because it isn't a text. " . " stays in the definition, though its
    // canonical form is empty and it can't be looked up.
    EXPECT_EQ(table.units()[0], (UnitDefinition{"m", "metre", {"M", " . "}}));
    EXPECT_EQ(table.units()[1].name, QString());

    // "M" stays with the first unit; the blank alias is not recorded; a unit whose factor is
    // a text gives no aliases.
    EXPECT_EQ(table.unitId(Json("M")), QStringLiteral("m"));
    EXPECT_EQ(table.unitId(Json("megametre")), QStringLiteral("Mm"));
    EXPECT_EQ(table.unitId(Json("m.s-1")), QStringLiteral("m/s"));
    // An unknown unit isn't an error: its canonical spelling serves as its id, so two spellings of
    // it still compare equal. Only blank text or a value that isn't a text gives no id.
    EXPECT_EQ(table.unitId(Json("mile")), QStringLiteral("mile"));
    EXPECT_EQ(table.unitId(Json("km / h")), QStringLiteral("km/h"));
    EXPECT_EQ(table.unitId(Json("  ")), std::nullopt);
    EXPECT_EQ(table.unitId(Json(1)), std::nullopt);
    EXPECT_FALSE(table.symbolFor(QString()));

    QStringList aliases;
    for (const auto& [alias, symbol] : table.aliases())
        aliases.append(alias + u'>' + symbol);
    // Each unit contributes its symbol first, then its aliases in file order. "M>Mm" is missing
    // because "M" was already taken by "m".
    EXPECT_EQ(aliases,
              (QStringList{"m>m", "M>m", "Mm>Mm", "megametre>Mm", "m/s>m/s", "m.s-1>m/s"}));

    // A unit without a name is found, with an empty name. The lookup respects case, so "mm"
    // doesn't find "Mm".
    EXPECT_EQ(table.bySymbol(u"Mm")->name, QString());
    EXPECT_FALSE(table.bySymbol(u"mm"));
}

TEST(UnitTableFromJson, ToleratesAnyTopLevel) {
    EXPECT_TRUE(UnitTable::fromJson(Json::parse("[1]")).units().isEmpty());
    EXPECT_TRUE(UnitTable::fromJson(Json::parse(R"({"units": {"a": 1}})")).units().isEmpty());
    EXPECT_TRUE(UnitTable::empty().aliases().isEmpty());
    // Even an empty table folds spelling, so ids can be compared when no table could be loaded.
    EXPECT_EQ(UnitTable::empty().unitId(QStringView(u"m / s")), QStringLiteral("m/s"));
    EXPECT_TRUE(UnitTable::empty().suggestions(u"m").isEmpty());
}

TEST(UnitTableSuggestions, GivesSixDistinctSymbolsInAliasOrder) {
    Json units = Json::array();
    for (int i = 0; i < 10; ++i)
        units.push_back({{"symbol", "m" + std::to_string(i)},
                         {"family", "f"},
                         {"factor", 1},
                         {"aliases", {"mx" + std::to_string(i)}}});
    // This must come before the insertion below, after which units[0] would be "s" instead of
    // "m0".
    units[0]["aliases"].push_back("mm0"); // reached twice, listed once
    // Stands first in the table but doesn't match "m", so it must not use up one of the six
    // places.
    units.insert(units.begin(), Json{{"symbol", "s"}, {"family", "f"}, {"factor", 1}});
    const UnitTable table = UnitTable::fromJson(Json{{"units", units}});
    EXPECT_EQ(symbols(table.suggestions(u"m")), (QStringList{"m0", "m1", "m2", "m3", "m4", "m5"}));
    // The match is on the alias "mx7", yet the unit is reported by its symbol "m7".
    EXPECT_EQ(symbols(table.suggestions(u"mx7")), (QStringList{"m7"}));
    EXPECT_TRUE(table.suggestions(u" ").isEmpty());
    EXPECT_TRUE(table.suggestions(u"q").isEmpty());
}

TEST(UnitTableLoader, FallsBackAndNeverFails) {
    // The family "force" is not declared anywhere, and the unit still counts: fromJson doesn't
    // check families against units.
    const Json small = Json::parse(R"({"units":[{"symbol":"N","family":"force","factor":1}]})");
    QHash<QString, QByteArray> files;
    // Captures the files by reference, so each insertion below is seen by the next load.
    auto reader = [&files](const QString& key) -> std::optional<QByteArray> {
        auto it = files.constFind(key);
        return it == files.constEnd() ? std::nullopt : std::optional(*it);
    };
    EXPECT_TRUE(loadUnitTable(reader).units().isEmpty());
    files.insert("assets/demo/physics_units.json", QByteArray::fromStdString(small.dump()));
    // Text that doesn't parse is passed over, and so is the "[]" below, which parses but isn't an
    // object. Both times the demo file supplies the one unit.
    files.insert("assets/data/physics_units.json", "{not json");
    EXPECT_EQ(loadUnitTable(reader).units().size(), 1);
    files.insert("assets/data/physics_units.json", "[]");
    EXPECT_EQ(loadUnitTable(reader).units().size(), 1);
    EXPECT_FALSE(unitTableFromText("\"text\""));
    // A null reader is allowed and gives an empty table.
    EXPECT_TRUE(loadUnitTable(nullptr).units().isEmpty());
}

TEST(UnitTableLoader, FolderReaderStaysInsideItsFolder) {
    // Keys are paths relative to the source folder. "assets/../../x" starts inside it but ends one
    // level above, so it must give nothing, like an absolute path or a file that doesn't exist.
    const AssetReader read = folderAssetReader(QStringLiteral(ORVA_SOURCE_DIR));
    EXPECT_TRUE(read(QStringLiteral("assets/data/physics_units.json")));
    EXPECT_FALSE(read(QStringLiteral("../etc/passwd")));
    EXPECT_FALSE(read(QStringLiteral("assets/../../x")));
    EXPECT_FALSE(read(QStringLiteral("/etc/passwd")));
    EXPECT_FALSE(read(QStringLiteral("assets/missing.json")));
}

// The shipped table: every family and unit counts, and no alias is shadowed by another unit.
TEST(UnitTableAsset, EveryAliasBelongsToItsOwnUnit) {
    const auto text = folderAssetReader(QStringLiteral(ORVA_SOURCE_DIR))(unitTableAssetPaths[0]);
    ASSERT_TRUE(text);
    const Json json = Json::parse(text->toStdString());
    const UnitTable table = UnitTable::fromJson(json);
    // Equal counts show that fromJson dropped no element of the asset. An entry with a mistyped
    // field would otherwise disappear without an error.
    EXPECT_EQ(table.families().size(), static_cast<qsizetype>(json["families"].size()));
    ASSERT_EQ(table.units().size(), static_cast<qsizetype>(json["units"].size()));

    QSet<QString> familyKeys;
    for (const auto& family : table.families())
        familyKeys.insert(family.key);
    QSet<QString> seen;
    // The fields are read from const JSON, where [] requires the key to exist, so every shipped
    // unit needs "symbol", "family", "factor" and "aliases", even if the alias list is empty.
    for (const Json& unit : json["units"]) {
        const QString symbol = QString::fromStdString(unit["symbol"].get<std::string>());
        EXPECT_FALSE(seen.contains(symbol)) << "duplicate symbol " << symbol.toStdString();
        seen.insert(symbol);
        EXPECT_TRUE(familyKeys.contains(QString::fromStdString(unit["family"].get<std::string>())));
        EXPECT_TRUE(unit["factor"].is_number() && unit["factor"].get<double>() > 0);
        // The first claim to a spelling wins, so if an earlier unit already holds this one, the
        // lookup returns that unit's symbol and the check fails.
        EXPECT_EQ(table.unitId(unit["symbol"]), symbol);
        for (const Json& alias : unit["aliases"])
            EXPECT_EQ(table.unitId(alias), symbol) << alias.get<std::string>();
    }

    const struct {
        const char16_t* typed;
        const char16_t* symbol;
    } spot[] = {{u"م/ث", u"m/s"},       {u"م / ث", u"m/s"},   {u"كغ", u"kg"},
                {u"\u06A9لغ", u"kg"},   {u"km.h-1", u"km/h"}, {u"m s⁻²", u"m/s²"},
                {u"k\u2126", u"kΩ"},    {u"℃", u"°C"},        {u"μF", u"µF"},
                {u"mol.L-1", u"mol/L"}, {u"أوم", u"Ω"}};
    for (const auto& s : spot)
        EXPECT_EQ(table.unitId(QStringView(s.typed)), QString::fromUtf16(s.symbol))
            << QString::fromUtf16(s.typed).toStdString();
    EXPECT_LE(table.suggestions(u"m").size(), UnitTable::maxSuggestions);
    // Equality holds only while at least maxSuggestions units of the asset match "m".
    EXPECT_EQ(table.suggestions(u"m").size(), UnitTable::maxSuggestions);
}
