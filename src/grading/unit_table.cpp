/*
 * Brings typed units to one canonical spelling and finds the catalogue unit that owns it. The same
 * unitCanon runs on aliases when the table is built and on text when it is looked up, so a change
 * to its rules affects both sides alike. The ordered alias list serves the suggestions and the
 * hash serves exact lookups; fromJson fills them together, and no later method changes them.
 */
#include "grading/unit_table.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "grading/code_points.h"
#include "grading/grading_coercion.h"

namespace orva::grading {

namespace {

// Covers the ASCII blanks, the no-break spaces and the other Unicode spaces. They become dots in
// unitCanon, so a blank between two units reads as a product.
bool isBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Soft hyphen, Arabic diacritics and tatweel, and invisible format characters.
bool isDropped(char32_t c) {
    return c == 0xAD || (c >= 0x0610 && c <= 0x061A) || c == 0x061C || c == 0x0640 ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED) || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Folds Arabic letter variants; false when the code point is not one of them.
bool foldArabicLetter(char32_t c, QString& out) {
    // Lam-alef ligatures become the two letters lam and alef, whichever alef form they carry.
    if (c >= 0xFEF5 && c <= 0xFEFC) {
        out.append(QChar(0x0644));
        out.append(QChar(0x0627));
        return true;
    }
    // Arabic-Indic digits map by offset to ASCII: U+0663 is 3 past the start and gives "3". The
    // next range does the same for the extended digits.
    if (c >= 0x0660 && c <= 0x0669) {
        out.append(QChar(char16_t(u'0' + (c - 0x0660))));
        return true;
    }
    if (c >= 0x06F0 && c <= 0x06F9) {
        out.append(QChar(char16_t(u'0' + (c - 0x06F0))));
        return true;
    }
    // Alef with madda, hamza or wasla becomes bare alef, teh marbuta becomes heh, alef maksura and
    // Farsi yeh become yeh, and keheh becomes kaf.
    switch (c) {
    case 0x0622:
    case 0x0623:
    case 0x0625:
    case 0x0671:
        out.append(QChar(0x0627));
        return true;
    case 0x0629:
        out.append(QChar(0x0647));
        return true;
    case 0x0649:
    case 0x06CC:
        out.append(QChar(0x064A));
        return true;
    case 0x06A9:
        out.append(QChar(0x0643));
        return true;
    default:
        return false;
    }
}

// Reduces the different ways to type an operator, exponent or symbol to one. Brackets and the
// caret vanish, so "m^2" and "m²" both give "m2". A code point without a rule is kept.
void mapSymbol(char32_t c, QString& out) {
    switch (c) {
    case U'(':
    case U')':
    case U'[':
    case U']':
    case U'^':
    case U'{':
    case U'}':
        return;
    case U'*':
    case 0x00B7:
    case 0x00D7:
    case 0x2219:
    case 0x22C5:
        out.append(u'.');
        return;
    case 0x2070:
        out.append(u'0');
        return;
    case 0x00B9:
        out.append(u'1');
        return;
    case 0x00B2:
        out.append(u'2');
        return;
    case 0x00B3:
        out.append(u'3');
        return;
    case 0x207A:
        out.append(u'+');
        return;
    case 0x207B:
        out.append(u'-');
        return;
    // The micro sign and the Greek letter mu look alike but are separate code points; both meet
    // the plain "u" typed on a keyboard.
    case 0x00B5:
    case 0x03BC:
        out.append(u'u');
        return;
    case 0x00F7:
    case 0x2215:
        out.append(u'/');
        return;
    // The Greek capital omega and the ohm sign are spelled out, so they match a typed "ohm".
    case 0x03A9:
    case 0x2126:
        out.append(u"ohm");
        return;
    // Hyphens, dashes and the minus sign join the superscript minus above, so "s⁻¹" and "s-1"
    // agree.
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2212:
    case 0xFE63:
    case 0xFF0D:
        out.append(u'-');
        return;
    // The one-character Celsius sign is split to match a degree sign followed by "C".
    case 0x2103:
        out.append(u"\u00B0C");
        return;
    case 0x212A:
        out.append(u'K');
        return;
    default:
        break;
    }
    // Superscripts four to nine are contiguous, unlike one to three: U+2076 is 2 past the start
    // and gives "6".
    if (c >= 0x2074 && c <= 0x2079) {
        out.append(QChar(char16_t(u'4' + (c - 0x2074))));
        return;
    }
    appendCodePoint(out, c);
}

} // namespace

QString unitCanon(const Json& value) {
    if (!value.is_string())
        return {};
    return unitCanon(core::toQString(value.get_ref<const std::string&>()));
}

// Maps each code point, then tidies the dots: "m / s" becomes "m./.s" and then "m/s". Text made
// only of blanks or dropped characters gives the empty string.
QString unitCanon(QStringView text) {
    QString mapped;
    mapped.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        if (isBlank(c))
            mapped.append(u'.');
        else if (isDropped(c))
            return;
        else if (!foldArabicLetter(c, mapped))
            mapSymbol(c, mapped);
    });
    // Runs of dots become one; dots next to a slash go; dots at the ends go.
    QString out;
    out.reserve(mapped.size());
    // Runs must shrink before the slash replacements, which remove one dot on each side: "m../s"
    // would otherwise keep a dot.
    for (QChar ch : std::as_const(mapped)) {
        if (ch == u'.' && out.endsWith(u'.'))
            continue;
        out.append(ch);
    }
    out.replace(QStringLiteral("./"), QStringLiteral("/"));
    out.replace(QStringLiteral("/."), QStringLiteral("/"));
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && out[begin] == u'.')
        ++begin;
    while (end > begin && out[end - 1] == u'.')
        --end;
    return out.mid(begin, end - begin);
}

UnitTable UnitTable::fromJson(const Json& json) {
    UnitTable table;
    const Json& families = field(json, "families");
    if (families.is_array()) {
        for (const Json& element : families) {
            const auto key = stringOf(field(element, "key"));
            const auto base = stringOf(field(element, "base"));
            // A family needs both key and base; a missing name becomes empty.
            if (!key || !base)
                continue;
            table.m_families.append(
                {*key, *base, stringOf(field(element, "name")).value_or(QString())});
        }
    }
    const Json& units = field(json, "units");
    if (!units.is_array())
        return table;
    for (const Json& element : units) {
        const auto symbol = stringOf(field(element, "symbol"));
        // Family and factor are required of a unit but not stored with it.
        if (!symbol || !field(element, "family").is_string() ||
            !field(element, "factor").is_number())
            continue;
        UnitDefinition unit{*symbol, stringOf(field(element, "name")).value_or(QString()),
                            stringList(field(element, "aliases"))};
        // The first claim on a canonical text wins, also across units, so the order of the JSON
        // decides who owns a shared alias. A unit that loses a claim is still added to the list.
        auto claim = [&](const QString& text) {
            QString canonical = unitCanon(text);
            if (canonical.isEmpty() || table.m_aliasIndex.contains(canonical))
                return;
            // The index takes its copy before the text is moved into the list.
            table.m_aliasIndex.insert(canonical, unit.symbol);
            table.m_aliases.append({std::move(canonical), unit.symbol});
        };
        // Within a unit the symbol is claimed ahead of its aliases.
        claim(unit.symbol);
        for (const QString& alias : std::as_const(unit.aliases))
            claim(alias);
        // Moved last, since the claims read the unit's symbol and aliases.
        table.m_units.append(std::move(unit));
    }
    return table;
}

const UnitTable& UnitTable::empty() {
    // Built on the first call and kept for the rest of the program, so the reference may be held.
    static const UnitTable table;
    return table;
}

// Expects text already passed through unitCanon; raw input can miss.
std::optional<QString> UnitTable::symbolFor(const QString& canonical) const {
    auto it = m_aliasIndex.constFind(canonical);
    if (it == m_aliasIndex.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> UnitTable::idOfCanonical(const QString& canonical) const {
    if (canonical.isEmpty())
        return std::nullopt;
    // An unknown unit stands for itself, so two equal spellings of it still compare as equal.
    return symbolFor(canonical).value_or(canonical);
}

std::optional<QString> UnitTable::unitId(const Json& value) const {
    return idOfCanonical(unitCanon(value));
}

std::optional<QString> UnitTable::unitId(QStringView text) const {
    return idOfCanonical(unitCanon(text));
}

QList<UnitDefinition> UnitTable::suggestions(QStringView prefix) const {
    const QString canonical = unitCanon(prefix);
    QList<UnitDefinition> out;
    // Every alias starts with the empty text, so an empty prefix would suggest the head of the
    // table.
    if (canonical.isEmpty())
        return out;
    QStringList taken;
    for (const auto& [alias, symbol] : m_aliases) {
        // Several aliases of one unit can match, but its symbol is taken once and keeps the place
        // of its first match.
        if (alias.startsWith(canonical) && !taken.contains(symbol))
            taken.append(symbol);
        if (taken.size() >= maxSuggestions)
            break;
    }
    for (const QString& symbol : std::as_const(taken))
        if (auto unit = bySymbol(symbol))
            out.append(*unit);
    return out;
}

// Compares the symbol exactly as written in the asset, without canonicalising; the first of equal
// symbols is returned.
std::optional<UnitDefinition> UnitTable::bySymbol(QStringView symbol) const {
    for (const UnitDefinition& unit : m_units)
        if (unit.symbol == symbol)
            return unit;
    return std::nullopt;
}

} // namespace orva::grading
