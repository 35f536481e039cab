// The command and character tables of the TeX subset: the only names that exist.
#pragma once

#include "ui/math/math_node.h"

#include <QStringView>

#include <optional>

namespace orva::math {

struct SymbolInfo {
    char32_t codePoint = 0;
    AtomClass atomClass = AtomClass::ord;
};

struct BigOperatorInfo {
    char32_t codePoint = 0;
    LimitsMode limits = LimitsMode::never;
};

struct FunctionInfo {
    const char* name = nullptr; // as printed
    LimitsMode limits = LimitsMode::never;
};

// Commands that stand for one symbol (\alpha, \times, \to, \{ ...).
std::optional<SymbolInfo> symbolCommand(QStringView name);
// The class of a character typed as it is (+, =, (, ×, →, ...); letters and unknowns are Ord.
AtomClass characterClass(char32_t codePoint);
// What a typed character stands for (a hyphen is a minus sign, * an asterisk operator).
char32_t typedCharacter(char32_t codePoint);

std::optional<BigOperatorInfo> bigOperatorCommand(QStringView name);
std::optional<FunctionInfo> functionCommand(QStringView name);
std::optional<AccentKind> accentCommand(QStringView name);
std::optional<double> spaceCommand(QStringView name); // in mu
std::optional<FontVariant> fontCommand(QStringView name);
std::optional<StyleLevel> styleCommand(QStringView name);
std::optional<ArrayKind> environmentName(QStringView name);
// A delimiter after \left, \right or \big: a command name or a single character; "." gives 0.
std::optional<char32_t> delimiterCommand(QStringView name);
std::optional<char32_t> delimiterCharacter(char32_t c);

// The Unicode mathematical alphanumeric for a letter or digit in a variant; the character
// itself when the variant leaves it as is.
char32_t styledCodePoint(char32_t c, FontVariant variant);
bool isItalicInVariant(char32_t c, FontVariant variant);

} // namespace orva::math
