#include "features/documents/pdf_outline.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace orva::features::documents {

namespace outline_reader {
namespace {

constexpr int kMaxNesting = 64;              // arrays and dictionaries inside each other
constexpr int kMaxXrefSections = 64;         // updates chained by /Prev
constexpr int kMaxRefHops = 16;              // a reference to a reference to ...
constexpr qsizetype kMaxInflated = 32 << 20; // one decoded cross-reference or object stream
constexpr int kMaxNames = 100000;            // named destinations and name-tree nodes

struct Obj;
using Array = std::vector<Obj>;
using Dict = std::vector<std::pair<QByteArray, Obj>>;

struct Obj {
    enum class Kind { null, boolean, number, string, name, array, dict, ref };
    Kind kind = Kind::null;
    double number = 0;
    QByteArray bytes; // a string's bytes or a name without its slash
    int num = 0;      // of a reference
    std::shared_ptr<const Array> array;
    std::shared_ptr<const Dict> dict;

    bool is(Kind k) const { return kind == k; }
    const Obj* get(QByteArrayView key) const {
        if (kind != Kind::dict)
            return nullptr;
        for (const auto& [name, value] : *dict) {
            if (name == key)
                return &value;
        }
        return nullptr;
    }
    bool isName(QByteArrayView name) const { return kind == Kind::name && bytes == name; }
    std::optional<qint64> integer() const {
        if (kind != Kind::number || number != std::floor(number) || std::abs(number) > 1e15)
            return std::nullopt;
        return qint64(number);
    }
};

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}
bool isRegular(char c) {
    return !isSpace(c) && !isDelimiter(c);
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

class Lexer {
public:
    Lexer(QByteArrayView data, qsizetype pos)
        : m_data(data)
        , m_pos(std::clamp<qsizetype>(pos, 0, data.size())) {}

    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = std::clamp<qsizetype>(pos, 0, m_data.size()); }
    bool atEnd() const { return m_pos >= m_data.size(); }

    void skipSpace() {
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

    // A bare word such as "obj" or "trailer", consumed only when it is the whole next token.
    bool keyword(QByteArrayView word) {
        skipSpace();
        if (m_data.size() - m_pos < word.size() || m_data.sliced(m_pos, word.size()) != word)
            return false;
        const qsizetype end = m_pos + word.size();
        if (end < m_data.size() && isRegular(m_data[end]))
            return false;
        m_pos = end;
        return true;
    }

    // A non-negative integer token.
    std::optional<qint64> unsignedInteger() {
        skipSpace();
        qsizetype p = m_pos;
        qint64 value = 0;
        while (p < m_data.size() && m_data[p] >= '0' && m_data[p] <= '9') {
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

    bool object(Obj& out, int depth = 0) {
        skipSpace();
        if (atEnd() || depth > kMaxNesting)
            return false;
        const char c = m_data[m_pos];
        if (c == '/')
            return name(out);
        if (c == '(')
            return literal(out);
        if (c == '<') {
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
            out = Obj();
            return true;
        }
        return false;
    }

private:
    bool name(Obj& out) {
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

    bool literal(Obj& out) {
        ++m_pos; // the parenthesis
        QByteArray bytes;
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
                    if (m_pos < m_data.size() && m_data[m_pos] == '\n')
                        ++m_pos;
                    continue; // a line continued
                case '\n':
                    continue;
                default:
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

    bool hex(Obj& out) {
        ++m_pos;
        QByteArray bytes;
        int high = -1;
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos++];
            if (c == '>') {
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

    bool dictionary(Obj& out, int depth) {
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
            if (m_data[m_pos] != '/' || !name(key))
                return false;
            Obj value;
            if (!object(value, depth + 1))
                return false;
            dict->emplace_back(std::move(key.bytes), std::move(value));
        }
        out = Obj();
        out.kind = Obj::Kind::dict;
        out.dict = std::move(dict);
        return true;
    }

    bool arrayOf(Obj& out, int depth) {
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

    bool numberOrRef(Obj& out) {
        const qsizetype start = m_pos;
        // "12 0 R" is a reference; try that first.
        if (const auto num = unsignedInteger()) {
            const qsizetype after = m_pos;
            if (unsignedInteger() && keyword("R") && *num <= INT_MAX) {
                out = Obj();
                out.kind = Obj::Kind::ref;
                out.num = int(*num);
                return true;
            }
            m_pos = after;
            out = Obj();
            out.kind = Obj::Kind::number;
            out.number = double(*num);
            return true;
        }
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

    QByteArrayView m_data;
    qsizetype m_pos;
};

std::optional<QByteArray> inflateBounded(QByteArrayView input) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    QByteArray out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = ::inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.size() > kMaxInflated) {
            inflateEnd(&stream);
            return std::nullopt;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // a stream cut short: what came out is kept
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END && status != Z_BUF_ERROR)
        return out.isEmpty() ? std::nullopt : std::optional(out);
    return out;
}

// The PNG row filters that cross-reference streams use.
std::optional<QByteArray> unpredict(const QByteArray& data, int columns, int colors, int bits) {
    const qint64 bytesPerPixel = std::max<qint64>(1, (qint64(colors) * bits + 7) / 8);
    const qint64 rowBytes = (qint64(columns) * colors * bits + 7) / 8;
    if (rowBytes <= 0 || rowBytes > (1 << 20))
        return std::nullopt;
    QByteArray out;
    QByteArray previous(rowBytes, '\0');
    for (qint64 at = 0; at + 1 + rowBytes <= data.size(); at += 1 + rowBytes) {
        const int filter = quint8(data[at]);
        QByteArray row = data.mid(at + 1, rowBytes);
        for (qint64 i = 0; i < rowBytes; ++i) {
            const int left = i >= bytesPerPixel ? quint8(row[i - bytesPerPixel]) : 0;
            const int up = quint8(previous[i]);
            const int upLeft = i >= bytesPerPixel ? quint8(previous[i - bytesPerPixel]) : 0;
            int add = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                add = left;
                break;
            case 2:
                add = up;
                break;
            case 3:
                add = (left + up) / 2;
                break;
            case 4: {
                const int p = left + up - upLeft;
                const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                break;
            }
            default:
                return std::nullopt;
            }
            row[i] = char(quint8(row[i]) + add);
        }
        out += row;
        previous = row;
    }
    return out;
}

// Text strings: UTF-16BE or UTF-8 with a byte-order mark, else PDFDocEncoding.
QString textString(const QByteArray& bytes) {
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0xfe && quint8(bytes[1]) == 0xff) {
        QString out;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            out += QChar(char16_t(quint8(bytes[i]) << 8 | quint8(bytes[i + 1])));
        return out;
    }
    if (bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes.mid(3));
    static const char16_t low[8] = {0x02d8, 0x02c7, 0x02c6, 0x02d9, 0x02dd, 0x02db, 0x02da, 0x02dc};
    static const char16_t high[33] = {
        0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203a, 0x2212,
        0x2030, 0x201e, 0x201c, 0x201d, 0x2018, 0x2019, 0x201a, 0x2122, 0xfb01, 0xfb02, 0x0141,
        0x0152, 0x0160, 0x0178, 0x017d, 0x0131, 0x0142, 0x0153, 0x0161, 0x017e, 0xfffd, 0x20ac};
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const int b = quint8(c);
        if (b >= 0x18 && b <= 0x1f)
            out += QChar(low[b - 0x18]);
        else if (b >= 0x80 && b <= 0xa0)
            out += QChar(high[b - 0x80]);
        else
            out += QChar(char16_t(b));
    }
    return out;
}

class PdfFile {
public:
    explicit PdfFile(const QByteArray& data)
        : m_data(data) {}

    // Reads the cross-reference data (repairing by a scan when it is broken). False when the
    // file cannot be read or is encrypted.
    bool open() {
        if (!readXref() || !m_trailer.get("Root")) {
            m_xref.clear();
            m_trailer = Obj();
            scan();
        }
        if (!m_trailer.get("Root") || m_trailer.get("Encrypt"))
            return false;
        return true;
    }

    const Obj& trailer() const { return m_trailer; }

    // Follows references (a bounded number of hops); null for what cannot be read.
    Obj resolve(const Obj& value) {
        Obj current = value;
        for (int hop = 0; current.is(Obj::Kind::ref); ++hop) {
            if (hop >= kMaxRefHops)
                return {};
            current = object(current.num);
        }
        return current;
    }

    Obj object(int num) {
        if (const auto it = m_cache.constFind(num); it != m_cache.constEnd())
            return *it;
        if (m_resolving.contains(num))
            return {}; // an object defined through itself
        m_resolving.insert(num);
        Obj out = load(num);
        m_resolving.remove(num);
        m_cache.insert(num, out);
        return out;
    }

private:
    struct Entry {
        int type = 0;     // 0 free, 1 at an offset, 2 inside an object stream
        qint64 field = 0; // offset, or the object stream's number
        int index = 0;    // within the object stream
    };
    struct Stream {
        Obj dict;
        QByteArrayView raw;
    };
    struct ObjectStream {
        QByteArray data;
        QList<std::pair<int, qint64>> offsets; // (number, offset) from /First
    };

    Obj load(int num) {
        const auto it = m_xref.constFind(num);
        if (it == m_xref.constEnd())
            return {};
        if (it->type == 1) {
            Stream s;
            if (indirectAt(it->field, num, s))
                return s.dict;
            // A wrong offset: the scan finds where the object really is.
            scanOnce();
            const auto found = m_scanned.constFind(num);
            if (found != m_scanned.constEnd() && *found != it->field && indirectAt(*found, num, s))
                return s.dict;
            return {};
        }
        if (it->type == 2)
            return compressed(int(it->field), it->index, num);
        return {};
    }

    Obj compressed(int streamNum, int index, int num) {
        auto holder = m_objectStreams.value(streamNum);
        if (!holder) {
            holder = std::make_shared<ObjectStream>();
            m_objectStreams.insert(streamNum, holder);
            const auto entry = m_xref.value(streamNum);
            Stream s;
            if (entry.type != 1 || !indirectAt(entry.field, streamNum, s, true))
                return {};
            const auto data = decode(s);
            const auto count = s.dict.get("N") ? s.dict.get("N")->integer() : std::nullopt;
            const auto first = s.dict.get("First") ? s.dict.get("First")->integer() : std::nullopt;
            if (!data || !count || !first || *count < 0 || *count > 1'000'000)
                return {};
            holder->data = *data;
            Lexer header(holder->data, 0);
            for (qint64 i = 0; i < *count; ++i) {
                const auto n = header.unsignedInteger();
                const auto at = header.unsignedInteger();
                if (!n || !at || *n > INT_MAX)
                    break;
                holder->offsets.append({int(*n), *first + *at});
            }
        }
        if (index < 0 || index >= holder->offsets.size() || holder->offsets[index].first != num)
            return {};
        Lexer lexer(holder->data, holder->offsets[index].second);
        Obj out;
        return lexer.object(out) ? out : Obj();
    }

    // "num gen obj" at `offset` and its object; with `withStream`, a stream's raw bytes too.
    bool indirectAt(qint64 offset, std::optional<int> num, Stream& out, bool withStream = false) {
        if (offset < 0 || offset >= m_data.size())
            return false;
        Lexer lexer(m_data, offset);
        const auto n = lexer.unsignedInteger();
        if (!n || (num && *n != *num) || !lexer.unsignedInteger() || !lexer.keyword("obj"))
            return false;
        if (!lexer.object(out.dict))
            return false;
        if (!withStream)
            return true;
        if (!lexer.keyword("stream"))
            return false;
        qsizetype start = lexer.pos();
        if (start < m_data.size() && m_data[start] == '\r')
            ++start;
        if (start < m_data.size() && m_data[start] == '\n')
            ++start;
        std::optional<qint64> length;
        if (const Obj* declared = out.dict.get("Length")) {
            // A length given by reference is read from its object, never through this one.
            length = declared->is(Obj::Kind::ref) && declared->num != *n
                         ? resolve(*declared).integer()
                         : declared->integer();
        }
        if (length && *length >= 0 && start + *length <= m_data.size()) {
            Lexer after(m_data, start + *length);
            if (after.keyword("endstream")) {
                out.raw = QByteArrayView(m_data).sliced(start, *length);
                return true;
            }
        }
        const qsizetype end = m_data.indexOf("endstream", start);
        if (end < 0)
            return false;
        qsizetype stop = end;
        if (stop > start && m_data[stop - 1] == '\n')
            --stop;
        if (stop > start && m_data[stop - 1] == '\r')
            --stop;
        out.raw = QByteArrayView(m_data).sliced(start, stop - start);
        return true;
    }

    std::optional<QByteArray> decode(const Stream& s) {
        Obj filter = s.dict.get("Filter") ? resolve(*s.dict.get("Filter")) : Obj();
        Obj parms = s.dict.get("DecodeParms") ? resolve(*s.dict.get("DecodeParms")) : Obj();
        if (filter.is(Obj::Kind::array)) {
            if (filter.array->size() > 1)
                return std::nullopt;
            filter = filter.array->empty() ? Obj() : filter.array->front();
            if (parms.is(Obj::Kind::array))
                parms = parms.array->empty() ? Obj() : resolve(parms.array->front());
        }
        if (filter.is(Obj::Kind::null))
            return QByteArray(s.raw.data(), s.raw.size());
        if (!filter.isName("FlateDecode") && !filter.isName("Fl"))
            return std::nullopt;
        auto data = inflateBounded(s.raw);
        if (!data)
            return std::nullopt;
        const auto param = [&parms](QByteArrayView key, qint64 fallback) {
            const Obj* v = parms.get(key);
            return v && v->integer() ? *v->integer() : fallback;
        };
        const qint64 predictor = param("Predictor", 1);
        if (predictor <= 1)
            return data;
        if (predictor < 10)
            return std::nullopt; // the TIFF predictor; not used for these streams in practice
        const qint64 columns = param("Columns", 1), colors = param("Colors", 1),
                     bits = param("BitsPerComponent", 8);
        if (columns < 1 || columns > 1 << 16 || colors < 1 || colors > 32 ||
            (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
            return std::nullopt;
        return unpredict(*data, int(columns), int(colors), int(bits));
    }

    void insert(int num, Entry entry) {
        if (num >= 0 && !m_xref.contains(num))
            m_xref.insert(num, entry); // the newest section comes first and wins
    }

    bool readXref() {
        const qsizetype tail = std::max<qsizetype>(0, m_data.size() - 2048);
        const qsizetype at = m_data.lastIndexOf("startxref");
        if (at < tail || at < 0)
            return false;
        Lexer lexer(m_data, at + 9);
        auto offset = lexer.unsignedInteger();
        if (!offset)
            return false;
        QSet<qint64> seen;
        bool first = true;
        while (offset && !seen.contains(*offset) && seen.size() < kMaxXrefSections) {
            seen.insert(*offset);
            Obj trailer;
            if (!xrefSection(*offset, trailer))
                return !first && m_trailer.get("Root");
            if (first)
                m_trailer = trailer;
            else if (!m_trailer.get("Root") && trailer.get("Root"))
                m_trailer = trailer;
            first = false;
            const Obj* prev = trailer.get("Prev");
            offset = prev ? prev->integer() : std::nullopt;
        }
        return true;
    }

    bool xrefSection(qint64 offset, Obj& trailer) {
        if (offset < 0 || offset >= m_data.size())
            return false;
        Lexer lexer(m_data, offset);
        if (!lexer.keyword("xref"))
            return xrefStream(offset, trailer);
        QList<std::pair<int, Entry>> entries;
        for (;;) {
            const qsizetype mark = lexer.pos();
            const auto start = lexer.unsignedInteger();
            const auto count = start ? lexer.unsignedInteger() : std::nullopt;
            if (!start || !count) {
                lexer.seek(mark);
                break;
            }
            for (qint64 i = 0; i < *count; ++i) {
                const auto field = lexer.unsignedInteger();
                const auto gen = lexer.unsignedInteger();
                const bool used = lexer.keyword("n");
                if (!field || !gen || (!used && !lexer.keyword("f")))
                    return false;
                if (*start + i <= INT_MAX)
                    entries.append({int(*start + i), Entry{used ? 1 : 0, *field, 0}});
            }
        }
        if (!lexer.keyword("trailer") || !lexer.object(trailer) || !trailer.is(Obj::Kind::dict))
            return false;
        // A hybrid file lists its compressed objects in a stream beside the table.
        if (const Obj* stream = trailer.get("XRefStm"); stream && stream->integer()) {
            Obj ignored;
            xrefStream(*stream->integer(), ignored);
        }
        for (const auto& [num, entry] : entries)
            insert(num, entry);
        return true;
    }

    bool xrefStream(qint64 offset, Obj& trailer) {
        Stream s;
        if (!indirectAt(offset, std::nullopt, s, true) || !s.dict.get("Type") ||
            !s.dict.get("Type")->isName("XRef"))
            return false;
        const Obj* widths = s.dict.get("W");
        if (!widths || !widths->is(Obj::Kind::array) || widths->array->size() != 3)
            return false;
        int w[3];
        for (int i = 0; i < 3; ++i) {
            const auto v = (*widths->array)[i].integer();
            if (!v || *v < 0 || *v > 8)
                return false;
            w[i] = int(*v);
        }
        const int rowBytes = w[0] + w[1] + w[2];
        const auto data = decode(s);
        if (!data || rowBytes == 0)
            return false;
        QList<std::pair<qint64, qint64>> ranges;
        if (const Obj* index = s.dict.get("Index"); index && index->is(Obj::Kind::array)) {
            for (size_t i = 0; i + 1 < index->array->size(); i += 2) {
                const auto start = (*index->array)[i].integer();
                const auto count = (*index->array)[i + 1].integer();
                if (start && count && *start >= 0 && *count >= 0)
                    ranges.append({*start, *count});
            }
        } else if (const Obj* size = s.dict.get("Size"); size && size->integer()) {
            ranges.append({0, *size->integer()});
        }
        qsizetype at = 0;
        const auto field = [&](int width, qint64 fallback) {
            if (width == 0)
                return fallback;
            qint64 v = 0;
            for (int i = 0; i < width; ++i)
                v = v << 8 | quint8((*data)[at++]);
            return v;
        };
        for (const auto& [start, count] : ranges) {
            for (qint64 i = 0; i < count; ++i) {
                if (at + rowBytes > data->size())
                    break;
                const qint64 type = field(w[0], 1);
                const qint64 a = field(w[1], 0);
                const qint64 b = field(w[2], 0);
                if (start + i <= INT_MAX && type >= 0 && type <= 2)
                    insert(int(start + i), Entry{int(type), a, int(b)});
            }
        }
        trailer = s.dict;
        return true;
    }

    // Every "num gen obj" in the file, the last of each number winning.
    void scanOnce() {
        if (m_scannedDone)
            return;
        m_scannedDone = true;
        const QByteArrayView data(m_data);
        for (qsizetype at = data.indexOf("obj"); at >= 0; at = data.indexOf("obj", at + 3)) {
            if (at + 3 < data.size() && isRegular(data[at + 3]))
                continue;
            qsizetype p = at;
            const auto digitsBack = [&] {
                const qsizetype end = p;
                while (p > 0 && data[p - 1] >= '0' && data[p - 1] <= '9')
                    --p;
                return end - p;
            };
            const auto spaceBack = [&] {
                const qsizetype end = p;
                while (p > 0 && isSpace(data[p - 1]))
                    --p;
                return end - p;
            };
            if (!spaceBack() || !digitsBack() || !spaceBack() || !digitsBack())
                continue;
            if (p > 0 && isRegular(data[p - 1]))
                continue;
            Lexer lexer(data, p);
            const auto num = lexer.unsignedInteger();
            if (num && *num <= INT_MAX)
                m_scanned.insert(int(*num), p);
        }
    }

    // Repairs a file whose cross-reference data cannot be read: objects by a scan, the
    // trailer from the last "trailer" dictionary or, failing that, the last catalogue.
    void scan() {
        scanOnce();
        for (auto it = m_scanned.constBegin(); it != m_scanned.constEnd(); ++it)
            m_xref.insert(it.key(), Entry{1, it.value(), 0});
        const qsizetype at = m_data.lastIndexOf("trailer");
        if (at >= 0) {
            Lexer lexer(m_data, at + 7);
            Obj trailer;
            if (lexer.object(trailer) && trailer.get("Root"))
                m_trailer = trailer;
        }
        if (m_trailer.get("Root"))
            return;
        qsizetype best = -1;
        int catalog = -1;
        for (auto it = m_scanned.constBegin(); it != m_scanned.constEnd(); ++it) {
            Stream s;
            if (it.value() > best && indirectAt(it.value(), it.key(), s) && s.dict.get("Type") &&
                s.dict.get("Type")->isName("Catalog")) {
                best = it.value();
                catalog = it.key();
            }
        }
        if (catalog < 0)
            return;
        Obj root;
        root.kind = Obj::Kind::ref;
        root.num = catalog;
        auto dict = std::make_shared<Dict>();
        dict->emplace_back(QByteArray("Root"), root);
        m_trailer.kind = Obj::Kind::dict;
        m_trailer.dict = std::move(dict);
    }

    const QByteArray& m_data;
    QHash<int, Entry> m_xref;
    Obj m_trailer;
    QHash<int, Obj> m_cache;
    QSet<int> m_resolving;
    QHash<int, std::shared_ptr<ObjectStream>> m_objectStreams;
    QHash<int, qsizetype> m_scanned;
    bool m_scannedDone = false;
};

class OutlineWalk {
public:
    OutlineWalk(PdfFile& file, PdfOutlineLimits limits)
        : m_file(file)
        , m_limits(limits) {}

    QList<ui::BookTocEntry> run() {
        const Obj root = m_file.resolve(*m_file.trailer().get("Root"));
        const Obj* outlines = root.get("Outlines");
        if (!outlines)
            return {};
        m_root = root;
        const Obj top = m_file.resolve(*outlines);
        if (const Obj* first = top.get("First"))
            walk(*first, 0);
        return m_out;
    }

private:
    // One level from `item` along /Next, each item's children before its next sibling.
    // Recursion only goes down, and no deeper than the depth bound.
    void walk(const Obj& item, int depth) {
        Obj current = item;
        while (!m_ended && current.is(Obj::Kind::ref)) {
            if (m_visited.contains(current.num) || m_visited.size() >= m_limits.maxItems) {
                m_ended = true; // a cycle, or more items than we read
                return;
            }
            m_visited.insert(current.num);
            const Obj node = m_file.object(current.num);
            if (!node.is(Obj::Kind::dict)) {
                m_ended = true;
                return;
            }
            const Obj* titleObj = node.get("Title");
            const Obj title = titleObj ? m_file.resolve(*titleObj) : Obj();
            const QString text =
                title.is(Obj::Kind::string) ? textString(title.bytes).trimmed() : QString();
            if (!text.isEmpty()) {
                const int page = destinationPage(node);
                if (page >= 0)
                    m_out.append(ui::BookTocEntry{text, page, std::min(depth, 2)});
            }
            if (const Obj* first = node.get("First"); first && depth + 1 < m_limits.maxDepth)
                walk(*first, depth + 1);
            const Obj* next = node.get("Next");
            current = next ? *next : Obj();
        }
    }

    int destinationPage(const Obj& node) {
        Obj dest;
        if (const Obj* d = node.get("Dest")) {
            dest = m_file.resolve(*d);
        } else if (const Obj* a = node.get("A")) {
            const Obj action = m_file.resolve(*a);
            const Obj* kind = action.get("S");
            const Obj* d = action.get("D");
            if (!kind || !kind->isName("GoTo") || !d)
                return -1;
            dest = m_file.resolve(*d);
        } else {
            return -1;
        }
        if (dest.is(Obj::Kind::name) || dest.is(Obj::Kind::string))
            dest = named(dest);
        if (dest.is(Obj::Kind::dict)) // a named destination may wrap its array in /D
            dest = dest.get("D") ? m_file.resolve(*dest.get("D")) : Obj();
        if (!dest.is(Obj::Kind::array) || dest.array->empty())
            return -1;
        const Obj& target = dest.array->front();
        if (target.is(Obj::Kind::ref)) {
            pages();
            return m_pages.value(target.num, -1);
        }
        if (const auto index = target.integer(); index && *index >= 0 && *index <= INT_MAX)
            return int(*index);
        return -1;
    }

    // Object number -> page index, from the page tree walked in order once.
    void pages() {
        if (m_pagesRead)
            return;
        m_pagesRead = true;
        const Obj* tree = m_root.get("Pages");
        if (!tree || !tree->is(Obj::Kind::ref))
            return;
        QSet<int> seen;
        std::vector<int> stack{tree->num};
        int index = 0;
        while (!stack.empty() && seen.size() < m_limits.maxPages) {
            const int num = stack.back();
            stack.pop_back();
            if (seen.contains(num))
                continue;
            seen.insert(num);
            const Obj node = m_file.object(num);
            const Obj* kids = node.get("Kids");
            const Obj list = kids ? m_file.resolve(*kids) : Obj();
            if (!list.is(Obj::Kind::array)) {
                if (node.is(Obj::Kind::dict))
                    m_pages.insert(num, index++);
                continue;
            }
            for (auto it = list.array->rbegin(); it != list.array->rend(); ++it) {
                if (it->is(Obj::Kind::ref) && !seen.contains(it->num))
                    stack.push_back(it->num);
            }
        }
    }

    Obj named(const Obj& key) {
        if (!m_namesRead) {
            m_namesRead = true;
            if (const Obj* dests = m_root.get("Dests")) {
                const Obj dict = m_file.resolve(*dests);
                if (dict.is(Obj::Kind::dict)) {
                    for (const auto& [name, value] : *dict.dict) {
                        if (m_names.size() >= kMaxNames)
                            break;
                        m_names.insert(name, value);
                    }
                }
            }
            if (const Obj* names = m_root.get("Names")) {
                const Obj tree = m_file.resolve(*names);
                nameTree(tree.get("Dests"));
            }
        }
        return m_file.resolve(m_names.value(key.bytes));
    }

    void nameTree(const Obj* top) {
        if (!top)
            return;
        QSet<int> seen;
        int nodes = 0;
        std::vector<Obj> stack{*top};
        while (!stack.empty() && ++nodes <= kMaxNames && m_names.size() < kMaxNames) {
            const Obj link = stack.back();
            stack.pop_back();
            if (link.is(Obj::Kind::ref)) {
                if (seen.contains(link.num))
                    continue;
                seen.insert(link.num);
            }
            const Obj node = m_file.resolve(link);
            if (const Obj* n = node.get("Names")) {
                const Obj list = m_file.resolve(*n);
                if (list.is(Obj::Kind::array)) {
                    for (size_t i = 0; i + 1 < list.array->size(); i += 2) {
                        const Obj& name = (*list.array)[i];
                        if (name.is(Obj::Kind::string) && !m_names.contains(name.bytes))
                            m_names.insert(name.bytes, (*list.array)[i + 1]);
                    }
                }
            }
            if (const Obj* k = node.get("Kids")) {
                const Obj kids = m_file.resolve(*k);
                if (kids.is(Obj::Kind::array)) {
                    for (const Obj& kid : *kids.array) {
                        if (kid.is(Obj::Kind::ref) || kid.is(Obj::Kind::dict))
                            stack.push_back(kid); // direct ones cannot form a cycle
                    }
                }
            }
        }
    }

    PdfFile& m_file;
    PdfOutlineLimits m_limits;
    Obj m_root;
    QList<ui::BookTocEntry> m_out;
    QSet<int> m_visited;
    bool m_ended = false;
    QHash<int, int> m_pages;
    bool m_pagesRead = false;
    QHash<QByteArray, Obj> m_names;
    bool m_namesRead = false;
};

} // namespace
} // namespace outline_reader

QList<ui::BookTocEntry> readPdfOutline(const QByteArray& pdf, PdfOutlineLimits limits) {
    outline_reader::PdfFile file(pdf);
    if (!file.open())
        return {};
    return outline_reader::OutlineWalk(file, limits).run();
}

} // namespace orva::features::documents
