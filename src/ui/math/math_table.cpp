/*
 * Decodes the bytes of an OpenType MATH table into a MathTable: layout constants, and hashes keyed
 * by glyph id for italics corrections, accent positions, kerns and stretchy constructions.
 * MathTable::parse walks down from the header, and TableReader::sub turns each stored offset into
 * an absolute position, or -1, which the read functions take as an absent subtable. Glyph records
 * are matched to glyphs by their place in a coverage table. Numbers stay unscaled, as the font
 * stores them.
 */
#include "ui/math/math_table.h"

#include <algorithm>

namespace orva::math {

namespace {

// Big-endian reads that answer 0 outside the data, so a malformed table cannot read past it.
class TableReader {
public:
    // Borrows the bytes without owning them, so the array must outlive the reader and stay
    // unmodified.
    explicit TableReader(const QByteArray& data)
        : m_data(reinterpret_cast<const uchar*>(data.constData()))
        , m_size(data.size()) {}

    // Comparing length with the room left avoids the overflow that offset + length could cause.
    // With 10 bytes, offset 8 and length 4 fail because 4 > 2.
    bool has(qsizetype offset, qsizetype length) const {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }
    quint16 u16(qsizetype offset) const {
        if (!has(offset, 2))
            return 0;
        return quint16((m_data[offset] << 8) | m_data[offset + 1]);
    }
    qint16 s16(qsizetype offset) const { return qint16(u16(offset)); }

    // An offset field relative to `base`; 0 (none) or out of range gives -1.
    qsizetype sub(qsizetype base, qsizetype field) const {
        // `field` is an absolute position; only the value stored there is relative to `base`.
        const quint16 off = u16(field);
        if (off == 0 || !has(base + off, 2))
            return -1;
        return base + off;
    }

private:
    const uchar* m_data;
    qsizetype m_size;
};

// A MathValueRecord is a value and a device-table offset; only the value is used.
constexpr int kValueRecord = 4;

// Glyph ids of a coverage table, in coverage-index order.
QList<quint32> readCoverage(const TableReader& r, qsizetype at) {
    // A glyph's position in the list is its coverage index, which callers use to find its record.
    QList<quint32> glyphs;
    if (at < 0)
        return glyphs;
    const quint16 format = r.u16(at);
    const quint16 count = r.u16(at + 2);
    if (format == 1) {
        if (!r.has(at + 4, qsizetype(count) * 2))
            return glyphs;
        glyphs.reserve(count);
        for (int i = 0; i < count; ++i)
            glyphs.append(r.u16(at + 4 + i * 2));
    } else if (format == 2) {
        if (!r.has(at + 4, qsizetype(count) * 6))
            return glyphs;
        for (int i = 0; i < count; ++i) {
            const qsizetype rec = at + 4 + i * 6;
            const quint16 start = r.u16(rec), end = r.u16(rec + 2), index = r.u16(rec + 4);
            if (end < start)
                continue;
            const qsizetype last = qsizetype(index) + (end - start);
            // Glyph ids have 16 bits, so no valid index reaches 65536. This also bounds the list:
            // index 65000 with a span of 1000 is skipped.
            if (last >= 65536)
                continue;
            // Indexes that no range has filled yet hold 0xFFFF, which keeps later glyphs at their
            // own index.
            if (glyphs.size() <= last)
                glyphs.resize(last + 1, 0xFFFF);
            // `g` is an int because a 16-bit counter would wrap and never pass an end of 0xFFFF.
            for (int g = start; g <= end; ++g)
                glyphs[index + (g - start)] = quint32(g);
        }
    }
    return glyphs;
}

// Coverage + count + value records, the shape of the italics and accent-attachment tables.
void readValueTable(const TableReader& r, qsizetype at, QHash<quint32, int>& out) {
    if (at < 0)
        return;
    const QList<quint32> glyphs = readCoverage(r, r.sub(at, at));
    // Taking the smaller count pairs each record read with a glyph when the two disagree.
    const int count = std::min<int>(r.u16(at + 2), int(glyphs.size()));
    if (!r.has(at + 4, qsizetype(count) * kValueRecord))
        return;
    for (int i = 0; i < count; ++i)
        out.insert(glyphs[i], r.s16(at + 4 + i * kValueRecord));
}

MathKern readKern(const TableReader& r, qsizetype at) {
    MathKern kern;
    if (at < 0)
        return kern;
    const int n = r.u16(at);
    // n heights divide the range into n + 1 bands, each with a value. For n = 2 there are five
    // records: two heights, then three values.
    if (!r.has(at + 2, qsizetype(2 * n + 1) * kValueRecord))
        return kern;
    for (int i = 0; i < n; ++i)
        kern.heights.append(r.s16(at + 2 + i * kValueRecord));
    for (int i = 0; i <= n; ++i)
        kern.values.append(r.s16(at + 2 + (n + i) * kValueRecord));
    return kern;
}

void readKernInfo(const TableReader& r, qsizetype at, QHash<quint32, MathKernInfo>& out) {
    if (at < 0)
        return;
    const QList<quint32> glyphs = readCoverage(r, r.sub(at, at));
    const int count = std::min<int>(r.u16(at + 2), int(glyphs.size()));
    if (!r.has(at + 4, qsizetype(count) * 8))
        return;
    for (int i = 0; i < count; ++i) {
        // Four 16-bit offsets, one for each corner, counted from the start of the whole table and
        // not from this record. An absent corner gets an empty kern, which reads as 0.
        const qsizetype rec = at + 4 + i * 8;
        MathKernInfo info;
        info.topRight = readKern(r, r.sub(at, rec));
        info.topLeft = readKern(r, r.sub(at, rec + 2));
        info.bottomRight = readKern(r, r.sub(at, rec + 4));
        info.bottomLeft = readKern(r, r.sub(at, rec + 6));
        out.insert(glyphs[i], info);
    }
}

GlyphConstruction readConstruction(const TableReader& r, qsizetype at) {
    GlyphConstruction c;
    if (at < 0)
        return c;
    // Variants keep the font's order, which matters because stretching takes the first one that is
    // long enough.
    const int variantCount = r.u16(at + 2);
    if (r.has(at + 4, qsizetype(variantCount) * 4)) {
        for (int i = 0; i < variantCount; ++i)
            c.variants.append({r.u16(at + 4 + i * 4), r.u16(at + 6 + i * 4)});
    }
    const qsizetype assembly = r.sub(at, at);
    if (assembly >= 0) {
        c.assemblyItalic = r.s16(assembly);
        // The part count follows the 4-byte italics value, and the 10-byte part records start at
        // byte 6. Bit 0 of a part's flags marks an extender.
        const int partCount = r.u16(assembly + kValueRecord);
        const qsizetype parts = assembly + kValueRecord + 2;
        if (r.has(parts, qsizetype(partCount) * 10)) {
            for (int i = 0; i < partCount; ++i) {
                const qsizetype p = parts + i * 10;
                c.parts.append(
                    {r.u16(p), r.u16(p + 2), r.u16(p + 4), r.u16(p + 6), (r.u16(p + 8) & 1) != 0});
            }
        }
    }
    return c;
}

void readConstructions(const TableReader& r, qsizetype base, qsizetype coverageField,
                       qsizetype offsetsAt, int count, QHash<quint32, GlyphConstruction>& out) {
    const QList<quint32> glyphs = readCoverage(r, r.sub(base, coverageField));
    count = std::min<int>(count, int(glyphs.size()));
    if (!r.has(offsetsAt, qsizetype(count) * 2))
        return;
    for (int i = 0; i < count; ++i)
        out.insert(glyphs[i], readConstruction(r, r.sub(base, offsetsAt + i * 2)));
}

} // namespace

int MathKern::at(int height) const {
    if (values.isEmpty())
        return 0;
    // Heights are expected in ascending order, and a height equal to a boundary belongs to the
    // band above. With heights 100 and 300, 99 picks value 0, 100 value 1 and 300 value 2.
    int i = 0;
    while (i < heights.size() && height >= heights[i])
        ++i;
    return values[std::min<qsizetype>(i, values.size() - 1)];
}

MathTable MathTable::parse(const QByteArray& data) {
    MathTable t;
    const TableReader r(data);
    if (!r.has(0, 10) || r.u16(0) != 1)
        return t;

    const qsizetype constants = r.sub(0, 4);
    // 8 + 204 + 2 = 214 bytes, checked at once before the loop.
    constexpr int kConstantBytes = 4 * 2 + 51 * kValueRecord + 2;
    if (constants < 0 || !r.has(constants, kConstantBytes))
        return t;
    // MathConstant has to list the constants in the table's order, as the index alone gives the
    // position: constant 4 is at byte 8, constant 5 at byte 12.
    for (int i = 0; i < int(MathConstant::count); ++i) {
        qsizetype at;
        if (i < 4)
            at = constants + i * 2;
        else if (i < int(MathConstant::radicalDegreeBottomRaisePercent))
            at = constants + 8 + (i - 4) * kValueRecord;
        else
            at = constants + 8 + 51 * kValueRecord;
        // Constants 2 and 3 are unsigned in the format; read as signed, values above 32767 would
        // turn negative.
        t.constants[std::size_t(i)] = (i == 2 || i == 3) ? int(r.u16(at)) : int(r.s16(at));
    }
    // The constants alone decide validity. The glyph data and variants below are optional, and
    // their hashes gain nothing when they are absent.
    t.valid = true;

    const qsizetype glyphInfo = r.sub(0, 6);
    if (glyphInfo >= 0) {
        readValueTable(r, r.sub(glyphInfo, glyphInfo), t.italicsCorrection);
        readValueTable(r, r.sub(glyphInfo, glyphInfo + 2), t.topAccentAttachment);
        for (quint32 g : readCoverage(r, r.sub(glyphInfo, glyphInfo + 4)))
            t.extendedShapes.insert(g);
        readKernInfo(r, r.sub(glyphInfo, glyphInfo + 6), t.kerns);
    }

    const qsizetype variants = r.sub(0, 8);
    if (variants >= 0) {
        t.minConnectorOverlap = r.u16(variants);
        const int vertCount = r.u16(variants + 6);
        const int horizCount = r.u16(variants + 8);
        readConstructions(r, variants, variants + 2, variants + 10, vertCount, t.vertical);
        // The horizontal offsets follow the vertical ones, so their start depends on the stored
        // vertical count: with 3 vertical glyphs it is byte 16.
        readConstructions(r, variants, variants + 4, variants + 10 + vertCount * 2, horizCount,
                          t.horizontal);
    }
    return t;
}

} // namespace orva::math
