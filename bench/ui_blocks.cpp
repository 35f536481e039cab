// Content blocks: a generated 400-block lesson built and laid out at 400 px, the frame time of
// scrolling it end to end in 40 px steps, and the layout of a 300-node mind map alone.
#include "core/async/post_frame.h"
#include "models/content_block.h"
#include "models/font_settings.h"
#include "state/provider_container.h"
#include "ui/blocks/block_views.h"
#include "ui/blocks/mind_map_layout.h"
#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace orva::ui;
using namespace orva::models;

namespace {

// Root, 6 children, 7 grandchildren each, 6 leaves under each grandchild: 301 nodes.
MindNode benchMindMap() {
    // The tree is filled from the leaves up: append stores a copy of the node, so a node must have
    // all its children before it is appended to its parent. Leaves added to `grand` after that
    // would not reach the map.
    MindNode root{QStringLiteral("الطاقة والحركة"), {}};
    for (int a = 0; a < 6; ++a) {
        MindNode child{QStringLiteral("فرع %1").arg(a), {}};
        for (int b = 0; b < 7; ++b) {
            MindNode grand{QStringLiteral("مفهوم %1.%2").arg(a).arg(b), {}};
            for (int c = 0; c < 6; ++c)
                grand.children.append(MindNode{QStringLiteral("عنصر %1").arg(c), {}});
            child.children.append(grand);
        }
        root.children.append(child);
    }
    return root;
}

// Three fixed blocks come first, then a cycle of 14 cases fills the list up to 400. That makes 397
// generated blocks, or 28 full cycles and 5 more, so cases 0 to 4 occur 29 times and the others 28
// times.
QList<ContentBlock> benchLesson() {
    ChartBlock chart;
    chart.title = QStringLiteral("منحنى");
    chart.x.label = QStringLiteral("t");
    chart.y.label = QStringLiteral("x");
    ChartSeries series;
    series.smooth = true;
    for (int i = 0; i < 20; ++i)
        series.points.append({double(i), double((i * 7) % 11)});
    chart.series = {series};
    TableBlock table;
    for (int c = 0; c < 6; ++c)
        table.headers.append(QStringLiteral("عمود %1").arg(c));
    for (int r = 0; r < 10; ++r) {
        QStringList row;
        // Column 2 holds a formula in each row and the other columns hold plain products: row 3
        // gives $x_{3}$ in column 2 and 12 in column 4.
        for (int c = 0; c < 6; ++c)
            row.append(c == 2 ? QStringLiteral("$x_{%1}$").arg(r) : QString::number(r * c));
        table.rows.append(row);
    }
    QList<ContentBlock> out{chart, table, MindmapBlock{benchMindMap()}};
    // Arabic text with one inline formula. The paragraph, definition, bullets and example cases
    // all use it, so the same formula recurs through the lesson.
    const QString para = QStringLiteral("السرعة المتوسطة هي $v = \\frac{\\Delta x}{\\Delta t}$ "
                                        "وتقاس بوحدة المتر على الثانية في النظام الدولي.");
    // The bound is on the list's size, not on `i`, so the chart, table and mind map above count
    // towards the 400.
    for (int i = 0; out.size() < 400; ++i) {
        switch (i % 14) {
        case 0:
            out.append(HeadingBlock{QStringLiteral("عنوان %1").arg(i)});
            break;
        case 1:
            out.append(ParagraphBlock{para});
            break;
        case 2:
            out.append(FormulaBlock{QStringLiteral("E_c = \\frac{1}{2} m v^2"), std::nullopt});
            break;
        case 3:
            out.append(DefinitionBlock{QStringLiteral("التسارع"), para});
            break;
        case 4:
            out.append(BulletsBlock{{para, QStringLiteral("نقطة")}});
            break;
        case 5:
            out.append(NumberedBlock{{QStringLiteral("أولا"), QStringLiteral("ثانيا")}});
            break;
        case 6:
            out.append(ChecklistBlock{{QStringLiteral("وحدة"), QStringLiteral("رقم")}});
            break;
        case 7:
            out.append(FactorsBlock{{{QStringLiteral("atom"), QStringLiteral("ذرة")},
                                     {QStringLiteral("bolt"), QStringLiteral("طاقة")}}});
            break;
        case 8:
            out.append(NoteBlock{NoteVariant::tip, std::nullopt, QStringLiteral("نصيحة قصيرة.")});
            break;
        case 9:
            out.append(QuestionsBlock{{QStringLiteral("ما السرعة؟")}});
            break;
        case 10:
            out.append(ExampleBlock{QStringLiteral("مثال"), {ParagraphBlock{para}}});
            break;
        case 11:
            out.append(DividerBlock{});
            break;
        case 12:
            out.append(ParagraphBlock{QStringLiteral("نص عادي بلا معادلات يشرح الفكرة.")});
            break;
        // Only remainder 13 lands here. A new case needs a larger divisor above, or it is never
        // reached.
        default:
            out.append(ImageBlock{QStringLiteral("asset:none.png"), std::nullopt, std::nullopt});
            break;
        }
    }
    return out;
}

// Members are initialised in the order they are declared, so the container and the scheduler must
// stay above the context that is built from them. They are also destroyed after it.
struct BenchPage {
    orva::state::ProviderContainer container;
    orva::core::ManualPostFrameScheduler frames;
    ScreenContext context{container, frames};
    std::shared_ptr<const AppTheme> theme = std::make_shared<AppTheme>(AppTheme::light({}));
};

void BM_LessonBuildAndLayout(benchmark::State& state) {
    BenchPage page;
    const auto blocks = benchLesson();
    for (auto _ : state) {
        // The host owns the list as its Qt parent and dies at the end of each pass, so the time
        // includes destroying the widgets as well as building them. Generating the blocks stays
        // outside.
        QWidget host;
        auto* list = new BlockList(page.context, page.theme, blocks, BlockStyle::lesson, &host);
        // A widget without a height-for-width answers with a value that is not positive, and then
        // the size hint supplies the height. When the answer is positive it is asked for twice,
        // and both calls are timed.
        list->resize(400, list->heightForWidth(400) > 0 ? list->heightForWidth(400)
                                                        : list->sizeHint().height());
        host.resize(400, list->height());
        benchmark::DoNotOptimize(list->height());
    }
}
BENCHMARK(BM_LessonBuildAndLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LessonScrollFrame(benchmark::State& state) {
    BenchPage page;
    QScrollArea area;
    // The scroll area sets the list's width to its viewport, so the lesson is laid out slightly
    // narrower than 400 if the frame or the scroll bar takes room. The area also owns the list.
    area.setWidgetResizable(true);
    area.setWidget(new BlockList(page.context, page.theme, benchLesson(), BlockStyle::lesson));
    area.resize(400, 800);
    area.show();
    // Pending show and layout events must be handled first, because the viewport size and the
    // scroll range are read just below.
    QApplication::processEvents();
    QImage frame(area.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = area.verticalScrollBar();
    int steps = 0;
    for (auto _ : state) {
        // The range is visited from 0 in steps of 40, so a maximum of 100 gives three frames, at
        // 0, 40 and 80. The very end is painted only when the maximum is a multiple of 40.
        for (int y = 0; y <= bar->maximum(); y += 40) {
            bar->setValue(y);
            QPainter p(&frame);
            // render() paints the viewport and its children into the image at once, so a step is
            // measured without waiting for the event loop to deliver a paint event.
            area.viewport()->render(&p);
            ++steps;
        }
    }
    // Seconds per frame (the rate of frames, inverted).
    state.counters["per_frame"] = benchmark::Counter(
        double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // `steps` adds up over all iterations, so the division gives the frames of one full scroll: a
    // maximum of 20,000 would give 501.
    state.counters["frames"] = steps / double(state.iterations());
}
BENCHMARK(BM_LessonScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MindMapLayout300(benchmark::State& state) {
    const AppTheme theme = AppTheme::light({});
    const MindNode root = benchMindMap();
    // The theme, the tree and the measuring function are made once, so the loop times
    // layoutMindMap alone.
    const auto measure = mindMapMeasureFor(theme, Qt::RightToLeft);
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutMindMap(root, true, measure).height);
}
BENCHMARK(BM_MindMapLayout300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is constructed, so it must be set before
    // that. A platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fonts need the application object and must be registered before any benchmark lays out text,
    // or the sizes would come from fallback fonts. The path is compiled in, so the program needs
    // the source tree in its place.
    registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    GlyphDrawings::setSharedRoot(QStringLiteral(ORVA_SOURCE_DIR));
    // QApplication has already removed the arguments it knows from argc and argv, and the
    // benchmark library then takes its own from what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
