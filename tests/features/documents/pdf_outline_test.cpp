// The book's own outline reader: hostile outlines (cycles, depth, length) end the walk rather
// than the program, and the usual ways of writing an outline and its destinations are read.
#include "features/documents/pdf_outline.h"

#include "core/run_task.h"
#include "features/documents/pdf_book_view.h"
#include "pdf_outline_pdf.h"

#include <gtest/gtest.h>

namespace orva::features::documents {
namespace {

using test::documents::makeCompressedPdf;
using test::documents::makePdfWithOutlineItems;
using test::documents::makeRawPdf;

// Writes each entry as "text@page/level", pages from 0, so object 3, the sole page of
// makePdfWithOutlineItems, reads as @0.
QString outlineText(const QList<ui::BookTocEntry>& toc) {
    QStringList out;
    for (const auto& e : toc)
        out << QStringLiteral("%1@%2/%3").arg(e.text).arg(e.page).arg(e.level);
    return out.join(QLatin1Char(' '));
}

// An outline item (object 5 + `index`) titled `title` on page 1, with more entries.
QByteArray outlineItem(const char* title, const QByteArray& links) {
    // /Parent is 4 for nested items as well, so the levels expected below come from following
    // /First and not from /Parent. The title goes in as it is, so a parenthesis in it would need
    // escaping.
    return QByteArray("<< /Title (") + title + ") /Parent 4 0 R /Dest [3 0 R /Fit] " + links +
           " >>";
}

struct CycleCase {
    const char* name;
    // Become objects 5, 6 and so on in list order, which is what the references in the links count
    // on.
    QList<QByteArray> items;
    const char* toc;
};

// Qt PDF's own outline walk recursed until the stack ran out on the first two and grew
// without end on the third: each must give a book, with the items met before the cycle.
TEST(PdfOutline, ACycleEndsTheWalkAndTheBookStillShows) {
    // The expected text names each item once. In the second case the walk takes A (object 5), goes
    // down to B (object 6) at level 1, and stops when B's /First leads back to 5.
    const CycleCase cases[] = {
        {"an item that is its own first child",
         {outlineItem("A", "/First 5 0 R /Last 5 0 R")},
         "A@0/0"},
        {"a child that has its parent as child",
         {outlineItem("A", "/First 6 0 R /Last 6 0 R"),
          outlineItem("B", "/First 5 0 R /Last 5 0 R")},
         "A@0/0 B@0/1"},
        {"two siblings that are each other's next",
         {outlineItem("A", "/Next 6 0 R"), outlineItem("B", "/Next 5 0 R")},
         "A@0/0 B@0/0"},
        {"an item that is its own next", {outlineItem("A", "/Next 5 0 R")}, "A@0/0"},
    };
    for (const CycleCase& c : cases) {
        const QByteArray pdf = makePdfWithOutlineItems(c.items);
        EXPECT_EQ(outlineText(readPdfOutline(pdf)), c.toc) << c.name;
        // The same bytes go through the full rendering too, because a book that still walked the
        // outline another way would pass the direct check above and hang or crash here.
        const PdfBookPages book = test::runTask(renderPdfBook(pdf, "hostile.pdf"));
        EXPECT_EQ(outlineText(book.toc), c.toc) << c.name;
        EXPECT_TRUE(book.html.contains("base64,")) << c.name << ": the page is still shown";
    }
}

TEST(PdfOutline, DepthAndLengthAreBounded) {
    // Each item the only child of the one before: 200 levels.
    QList<QByteArray> deep;
    // Item i is object 5 + i, so its child is object 6 + i, and the last item has no link. The
    // chain has to be longer than maxDepth for the limit to be what ends it.
    for (int i = 0; i < 200; ++i) {
        const QByteArray child = QByteArray::number(6 + i);
        deep << outlineItem("D",
                            i + 1 < 200 ? "/First " + child + " 0 R /Last " + child + " 0 R" : "");
    }
    // With one item on each level, the number of entries equals the number of levels walked.
    EXPECT_EQ(readPdfOutline(makePdfWithOutlineItems(deep)).size(), PdfOutlineLimits{}.maxDepth);
    EXPECT_EQ(readPdfOutline(makePdfWithOutlineItems(deep), {.maxDepth = 3}).size(), 3);

    // 5,000 siblings in one long chain.
    QList<QByteArray> flat;
    for (int i = 0; i < 5000; ++i)
        flat << outlineItem("S", i + 1 < 5000 ? "/Next " + QByteArray::number(6 + i) + " 0 R" : "");
    // The items are all on one level, so depth cannot stop the walk; 5,000 has to stay above
    // maxItems for this to test anything.
    EXPECT_EQ(readPdfOutline(makePdfWithOutlineItems(flat)).size(), PdfOutlineLimits{}.maxItems);
}

TEST(PdfOutline, DestinationsAndTitlesInTheirUsualForms) {
    // The title brings its own delimiters, so a case can pass a literal string in parentheses or a
    // hexadecimal one in angle brackets.
    const auto titled = [](const QByteArray& title, const QByteArray& rest) {
        return "<< /Title " + title + " /Parent 4 0 R " + rest + " >>";
    };
    const struct {
        const char* name;
        QByteArray item;
        QByteArray catalog;
        // Empty where the item has no target inside this document: it is then left out, not listed
        // without a page.
        QString toc;
    } cases[] = {
        {"a go-to action", titled("(Go)", "/A << /S /GoTo /D [3 0 R /XYZ 0 0 0] >>"), {}, "Go@0/0"},
        {"a named destination of the catalogue's dictionary", titled("(Named)", "/Dest /ch1"),
         "/Dests << /ch1 << /D [3 0 R /Fit] >> >>", "Named@0/0"},
        {"a named destination of the name tree", titled("(Tree)", "/Dest (ch2)"),
         "/Names << /Dests << /Kids [<< /Names [(ch1) [9 0 R] (ch2) [3 0 R /Fit]] >>] >> >>",
         "Tree@0/0"},
        {"a page given by number", titled("(Number)", "/Dest [0 /Fit]"), {}, "Number@0/0"},
        {"an unknown name", titled("(Lost)", "/Dest /nowhere"), {}, ""},
        {"a link to another file",
         titled("(Away)", "/A << /S /GoToR /F (x.pdf) /D [0 /Fit] >>"),
         {},
         ""},
        {"UTF-16 with its mark",
         titled("<FEFF0645062B0627064400200031>", "/Dest [3 0 R /Fit]"),
         {},
         QString::fromUtf8("مثال 1@0/0")},
        {"PDFDocEncoding with escapes",
         titled("(Caf\\351 \\(1\\)\\200)", "/Dest [3 0 R /Fit]"),
         {},
         QString::fromUtf8("Café (1)•@0/0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outlineText(readPdfOutline(makePdfWithOutlineItems({c.item}, c.catalog))), c.toc)
            << c.name;
}

TEST(PdfOutline, CompressedObjectsRepairedOffsetsAndEncryption) {
    // The second page is object 7, after the outline items, so "Two@1" can only come from its
    // place in /Kids and not from its object number.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> >>",
        "<< /Type /Outlines /First 5 0 R /Last 6 0 R /Count 2 >>",
        "<< /Title (One) /Parent 4 0 R /Next 6 0 R /Dest [3 0 R /Fit] >>",
        "<< /Title (Two) /Parent 4 0 R /Prev 5 0 R /Dest [7 0 R /Fit] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> >>",
    };
    const QString expected = "One@0/0 Two@1/0";
    EXPECT_EQ(outlineText(readPdfOutline(makeRawPdf(objects))), expected) << "plain";

    // Packs the page tree, the outline root and both items; the catalogue and the two pages stay
    // plain objects, so the reader has to resolve references in both directions between the two
    // kinds.
    const QByteArray packed = makeCompressedPdf(objects, {2, 4, 5, 6});
    EXPECT_EQ(outlineText(readPdfOutline(packed)), expected)
        << "object and cross-reference streams";
    EXPECT_EQ(outlineText(test::runTask(renderPdfBook(packed, "packed.pdf")).toc), expected)
        << "a file Qt PDF reads too";

    // Bytes inserted after the header move every object away from its listed offset.
    QByteArray moved = makeRawPdf(objects);
    // The header "%PDF-1.4" and its newline take 9 bytes, so object 1 now starts at 46 while the
    // table still says 9. The startxref value is 37 short as well.
    moved.insert(9, QByteArray(37, '\n'));
    EXPECT_EQ(outlineText(readPdfOutline(moved)), expected) << "objects found by a scan";

    EXPECT_TRUE(readPdfOutline(makeRawPdf(objects, "/Encrypt << /Filter /Standard >>")).isEmpty())
        << "encrypted titles cannot be read";
    EXPECT_TRUE(readPdfOutline("not a pdf").isEmpty());
    // The first 200 bytes end inside object 3, so the catalogue can still be found but the outline
    // root it names, object 4, is gone. The result is an empty list and no exception.
    EXPECT_TRUE(readPdfOutline(makeRawPdf(objects).left(200)).isEmpty()) << "cut short";
}

} // namespace
} // namespace orva::features::documents
