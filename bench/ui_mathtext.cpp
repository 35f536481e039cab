// A lesson's marked-up text at phone width: 200 Arabic paragraphs, half of them with an inline
// formula of the curriculum corpus, split and laid out as the content views do it (cold: the
// formula cache emptied first; warm: every formula cached), against the plain text of the same
// paragraphs through the same text helper. Also the views themselves, built and measured.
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
#include <QTextStream>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
