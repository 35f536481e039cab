#include "features/documents/pdf_outline.h"

#include "features/documents/pdf_file.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace orva::features::documents {

namespace outline_reader {
namespace {

constexpr int kMaxNames = 100000; // named destinations and name-tree nodes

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
