/*
 * Loads an OpenType font that has a MATH table and answers glyph, metric and raw-font queries from
 * it. Loading from a file or from the system's folders ends in fromData, which rejects data
 * lacking a usable table. The instance is handed out as const, and its queries fill mutable caches
 * on first use.
 */
#include "ui/math/math_font.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cmath>

namespace orva::math {

namespace {

// Below the system's data folders; Latin Modern first as it reads like the TeX the content
// was written for.
const char* const kCandidateFiles[] = {
    "texmf/fonts/opentype/public/lm-math/latinmodern-math.otf",
    "fonts/opentype/lmodern/latinmodern-math.otf",
    "texmf/fonts/opentype/public/tex-gyre-math/texgyretermes-math.otf",
    "texmf/fonts/opentype/public/tex-gyre-math/texgyrepagella-math.otf",
    "fonts/opentype/stix-word/STIXMath-Regular.otf",
};

} // namespace

std::shared_ptr<const MathFont> MathFont::fromData(const QByteArray& data) {
    QRawFont probe(data, 1000, QFont::PreferNoHinting);
    if (!probe.isValid())
        return nullptr;
    MathTable table = MathTable::parse(probe.fontTable("MATH"));
    if (!table.valid)
        return nullptr;
    auto font = std::shared_ptr<MathFont>(new MathFont);
    font->m_unitsPerEm = probe.unitsPerEm() > 0 ? probe.unitsPerEm() : 1000;
    // With the pixel size equal to the units per em, one pixel is one design unit: in a font of
    // 1000 units, an advance of 500 units reads as 500.
    probe.setPixelSize(font->m_unitsPerEm);
    font->m_design = probe;
    font->m_table = std::move(table);
    return font;
}

std::shared_ptr<const MathFont> MathFont::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return fromData(file.readAll());
}

QStringList MathFont::candidatePaths() {
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const char* fallback : {"/usr/share", "/usr/local/share"}) {
        if (!dirs.contains(QLatin1String(fallback)))
            dirs.append(QLatin1String(fallback));
    }
    QStringList paths;
    // Files are the outer loop, so a preferred font in a later folder still comes before a less
    // preferred one in an earlier folder.
    for (const char* file : kCandidateFiles) {
        for (const QString& dir : dirs)
            paths.append(QDir(dir).filePath(QLatin1String(file)));
    }
    return paths;
}

std::shared_ptr<const MathFont> MathFont::systemDefault() {
    // Never destroyed: font engines must not be released after the application object is gone,
    // which is when function statics die.
    static const auto* const font = new std::shared_ptr<const MathFont>([] {
        // A file that exists but fails to load is passed over, and the search goes on with the
        // next path.
        for (const QString& path : candidatePaths()) {
            if (QFile::exists(path)) {
                if (auto loaded = fromFile(path))
                    return loaded;
            }
        }
        qDebug("[math] no OpenType math font is installed");
        return std::shared_ptr<const MathFont>();
    }());
    return *font;
}

quint32 MathFont::glyphFor(char32_t codePoint) const {
    const auto it = m_glyphs.constFind(codePoint);
    if (it != m_glyphs.constEnd())
        return *it;
    quint32 glyph = 0;
    if (codePoint != 0 && codePoint <= 0x10FFFF && m_design.supportsCharacter(uint(codePoint))) {
        const QString text = QString::fromUcs4(&codePoint, 1);
        // A character above 0xFFFF is two UTF-16 units, hence two slots. The count goes in as the
        // capacity and comes out as the number of glyphs.
        quint32 glyphs[2] = {0, 0};
        int count = 2;
        if (m_design.glyphIndexesForChars(text.constData(), int(text.size()), glyphs, &count) &&
            count >= 1)
            glyph = glyphs[0];
    }
    // Misses are stored too, as 0, so a character the font lacks is looked up once.
    m_glyphs.insert(codePoint, glyph);
    return glyph;
}

GlyphMetrics MathFont::metrics(quint32 glyph) const {
    const auto it = m_metrics.constFind(glyph);
    if (it != m_metrics.constEnd())
        return *it;
    GlyphMetrics m;
    QPointF advance;
    if (m_design.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics))
        m.advance = advance.x();
    const QRectF ink = m_design.boundingRect(glyph);
    if (ink.isValid()) {
        m.left = ink.left();
        m.right = ink.right();
        // QRawFont's y grows downwards and these metrics point up, so the signs flip: ink reaching
        // 200 below the baseline gives a bottom of -200.
        m.top = -ink.top();
        m.bottom = -ink.bottom();
    }
    m_metrics.insert(glyph, m);
    return m;
}

QRawFont MathFont::rawFont(qreal pixelSize) const {
    // Keyed in 1/64 px; a formula uses few sizes, but bound the set all the same.
    const qint64 key = qint64(std::llround(pixelSize * 64));
    const auto it = m_sized.constFind(key);
    if (it != m_sized.constEnd())
        return *it;
    // Checked before inserting, so the cache can hold 65 sizes before it is emptied. Fonts already
    // handed out are copies and stay valid.
    if (m_sized.size() > 64)
        m_sized.clear();
    QRawFont font = m_design;
    font.setPixelSize(pixelSize);
    m_sized.insert(key, font);
    return font;
}

} // namespace orva::math
