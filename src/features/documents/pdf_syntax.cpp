/*
 * Reads PDF objects out of a run of bytes by recursive descent. object() looks at the next
 * character and passes on to the reader for that kind; arrays and dictionaries call object() again
 * for what they hold, one level deeper. All readers share the position m_pos and leave it just
 * after what they read. When one returns false, `out` is untouched, but m_pos may be left inside
 * the broken object, and the failure passes up through every array and dictionary around it.
 */
#include "features/documents/pdf_syntax.h"

namespace orva::features::documents::outline_reader {

namespace {

// Each level costs stack, so a long run of "[" has to fail at a limit rather than exhaust it.
constexpr int kMaxNesting = 64; // arrays and dictionaries inside each other

// These end a token without any space, so "/Type/Page" is two names.
bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool isRegular(char c) {
    return !isSpace(c) && !isDelimiter(c);
}

// The line end that closes a comment is left for the next round, which skips it as space. String
// readers do not call this, so a "%" inside a string is plain text.
void Lexer::skipSpace() {
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (isSpace(c)) {
            ++m_pos;
        } else if (c == '%') {
            while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                ++m_pos;
        } else {
            return;
        }
    }
}

// Matches whole words only: "R" is found in "R]" but not in "RG". On a mismatch only the space
// before the word has been skipped, so the caller can try another word.
bool Lexer::keyword(QByteArrayView word) {
    skipSpace();
    if (m_data.size() - m_pos < word.size() || m_data.sliced(m_pos, word.size()) != word)
        return false;
    const qsizetype end = m_pos + word.size();
    if (end < m_data.size() && isRegular(m_data[end]))
        return false;
    m_pos = end;
    return true;
}

// Takes digits only, and the number must end there: "12" before a space or "]" is read, "12.5" and
// "12a" are not. On failure m_pos stays at the first character after the space.
std::optional<qint64> Lexer::unsignedInteger() {
    skipSpace();
    qsizetype p = m_pos;
    qint64 value = 0;
    while (p < m_data.size() && m_data[p] >= '0' && m_data[p] <= '9') {
        // Checked before the next digit is added, so the value stays far below what a qint64
        // holds.
        if (value > 1'000'000'000'000LL)
            return std::nullopt;
        value = value * 10 + (m_data[p] - '0');
        ++p;
    }
    if (p == m_pos || (p < m_data.size() && isRegular(m_data[p])))
        return std::nullopt;
    m_pos = p;
    return value;
}

// False at the end of the data, beyond the nesting limit, or where no object starts, such as at a
// stray "]".
bool Lexer::object(Obj& out, int depth) {
    skipSpace();
    if (atEnd() || depth > kMaxNesting)
        return false;
    const char c = m_data[m_pos];
    if (c == '/')
        return name(out);
    if (c == '(')
        return literal(out);
    if (c == '<') {
        // One character ahead tells a dictionary "<<" from a hex string "<".
        if (m_pos + 1 < m_data.size() && m_data[m_pos + 1] == '<')
            return dictionary(out, depth);
        return hex(out);
    }
    if (c == '[')
        return arrayOf(out, depth);
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))
        return numberOrRef(out);
    for (const bool truth : {true, false}) {
        if (keyword(truth ? "true" : "false")) {
            out = Obj();
            out.kind = Obj::Kind::boolean;
            out.number = truth ? 1 : 0;
            return true;
        }
    }
    if (keyword("null")) {
        // A default Obj stands for null.
        out = Obj();
        return true;
    }
    return false;
}

// Expects m_pos at the slash. "#" and two hex digits give one byte, so "/A#20B" reads as "A B"; a
// "#" without them is kept as it is. A slash alone is an empty name.
bool Lexer::name(Obj& out) {
    ++m_pos; // the slash
    QByteArray bytes;
    while (m_pos < m_data.size() && isRegular(m_data[m_pos])) {
        char c = m_data[m_pos++];
        if (c == '#' && m_pos + 1 < m_data.size() && hexValue(m_data[m_pos]) >= 0 &&
            hexValue(m_data[m_pos + 1]) >= 0) {
            c = char(hexValue(m_data[m_pos]) * 16 + hexValue(m_data[m_pos + 1]));
            m_pos += 2;
        }
        bytes += c;
    }
    out = Obj();
    out.kind = Obj::Kind::name;
    out.bytes = std::move(bytes);
    return true;
}

bool Lexer::literal(Obj& out) {
    ++m_pos; // the parenthesis
    QByteArray bytes;
    // Balanced parentheses belong to the text: "(a(b)c)" gives "a(b)c". Escaped ones go through
    // the branch for the backslash and are not counted.
    int open = 1;
    while (m_pos < m_data.size()) {
        char c = m_data[m_pos++];
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (--open == 0) {
                out = Obj();
                out.kind = Obj::Kind::string;
                out.bytes = std::move(bytes);
                return true;
            }
        } else if (c == '\\' && m_pos < m_data.size()) {
            c = m_data[m_pos++];
            switch (c) {
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case '\r':
                // A carriage return and line feed together are one line end. The continue goes to
                // the outer loop, so no byte is added.
                if (m_pos < m_data.size() && m_data[m_pos] == '\n')
                    ++m_pos;
                continue; // a line continued
            case '\n':
                continue;
            default:
                // One to three octal digits: "\101" is (1 * 8 + 0) * 8 + 1 = 65, the letter A.
                // Three digits can reach 511, of which the low byte is kept. With any other
                // character only the backslash is dropped.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int i = 0; i < 2 && m_pos < m_data.size() && m_data[m_pos] >= '0' &&
                                    m_data[m_pos] <= '7';
                         ++i)
                        value = value * 8 + (m_data[m_pos++] - '0');
                    c = char(value & 0xff);
                }
            }
        }
        bytes += c;
    }
    return false;
}

bool Lexer::hex(Obj& out) {
    ++m_pos;
    QByteArray bytes;
    // The first digit of a pair waits here; -1 means none is waiting.
    int high = -1;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos++];
        if (c == '>') {
            // An odd last digit counts as if followed by 0, so "<414>" gives the bytes 0x41 and
            // 0x40.
            if (high >= 0)
                bytes += char(high << 4);
            out = Obj();
            out.kind = Obj::Kind::string;
            out.bytes = std::move(bytes);
            return true;
        }
        const int v = hexValue(c);
        if (v < 0) {
            if (isSpace(c))
                continue;
            return false;
        }
        if (high < 0) {
            high = v;
        } else {
            bytes += char(high << 4 | v);
            high = -1;
        }
    }
    return false;
}

bool Lexer::dictionary(Obj& out, int depth) {
    m_pos += 2;
    auto dict = std::make_shared<Dict>();
    for (;;) {
        skipSpace();
        if (atEnd())
            return false;
        if (m_data[m_pos] == '>') {
            if (m_pos + 1 >= m_data.size() || m_data[m_pos + 1] != '>')
                return false;
            m_pos += 2;
            break;
        }
        Obj key;
        // Keys must be names. A key without a value fails below, since ">" alone starts no object.
        if (m_data[m_pos] != '/' || !name(key))
            return false;
        Obj value;
        if (!object(value, depth + 1))
            return false;
        // Entries keep their order in the data, and a repeated key is added again, not merged.
        dict->emplace_back(std::move(key.bytes), std::move(value));
    }
    out = Obj();
    out.kind = Obj::Kind::dict;
    out.dict = std::move(dict);
    return true;
}

bool Lexer::arrayOf(Obj& out, int depth) {
    ++m_pos;
    auto items = std::make_shared<Array>();
    for (;;) {
        skipSpace();
        if (atEnd())
            return false;
        if (m_data[m_pos] == ']') {
            ++m_pos;
            break;
        }
        // Items need no separator beyond what ends a token: "[1 0 R 5]" holds a reference and a
        // number.
        Obj item;
        if (!object(item, depth + 1))
            return false;
        items->push_back(std::move(item));
    }
    out = Obj();
    out.kind = Obj::Kind::array;
    out.array = std::move(items);
    return true;
}

bool Lexer::numberOrRef(Obj& out) {
    const qsizetype start = m_pos;
    // "12 0 R" is a reference; try that first.
    if (const auto num = unsignedInteger()) {
        const qsizetype after = m_pos;
        // The second number is read but not kept. A first number over INT_MAX is not taken as a
        // reference, as it would not fit in num.
        if (unsignedInteger() && keyword("R") && *num <= INT_MAX) {
            out = Obj();
            out.kind = Obj::Kind::ref;
            out.num = int(*num);
            return true;
        }
        // Not a reference, so back to just after the first number: in "[1 2 3]" the 2 has been
        // read while looking for an R and must be read again as an item of its own.
        m_pos = after;
        out = Obj();
        out.kind = Obj::Kind::number;
        out.number = double(*num);
        return true;
    }
    // Signs, fractions such as "-3.5" and integers too long for unsignedInteger() come here. The
    // whole run of regular characters must convert, so "12a" fails.
    m_pos = start;
    qsizetype p = m_pos;
    while (p < m_data.size() && isRegular(m_data[p]))
        ++p;
    bool ok = false;
    const double value = m_data.sliced(m_pos, p - m_pos).toByteArray().toDouble(&ok);
    if (!ok)
        return false;
    m_pos = p;
    out = Obj();
    out.kind = Obj::Kind::number;
    out.number = value;
    return true;
}

} // namespace orva::features::documents::outline_reader
