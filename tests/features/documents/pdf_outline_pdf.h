#pragma once
// PDFs written by hand for the book tests: pages of any size in points (Qt's writer rounds
// them to whole points) and an outline tree, which Qt's writer cannot make.

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

namespace orva::test::documents {

struct OutlineNode {
    QByteArray title;
    int page = -1; // none: a node without a destination
    QList<OutlineNode> children;
};

inline QByteArray pdfNumber(qreal value) {
    return QByteArray::number(value, 'f', 2);
}

inline QByteArray makeOutlinedPdf(const QList<QSizeF>& pages,
                                  const QList<OutlineNode>& outline = {}) {
    QList<QByteArray> objects; // object n is objects[n - 1]
    auto reserve = [&objects] {
        objects.append(QByteArray());
        return int(objects.size());
    };
    const int catalog = reserve();
    const int tree = reserve();
    QList<int> pageIds;
    for (int i = 0; i < pages.size(); ++i)
        pageIds.append(reserve());
    for (int i = 0; i < pages.size(); ++i) {
        // A dark band across the top, so the page is not blank.
        const QSizeF size = pages[i];
        const QByteArray stream = "0 0 0 rg 20 " + pdfNumber(size.height() - 60) + " " +
                                  pdfNumber(size.width() - 40) + " 40 re f";
        const int content = reserve();
        objects[content - 1] = "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" +
                               stream + "\nendstream";
        objects[pageIds[i] - 1] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                                  pdfNumber(size.width()) + " " + pdfNumber(size.height()) +
                                  "] /Resources << >> /Contents " + QByteArray::number(content) +
                                  " 0 R >>";
    }
    QByteArray kids;
    for (int id : pageIds)
        kids += QByteArray::number(id) + " 0 R ";
    objects[tree - 1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";

    QByteArray catalogText = "<< /Type /Catalog /Pages 2 0 R";
    if (!outline.isEmpty()) {
        const int root = reserve();
        // Writes the items of one level under `parent`; gives (first, last) ids.
        std::function<std::pair<int, int>(const QList<OutlineNode>&, int)> level =
            [&](const QList<OutlineNode>& nodes, int parent) {
                QList<int> ids;
                for (int i = 0; i < nodes.size(); ++i)
                    ids.append(reserve());
                for (int i = 0; i < nodes.size(); ++i) {
                    const OutlineNode& node = nodes[i];
                    QByteArray item = "<< /Title (" + node.title + ") /Parent " +
                                      QByteArray::number(parent) + " 0 R";
                    if (i > 0)
                        item += " /Prev " + QByteArray::number(ids[i - 1]) + " 0 R";
                    if (i + 1 < nodes.size())
                        item += " /Next " + QByteArray::number(ids[i + 1]) + " 0 R";
                    if (node.page >= 0)
                        item += " /Dest [" + QByteArray::number(pageIds[node.page]) + " 0 R /Fit]";
                    if (!node.children.isEmpty()) {
                        const auto [first, last] = level(node.children, ids[i]);
                        item += " /First " + QByteArray::number(first) + " 0 R /Last " +
                                QByteArray::number(last) + " 0 R /Count " +
                                QByteArray::number(node.children.size());
                    }
                    objects[ids[i] - 1] = item + " >>";
                }
                return std::pair<int, int>(ids.first(), ids.last());
            };
        const auto [first, last] = level(outline, root);
        objects[root - 1] = "<< /Type /Outlines /First " + QByteArray::number(first) +
                            " 0 R /Last " + QByteArray::number(last) + " 0 R /Count " +
                            QByteArray::number(outline.size()) + " >>";
        catalogText += " /Outlines " + QByteArray::number(root) + " 0 R";
    }
    objects[catalog - 1] = catalogText + " >>";

    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A PDF from object texts, object n being objects[n - 1], with a correct cross-reference
// table and `trailerExtra` added to the trailer (after /Size and /Root 1 0 R).
inline QByteArray makeRawPdf(const QList<QByteArray>& objects,
                             const QByteArray& trailerExtra = {}) {
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " +
           trailerExtra + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// One A4 page (object 3) under a catalogue (1) and page tree (2), the outline root as object 4
// with its first item 5, and `items` as objects 5, 6, ...: the outline objects of a test.
inline QByteArray makePdfWithOutlineItems(const QList<QByteArray>& items,
                                          const QByteArray& catalogExtra = {}) {
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R " + catalogExtra + " >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> >>",
        "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>",
    };
    objects += items;
    return makeRawPdf(objects);
}

// The same objects as makeRawPdf, with objects listed in `packed` stored compressed inside one
// object stream and the cross-reference data in a compressed stream (PDF 1.5), the way most
// current writers save.
inline QByteArray makeCompressedPdf(const QList<QByteArray>& objects, const QList<int>& packed) {
    auto zlib = [](const QByteArray& data) { return qCompress(data).mid(4); }; // no size prefix
    const int streamNum = int(objects.size()) + 1;
    const int xrefNum = streamNum + 1;
    QByteArray header, body;
    for (int num : packed) {
        header += QByteArray::number(num) + " " + QByteArray::number(body.size()) + " ";
        body += objects[num - 1] + "\n";
    }
    const QByteArray packedData = zlib(header + body);
    QByteArray out = "%PDF-1.5\n";
    QList<qsizetype> offsets(xrefNum + 1, 0);
    for (int i = 0; i < objects.size(); ++i) {
        if (packed.contains(i + 1))
            continue;
        offsets[i + 1] = out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    offsets[streamNum] = out.size();
    out += QByteArray::number(streamNum) + " 0 obj\n<< /Type /ObjStm /N " +
           QByteArray::number(packed.size()) + " /First " + QByteArray::number(header.size()) +
           " /Filter /FlateDecode /Length " + QByteArray::number(packedData.size()) +
           " >>\nstream\n" + packedData + "\nendstream\nendobj\n";
    offsets[xrefNum] = out.size();
    // Rows of 1 + 4 + 2 bytes, each after a PNG "Up" filter byte, as writers usually store them.
    QByteArray rows, previous(7, '\0');
    for (int num = 0; num <= xrefNum; ++num) {
        QByteArray row(7, '\0');
        const int index = int(packed.indexOf(num));
        const qint64 field = index >= 0 ? streamNum : offsets[num];
        row[0] = char(num == 0 ? 0 : index >= 0 ? 2 : 1);
        for (int b = 0; b < 4; ++b)
            row[1 + b] = char(field >> (8 * (3 - b)));
        row[5] = char(index >= 0 ? index >> 8 : 0);
        row[6] = char(index >= 0 ? index : 0);
        rows += char(2);
        for (int b = 0; b < 7; ++b)
            rows += char(quint8(row[b]) - quint8(previous[b]));
        previous = row;
    }
    const QByteArray xrefData = zlib(rows);
    out += QByteArray::number(xrefNum) + " 0 obj\n<< /Type /XRef /Size " +
           QByteArray::number(xrefNum + 1) + " /W [1 4 2] /Root 1 0 R /Filter /FlateDecode " +
           "/DecodeParms << /Columns 7 /Predictor 12 >> /Length " +
           QByteArray::number(xrefData.size()) + " >>\nstream\n" + xrefData +
           "\nendstream\nendobj\nstartxref\n" + QByteArray::number(offsets[xrefNum]) + "\n%%EOF\n";
    return out;
}

} // namespace orva::test::documents
