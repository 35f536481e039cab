/*
 * Turns TeX source into a laid-out box or an error and keeps the outcome for the next request. The
 * list holds the entries in order of use and the hash maps each key to its list node; a hit moves
 * the node to the front, a miss parses, lays out and adds one. The two containers must change
 * together, because the hash stores iterators into the list.
 */
#include "ui/math/math_layout_cache.h"

#include "ui/math/math_font.h"
#include "ui/math/math_layout.h"
#include "ui/math/math_parser.h"

#include <cmath>

namespace orva::math {

MathResult layoutMath(const QString& tex, const MathLayoutOptions& options, const MathFont& font) {
    MathParseResult parsed = parseMath(tex);
    if (auto* error = std::get_if<MathError>(&parsed))
        return *error;
    return layoutMath(std::get<MathList>(parsed), options, font);
}

size_t qHash(const MathLayoutCache::Key& key, size_t seed) {
    return qHashMulti(seed, key.tex, int(key.style), key.size64, key.family, key.weight);
}

MathLayoutCache::MathLayoutCache(std::shared_ptr<const MathFont> font, int capacity)
    : m_font(std::move(font))
    , m_capacity(std::max(1, capacity)) {}

MathResult MathLayoutCache::layout(const QString& tex, const MathLayoutOptions& options) {
    // Rounding to 1/64 px lets nearly equal sizes share an entry: 13.3 px becomes 851.
    Key key{tex, options.style, qint64(std::llround(options.fontSize * 64)),
            options.textFont.family(), int(options.textFont.weight())};
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        m_entries.splice(m_entries.begin(), m_entries, *found);
        return m_entries.front().result;
    }
    MathResult result = m_font
                            ? layoutMath(tex, options, *m_font)
                            : MathResult(MathError{QStringLiteral("No math font is installed"), 0});
    m_entries.push_front({key, result});
    m_index.insert(std::move(key), m_entries.begin());
    if (int(m_entries.size()) > m_capacity) {
        // The hash entry goes first, while the key in the last node still exists.
        m_index.remove(m_entries.back().key);
        m_entries.pop_back();
    }
    return result;
}

void MathLayoutCache::clear() {
    m_entries.clear();
    m_index.clear();
}

MathLayoutCache& MathLayoutCache::shared() {
    // Never destroyed, like the font: its layouts hold font engines.
    static auto* const cache = new MathLayoutCache(MathFont::systemDefault());
    return *cache;
}

} // namespace orva::math
