/*
 * Turns the names and characters of a TeX formula into typed facts: code points, atom classes,
 * limit modes, accents, spaces, fonts, styles, environments and delimiters. Constant arrays hold
 * the data; each command lookup copies its array into a hash on the first call, keeps it for the
 * rest of the run and answers nullopt for an unknown name. Characters typed as they are go another
 * way, through characterClass and typedCharacter. styledCodePoint moves letters and digits into
 * Unicode's mathematical alphanumerics by arithmetic on the start of each range, with switches for
 * the letters that live elsewhere.
 */
#include "ui/math/math_symbols.h"

#include <QHash>
#include <QString>

namespace orva::math {

namespace {

using A = AtomClass;

// Names carry no backslash, so "\{" is found under "{". One code point may stand under several
// names with different classes, and then the order of the rows matters: typedClasses keeps the
// first class it meets.
struct SymbolEntry {
    const char* name;
    char32_t codePoint;
    AtomClass atomClass;
};

// clang-format off
const SymbolEntry kSymbols[] = {
    // Greek
    {"alpha", 0x3B1, A::ord}, {"beta", 0x3B2, A::ord}, {"gamma", 0x3B3, A::ord},
    {"delta", 0x3B4, A::ord}, {"epsilon", 0x3F5, A::ord}, {"varepsilon", 0x3B5, A::ord},
    {"zeta", 0x3B6, A::ord}, {"eta", 0x3B7, A::ord}, {"theta", 0x3B8, A::ord},
    {"vartheta", 0x3D1, A::ord}, {"iota", 0x3B9, A::ord}, {"kappa", 0x3BA, A::ord},
    {"lambda", 0x3BB, A::ord}, {"mu", 0x3BC, A::ord}, {"nu", 0x3BD, A::ord},
    {"xi", 0x3BE, A::ord}, {"omicron", 0x3BF, A::ord}, {"pi", 0x3C0, A::ord},
    {"varpi", 0x3D6, A::ord}, {"rho", 0x3C1, A::ord}, {"varrho", 0x3F1, A::ord},
    {"sigma", 0x3C3, A::ord}, {"varsigma", 0x3C2, A::ord}, {"tau", 0x3C4, A::ord},
    {"upsilon", 0x3C5, A::ord}, {"phi", 0x3D5, A::ord}, {"varphi", 0x3C6, A::ord},
    {"chi", 0x3C7, A::ord}, {"psi", 0x3C8, A::ord}, {"omega", 0x3C9, A::ord},
    {"Gamma", 0x393, A::ord}, {"Delta", 0x394, A::ord}, {"Theta", 0x398, A::ord},
    {"Lambda", 0x39B, A::ord}, {"Xi", 0x39E, A::ord}, {"Pi", 0x3A0, A::ord},
    {"Sigma", 0x3A3, A::ord}, {"Upsilon", 0x3A5, A::ord}, {"Phi", 0x3A6, A::ord},
    {"Psi", 0x3A8, A::ord}, {"Omega", 0x3A9, A::ord},
    // binary operators
    {"pm", 0xB1, A::bin}, {"mp", 0x2213, A::bin}, {"times", 0xD7, A::bin},
    {"div", 0xF7, A::bin}, {"cdot", 0x22C5, A::bin}, {"ast", 0x2217, A::bin},
    {"star", 0x22C6, A::bin}, {"circ", 0x2218, A::bin}, {"bullet", 0x2219, A::bin},
    {"cap", 0x2229, A::bin}, {"cup", 0x222A, A::bin}, {"wedge", 0x2227, A::bin},
    {"land", 0x2227, A::bin}, {"vee", 0x2228, A::bin}, {"lor", 0x2228, A::bin},
    {"oplus", 0x2295, A::bin}, {"ominus", 0x2296, A::bin}, {"otimes", 0x2297, A::bin},
    {"setminus", 0x2216, A::bin},
    // relations and arrows
    {"approx", 0x2248, A::rel}, {"neq", 0x2260, A::rel}, {"ne", 0x2260, A::rel},
    {"leq", 0x2264, A::rel}, {"le", 0x2264, A::rel}, {"geq", 0x2265, A::rel},
    {"ge", 0x2265, A::rel}, {"lt", 0x3C, A::rel}, {"gt", 0x3E, A::rel},
    {"leqslant", 0x2A7D, A::rel}, {"geqslant", 0x2A7E, A::rel},
    {"equiv", 0x2261, A::rel}, {"sim", 0x223C, A::rel}, {"simeq", 0x2243, A::rel},
    {"cong", 0x2245, A::rel}, {"doteq", 0x2250, A::rel}, {"propto", 0x221D, A::rel},
    {"ll", 0x226A, A::rel}, {"gg", 0x226B, A::rel},
    {"to", 0x2192, A::rel}, {"rightarrow", 0x2192, A::rel}, {"gets", 0x2190, A::rel},
    {"leftarrow", 0x2190, A::rel}, {"leftrightarrow", 0x2194, A::rel},
    {"Rightarrow", 0x21D2, A::rel}, {"Leftarrow", 0x21D0, A::rel},
    {"Leftrightarrow", 0x21D4, A::rel}, {"longrightarrow", 0x27F6, A::rel},
    {"longleftarrow", 0x27F5, A::rel}, {"longleftrightarrow", 0x27F7, A::rel},
    {"Longrightarrow", 0x27F9, A::rel}, {"Longleftrightarrow", 0x27FA, A::rel},
    {"implies", 0x27F9, A::rel}, {"iff", 0x27FA, A::rel},
    {"rightleftharpoons", 0x21CC, A::rel}, {"leftrightharpoons", 0x21CB, A::rel},
    {"rightleftarrows", 0x21C4, A::rel}, {"mapsto", 0x21A6, A::rel},
    {"uparrow", 0x2191, A::rel}, {"downarrow", 0x2193, A::rel},
    {"in", 0x2208, A::rel}, {"notin", 0x2209, A::rel}, {"ni", 0x220B, A::rel},
    {"subset", 0x2282, A::rel}, {"supset", 0x2283, A::rel},
    {"subseteq", 0x2286, A::rel}, {"supseteq", 0x2287, A::rel},
    {"parallel", 0x2225, A::rel}, {"perp", 0x22A5, A::rel}, {"mid", 0x2223, A::rel},
    // ordinary symbols
    {"infty", 0x221E, A::ord}, {"partial", 0x2202, A::ord}, {"nabla", 0x2207, A::ord},
    {"degree", 0xB0, A::ord}, {"prime", 0x2032, A::ord}, {"ell", 0x2113, A::ord},
    {"hbar", 0x210F, A::ord}, {"angle", 0x2220, A::ord}, {"triangle", 0x25B3, A::ord},
    {"square", 0x25A1, A::ord},
    {"forall", 0x2200, A::ord}, {"exists", 0x2203, A::ord}, {"emptyset", 0x2205, A::ord},
    {"varnothing", 0x2205, A::ord}, {"neg", 0xAC, A::ord}, {"lnot", 0xAC, A::ord},
    {"aleph", 0x2135, A::ord}, {"bot", 0x22A5, A::ord}, {"top", 0x22A4, A::ord},
    {"%", 0x25, A::ord}, {"$", 0x24, A::ord}, {"#", 0x23, A::ord}, {"&", 0x26, A::ord},
    {"_", 0x5F, A::ord}, {"{", 0x7B, A::open}, {"}", 0x7D, A::close},
    {"lbrace", 0x7B, A::open}, {"rbrace", 0x7D, A::close},
    {"langle", 0x27E8, A::open}, {"rangle", 0x27E9, A::close},
    {"lfloor", 0x230A, A::open}, {"rfloor", 0x230B, A::close},
    {"lceil", 0x2308, A::open}, {"rceil", 0x2309, A::close},
    {"vert", 0x7C, A::ord}, {"|", 0x2016, A::ord}, {"Vert", 0x2016, A::ord},
    {"lvert", 0x7C, A::open}, {"rvert", 0x7C, A::close},
    {"lVert", 0x2016, A::open}, {"rVert", 0x2016, A::close},
    {"backslash", 0x5C, A::ord},
    {"ldots", 0x2026, A::inner}, {"dots", 0x2026, A::inner}, {"cdots", 0x22EF, A::inner},
    {"vdots", 0x22EE, A::ord}, {"ddots", 0x22F1, A::inner}, {"colon", 0x3A, A::punct},
};

const BigOperatorInfo kSum{0x2211, LimitsMode::displayOnly};
// Integrals keep their limits beside the sign in every style, the other operators only outside
// display style. A row that leaves the mode out gets LimitsMode::never, the default of
// BigOperatorInfo.
const struct { const char* name; BigOperatorInfo info; } kBigOperators[] = {
    {"sum", kSum}, {"prod", {0x220F, LimitsMode::displayOnly}},
    {"coprod", {0x2210, LimitsMode::displayOnly}}, {"bigcup", {0x22C3, LimitsMode::displayOnly}},
    {"bigcap", {0x22C2, LimitsMode::displayOnly}}, {"bigoplus", {0x2A01, LimitsMode::displayOnly}},
    {"bigotimes", {0x2A02, LimitsMode::displayOnly}},
    {"int", {0x222B, LimitsMode::never}}, {"iint", {0x222C, LimitsMode::never}},
    {"iiint", {0x222D, LimitsMode::never}}, {"oint", {0x222E, LimitsMode::never}},
};

// The name is both the lookup key and the printed text. Rows with a name alone take
// LimitsMode::never, the default of FunctionInfo.
const FunctionInfo kFunctions[] = {
    {"sin"}, {"cos"}, {"tan"}, {"cot"}, {"sec"}, {"csc"}, {"arcsin"}, {"arccos"}, {"arctan"},
    {"sinh"}, {"cosh"}, {"tanh"}, {"coth"}, {"ln"}, {"log"}, {"lg"}, {"exp"}, {"dim"},
    {"ker"}, {"arg"}, {"deg"}, {"hom"},
    {"lim", LimitsMode::displayOnly}, {"max", LimitsMode::displayOnly},
    {"min", LimitsMode::displayOnly}, {"sup", LimitsMode::displayOnly},
    {"inf", LimitsMode::displayOnly}, {"det", LimitsMode::displayOnly},
    {"gcd", LimitsMode::displayOnly}, {"Pr", LimitsMode::displayOnly},
};

const struct { const char* name; AccentKind kind; } kAccents[] = {
    {"vec", AccentKind::vec}, {"hat", AccentKind::hat}, {"widehat", AccentKind::wideHat},
    {"bar", AccentKind::bar}, {"dot", AccentKind::dot}, {"ddot", AccentKind::ddot},
    {"tilde", AccentKind::tilde}, {"widetilde", AccentKind::wideTilde},
    {"overrightarrow", AccentKind::overRightArrow}, {"overleftarrow", AccentKind::overLeftArrow},
    {"overline", AccentKind::overline}, {"underline", AccentKind::underline},
};

// Widths are in mu, 18 to the em, so \quad is one em and \, a sixth of it. A negative width, as
// for \!, pulls the neighbours together.
const struct { const char* name; double mu; } kSpaces[] = {
    {",", 3}, {"thinspace", 3}, {":", 4}, {">", 4}, {"medspace", 4}, {";", 5},
    {"thickspace", 5}, {"!", -3}, {"negthinspace", -3}, {" ", 6}, {"enspace", 9},
    {"quad", 18}, {"qquad", 36},
};

// No command here selects FontVariant::normal.
const struct { const char* name; FontVariant variant; } kFonts[] = {
    {"mathrm", FontVariant::roman}, {"mathbf", FontVariant::bold},
    {"mathit", FontVariant::italic}, {"mathbb", FontVariant::doubleStruck},
    {"mathcal", FontVariant::calligraphic},
};

const struct { const char* name; StyleLevel level; } kStyles[] = {
    {"displaystyle", StyleLevel::display}, {"textstyle", StyleLevel::text},
    {"scriptstyle", StyleLevel::script}, {"scriptscriptstyle", StyleLevel::scriptScript},
};

// Some names differ by case alone, such as "bmatrix" and "Bmatrix", so the lookup has to stay
// case-sensitive.
const struct { const char* name; ArrayKind kind; } kEnvironments[] = {
    {"matrix", ArrayKind::matrix}, {"pmatrix", ArrayKind::pMatrix},
    {"bmatrix", ArrayKind::bMatrix}, {"Bmatrix", ArrayKind::braceMatrix},
    {"vmatrix", ArrayKind::vMatrix}, {"Vmatrix", ArrayKind::doubleVMatrix},
    {"cases", ArrayKind::cases}, {"aligned", ArrayKind::aligned},
    {"gathered", ArrayKind::gathered},
};

const struct { const char* name; char32_t codePoint; } kDelimiters[] = {
    {"{", 0x7B}, {"}", 0x7D}, {"lbrace", 0x7B}, {"rbrace", 0x7D}, {"langle", 0x27E8},
    {"rangle", 0x27E9}, {"|", 0x2016}, {"vert", 0x7C}, {"Vert", 0x2016}, {"lvert", 0x7C},
    {"rvert", 0x7C}, {"lVert", 0x2016}, {"rVert", 0x2016}, {"lfloor", 0x230A},
    {"rfloor", 0x230B}, {"lceil", 0x2308}, {"rceil", 0x2309}, {"uparrow", 0x2191},
    {"downarrow", 0x2193}, {"updownarrow", 0x2195}, {"Uparrow", 0x21D1},
    {"Downarrow", 0x21D3}, {"backslash", 0x5C},
};
// clang-format on

template <typename T, typename Entries, typename Pick>
QHash<QString, T> tableOf(const Entries& entries, Pick pick) {
    // A name listed twice would keep its last row, because insert overwrites. `pick` chooses what
    // part of a row is stored, which lets arrays of unnamed structs share this code.
    QHash<QString, T> table;
    for (const auto& e : entries)
        table.insert(QString::fromLatin1(e.name), pick(e));
    return table;
}

// The optional keeps an unknown name apart from a stored zero or default value. The view is copied
// to a QString because that is the key type of the hash.
template <typename T> std::optional<T> find(const QHash<QString, T>& table, QStringView name) {
    const auto it = table.constFind(name.toString());
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

// Built once from two sources: the symbol rows first, then a hand-written list that has the last
// word.
const QHash<char32_t, AtomClass>& typedClasses() {
    static const QHash<char32_t, AtomClass> table = [] {
        QHash<char32_t, AtomClass> t;
        for (const SymbolEntry& e : kSymbols) {
            // ASCII is left out because a command and the bare character can differ in class:
            // \colon is punctuation, a typed ":" a relation. The first row wins for a repeated
            // code point, so a typed 0x22A5 is a relation as in \perp, which stands before the
            // ordinary \bot.
            if (e.codePoint > 0x7F && !t.contains(e.codePoint))
                t.insert(e.codePoint, e.atomClass);
        }
        // Besides ASCII this covers the minus sign, middle dot and bullet, which have no row in
        // kSymbols. Characters missing from both sources, such as "/", end up as ord in
        // characterClass.
        const struct {
            char32_t c;
            AtomClass a;
        } ascii[] = {{'+', A::bin},   {'-', A::bin},   {'*', A::bin},   {'=', A::rel},
                     {'<', A::rel},   {'>', A::rel},   {':', A::rel},   {'(', A::open},
                     {'[', A::open},  {')', A::close}, {']', A::close}, {'!', A::close},
                     {'?', A::close}, {',', A::punct}, {';', A::punct}, {0x2212, A::bin},
                     {0xB7, A::bin},  {0x2022, A::bin}};
        // insert replaces an earlier entry, so this loop must stay after the one over kSymbols.
        for (const auto& e : ascii)
            t.insert(e.c, e.a);
        return t;
    }();
    return table;
}

bool inRange(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Lower-case Greek symbols that the alphanumeric block places after omega and nabla.
int greekSymbolSlot(char32_t c) {
    // The slots follow the order of the alphanumeric block, not that of the code points, so they
    // cannot be had by subtraction. Slot 0 is a real answer; only -1 means that the character has
    // no slot.
    switch (c) {
    case 0x2202:
        return 0; // partial
    case 0x3F5:
        return 1; // lunate epsilon
    case 0x3D1:
        return 2; // theta symbol
    case 0x3F0:
        return 3; // kappa symbol
    case 0x3D5:
        return 4; // phi symbol
    case 0x3F1:
        return 5; // rho symbol
    case 0x3D6:
        return 6; // pi symbol
    default:
        return -1;
    }
}

// The test is > 0 rather than >= 0 so that the partial sign, slot 0, does not count as a letter.
bool isLowerGreek(char32_t c) {
    return inRange(c, 0x3B1, 0x3C9) || (greekSymbolSlot(c) > 0);
}
// 0x3A2 is an unassigned gap between rho and sigma. It is not a letter, yet it still takes up a
// place when offsets are counted from 0x391.
bool isUpperGreek(char32_t c) {
    return inRange(c, 0x391, 0x3A9) && c != 0x3A2;
}

// Maps Latin letters, Greek letters and digits into one style of the alphanumeric block.
char32_t alphanumeric(char32_t c, char32_t latinCapital, char32_t latinSmall, char32_t digit,
                      char32_t greekCapital, char32_t greekSmall) {
    // Each parameter is the code point of the first character of its range, and 0 says that the
    // style has no such range, so the character falls through unchanged. With a bold latinCapital
    // of 0x1D400, "C" gives 0x1D402.
    if (inRange(c, 'A', 'Z') && latinCapital)
        return latinCapital + (c - 'A');
    if (inRange(c, 'a', 'z') && latinSmall)
        return latinSmall + (c - 'a');
    if (inRange(c, '0', '9') && digit)
        return digit + (c - '0');
    // The styled capitals keep the gap at 0x3A2, so plain subtraction works for Sigma too: 0x3A3 -
    // 0x391 = 18, and 0x1D6E2 + 18 = 0x1D6F4 in italic.
    if (isUpperGreek(c) && greekCapital)
        return greekCapital + (c - 0x391);
    if (inRange(c, 0x3B1, 0x3C9) && greekSmall)
        return greekSmall + (c - 0x3B1);
    // The phi symbol 0x3D5 has slot 4, so in italic it becomes 0x1D6FC + 25 + 4 = 0x1D719. The
    // partial sign has slot 0 and stays as it is.
    if (const int slot = greekSymbolSlot(c); slot > 0 && greekSmall)
        return greekSmall + 25 + char32_t(slot); // after omega (24) and partial (25)
    return c;
}

// The arithmetic would put "h" at 0x1D455, which Unicode leaves unassigned, so it is caught first.
// The zero digit base leaves digits upright, since Unicode has no italic ones.
char32_t italic(char32_t c) {
    if (c == 'h')
        return 0x210E; // Planck constant holds the italic h's place
    return alphanumeric(c, 0x1D434, 0x1D44E, 0, 0x1D6E2, 0x1D6FC);
}

// These capitals were already encoded among the letterlike symbols, and their places in the
// alphanumeric block are unassigned. "R" would otherwise land on 0x1D538 + 17 = 0x1D549, a hole.
// Greek has no base here and passes through.
char32_t doubleStruck(char32_t c) {
    switch (c) {
    case 'C':
        return 0x2102;
    case 'H':
        return 0x210D;
    case 'N':
        return 0x2115;
    case 'P':
        return 0x2119;
    case 'Q':
        return 0x211A;
    case 'R':
        return 0x211D;
    case 'Z':
        return 0x2124;
    default:
        return alphanumeric(c, 0x1D538, 0x1D552, 0x1D7D8, 0, 0);
    }
}

// As in doubleStruck, the listed letters have their script forms outside the block and must be
// handled before the arithmetic. Digits and Greek are returned unchanged.
char32_t calligraphic(char32_t c) {
    switch (c) {
    case 'B':
        return 0x212C;
    case 'E':
        return 0x2130;
    case 'F':
        return 0x2131;
    case 'H':
        return 0x210B;
    case 'I':
        return 0x2110;
    case 'L':
        return 0x2112;
    case 'M':
        return 0x2133;
    case 'R':
        return 0x211B;
    case 'e':
        return 0x212F;
    case 'g':
        return 0x210A;
    case 'o':
        return 0x2134;
    default:
        return alphanumeric(c, 0x1D49C, 0x1D4B6, 0, 0, 0);
    }
}

} // namespace

// Case matters: "gamma" and "Gamma" are different symbols. The static local is initialised once,
// even when several threads make the first call.
std::optional<SymbolInfo> symbolCommand(QStringView name) {
    static const auto table = tableOf<SymbolInfo>(kSymbols, [](const SymbolEntry& e) {
        return SymbolInfo{e.codePoint, e.atomClass};
    });
    return find(table, name);
}

// Anything without an entry, letters and digits included, is ord.
AtomClass characterClass(char32_t codePoint) {
    return typedClasses().value(codePoint, AtomClass::ord);
}

// Each replacement has the same class in characterClass as the character it replaces, so the class
// may be looked up before or after this step: "-" and 0x2212 are both bin.
char32_t typedCharacter(char32_t codePoint) {
    switch (codePoint) {
    case '-':
        return 0x2212;
    case '*':
        return 0x2217;
    case 0xB7:
        return 0x22C5; // middle dot as a multiplication dot
    case 0xB5:
        return 0x3BC; // micro sign as mu
    default:
        return codePoint;
    }
}

std::optional<BigOperatorInfo> bigOperatorCommand(QStringView name) {
    static const auto table =
        tableOf<BigOperatorInfo>(kBigOperators, [](const auto& e) { return e.info; });
    return find(table, name);
}

// The returned name points at a string literal, so it stays valid for the whole run.
std::optional<FunctionInfo> functionCommand(QStringView name) {
    static const auto table = tableOf<FunctionInfo>(kFunctions, [](const auto& e) { return e; });
    return find(table, name);
}

std::optional<AccentKind> accentCommand(QStringView name) {
    static const auto table = tableOf<AccentKind>(kAccents, [](const auto& e) { return e.kind; });
    return find(table, name);
}

// Test the optional itself, not the number: negative widths are valid results.
std::optional<double> spaceCommand(QStringView name) {
    static const auto table = tableOf<double>(kSpaces, [](const auto& e) { return e.mu; });
    return find(table, name);
}

std::optional<FontVariant> fontCommand(QStringView name) {
    static const auto table = tableOf<FontVariant>(kFonts, [](const auto& e) { return e.variant; });
    return find(table, name);
}

std::optional<StyleLevel> styleCommand(QStringView name) {
    static const auto table = tableOf<StyleLevel>(kStyles, [](const auto& e) { return e.level; });
    return find(table, name);
}

std::optional<ArrayKind> environmentName(QStringView name) {
    static const auto table =
        tableOf<ArrayKind>(kEnvironments, [](const auto& e) { return e.kind; });
    return find(table, name);
}

std::optional<char32_t> delimiterCommand(QStringView name) {
    static const auto table =
        tableOf<char32_t>(kDelimiters, [](const auto& e) { return e.codePoint; });
    return find(table, name);
}

// A bare "{" or "}" is not accepted here; braces come through delimiterCommand. "<" and ">" become
// angle brackets instead of the relations they are elsewhere.
std::optional<char32_t> delimiterCharacter(char32_t c) {
    switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '|':
    case '/':
        return c;
    case '<':
        return 0x27E8;
    case '>':
        return 0x27E9;
    // An engaged optional holding 0 is the empty delimiter, while nullopt means that the character
    // is no delimiter at all. Callers have to check has_value() before the value.
    case '.':
        return 0;
    default:
        return std::nullopt;
    }
}

// Normal and italic differ in the Greek capitals: upright in the first, slanted in the second.
// Digits are italic in neither, and the other variants report false even for letters.
bool isItalicInVariant(char32_t c, FontVariant variant) {
    const bool latin = inRange(c, 'A', 'Z') || inRange(c, 'a', 'z');
    switch (variant) {
    case FontVariant::normal:
        return latin || (isLowerGreek(c) && c != 0x2202);
    case FontVariant::italic:
        return latin || isLowerGreek(c) || isUpperGreek(c);
    default:
        return false;
    }
}

// In normal, "x" becomes 0x1D465 and Gamma 0x393 stays upright; in italic Gamma becomes 0x1D6E4. A
// character with no form in the variant comes back unchanged, so any code point may be passed.
char32_t styledCodePoint(char32_t c, FontVariant variant) {
    switch (variant) {
    case FontVariant::normal:
    case FontVariant::italic:
        return isItalicInVariant(c, variant) ? italic(c) : c;
    case FontVariant::roman:
        return c;
    case FontVariant::bold:
        return alphanumeric(c, 0x1D400, 0x1D41A, 0x1D7CE, 0x1D6A8, 0x1D6C2);
    case FontVariant::doubleStruck:
        return doubleStruck(c);
    case FontVariant::calligraphic:
        return calligraphic(c);
    }
    // The switch has no default, so a compiler can warn when a new variant lacks a case. A value
    // without a case leaves the character as is.
    return c;
}

} // namespace orva::math
