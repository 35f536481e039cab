// Renders the formula corpus to one PNG: each formula at two sizes, dark on light and light on
// dark, for checking the engine by eye (and beside the KaTeX sheet of compare.sh).
//
//   formula_sheet [--corpus FILE] [--out FILE] [--font OTF] [--text-font FAMILY]
//                 [--sizes 18,30] [--math-style display|text] [--from N] [--count N]
#include "ui/math/math_font.h"
#include "ui/math/math_layout_cache.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cmath>
#include <cstdio>

using namespace orva::math;

namespace {

// An empty section means the formula carries on under the heading of an earlier one, so main
// prints the section tag once and not on each row.
struct Line {
    QString tex;
    QString section; // set on the first formula of a section
};

// Returns the formulas in file order, trimmed and without blank lines. A file that can't be opened
// gives an empty list, just like a file without formulas, and main reports both as an empty
// corpus.
QList<Line> readCorpus(const QString& path) {
    QList<Line> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    QString section;
    bool first = true;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            // The first '#' line is dropped as the title of the whole file; later ones name
            // sections. The lines "# Corpus", "# Fractions", "a/b", "c/d" give {"a/b",
            // "Fractions"} and {"c/d", ""}. Of two headings in a row, the later one wins.
            if (!first)
                section = line.mid(1).trimmed();
            first = false;
            continue;
        }
        lines.append({line, section});
        section.clear();
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name while the application object is constructed, so this has to come
    // first. Offscreen lets the tool run without a display; a value already set by the caller is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOptions({
        {"corpus", "Formula list.", "file", QStringLiteral(ORVA_FORMULA_CORPUS)},
        {"out", "PNG to write.", "file", "formula_sheet.png"},
        {"font", "OpenType math font (default: the installed one).", "file"},
        {"text-font", "Family of \\text.", "family", "Noto Serif"},
        {"sizes", "Two font sizes in px.", "list", "18,30"},
        {"math-style", "display or text.", "style", "display"},
        {"from", "First formula.", "n", "0"},
        {"count", "Number of formulas.", "n", "100000"},
    });
    args.process(app);

    const auto font =
        args.isSet("font") ? MathFont::fromFile(args.value("font")) : MathFont::systemDefault();
    if (!font) {
        std::fprintf(stderr, "formula_sheet: no usable math font\n");
        return 1;
    }
    QList<Line> corpus = readCorpus(args.value("corpus"));
    // mid() clamps at the end of the list, so the large default count means the rest of the
    // corpus. With --from 5 --count 3 the formulas 5, 6 and 7 remain, counted from zero. A slice
    // that starts inside a section has no tag until the next section begins.
    corpus = corpus.mid(args.value("from").toInt(), args.value("count").toInt());
    if (corpus.isEmpty()) {
        std::fprintf(stderr, "formula_sheet: empty corpus\n");
        return 1;
    }
    QList<qreal> sizes;
    for (const QString& s : args.value("sizes").split(QLatin1Char(',')))
        sizes.append(s.toDouble());

    MathLayoutCache cache(font);
    MathLayoutOptions options;
    options.style =
        args.value("math-style") == QLatin1String("text") ? MathStyle::text : MathStyle::display;
    options.textFont = QFont(args.value("text-font"));

    QFont label(QStringLiteral("Noto Sans Mono"));
    label.setPixelSize(11);
    const qreal labelHeight = QFontMetricsF(label).height();

    // Measure: one column per size, per theme; one row per formula.
    const qreal pad = 12;
    // The image size and the column positions depend on the largest formula, so everything is laid
    // out before anything is painted. The results are kept as results[row][size] for the painting
    // pass, which then needs no second layout.
    QList<qreal> columnWidths(sizes.size(), 0);
    QList<qreal> rowHeights;
    QList<QList<MathResult>> results;
    for (const Line& line : corpus) {
        QList<MathResult> row;
        qreal height = 0;
        for (int i = 0; i < sizes.size(); ++i) {
            options.fontSize = sizes[i];
            MathResult r = cache.layout(line.tex, options);
            if (const auto* box = std::get_if<MathBox>(&r)) {
                columnWidths[i] = std::max(columnWidths[i], box->width());
                height = std::max(height, box->height() + box->depth());
            } else {
                // A failed formula has no box to measure, so it reserves 300 by 20 px for its
                // error message.
                columnWidths[i] = std::max<qreal>(columnWidths[i], 300);
                height = std::max<qreal>(height, 20);
            }
            row.append(r);
        }
        rowHeights.append(height + labelHeight + 2 * pad);
        results.append(row);
    }
    // Widths of 100.2 and 150 give 12 + (101 + 24) + (150 + 24) = 311. The painting loop must step
    // x by the same rounded width plus 2 * pad, or formulas drift out of their columns and into
    // the other panel.
    qreal panelWidth = pad;
    for (qreal w : columnWidths)
        panelWidth += std::ceil(w) + 2 * pad;
    qreal total = 0;
    for (qreal h : rowHeights)
        total += h;

    QImage image(QSize(int(2 * panelWidth), int(std::ceil(total))), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the right half is darkened; the left keeps the white fill. Both halves use the same
    // columns, shifted by panelWidth.
    p.fillRect(QRectF(panelWidth, 0, panelWidth, total), QColor(0x1E, 0x22, 0x2A));
    const QColor inks[2] = {Qt::black, QColor(0xF2, 0xF2, 0xF2)};
    int errors = 0;
    qreal y = 0;
    for (int r = 0; r < corpus.size(); ++r) {
        // Pen and font are set again for each row because the separator line and any error text of
        // the row before have changed them.
        p.setPen(QColor(0x88, 0x88, 0x88));
        p.setFont(label);
        // Adding the --from offset numbers captions by position in the full corpus: with --from 20
        // the first row reads 20.
        QString caption =
            QStringLiteral("%1  %2").arg(r + args.value("from").toInt()).arg(corpus[r].tex);
        if (!corpus[r].section.isEmpty())
            caption.prepend(QStringLiteral("[%1]  ").arg(corpus[r].section));
        p.drawText(QPointF(pad, y + labelHeight), caption);
        p.setPen(QColor(0xDD, 0xDD, 0xDD));
        p.drawLine(QPointF(0, y), QPointF(2 * panelWidth, y));
        for (int theme = 0; theme < 2; ++theme) {
            qreal x = theme * panelWidth + pad;
            for (int i = 0; i < sizes.size(); ++i) {
                const MathResult& result = results[r][i];
                if (const auto* box = std::get_if<MathBox>(&result)) {
                    const qreal top = y + labelHeight + pad;
                    // The origin lies height() below the top edge, which leaves depth() to hang
                    // beneath it. Both sizes of a formula therefore start at the same top line.
                    box->paint(p, QPointF(x + pad, top + box->height()), inks[theme]);
                } else {
                    const auto& error = std::get<MathError>(result);
                    p.setPen(Qt::red);
                    p.setFont(label);
                    p.drawText(
                        QPointF(x + pad, y + labelHeight + 2 * pad),
                        QStringLiteral("error at %1: %2").arg(error.position).arg(error.message));
                    // With two sizes a formula that fails throughout is drawn four times. Counting
                    // only the first cell of the light panel makes that one error and one line on
                    // stderr.
                    if (theme == 0 && i == 0) {
                        ++errors;
                        std::fprintf(stderr, "formula %d: %s (at %d)\n", r,
                                     qPrintable(error.message), error.position);
                    }
                }
                x += std::ceil(columnWidths[i]) + 2 * pad;
            }
        }
        y += rowHeights[r];
    }
    p.end();
    if (!image.save(args.value("out"))) {
        std::fprintf(stderr, "formula_sheet: cannot write %s\n", qPrintable(args.value("out")));
        return 1;
    }
    std::printf("formula_sheet: %d formulas, %d errors -> %s\n", int(corpus.size()), errors,
                qPrintable(args.value("out")));
    // Exit code 2 means that the PNG was written but some formula failed; 1 means that no sheet
    // was saved.
    return errors == 0 ? 0 : 2;
}
