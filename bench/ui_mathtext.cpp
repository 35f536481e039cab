// A lesson's marked-up text at phone width: 200 Arabic paragraphs, half of them with an inline
// formula of the curriculum corpus, split and laid out as the content views do it (cold: the
// formula cache emptied first; warm: every formula cached), against the plain text of the same
// paragraphs through the same text helper. Also the views themselves, built and measured, and
// the views of the formula paragraphs against views of their plain readings, laid out and painted
// by turns in one run, with the ratio.
#include "models/font_settings.h"
#include "ui/math/math_layout_cache.h"
#include "ui/mathtext/content_text.h"
#include "ui/mathtext/formula_visual.h"
#include "ui/mathtext/math_markup.h"
#include "ui/mathtext/math_paragraph.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/platform/app_fonts.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace orva;
using namespace orva::ui;

namespace {

constexpr qreal kPhoneWidth = 360;

QStringList formulaCorpus() {
    QStringList list;
    QFile file(QStringLiteral(ORVA_FORMULA_CORPUS));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                list.append(line);
        }
    }
    return list;
}

// Even paragraphs carry one formula each, odd ones none.
const QStringList& lesson() {
    static const QStringList paragraphs = [] {
        const QStringList formulas = formulaCorpus();
        const QStringList openings = {
            QStringLiteral("نعتبر جملة ميكانيكية كتلتها ثابتة تتحرك على مستوى أفقي أملس، ونريد "
                           "دراسة حركتها في مرجع سطحي أرضي نعتبره غاليليا خلال مدة التجربة"),
            QStringLiteral("بتطبيق القانون الثاني لنيوتن على مركز عطالة الجملة وبإسقاط العلاقة "
                           "الشعاعية على المحور الموجه في جهة الحركة نحصل على المعادلة التفاضلية"),
            QStringLiteral(
                "تبين الدراسة التجريبية أن سرعة التفاعل تتناقص مع مرور الزمن بسبب "
                "تناقص تراكيز المتفاعلات، ويمكن قياسها بمتابعة الناقلية النوعية للمحلول"),
            QStringLiteral("نلاحظ من البيان أن المنحنى يمر بالمبدأ وأن ميله ثابت، ومنه نستنتج "
                           "العلاقة بين المقدارين ونحسب قيمة الثابت بوحدات الجملة الدولية")};
        QStringList out;
        for (int i = 0; i < 200; ++i) {
            QString p = openings[i % openings.size()];
            if (i % 2 == 0 && !formulas.isEmpty())
                p += QStringLiteral(" حيث $") + formulas[(i / 2) % formulas.size()] +
                     QStringLiteral("$ في هذه الحالة.");
            else
                p += QStringLiteral(" كما في الفقرة السابقة تماما.");
            out.append(p);
        }
        return out;
    }();
    return paragraphs;
}

const AppTheme& benchTheme() {
    static const AppTheme theme = AppTheme::build(Brightness::light, models::FontSettings{});
    return theme;
}

TextStyle lessonStyle() {
    return mergeTextStyle(ambientTextStyle(benchTheme()), benchTheme().text.bodyLarge);
}

// What ContentText does for one paragraph at a width, without the widgets.
qreal layoutContent(const QString& text, const TextStyle& style) {
    if (!markup::hasMath(text)) {
        TextRequest r;
        r.text = text;
        r.style = style;
        r.maxWidth = kPhoneWidth;
        r.direction = Qt::RightToLeft;
        return layoutText(r).size.height();
    }
    qreal height = 0;
    for (MathPiece& piece : markup::splitPieces(text)) {
        if (piece.display) {
            height += layoutFormula(piece.tex, style, math::MathStyle::display).size.height();
            continue;
        }
        MathParagraphRequest r;
        r.width = kPhoneWidth;
        r.direction = Qt::RightToLeft;
        height += layoutMathParagraph(prepareMathParagraph(std::move(piece.runs), style), r)
                      .size.height();
    }
    return height;
}

void perParagraph(benchmark::State& state) {
    state.counters["per_paragraph"] =
        benchmark::Counter(double(lesson().size()), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_LessonMathTextCold(benchmark::State& state) {
    const TextStyle style = lessonStyle();
    for (auto _ : state) {
        math::MathLayoutCache::shared().clear();
        for (const QString& p : lesson())
            benchmark::DoNotOptimize(layoutContent(p, style));
    }
    perParagraph(state);
}
BENCHMARK(BM_LessonMathTextCold)->Unit(benchmark::kMillisecond);

void BM_LessonMathTextWarm(benchmark::State& state) {
    const TextStyle style = lessonStyle();
    for (const QString& p : lesson())
        layoutContent(p, style);
    for (auto _ : state) {
        for (const QString& p : lesson())
            benchmark::DoNotOptimize(layoutContent(p, style));
    }
    perParagraph(state);
}
BENCHMARK(BM_LessonMathTextWarm)->Unit(benchmark::kMillisecond);

// The same characters as plain readings, through the text helper alone.
void BM_LessonPlainText(benchmark::State& state) {
    const TextStyle style = lessonStyle();
    QStringList plain;
    for (const QString& p : lesson())
        plain.append(RichMathText::plainText(p));
    for (auto _ : state) {
        for (const QString& p : plain) {
            TextRequest r;
            r.text = p;
            r.style = style;
            r.maxWidth = kPhoneWidth;
            r.direction = Qt::RightToLeft;
            benchmark::DoNotOptimize(layoutText(r).size);
        }
    }
    perParagraph(state);
}
BENCHMARK(BM_LessonPlainText)->Unit(benchmark::kMillisecond);

// The views: built, then asked for their height at the width (formula cache warm).
void BM_LessonContentTextViews(benchmark::State& state) {
    ContentTextOptions options;
    options.style = benchTheme().text.bodyLarge;
    for (const QString& p : lesson())
        layoutContent(p, lessonStyle());
    for (auto _ : state) {
        QWidget column;
        for (const QString& p : lesson()) {
            auto* view = new ContentText(benchTheme(), p, options, &column);
            benchmark::DoNotOptimize(view->heightForWidth(int(kPhoneWidth)));
        }
    }
    perParagraph(state);
}
BENCHMARK(BM_LessonContentTextViews)->Unit(benchmark::kMillisecond);

// The views against their plain readings, by turns in one run. `cold` builds fresh views in a
// shown column, lays them out at the width and paints each once, with the shared formula cache
// emptied first (as for formulas never seen); Qt's font engines and glyph rasters, shared by the
// process, stay warm on both sides. `warm` asks the views built once for their height at the
// same width and paints them again. Process CPU time; `ratio` is math over plain.

enum class Pass { cold, warm };

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The paragraphs of the lesson that carry a formula.
const QStringList& formulaParagraphs() {
    static const QStringList paragraphs = [] {
        QStringList out;
        for (const QString& p : lesson()) {
            if (markup::hasMath(p))
                out.append(p);
        }
        return out;
    }();
    return paragraphs;
}

// Each formula of the lesson as a text of its own.
const QStringList& formulasAlone() {
    static const QStringList texts = [] {
        QStringList out;
        for (const QString& p : formulaParagraphs()) {
            for (const MathPiece& piece : markup::splitPieces(p)) {
                for (const MathRun& run : piece.runs) {
                    if (run.kind == MathRun::Kind::math)
                        out.append(QLatin1Char('$') + run.value + QLatin1Char('$'));
                }
            }
        }
        return out;
    }();
    return texts;
}

QStringList plainReadings(const QStringList& texts) {
    QStringList plain;
    for (const QString& t : texts)
        plain.append(RichMathText::plainText(t));
    return plain;
}

class ViewColumn {
public:
    explicit ViewColumn(const QStringList& texts) {
        ContentTextOptions options;
        options.style = benchTheme().text.bodyLarge;
        auto* column = new QVBoxLayout(&m_host);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const QString& t : texts) {
            auto* view = new ContentText(benchTheme(), t, options, &m_host);
            column->addWidget(view);
            m_views.append(view);
        }
        m_host.setFixedWidth(int(kPhoneWidth));
        m_host.show();
        // The window is as tall as its column, so that every view is painted.
        m_host.resize(int(kPhoneWidth), column->heightForWidth(int(kPhoneWidth)));
    }

    // Heights at the width, then the column painted once, every view in it.
    void measureAndPaint(QImage& canvas) {
        for (ContentText* view : std::as_const(m_views))
            benchmark::DoNotOptimize(view->heightForWidth(int(kPhoneWidth)));
        if (canvas.height() < m_host.height()) {
            canvas = QImage(m_host.size(), QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
        }
        QPainter painter(&canvas);
        m_host.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }

private:
    QWidget m_host;
    QList<ContentText*> m_views;
};

void compareViews(benchmark::State& state, const QStringList& texts, Pass pass) {
    const QStringList plain = plainReadings(texts);
    QImage canvas;
    std::unique_ptr<ViewColumn> warmMath, warmPlain;
    if (pass == Pass::warm) {
        warmMath = std::make_unique<ViewColumn>(texts);
        warmPlain = std::make_unique<ViewColumn>(plain);
        warmMath->measureAndPaint(canvas);
        warmPlain->measureAndPaint(canvas);
    }
    double mathCpu = 0, plainCpu = 0;
    for (auto _ : state) {
        const auto run = [&](const QStringList& list, ViewColumn* built, double& total) {
            const double start = processCpuSeconds();
            if (built) {
                built->measureAndPaint(canvas);
            } else {
                math::MathLayoutCache::shared().clear();
                ViewColumn fresh(list);
                fresh.measureAndPaint(canvas);
            }
            total += processCpuSeconds() - start;
        };
        run(plain, warmPlain.get(), plainCpu);
        run(texts, warmMath.get(), mathCpu);
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = plainCpu / n * 1e3;
    state.counters["math_ms"] = mathCpu / n * 1e3;
    state.counters["ratio"] = plainCpu > 0 ? mathCpu / plainCpu : 0;
}

void BM_ParagraphViewsAgainstPlain(benchmark::State& state) {
    compareViews(state, formulaParagraphs(), state.range(0) ? Pass::warm : Pass::cold);
}
BENCHMARK(BM_ParagraphViewsAgainstPlain)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_FormulaViewsAgainstPlain(benchmark::State& state) {
    compareViews(state, formulasAlone(), state.range(0) ? Pass::warm : Pass::cold);
}
BENCHMARK(BM_FormulaViewsAgainstPlain)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// With ORVA_MATHTEXT_DUMP set to a folder, the two columns are saved there as pictures, to
// compare the looks before and after a change.
void dumpColumns() {
    const QString folder = qEnvironmentVariable("ORVA_MATHTEXT_DUMP");
    if (folder.isEmpty())
        return;
    for (const auto& [name, texts] : {std::pair{QStringLiteral("paragraphs"), formulaParagraphs()},
                                      std::pair{QStringLiteral("formulas"), formulasAlone()}}) {
        QImage canvas;
        ViewColumn(texts).measureAndPaint(canvas);
        canvas.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    dumpColumns();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
