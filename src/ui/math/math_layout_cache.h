// Parsing and layout in one call, and a bounded cache of laid-out formulas.
#pragma once

#include "ui/math/math_box.h"
#include "ui/math/math_error.h"

#include <QHash>

#include <list>
#include <memory>
#include <variant>

namespace orva::math {

class MathFont;

using MathResult = std::variant<MathBox, MathError>;

// Parses and lays out without caching; an error when the source is rejected.
MathResult layoutMath(const QString& tex, const MathLayoutOptions& options, const MathFont& font);

// Keyed by source, style, size and the text font's family and weight; colour is the painter's.
// Least recently used entries go first. One thread only, like the font.
class MathLayoutCache {
public:
    explicit MathLayoutCache(std::shared_ptr<const MathFont> font, int capacity = 1024);

    // Without a font every formula is an error, so callers show its source.
    MathResult layout(const QString& tex, const MathLayoutOptions& options);

    int size() const { return int(m_entries.size()); }
    int capacity() const { return m_capacity; }
    void clear();
    const std::shared_ptr<const MathFont>& font() const { return m_font; }

    // Over MathFont::systemDefault(), for the application's views.
    static MathLayoutCache& shared();

    struct Key {
        QString tex;
        MathStyle style = MathStyle::text;
        qint64 size64 = 0; // font size in 1/64 px
        QString family;
        int weight = 0;
        bool operator==(const Key&) const = default;
    };

private:
    struct Entry {
        Key key;
        MathResult result;
    };

    std::shared_ptr<const MathFont> m_font;
    int m_capacity;
    std::list<Entry> m_entries; // most recent first
    QHash<Key, std::list<Entry>::iterator> m_index;
};

size_t qHash(const MathLayoutCache::Key& key, size_t seed = 0);

} // namespace orva::math
