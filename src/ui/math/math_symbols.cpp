#include "ui/math/math_symbols.h"

#include <QHash>
#include <QString>

namespace orva::math {

namespace {

using A = AtomClass;

struct SymbolEntry {
    const char* name;
    char32_t codePoint;
    AtomClass atomClass;
};

// clang-format off
const SymbolEntry kSymbols[] = {
    // Greek
    {"alpha", 0x3B1, A::Ord}, {"beta", 0x3B2, A::Ord}, {"gamma", 0x3B3, A::Ord},
    {"delta", 0x3B4, A::Ord}, {"epsilon", 0x3F5, A::Ord}, {"varepsilon", 0x3B5, A::Ord},
    {"zeta", 0x3B6, A::Ord}, {"eta", 0x3B7, A::Ord}, {"theta", 0x3B8, A::Ord},
    {"vartheta", 0x3D1, A::Ord}, {"iota", 0x3B9, A::Ord}, {"kappa", 0x3BA, A::Ord},
    {"lambda", 0x3BB, A::Ord}, {"mu", 0x3BC, A::Ord}, {"nu", 0x3BD, A::Ord},
    {"xi", 0x3BE, A::Ord}, {"omicron", 0x3BF, A::Ord}, {"pi", 0x3C0, A::Ord},
    {"varpi", 0x3D6, A::Ord}, {"rho", 0x3C1, A::Ord}, {"varrho", 0x3F1, A::Ord},
    {"sigma", 0x3C3, A::Ord}, {"varsigma", 0x3C2, A::Ord}, {"tau", 0x3C4, A::Ord},
    {"upsilon", 0x3C5, A::Ord}, {"phi", 0x3D5, A::Ord}, {"varphi", 0x3C6, A::Ord},
    {"chi", 0x3C7, A::Ord}, {"psi", 0x3C8, A::Ord}, {"omega", 0x3C9, A::Ord},
    {"Gamma", 0x393, A::Ord}, {"Delta", 0x394, A::Ord}, {"Theta", 0x398, A::Ord},
    {"Lambda", 0x39B, A::Ord}, {"Xi", 0x39E, A::Ord}, {"Pi", 0x3A0, A::Ord},
    {"Sigma", 0x3A3, A::Ord}, {"Upsilon", 0x3A5, A::Ord}, {"Phi", 0x3A6, A::Ord},
    {"Psi", 0x3A8, A::Ord}, {"Omega", 0x3A9, A::Ord},
    // binary operators
    {"pm", 0xB1, A::Bin}, {"mp", 0x2213, A::Bin}, {"times", 0xD7, A::Bin},
    {"div", 0xF7, A::Bin}, {"cdot", 0x22C5, A::Bin}, {"ast", 0x2217, A::Bin},
    {"star", 0x22C6, A::Bin}, {"circ", 0x2218, A::Bin}, {"bullet", 0x2219, A::Bin},
    {"cap", 0x2229, A::Bin}, {"cup", 0x222A, A::Bin}, {"wedge", 0x2227, A::Bin},
    {"land", 0x2227, A::Bin}, {"vee", 0x2228, A::Bin}, {"lor", 0x2228, A::Bin},
    {"oplus", 0x2295, A::Bin}, {"ominus", 0x2296, A::Bin}, {"otimes", 0x2297, A::Bin},
    {"setminus", 0x2216, A::Bin},
    // relations and arrows
    {"approx", 0x2248, A::Rel}, {"neq", 0x2260, A::Rel}, {"ne", 0x2260, A::Rel},
    {"leq", 0x2264, A::Rel}, {"le", 0x2264, A::Rel}, {"geq", 0x2265, A::Rel},
    {"ge", 0x2265, A::Rel}, {"lt", 0x3C, A::Rel}, {"gt", 0x3E, A::Rel},
    {"leqslant", 0x2A7D, A::Rel}, {"geqslant", 0x2A7E, A::Rel},
    {"equiv", 0x2261, A::Rel}, {"sim", 0x223C, A::Rel}, {"simeq", 0x2243, A::Rel},
    {"cong", 0x2245, A::Rel}, {"doteq", 0x2250, A::Rel}, {"propto", 0x221D, A::Rel},
    {"ll", 0x226A, A::Rel}, {"gg", 0x226B, A::Rel},
    {"to", 0x2192, A::Rel}, {"rightarrow", 0x2192, A::Rel}, {"gets", 0x2190, A::Rel},
    {"leftarrow", 0x2190, A::Rel}, {"leftrightarrow", 0x2194, A::Rel},
    {"Rightarrow", 0x21D2, A::Rel}, {"Leftarrow", 0x21D0, A::Rel},
    {"Leftrightarrow", 0x21D4, A::Rel}, {"longrightarrow", 0x27F6, A::Rel},
    {"longleftarrow", 0x27F5, A::Rel}, {"longleftrightarrow", 0x27F7, A::Rel},
    {"Longrightarrow", 0x27F9, A::Rel}, {"Longleftrightarrow", 0x27FA, A::Rel},
    {"implies", 0x27F9, A::Rel}, {"iff", 0x27FA, A::Rel},
    {"rightleftharpoons", 0x21CC, A::Rel}, {"leftrightharpoons", 0x21CB, A::Rel},
    {"rightleftarrows", 0x21C4, A::Rel}, {"mapsto", 0x21A6, A::Rel},
    {"uparrow", 0x2191, A::Rel}, {"downarrow", 0x2193, A::Rel},
    {"in", 0x2208, A::Rel}, {"notin", 0x2209, A::Rel}, {"ni", 0x220B, A::Rel},
    {"subset", 0x2282, A::Rel}, {"supset", 0x2283, A::Rel},
    {"subseteq", 0x2286, A::Rel}, {"supseteq", 0x2287, A::Rel},
    {"parallel", 0x2225, A::Rel}, {"perp", 0x22A5, A::Rel}, {"mid", 0x2223, A::Rel},
    // ordinary symbols
    {"infty", 0x221E, A::Ord}, {"partial", 0x2202, A::Ord}, {"nabla", 0x2207, A::Ord},
    {"degree", 0xB0, A::Ord}, {"prime", 0x2032, A::Ord}, {"ell", 0x2113, A::Ord},
    {"hbar", 0x210F, A::Ord}, {"angle", 0x2220, A::Ord}, {"triangle", 0x25B3, A::Ord},
    {"forall", 0x2200, A::Ord}, {"exists", 0x2203, A::Ord}, {"emptyset", 0x2205, A::Ord},
    {"varnothing", 0x2205, A::Ord}, {"neg", 0xAC, A::Ord}, {"lnot", 0xAC, A::Ord},
    {"aleph", 0x2135, A::Ord}, {"bot", 0x22A5, A::Ord}, {"top", 0x22A4, A::Ord},
    {"%", 0x25, A::Ord}, {"$", 0x24, A::Ord}, {"#", 0x23, A::Ord}, {"&", 0x26, A::Ord},
    {"_", 0x5F, A::Ord}, {"{", 0x7B, A::Open}, {"}", 0x7D, A::Close},
    {"lbrace", 0x7B, A::Open}, {"rbrace", 0x7D, A::Close},
    {"langle", 0x27E8, A::Open}, {"rangle", 0x27E9, A::Close},
    {"lfloor", 0x230A, A::Open}, {"rfloor", 0x230B, A::Close},
    {"lceil", 0x2308, A::Open}, {"rceil", 0x2309, A::Close},
    {"vert", 0x7C, A::Ord}, {"|", 0x2016, A::Ord}, {"Vert", 0x2016, A::Ord},
    {"lvert", 0x7C, A::Open}, {"rvert", 0x7C, A::Close},
    {"lVert", 0x2016, A::Open}, {"rVert", 0x2016, A::Close},
    {"backslash", 0x5C, A::Ord},
    {"ldots", 0x2026, A::Inner}, {"dots", 0x2026, A::Inner}, {"cdots", 0x22EF, A::Inner},
    {"vdots", 0x22EE, A::Ord}, {"ddots", 0x22F1, A::Inner}, {"colon", 0x3A, A::Punct},
};

const BigOperatorInfo kSum{0x2211, LimitsMode::DisplayOnly};
const struct { const char* name; BigOperatorInfo info; } kBigOperators[] = {
    {"sum", kSum}, {"prod", {0x220F, LimitsMode::DisplayOnly}},
    {"coprod", {0x2210, LimitsMode::DisplayOnly}}, {"bigcup", {0x22C3, LimitsMode::DisplayOnly}},
    {"bigcap", {0x22C2, LimitsMode::DisplayOnly}}, {"bigoplus", {0x2A01, LimitsMode::DisplayOnly}},
    {"bigotimes", {0x2A02, LimitsMode::DisplayOnly}},
    {"int", {0x222B, LimitsMode::Never}}, {"iint", {0x222C, LimitsMode::Never}},
    {"iiint", {0x222D, LimitsMode::Never}}, {"oint", {0x222E, LimitsMode::Never}},
};

const FunctionInfo kFunctions[] = {
    {"sin"}, {"cos"}, {"tan"}, {"cot"}, {"sec"}, {"csc"}, {"arcsin"}, {"arccos"}, {"arctan"},
    {"sinh"}, {"cosh"}, {"tanh"}, {"coth"}, {"ln"}, {"log"}, {"lg"}, {"exp"}, {"dim"},
    {"ker"}, {"arg"}, {"deg"}, {"hom"},
    {"lim", LimitsMode::DisplayOnly}, {"max", LimitsMode::DisplayOnly},
    {"min", LimitsMode::DisplayOnly}, {"sup", LimitsMode::DisplayOnly},
    {"inf", LimitsMode::DisplayOnly}, {"det", LimitsMode::DisplayOnly},
    {"gcd", LimitsMode::DisplayOnly}, {"Pr", LimitsMode::DisplayOnly},
};

const struct { const char* name; AccentKind kind; } kAccents[] = {
    {"vec", AccentKind::Vec}, {"hat", AccentKind::Hat}, {"widehat", AccentKind::WideHat},
    {"bar", AccentKind::Bar}, {"dot", AccentKind::Dot}, {"ddot", AccentKind::Ddot},
    {"tilde", AccentKind::Tilde}, {"widetilde", AccentKind::WideTilde},
    {"overrightarrow", AccentKind::OverRightArrow}, {"overleftarrow", AccentKind::OverLeftArrow},
    {"overline", AccentKind::Overline}, {"underline", AccentKind::Underline},
};

const struct { const char* name; double mu; } kSpaces[] = {
    {",", 3}, {"thinspace", 3}, {":", 4}, {">", 4}, {"medspace", 4}, {";", 5},
    {"thickspace", 5}, {"!", -3}, {"negthinspace", -3}, {" ", 6}, {"enspace", 9},
    {"quad", 18}, {"qquad", 36},
};

const struct { const char* name; FontVariant variant; } kFonts[] = {
    {"mathrm", FontVariant::Roman}, {"mathbf", FontVariant::Bold},
    {"mathit", FontVariant::Italic}, {"mathbb", FontVariant::DoubleStruck},
    {"mathcal", FontVariant::Calligraphic},
};

const struct { const char* name; StyleLevel level; } kStyles[] = {
    {"displaystyle", StyleLevel::Display}, {"textstyle", StyleLevel::Text},
    {"scriptstyle", StyleLevel::Script}, {"scriptscriptstyle", StyleLevel::ScriptScript},
};

const struct { const char* name; ArrayKind kind; } kEnvironments[] = {
    {"matrix", ArrayKind::Matrix}, {"pmatrix", ArrayKind::PMatrix},
    {"bmatrix", ArrayKind::BMatrix}, {"Bmatrix", ArrayKind::BraceMatrix},
    {"vmatrix", ArrayKind::VMatrix}, {"Vmatrix", ArrayKind::DoubleVMatrix},
    {"cases", ArrayKind::Cases}, {"aligned", ArrayKind::Aligned},
    {"gathered", ArrayKind::Gathered},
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
    QHash<QString, T> table;
    for (const auto& e : entries)
        table.insert(QString::fromLatin1(e.name), pick(e));
    return table;
}

template <typename T> std::optional<T> find(const QHash<QString, T>& table, QStringView name) {
    const auto it = table.constFind(name.toString());
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

const QHash<char32_t, AtomClass>& typedClasses() {
    static const QHash<char32_t, AtomClass> table = [] {
        QHash<char32_t, AtomClass> t;
        for (const SymbolEntry& e : kSymbols) {
            if (e.codePoint > 0x7F && !t.contains(e.codePoint))
                t.insert(e.codePoint, e.atomClass);
        }
        const struct {
            char32_t c;
            AtomClass a;
        } ascii[] = {{'+', A::Bin},   {'-', A::Bin},   {'*', A::Bin},   {'=', A::Rel},
                     {'<', A::Rel},   {'>', A::Rel},   {':', A::Rel},   {'(', A::Open},
                     {'[', A::Open},  {')', A::Close}, {']', A::Close}, {'!', A::Close},
                     {'?', A::Close}, {',', A::Punct}, {';', A::Punct}, {0x2212, A::Bin},
                     {0xB7, A::Bin},  {0x2022, A::Bin}};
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

bool isLowerGreek(char32_t c) {
    return inRange(c, 0x3B1, 0x3C9) || (greekSymbolSlot(c) > 0);
}
bool isUpperGreek(char32_t c) {
    return inRange(c, 0x391, 0x3A9) && c != 0x3A2;
}

// Maps Latin letters, Greek letters and digits into one style of the alphanumeric block.
char32_t alphanumeric(char32_t c, char32_t latinCapital, char32_t latinSmall, char32_t digit,
                      char32_t greekCapital, char32_t greekSmall) {
    if (inRange(c, 'A', 'Z') && latinCapital)
        return latinCapital + (c - 'A');
    if (inRange(c, 'a', 'z') && latinSmall)
        return latinSmall + (c - 'a');
    if (inRange(c, '0', '9') && digit)
        return digit + (c - '0');
    if (isUpperGreek(c) && greekCapital)
        return greekCapital + (c - 0x391);
    if (inRange(c, 0x3B1, 0x3C9) && greekSmall)
        return greekSmall + (c - 0x3B1);
    if (const int slot = greekSymbolSlot(c); slot > 0 && greekSmall)
        return greekSmall + 25 + char32_t(slot); // after omega (24) and partial (25)
    return c;
}

char32_t italic(char32_t c) {
    if (c == 'h')
        return 0x210E; // Planck constant holds the italic h's place
    return alphanumeric(c, 0x1D434, 0x1D44E, 0, 0x1D6E2, 0x1D6FC);
}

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

std::optional<SymbolInfo> symbolCommand(QStringView name) {
    static const auto table = tableOf<SymbolInfo>(kSymbols, [](const SymbolEntry& e) {
        return SymbolInfo{e.codePoint, e.atomClass};
    });
    return find(table, name);
}

AtomClass characterClass(char32_t codePoint) {
    return typedClasses().value(codePoint, AtomClass::Ord);
}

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

std::optional<FunctionInfo> functionCommand(QStringView name) {
    static const auto table = tableOf<FunctionInfo>(kFunctions, [](const auto& e) { return e; });
    return find(table, name);
}

std::optional<AccentKind> accentCommand(QStringView name) {
    static const auto table = tableOf<AccentKind>(kAccents, [](const auto& e) { return e.kind; });
    return find(table, name);
}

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
    case '.':
        return 0;
    default:
        return std::nullopt;
    }
}

bool isItalicInVariant(char32_t c, FontVariant variant) {
    const bool latin = inRange(c, 'A', 'Z') || inRange(c, 'a', 'z');
    switch (variant) {
    case FontVariant::Default:
        return latin || (isLowerGreek(c) && c != 0x2202);
    case FontVariant::Italic:
        return latin || isLowerGreek(c) || isUpperGreek(c);
    default:
        return false;
    }
}

char32_t styledCodePoint(char32_t c, FontVariant variant) {
    switch (variant) {
    case FontVariant::Default:
    case FontVariant::Italic:
        return isItalicInVariant(c, variant) ? italic(c) : c;
    case FontVariant::Roman:
        return c;
    case FontVariant::Bold:
        return alphanumeric(c, 0x1D400, 0x1D41A, 0x1D7CE, 0x1D6A8, 0x1D6C2);
    case FontVariant::DoubleStruck:
        return doubleStruck(c);
    case FontVariant::Calligraphic:
        return calligraphic(c);
    }
    return c;
}

} // namespace orva::math
