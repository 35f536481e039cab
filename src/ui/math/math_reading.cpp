/*
 * Formulas are turned into one line of plain text, with script characters where they exist and the
 * caller's words for scripts elsewhere. The tree is walked recursively: each node becomes a piece
 * of text with a spacing class, and a list joins its pieces after deciding which signs are unary.
 * Fractions, radicals and scripts add brackets when their parts do not read as one term. The
 * result is trimmed and its runs of spaces joined, except when a lone script is read. A source
 * that does not parse is cleaned up by text replacement instead.
 */
#include "ui/math/math_reading.h"

#include "ui/math/math_parser.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace orva::math {

namespace {

// One atom of a list as read, with the class that decides the spaces around it.
struct ReadAtom {
    QString text;
    AtomClass atomClass = AtomClass::ord;
    bool space = false;        // a space command: one space, never at an end
    bool sign = false;         // a unary sign: nothing between it and what it signs
    bool linearScript = false; // ends in a script said in words: kept apart from the next factor
};

// Code point 0 stands for nothing to write, as with an operator that has a name instead, and gives
// an empty string.
QString fromCodePoint(char32_t c) {
    return c ? QString::fromUcs4(&c, 1) : QString();
}

// The script forms that every font has; letters other than a superscript n and i have none.
QString scriptChar(QChar c, bool sup) {
    // Gives the script form of one character, or an empty string when there is none, which makes
    // scriptText fall back to words.
    static const QString kDigitsUp = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    static const QString kDigitsDown = QStringLiteral("₀₁₂₃₄₅₆₇₈₉");
    // isDigit() also accepts digits of other scripts; the second test keeps the index within the
    // ten characters of the tables.
    if (c.isDigit() && c.unicode() < 0x80)
        return (sup ? kDigitsUp : kDigitsDown).at(c.unicode() - '0');
    switch (c.unicode()) {
    case '+':
        return sup ? QStringLiteral("⁺") : QStringLiteral("₊");
    case '-':
    case 0x2212:
        return sup ? QStringLiteral("⁻") : QStringLiteral("₋");
    case '=':
        return sup ? QStringLiteral("⁼") : QStringLiteral("₌");
    case '(':
        return sup ? QStringLiteral("⁽") : QStringLiteral("₍");
    case ')':
        return sup ? QStringLiteral("⁾") : QStringLiteral("₎");
    case 'n':
        return sup ? QStringLiteral("ⁿ") : QString();
    case 'i':
        return sup ? QStringLiteral("ⁱ") : QString();
    default:
        return {};
    }
}

bool isScriptChar(QChar c) {
    static const QString kScripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿⁱ₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎′");
    return kScripts.contains(c);
}

// A number, or one symbol with its scripts and accents: it needs no brackets after a slash,
// a radical or a script sign.
bool readsAsOneTerm(const QString& text) {
    static const QRegularExpression linearScript(QStringLiteral(R"([_^](\([^()]*\)|\S+))"));
    // A named copy: the range of a for over `QString(text).remove(...)` would be a reference
    // into a temporary already gone.
    QString stripped = text;
    stripped.remove(linearScript);
    // What is left without script characters and combining marks decides: "x²" leaves "x" and is
    // one term, "ab" is not, "12.5" passes as a number. An empty text passes too and gets no
    // brackets.
    QString core;
    for (const QChar c : std::as_const(stripped))
        if (!isScriptChar(c) && c.category() != QChar::Mark_NonSpacing)
            core += c;
    static const QRegularExpression number(QStringLiteral(R"(^\d+([.,]\d+)?$)"));
    // Counted in code points, so a letter stored as a surrogate pair is still one character.
    return core.toUcs4().size() <= 1 || number.match(core).hasMatch();
}

QString bracketed(const QString& text) {
    return readsAsOneTerm(text) ? text : u'(' + text + u')';
}

// Decides the space between two neighbouring pieces. The order of the tests matters: a sign, an
// opening on the left, or a closing or punctuation on the right rules a space out before relations
// and binary operators ask for one. Two ordinary pieces end up with none, as in "mv".
bool spacedBetween(const ReadAtom& left, const ReadAtom& right) {
    using A = AtomClass;
    if (left.sign || left.atomClass == A::open || right.atomClass == A::close ||
        right.atomClass == A::punct)
        return false;
    if (left.atomClass == A::rel || right.atomClass == A::rel || left.atomClass == A::bin ||
        right.atomClass == A::bin || left.atomClass == A::punct)
        return true;
    // "sin x", "2 sin x", "∑ x", but "sin(x)".
    const bool bracket = right.atomClass == A::open ||
                         (right.atomClass != A::inner &&
                          (right.text.startsWith(u'(') || right.text.startsWith(u'[')));
    // A fraction can start with a bracket without being a bracketed argument, which is why inner
    // pieces are excluded above: "sin (a + b)/2" keeps its space.
    if (left.atomClass == A::op)
        return !bracket;
    if (right.atomClass == A::op)
        return left.atomClass != A::op;
    // A fraction stands apart from its factors ("1/2 mv²"), so does a spelt-out script
    // ("m_A m_B").
    return left.atomClass == A::inner || right.atomClass == A::inner ||
           (left.linearScript && !bracket);
}

// Holds a reference to the words, so they must outlive the reader. It has no other state, which
// lets the same object be used for nested lists.
class Reader {
public:
    explicit Reader(const ScriptWords& words)
        : m_words(words) {}

    // `tight`: a script, read without spaces around its relations and operators.
    QString list(const MathList& nodes, bool tight = false) const {
        // Pieces are collected first and joined later, because the role of a sign depends on what
        // comes after it.
        std::vector<ReadAtom> atoms;
        for (const Node& n : nodes) {
            ReadAtom atom = node(n);
            // Empty pieces, such as an empty group or a space of zero or negative width, are
            // dropped so that they do not affect the spacing of their neighbours.
            if (atom.space || !atom.text.isEmpty())
                atoms.push_back(std::move(atom));
        }
        demoteUnaryOperators(atoms);
        QString out;
        bool pendingSpace = false;
        const ReadAtom* last = nullptr;
        for (const ReadAtom& atom : atoms) {
            if (atom.space) {
                pendingSpace = true;
                continue;
            }
            // An explicit space is kept even in tight mode. It is written only once a further
            // piece follows, so spaces at the start or end of a list vanish and several in a row
            // give one.
            if (last && (pendingSpace || (!tight && spacedBetween(*last, atom))))
                out += u' ';
            out += atom.text;
            last = &atom;
            pendingSpace = false;
        }
        return out;
    }

private:
    // As TeX does: a sign at the start, after an operator or an opening, or before a
    // relation or the end, is no binary operator ("−5", "a = −b").
    static void demoteUnaryOperators(std::vector<ReadAtom>& atoms) {
        using A = AtomClass;
        const ReadAtom* before = nullptr;
        for (std::size_t i = 0; i < atoms.size(); ++i) {
            ReadAtom& atom = atoms[i];
            if (atom.space)
                continue;
            // Space pieces are skipped in both directions, so "= \, −b" is judged like "= −b".
            if (atom.atomClass == A::bin) {
                const ReadAtom* after = nullptr;
                for (std::size_t j = i + 1; j < atoms.size() && !after; ++j)
                    if (!atoms[j].space)
                        after = &atoms[j];
                const auto ends = [](A c) {
                    return c == A::bin || c == A::op || c == A::rel || c == A::open ||
                           c == A::punct;
                };
                if (!before || ends(before->atomClass) || !after || after->atomClass == A::rel ||
                    after->atomClass == A::close || after->atomClass == A::punct) {
                    // Changed before the next sign is looked at. In "a − − b" the first sign stays
                    // binary, and the second, coming after it, becomes unary and sticks to b.
                    atom.atomClass = A::ord;
                    static const QString kSigns = QStringLiteral("+\u2212\u00B1\u2213");
                    // Only the plus, minus, plus-minus and minus-plus signs attach to what
                    // follows. Another operator in such a place, or a sign with nothing to apply
                    // to, merely becomes ordinary.
                    atom.sign = atom.text.size() == 1 && kSigns.contains(atom.text) && after &&
                                after->atomClass != A::rel && after->atomClass != A::close &&
                                after->atomClass != A::punct;
                }
            }
            before = &atom;
        }
    }

    QString script(const MathList& nodes, bool sup) const {
        return scriptText(list(nodes, true), sup);
    }

public:
    // Tries primes, then script characters, then words. A form in words starts with a space, and
    // node() recognizes it by that.
    QString scriptText(const QString& text, bool sup) const {
        if (text.isEmpty())
            return {};
        if (sup &&
            std::all_of(text.begin(), text.end(), [](QChar c) { return c == QChar(0x2032); }))
            return text; // primes
        // It is all or nothing: one character without a script form discards the rest. "n+1" as a
        // superscript becomes "ⁿ⁺¹", while "x+1" is written in words as "(x+1)" after the
        // superscript word.
        QString chars;
        for (const QChar c : text) {
            const QString s = scriptChar(c, sup);
            if (s.isEmpty()) {
                chars.clear();
                break;
            }
            chars += s;
        }
        if (!chars.isEmpty())
            return chars;
        // A word needs no brackets: "v sub max".
        const bool word = std::all_of(text.begin(), text.end(),
                                      [](QChar c) { return c.isLetterOrNumber() || c.isMark(); });
        return u' ' + (sup ? m_words.sup : m_words.sub) + u' ' + (word ? text : bracketed(text));
    }

private:
    // Cells of aligned and gathered rows are joined by a space, since they are parts of one
    // expression; others take a comma. Rows are separated by semicolons, so a two by two pMatrix
    // reads "(a, b; c, d)".
    QString array(const ArrayNode& a) const {
        const bool aligned = a.kind == ArrayKind::aligned || a.kind == ArrayKind::gathered;
        QStringList rows;
        for (const std::vector<MathList>& row : a.rows) {
            QStringList cells;
            for (const MathList& cell : row)
                cells << list(cell);
            rows << cells.join(aligned ? QStringLiteral(" ") : QStringLiteral(", "));
        }
        const QString body = rows.join(QStringLiteral("; "));
        switch (a.kind) {
        case ArrayKind::pMatrix:
            return u'(' + body + u')';
        case ArrayKind::bMatrix:
            return u'[' + body + u']';
        case ArrayKind::braceMatrix:
            return u'{' + body + u'}';
        case ArrayKind::vMatrix:
            return u'|' + body + u'|';
        case ArrayKind::doubleVMatrix:
            return QStringLiteral("‖") + body + QStringLiteral("‖");
        default: // cases and alignments: the rows one after the other
            return body;
        }
    }

    // These are combining characters, which follow the character they mark; the caller therefore
    // appends them to the text of the base.
    static QString accentMark(AccentKind kind) {
        switch (kind) {
        case AccentKind::vec:
        case AccentKind::overRightArrow:
            return QStringLiteral("\u20D7");
        case AccentKind::overLeftArrow:
            return QStringLiteral("\u20D6");
        case AccentKind::hat:
        case AccentKind::wideHat:
            return QStringLiteral("\u0302");
        case AccentKind::bar:
            return QStringLiteral("\u0304");
        case AccentKind::overline:
            return QStringLiteral("\u0305");
        case AccentKind::dot:
            return QStringLiteral("\u0307");
        case AccentKind::ddot:
            return QStringLiteral("\u0308");
        case AccentKind::tilde:
        case AccentKind::wideTilde:
            return QStringLiteral("\u0303");
        case AccentKind::underline:
            return QStringLiteral("\u0332");
        }
        return {};
    }

    // Turns one node into its text and the class that spacing looks at. Nested lists go back
    // through list().
    ReadAtom node(const Node& n) const {
        using A = AtomClass;
        return std::visit(
            [this](const auto& v) -> ReadAtom {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, SymbolNode>) {
                    return {fromCodePoint(v.codePoint), v.atomClass};
                } else if constexpr (std::is_same_v<T, TextNode>) {
                    return {v.text, A::ord};
                } else if constexpr (std::is_same_v<T, SpaceNode>) {
                    // Has no text; a width of zero or less is not flagged as a space either, so
                    // list() drops the piece.
                    return {{}, A::ord, v.mu > 0};
                } else if constexpr (std::is_same_v<T, GroupNode>) {
                    return {list(v.body), A::ord};
                } else if constexpr (std::is_same_v<T, ScriptsNode>) {
                    // The piece keeps the class of its base, so an operator with scripts is still
                    // spaced as one: "∑ⁿ x".
                    ReadAtom base = v.base.empty() ? ReadAtom{} : node(v.base.front());
                    // With the flag set, list() would take the whole piece for a space and lose
                    // the scripts.
                    base.space = false;
                    for (const auto& [list, sup] : {std::pair{&v.sub, false}, {&v.sup, true}}) {
                        if (!*list)
                            continue;
                        const QString written = script(**list, sup);
                        base.text += written;
                        // The subscript is written first and the superscript last, so the flag
                        // describes the script that ends the text.
                        base.linearScript = written.startsWith(u' ');
                    }
                    return base;
                } else if constexpr (std::is_same_v<T, FractionNode>) {
                    // "\frac{a+b}{2}" reads "(a + b)/2": the numerator is no single term and is
                    // bracketed, the 2 is not.
                    return {bracketed(list(v.numerator)) + u'/' + bracketed(list(v.denominator)),
                            A::inner};
                } else if constexpr (std::is_same_v<T, RadicalNode>) {
                    QString sign = QStringLiteral("√");
                    if (v.index) {
                        const QString index = list(*v.index, true);
                        // Third and fourth roots have signs of their own. Another index goes in
                        // front of the plain sign as a superscript, so 5 gives "⁵√".
                        if (index == QLatin1String("3"))
                            sign = QStringLiteral("∛");
                        else if (index == QLatin1String("4"))
                            sign = QStringLiteral("∜");
                        else
                            sign = script(*v.index, true) + sign;
                    }
                    return {sign + bracketed(list(v.radicand)), A::ord};
                } else if constexpr (std::is_same_v<T, DelimitedNode>) {
                    // Delimiters are part of the text and the whole is ordinary, so spacedBetween
                    // has to look at the first character to notice a bracket.
                    return {fromCodePoint(v.left) + list(v.body) + fromCodePoint(v.right), A::ord};
                } else if constexpr (std::is_same_v<T, BigDelimiterNode>) {
                    return {fromCodePoint(v.codePoint), v.atomClass};
                } else if constexpr (std::is_same_v<T, AccentNode>) {
                    return {list(v.base) + accentMark(v.kind), A::ord};
                } else if constexpr (std::is_same_v<T, OperatorNode>) {
                    // The name is read tight, so its letters are not spaced apart by their
                    // classes.
                    return {v.codePoint ? fromCodePoint(v.codePoint) : list(v.name, true), A::op};
                } else {
                    // A new node type stops the build here until it gets a branch of its own.
                    static_assert(std::is_same_v<T, ArrayNode>);
                    return {array(v), A::ord};
                }
            },
            static_cast<const Node::variant&>(n));
    }

    const ScriptWords& m_words;
};

QString tidy(QString text) {
    return text.simplified();
}

} // namespace

QString readMathList(const MathList& list, const ScriptWords& words) {
    return tidy(Reader(words).list(list));
}

// Reads a script given as text instead of a node list. The result is not tidied, so a form in
// words keeps the space in front that separates it from its base.
QString readScript(const QString& text, bool sup, const ScriptWords& words) {
    return Reader(words).scriptText(text, sup);
}

QString readFormula(const QString& tex, const ScriptWords& words) {
    // Only success or failure matters here; the message and position of an error are not used.
    const MathParseResult parsed = parseMath(tex);
    if (const auto* list = std::get_if<MathList>(&parsed))
        return readMathList(*list, words);
    // Outside the subset: the source, its commands as words, its scripts said and its braces
    // gone.
    static const QRegularExpression command(QStringLiteral(R"(\\([A-Za-z]+))"));
    static const QRegularExpression marks(QStringLiteral(R"([\\{}$])"));
    QString out = tex;
    // Must run before the backslashes are removed, since they mark where a name starts. With "sub"
    // as the word, "a\foo_2" becomes "a foo _2" here and "a foo sub 2" at the end, once tidy() has
    // joined the spaces.
    out.replace(command, QStringLiteral(" \\1 "));
    out.remove(marks);
    out.replace(u'_', u' ' + words.sub + u' ');
    out.replace(u'^', u' ' + words.sup + u' ');
    return tidy(out);
}

} // namespace orva::math
