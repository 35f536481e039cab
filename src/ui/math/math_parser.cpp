/*
 * Recursive descent over the source turns a formula into nested node lists. One list reader runs
 * until something closes it and hands single atoms to the atom and command readers, which call
 * back into it for groups, delimited bodies and cells. They share a read position, a nesting count
 * and the current font, so a method must leave the position just past what it used, except where a
 * closing command is left for the caller. The first error is thrown with its position, abandons
 * the parse and becomes the returned value.
 */
#include "ui/math/math_parser.h"

#include "ui/math/math_symbols.h"

namespace orva::math {

namespace {

// What may end the list being read.
enum class ListMode { top, group, bracket, right, cell };
// What ended a list. The brace, bracket, ampersand and row break are already consumed when
// parseList returns them; \right and \end are still at m_pos, because their callers have to read
// the delimiter or name that follows.
enum class Closer { end, brace, bracket, right, ampersand, newRow, endEnvironment };

// Carries an error out of however many nested calls are active. The Parser is dropped with it, so
// depth, font and position need not be restored on that path.
struct ParseFailure {
    MathError error;
};

// Good for one parse of one source: the position starts at 0 and is not reset. It keeps a
// reference to the source, which must outlive it.
class Parser {
public:
    explicit Parser(const QString& source)
        : m_s(source) {}

    // Reads rows until the source ends. A formula without a row break is returned as its plain
    // list; otherwise the rows become one gathered array of single cells, which is then the only
    // node of the result.
    MathList parseTop() {
        std::vector<MathList> rows;
        std::vector<double> gaps;
        for (;;) {
            auto [list, closer] = parseList(ListMode::top, 0);
            rows.push_back(std::move(list));
            if (closer != Closer::newRow)
                break;
            // Must come directly after the row break, while m_pos is still in front of a possible
            // [length].
            gaps.push_back(readRowGap());
        }
        if (rows.size() == 1)
            return std::move(rows.front());
        if (rows.back().empty()) {
            rows.pop_back();
            gaps.pop_back();
        }
        ArrayNode array{ArrayKind::gathered, {}, {}};
        for (MathList& row : rows) {
            std::vector<MathList> cells;
            cells.push_back(std::move(row));
            array.rows.push_back(std::move(cells));
        }
        array.rowGapsEm = std::move(gaps);
        MathList top;
        top.emplace_back(std::move(array));
        return top;
    }

private:
    [[noreturn]] void fail(const QString& message, int position) const {
        throw ParseFailure{MathError{message, position}};
    }

    // Counts one level of nesting for as long as it lives.
    struct Level {
        // Declare one at the start of each recursive step. With a limit of 40 and the outermost
        // list at depth 0, forty nested groups pass and the forty-first fails, which bounds the
        // use of the call stack. When fail() throws here the destructor does not run, but the
        // exception ends the parse anyway.
        explicit Level(Parser& p, int position)
            : parser(p) {
            if (++parser.m_depth > kMaxNesting)
                parser.fail(QStringLiteral("The formula is nested too deeply"), position);
        }
        ~Level() { --parser.m_depth; }
        Parser& parser;
    };

    bool atEnd() const { return m_pos >= m_s.size(); }

    // Looks at the code point at m_pos without moving. At the end it gives 0 and leaves *length as
    // it was, so callers preset it to 1 and test atEnd() where the end matters. A surrogate pair
    // gives length 2, the amount to add to m_pos.
    char32_t peek(int* length = nullptr) const {
        if (atEnd())
            return 0;
        const QChar c = m_s.at(m_pos);
        if (c.isHighSurrogate() && m_pos + 1 < m_s.size() && m_s.at(m_pos + 1).isLowSurrogate()) {
            if (length)
                *length = 2;
            return QChar::surrogateToUcs4(c, m_s.at(m_pos + 1));
        }
        if (length)
            *length = 1;
        // This value lies beyond the Unicode range, so it cannot be confused with a real
        // character.
        if (c.isSurrogate())
            return 0xFFFFFFFF; // a lone half of a pair
        return c.unicode();
    }

    static bool isSpace(char32_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == '\f';
    }

    static bool isLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Spaces and % comments, which run to the end of the line.
    void skipSpaces() {
        while (!atEnd()) {
            const char32_t c = peek();
            if (isSpace(c)) {
                ++m_pos;
            } else if (c == '%') {
                // Stops in front of the line break, which the next round of the outer loop skips
                // as a space.
                while (!atEnd() && m_s.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    // After a backslash at m_pos: a run of letters, or one other character.
    QString readCommandName() {
        ++m_pos; // the backslash
        if (atEnd())
            fail(QStringLiteral("A backslash ends the formula"), m_pos - 1);
        const int start = m_pos;
        // Letters are taken greedily, so "\alpha b" gives "alpha" and "\alphab" gives "alphab".
        // For any other character the name is that one character, as in "\," or "\{". Spaces after
        // the name are not consumed.
        if (isLetter(peek())) {
            while (!atEnd() && isLetter(peek()))
                ++m_pos;
        } else {
            int length = 1;
            if (peek(&length) == 0xFFFFFFFF)
                fail(QStringLiteral("Invalid character"), m_pos);
            m_pos += length;
        }
        return m_s.mid(start, m_pos - start);
    }

    // Tests for a command without moving m_pos. The name must not be followed by a letter, so that
    // "\rightarrow" does not count as "\right".
    bool lookingAtCommand(const char* name) const {
        if (atEnd() || m_s.at(m_pos) != QLatin1Char('\\'))
            return false;
        const QLatin1String n(name);
        if (m_s.mid(m_pos + 1, n.size()) != n)
            return false;
        const int after = m_pos + 1 + int(n.size());
        return after >= m_s.size() || !isLetter(m_s.at(after).unicode());
    }

    // Reads nodes up to the closer that suits the mode; a closer of another mode is an error at
    // its own position. `openedAt` is where the construct began, and it is what an unclosed one
    // reports. Modes are not inherited: an & inside \left...\right fails even when an environment
    // surrounds it, since the inner list is in mode right.
    std::pair<MathList, Closer> parseList(ListMode mode, int openedAt) {
        Level level(*this, openedAt);
        MathList list;
        bool lastIsAtom = false; // scripts attach to the atom just before them
        for (;;) {
            skipSpaces();
            if (atEnd()) {
                switch (mode) {
                case ListMode::top:
                    return {std::move(list), Closer::end};
                case ListMode::group:
                    fail(QStringLiteral("Unbalanced braces: this { is never closed"), openedAt);
                case ListMode::bracket:
                    fail(QStringLiteral("This [ is never closed"), openedAt);
                case ListMode::right:
                    fail(QStringLiteral("\\left without a matching \\right"), openedAt);
                case ListMode::cell:
                    fail(QStringLiteral("\\begin without a matching \\end"), openedAt);
                }
            }
            const int at = m_pos;
            const char32_t c = peek();
            if (c == '}') {
                if (mode != ListMode::group)
                    fail(QStringLiteral("Unbalanced braces: unexpected }"), at);
                ++m_pos;
                return {std::move(list), Closer::brace};
            }
            // In the other modes a ] is an ordinary symbol, so "\sqrt[{]}]{x}" can hold one in its
            // index by putting it in a group.
            if (c == ']' && mode == ListMode::bracket) {
                ++m_pos;
                return {std::move(list), Closer::bracket};
            }
            if (c == '&') {
                if (mode != ListMode::cell)
                    fail(QStringLiteral("& is only allowed inside an environment"), at);
                ++m_pos;
                return {std::move(list), Closer::ampersand};
            }
            if (c == '^' || c == '_' || c == '\'') {
                attachScript(list, lastIsAtom);
                // Stays true so that the second script in "x_1^2" joins the node made for the
                // first.
                lastIsAtom = true;
                continue;
            }
            if (c == '\\') {
                // The closing commands are tested before the atom reader is called, which would
                // treat them as commands that start something.
                if (lookingAtCommand("right")) {
                    if (mode != ListMode::right)
                        fail(QStringLiteral("\\right without a matching \\left"), at);
                    return {std::move(list), Closer::right};
                }
                if (lookingAtCommand("end")) {
                    if (mode != ListMode::cell)
                        fail(QStringLiteral("\\end without a matching \\begin"), at);
                    return {std::move(list), Closer::endEnvironment};
                }
                if (m_s.mid(m_pos, 2) == QLatin1String("\\\\")) {
                    if (mode != ListMode::cell && mode != ListMode::top)
                        fail(QStringLiteral("\\\\ is not allowed here"), at);
                    m_pos += 2;
                    return {std::move(list), Closer::newRow};
                }
                // Changes the operator already in the list and adds no node. lastIsAtom is left
                // alone, so in "\sum\limits_a" the subscript still attaches to the sum.
                if (lookingAtCommand("limits") || lookingAtCommand("nolimits")) {
                    const bool limits = lookingAtCommand("limits");
                    readCommandName();
                    setLimits(list, limits, at);
                    continue;
                }
                // The name has to be read to know whether it is a style switch. If it is not, the
                // position goes back and parseAtom reads the command again from its backslash.
                const int save = m_pos;
                const QString name = readCommandName();
                if (const auto style = styleCommand(name)) {
                    // A style switch governs the rest of the list.
                    auto [rest, closer] = parseList(mode, openedAt);
                    list.emplace_back(GroupNode{std::move(rest), *style});
                    // The inner call has already met what ends this list too, so its closer is
                    // passed on as this list's own. In "{a \displaystyle b}" the inner call
                    // consumes the }, and the result is a followed by a styled group holding b.
                    return {std::move(list), closer};
                }
                m_pos = save;
            }
            std::optional<Node> node = parseAtom(list);
            // A space is no base for a script: after one, ^ starts a node of its own with an empty
            // base.
            lastIsAtom = node.has_value() && !std::holds_alternative<SpaceNode>(*node);
            if (node)
                list.push_back(std::move(*node));
        }
    }

    // The operator may be the last node itself or, as in "\sum_a\limits^b", already be the base of
    // a scripts node. Nothing else can take the setting, and an empty list fails as well.
    void setLimits(MathList& list, bool limits, int at) {
        OperatorNode* op = nullptr;
        if (!list.empty()) {
            op = std::get_if<OperatorNode>(&list.back());
            if (auto* scripts = std::get_if<ScriptsNode>(&list.back());
                scripts && !scripts->base.empty())
                op = std::get_if<OperatorNode>(&scripts->base.front());
        }
        if (!op)
            fail(QStringLiteral("\\limits and \\nolimits must follow an operator"), at);
        op->limits = limits ? LimitsMode::always : LimitsMode::never;
    }

    static bool isPrime(const Node& node) {
        const auto* symbol = std::get_if<SymbolNode>(&node);
        return symbol && symbol->codePoint == 0x2032;
    }

    // Called with m_pos on ^, _ or a prime. The scripts of one atom share a single ScriptsNode,
    // which is either the last node already or is made here by wrapping that node.
    void attachScript(MathList& list, bool lastIsAtom) {
        const int at = m_pos;
        const char32_t kind = peek();
        ScriptsNode* scripts = nullptr;
        if (lastIsAtom && !list.empty())
            scripts = std::get_if<ScriptsNode>(&list.back());
        if (!scripts) {
            // The base gets at most one node. It stays empty when there is nothing to attach to,
            // as with a script at the start of a list.
            ScriptsNode wrapped;
            if (lastIsAtom && !list.empty()) {
                wrapped.base.push_back(std::move(list.back()));
                list.pop_back();
            }
            list.emplace_back(std::move(wrapped));
            scripts = std::get_if<ScriptsNode>(&list.back());
        }
        // Primes are stored as superscript symbols. They may come before a written superscript but
        // not after one: "f'^2" gives a superscript of prime and 2, while "f^2'" fails.
        if (kind == '\'') {
            if (scripts->sup && !std::all_of(scripts->sup->begin(), scripts->sup->end(), isPrime))
                fail(QStringLiteral("Double superscript"), at);
            if (!scripts->sup)
                scripts->sup.emplace();
            // Takes the whole run at once, so "f''" puts two prime symbols in the superscript.
            while (!atEnd() && peek() == '\'') {
                scripts->sup->emplace_back(SymbolNode{0x2032, AtomClass::ord, FontVariant::normal});
                ++m_pos;
            }
            return;
        }
        ++m_pos;
        // `scripts` points into `list`, and stays valid across this call because parsing the
        // argument builds lists of its own and never touches this one.
        MathList argument = parseArgument(
            kind == '^' ? QStringLiteral("superscript") : QStringLiteral("subscript"), at);
        if (kind == '^') {
            if (scripts->sup) {
                // Only primes may be extended. After "x'^2" the superscript also holds the 2, so
                // another ^ is refused.
                if (!std::all_of(scripts->sup->begin(), scripts->sup->end(), isPrime))
                    fail(QStringLiteral("Double superscript"), at);
                for (Node& n : argument)
                    scripts->sup->push_back(std::move(n));
            } else {
                scripts->sup = std::move(argument);
            }
        } else {
            if (scripts->sub)
                fail(QStringLiteral("Double subscript"), at);
            scripts->sub = std::move(argument);
        }
    }

    // A braced group or a single token; `what` names it in the error.
    MathList parseArgument(const QString& what, int ownerAt) {
        skipSpaces();
        const int at = m_pos;
        const char32_t c = peek();
        // These characters would end the surrounding list or start another script, so none can be
        // an argument. The error points to the owner of the argument, such as the ^ or the \frac,
        // because there is nothing at m_pos to point to.
        if (atEnd() || c == '}' || c == '&' || c == '^' || c == '_' || c == '\'' ||
            lookingAtCommand("right") || lookingAtCommand("end") ||
            m_s.mid(m_pos, 2) == QLatin1String("\\\\"))
            fail(QStringLiteral("Missing %1").arg(what), ownerAt);
        if (c == '{') {
            ++m_pos;
            // parseList counts the nesting level for a braced argument; the unbraced path below
            // has to do it itself, or a long run of "\sqrt\sqrt\sqrt" would recurse without a
            // limit.
            return parseList(ListMode::group, at).first;
        }
        Level level(*this, at);
        MathList list;
        MathList none;
        // Takes exactly one atom: "x^23" raises only the 2, and "\frac12" is one over two. The
        // empty list passed in means that no digit precedes, so a comma here is not taken as a
        // decimal one.
        if (std::optional<Node> node = parseAtom(none))
            list.push_back(std::move(*node));
        return list;
    }

    // One atom at m_pos (not ^, _, closers). `list` is what precedes it, for the decimal comma.
    std::optional<Node> parseAtom(const MathList& list) {
        const int at = m_pos;
        int length = 1;
        const char32_t c = peek(&length);
        if (c == '\\')
            return parseCommand(at);
        if (c == '{') {
            ++m_pos;
            // In group mode the list can end only with its brace, so the closer carries no
            // information and is dropped.
            return GroupNode{parseList(ListMode::group, at).first, std::nullopt};
        }
        if (c == 0xFFFFFFFF)
            fail(QStringLiteral("Invalid character"), at);
        if (c == '#' || (c < 0x20 && !isSpace(c)))
            fail(QStringLiteral("Unexpected character"), at);
        // For a pair of surrogates this moves by two units, past both halves.
        m_pos += length;
        if (c == '~')
            return SpaceNode{6};
        AtomClass atomClass = characterClass(c);
        // m_pos is past the comma here, so peek() sees what follows it. In "3,14" the comma sits
        // between two digits and becomes ordinary; in "3, 14" a space follows and it keeps its
        // class. In "x_1,2" the node before it is a scripts node and not a digit, so it keeps its
        // class there too.
        if (c == ',' && !list.empty() && isDigitNode(list.back()) && !atEnd() && peek() >= '0' &&
            peek() <= '9')
            atomClass = AtomClass::ord; // a decimal comma takes no space after it
        return SymbolNode{typedCharacter(c), atomClass, m_variant};
    }

    static bool isDigitNode(const Node& node) {
        const auto* symbol = std::get_if<SymbolNode>(&node);
        return symbol && symbol->codePoint >= '0' && symbol->codePoint <= '9';
    }

    // Reads the name, then tries the tables and after them the commands that need code of their
    // own. The first match wins, so a name added to an earlier table hides the same name further
    // down. `at` is the position of the backslash and is used for errors.
    std::optional<Node> parseCommand(int at) {
        const QString name = readCommandName();
        if (const auto space = spaceCommand(name))
            return SpaceNode{*space};
        if (const auto symbol = symbolCommand(name))
            return SymbolNode{symbol->codePoint, symbol->atomClass, m_variant};
        if (const auto op = bigOperatorCommand(name))
            return OperatorNode{op->codePoint, {}, op->limits};
        if (const auto function = functionCommand(name)) {
            // Code point 0 marks an operator that is spelt by its name. The letters are always
            // roman, whatever font is current.
            OperatorNode op{0, {}, function->limits};
            for (const char* p = function->name; *p; ++p)
                op.name.emplace_back(SymbolNode{char32_t(*p), AtomClass::ord, FontVariant::roman});
            return op;
        }
        if (const auto accent = accentCommand(name))
            return AccentNode{*accent, parseArgument(QStringLiteral("argument for \\") + name, at)};
        if (const auto variant = fontCommand(name)) {
            // The font is written into each symbol as it is made, so it only has to be current
            // while the argument is read. Saving the old one lets font commands nest: after an
            // inner one ends, the outer font applies again.
            const FontVariant saved = m_variant;
            m_variant = *variant;
            MathList body = parseArgument(QStringLiteral("argument for \\") + name, at);
            m_variant = saved;
            return GroupNode{std::move(body), std::nullopt};
        }
        if (name == QLatin1String("frac") || name == QLatin1String("dfrac") ||
            name == QLatin1String("tfrac")) {
            FractionNode fraction;
            if (name == QLatin1String("dfrac"))
                fraction.style = StyleLevel::display;
            else if (name == QLatin1String("tfrac"))
                fraction.style = StyleLevel::text;
            // The two arguments must be read in this order, since each call moves m_pos past its
            // own.
            fraction.numerator = parseArgument(QStringLiteral("numerator for \\") + name, at);
            fraction.denominator = parseArgument(QStringLiteral("denominator for \\") + name, at);
            return fraction;
        }
        if (name == QLatin1String("sqrt"))
            return parseRadical(at);
        if (name == QLatin1String("operatorname"))
            return parseOperatorName(at);
        if (name == QLatin1String("left"))
            return parseDelimited(at);
        // Size 0 means that the name is not one of the delimiter sizes.
        if (const int size = bigDelimiterSize(name); size > 0)
            return parseBigDelimiter(name, size, at);
        if (name == QLatin1String("text") || name == QLatin1String("textrm") ||
            name == QLatin1String("textnormal") || name == QLatin1String("mbox") ||
            name == QLatin1String("textbf"))
            return parseText(name == QLatin1String("textbf"), at);
        if (name == QLatin1String("begin"))
            return parseEnvironment(at);
        fail(QStringLiteral("Unknown command \\%1").arg(name), at);
    }

    RadicalNode parseRadical(int at) {
        RadicalNode radical;
        skipSpaces();
        // Without a [ the index stays unset, which differs from the empty list that "\sqrt[]{x}"
        // gives.
        if (!atEnd() && peek() == '[') {
            const int open = m_pos++;
            radical.index = parseList(ListMode::bracket, open).first;
        }
        radical.radicand = parseArgument(QStringLiteral("argument for \\sqrt"), at);
        return radical;
    }

    OperatorNode parseOperatorName(int at) {
        OperatorNode op{0, {}, LimitsMode::never};
        // The star must follow directly, without a space. With it the limits mode is displayOnly,
        // otherwise it is never.
        if (!atEnd() && peek() == '*') {
            ++m_pos;
            op.limits = LimitsMode::displayOnly;
        }
        const FontVariant saved = m_variant;
        m_variant = FontVariant::roman;
        op.name = parseArgument(QStringLiteral("argument for \\operatorname"), at);
        m_variant = saved;
        return op;
    }

    // Reads the delimiter that must follow \left, \right or a size command; `after` names that
    // command in the error.
    char32_t readDelimiter(const QString& after, int at) {
        skipSpaces();
        const int where = m_pos;
        int length = 1;
        const char32_t c = peek(&length);
        // Kept as an optional so that code point 0 can still be a delimiter that was found,
        // distinct from an unknown one.
        std::optional<char32_t> delimiter;
        if (c == '\\' && !atEnd()) {
            const QString name = readCommandName();
            delimiter = delimiterCommand(name);
        } else if (!atEnd()) {
            m_pos += length;
            delimiter = delimiterCharacter(c);
        }
        if (!delimiter)
            fail(QStringLiteral("Missing or unknown delimiter after \\%1").arg(after),
                 atEnd() ? at : where);
        return *delimiter;
    }

    DelimitedNode parseDelimited(int at) {
        DelimitedNode node;
        node.left = readDelimiter(QStringLiteral("left"), at);
        // A list in mode right returns only at \right and fails otherwise, so m_pos is on that
        // command afterwards.
        node.body = parseList(ListMode::right, at).first;
        const int rightAt = m_pos;
        readCommandName(); // \right
        node.right = readDelimiter(QStringLiteral("right"), rightAt);
        return node;
    }

    // Gives 1 to 4 for the four sizes, with or without a side letter: "bigl" is 1 and "Bigg" is 4.
    static int bigDelimiterSize(const QString& name) {
        static const char* const kSizes[] = {"big", "Big", "bigg", "Bigg"};
        for (int i = 0; i < 4; ++i) {
            const QLatin1String base(kSizes[i]);
            if (name == base)
                return i + 1;
            // Exactly one more character is allowed and it must be l, r or m. That keeps "bigg"
            // from matching "big" with a g as its side letter.
            if (name.size() == base.size() + 1 && name.startsWith(base) &&
                QStringLiteral("lrm").contains(name.back()))
                return i + 1;
        }
        return 0;
    }

    BigDelimiterNode parseBigDelimiter(const QString& name, int size, int at) {
        AtomClass atomClass = AtomClass::ord;
        // A size without a side letter ends in g, so it falls to the default and stays ordinary.
        switch (name.back().unicode()) {
        case 'l':
            atomClass = AtomClass::open;
            break;
        case 'r':
            atomClass = AtomClass::close;
            break;
        case 'm':
            atomClass = AtomClass::rel;
            break;
        default:
            break;
        }
        return BigDelimiterNode{readDelimiter(name, at), size, atomClass};
    }

    // Text-mode reading of a braced argument: spaces kept, a few escapes, no math.
    TextNode parseText(bool bold, int at) {
        skipSpaces();
        if (atEnd() || peek() != '{')
            fail(QStringLiteral("Missing { after the text command"), at);
        // Remembers where the brace opened for the error about a missing }, and steps over it.
        const int open = m_pos++;
        Level level(*this, open);
        QString text;
        int depth = 1;
        // Joins runs of spaces: blanks, line breaks, ~ and space commands next to each other add a
        // single space. Whatever appends visible text must reset it.
        bool lastSpace = false;
        auto addSpace = [&] {
            if (!lastSpace)
                text.append(QLatin1Char(' '));
            lastSpace = true;
        };
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("Unbalanced braces: this { is never closed"), open);
            int length = 1;
            const char32_t c = peek(&length);
            if (c == 0xFFFFFFFF)
                fail(QStringLiteral("Invalid character"), m_pos);
            if (c == '{') {
                // Inner braces are only counted and do not appear in the text. This loop does not
                // recurse, so it checks the limit by its own count instead of using a Level.
                if (++depth > kMaxNesting)
                    fail(QStringLiteral("The formula is nested too deeply"), m_pos);
                ++m_pos;
            } else if (c == '}') {
                ++m_pos;
                if (--depth == 0)
                    break;
            } else if (c == '%') {
                while (!atEnd() && m_s.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
            } else if (isSpace(c) || c == '~') {
                ++m_pos;
                addSpace();
            } else if (c == '\\') {
                const int commandAt = m_pos;
                const QString name = readCommandName();
                static const QString kEscapes = QStringLiteral("{}$%&#_");
                if (name.size() == 1 && kEscapes.contains(name)) {
                    text.append(name);
                    // Only space commands of positive width are taken as a space.
                    lastSpace = false;
                } else if (spaceCommand(name).value_or(-1) > 0) {
                    addSpace();
                } else if (name == QLatin1String("degree") || name == QLatin1String("textdegree")) {
                    text.append(QChar(0xB0));
                    lastSpace = false;
                } else {
                    fail(QStringLiteral("\\%1 is not allowed inside text").arg(name), commandAt);
                }
            } else if (c < 0x20) {
                fail(QStringLiteral("Unexpected character"), m_pos);
            } else {
                // Copies both halves of a surrogate pair together.
                text.append(m_s.mid(m_pos, length));
                m_pos += length;
                lastSpace = false;
            }
        }
        return TextNode{text, bold};
    }

    // Reads "{name}" after \begin or \end, where the name is made of ASCII letters and stars.
    // Spaces are accepted before the brace but not inside it.
    QString readEnvironmentName(int at) {
        skipSpaces();
        if (atEnd() || peek() != '{')
            fail(QStringLiteral("Missing environment name"), at);
        ++m_pos;
        const int start = m_pos;
        while (!atEnd() && (isLetter(peek()) || peek() == '*'))
            ++m_pos;
        const QString name = m_s.mid(start, m_pos - start);
        if (atEnd() || peek() != '}')
            fail(QStringLiteral("Missing } after the environment name"), at);
        ++m_pos;
        return name;
    }

    // \\[length] adds space below a row; the length is read in em, ex, pt or mm.
    double readRowGap() {
        const int save = m_pos;
        skipSpaces();
        if (atEnd() || peek() != '[') {
            m_pos = save;
            return 0;
        }
        // With no ] in the rest of the source this cannot be a length. Going back to `save` also
        // gives back the skipped spaces.
        const int close = int(m_s.indexOf(QLatin1Char(']'), m_pos));
        if (close < 0) {
            m_pos = save;
            return 0;
        }
        const QString length = m_s.mid(m_pos + 1, close - m_pos - 1).trimmed();
        // Factors from each unit to em. Each unit has two letters, which the chopped(2) below
        // relies on.
        static const struct {
            const char* unit;
            double em;
        } kUnits[] = {{"em", 1.0}, {"ex", 0.43}, {"pt", 0.1}, {"mm", 0.2845}, {"cm", 2.845}};
        for (const auto& u : kUnits) {
            if (length.endsWith(QLatin1String(u.unit))) {
                bool ok = false;
                const double value = length.chopped(2).trimmed().toDouble(&ok);
                // The range applies to the number as written, before conversion: "\\[5pt]" passes
                // with 5 and gives 0.5 em. It also refuses a value that is not a number, since
                // both comparisons are then false.
                if (ok && value >= -10 && value <= 10) {
                    m_pos = close + 1;
                    return value * u.em;
                }
            }
        }
        m_pos = save; // not a length: the bracket is part of the next row
        return 0;
    }

    // Reads cells and rows until \end. Each cell is a parseList call of its own, and its closer
    // decides whether the row goes on, a new row starts or the environment ends.
    ArrayNode parseEnvironment(int at) {
        const QString name = readEnvironmentName(at);
        const auto kind = environmentName(name);
        if (!kind)
            fail(QStringLiteral("Unknown environment {%1}").arg(name), at);
        ArrayNode array{*kind, {}, {}};
        std::vector<MathList> row;
        for (;;) {
            auto [cell, closer] = parseList(ListMode::cell, at);
            // row.size() is the index of the cell being added, so this is true for the second,
            // fourth and further even-numbered cells of a row.
            if (*kind == ArrayKind::aligned && row.size() % 2 == 1)
                cell.insert(cell.begin(), GroupNode{}); // so "&=" spaces the relation
            row.push_back(std::move(cell));
            if (closer == Closer::ampersand)
                continue;
            array.rows.push_back(std::move(row));
            // The vector was moved from, so it is cleared before the next row is collected in it.
            row.clear();
            if (closer == Closer::newRow) {
                array.rowGapsEm.push_back(readRowGap());
                continue;
            }
            // \end was left unread by parseList; its name must equal the one after \begin, star
            // included.
            const int endAt = m_pos;
            readCommandName(); // \end
            if (readEnvironmentName(endAt) != name)
                fail(QStringLiteral("\\end does not match \\begin{%1}").arg(name), endAt);
            break;
        }
        // A trailing \\ leaves an empty last row, which is dropped.
        const auto isEmptyRow = [](const std::vector<MathList>& r) {
            // A cell that holds only an empty group counts as empty too.
            return r.size() == 1 && (r[0].empty() || (r[0].size() == 1 && [&] {
                                         const auto* g = std::get_if<GroupNode>(&r[0][0]);
                                         return g && g->body.empty();
                                     }()));
        };
        if (array.rows.size() > 1 && isEmptyRow(array.rows.back())) {
            array.rows.pop_back();
            array.rowGapsEm.pop_back();
        }
        // Pads with 0 so that each row has a gap entry, the last one included.
        array.rowGapsEm.resize(array.rows.size(), 0);
        return array;
    }

    const QString& m_s;
    int m_pos = 0;
    int m_depth = -1; // the top list is at depth 0
    // The font given to symbols as they are read; the font commands and \operatorname change it
    // for their argument and put it back.
    FontVariant m_variant = FontVariant::normal;
};

} // namespace

// The length is checked before anything is read, and its error points to the first position past
// the limit.
MathParseResult parseMath(const QString& tex) {
    if (tex.size() > kMaxSourceLength)
        return MathError{
            QStringLiteral("The formula is longer than %1 characters").arg(kMaxSourceLength),
            kMaxSourceLength};
    try {
        // The parser lives only for this expression, while `tex` outlasts it.
        return Parser(tex).parseTop();
    } catch (const ParseFailure& failure) {
        return failure.error;
    }
}

} // namespace orva::math
