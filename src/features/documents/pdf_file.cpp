#include "features/documents/pdf_file.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace orva::features::documents::outline_reader {

namespace {

constexpr int kMaxXrefSections = 64;         // updates chained by /Prev
constexpr int kMaxRefHops = 16;              // a reference to a reference to ...
constexpr qsizetype kMaxInflated = 32 << 20; // one decoded cross-reference or object stream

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

} // namespace

bool PdfFile::open() {
    if (!readXref() || !m_trailer.get("Root")) {
        m_xref.clear();
        m_trailer = Obj();
        scan();
    }
    if (!m_trailer.get("Root") || m_trailer.get("Encrypt"))
        return false;
    return true;
}

Obj PdfFile::resolve(const Obj& value) {
    Obj current = value;
    for (int hop = 0; current.is(Obj::Kind::ref); ++hop) {
        if (hop >= kMaxRefHops)
            return {};
        current = object(current.num);
    }
    return current;
}

Obj PdfFile::object(int num) {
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

Obj PdfFile::load(int num) {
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

Obj PdfFile::compressed(int streamNum, int index, int num) {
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

bool PdfFile::indirectAt(qint64 offset, std::optional<int> num, Stream& out, bool withStream) {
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
        length = declared->is(Obj::Kind::ref) && declared->num != *n ? resolve(*declared).integer()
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

std::optional<QByteArray> PdfFile::decode(const Stream& s) {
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

void PdfFile::insert(int num, Entry entry) {
    if (num >= 0 && !m_xref.contains(num))
        m_xref.insert(num, entry); // the newest section comes first and wins
}

bool PdfFile::readXref() {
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

bool PdfFile::xrefSection(qint64 offset, Obj& trailer) {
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

bool PdfFile::xrefStream(qint64 offset, Obj& trailer) {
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

void PdfFile::scanOnce() {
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

void PdfFile::scan() {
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

} // namespace orva::features::documents::outline_reader
