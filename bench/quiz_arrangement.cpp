// Two frames of the arrangement views (offscreen, 400 wide), each with the events it posts:
// - one pan frame of a zoomed hotspot picture holding three regions and five markers (a mouse
//   move while pressed, which moves the picture, the regions and the markers, then the paint;
//   the picture is its fallback drawing, since no image service runs here);
// - one drag move over a classification view of ten bins, counting the bins that repaint:
//   within the hovered bin, and into the next bin (leave the old, enter the new). Reduced
//   motion, so that each change paints one frame.
#include "question_view_fixture.h"

#include "core/theme/app_motion.h"
#include "features/quiz/views/classification_view.h"
#include "features/quiz/views/hotspot_view.h"
#include "features/quiz/widgets/drag_token.h"
#include "ui/platform/app_fonts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace orva;

namespace {

// Seconds of processor time used by the calling thread. Time spent waiting and work done on other
// threads do not count.
double benchCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct BenchHost {
    BenchHost()
        : container(QList<state::Override>{providers::assetBundleProvider.overrideWithValue(
              std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR)))})
        , context(container, frames) {}
    // Creates the view that fits the question's type as a child of `window`, which owns it. The
    // arguments are set before the height is asked for, since the height depends on the content.
    // Processing events at the end gets the first showing done before anything is measured.
    features::quiz::QuestionView* show(features::quiz::QuestionViewArgs args) {
        auto* view = features::quiz::questionViewFor(args.question.type)(context, &window);
        view->setArgs(args);
        view->setGeometry(0, 0, 400, view->heightForWidth(400));
        window.resize(400, view->height());
        window.show();
        QApplication::processEvents();
        return view;
    }
    // The order of these members matters: `context` is built from `container` and `frames`, so it
    // comes after them, and `window` comes last so that it and its views are destroyed while the
    // context still exists.
    state::ProviderContainer container;
    core::ManualPostFrameScheduler frames;
    ui::ScreenContext context;
    QWidget window;
};

void BM_HotspotPanFrame(benchmark::State& state) {
    BenchHost host;
    features::quiz::QuestionViewArgs args;
    args.question = test::quiz::question(models::QuestionType::hotspot, {}, {{"max_points", 5}});
    QList<models::AnswerPoint> points;
    // Positions are fractions, not pixels, running from (0.3, 0.35) to (0.7, 0.63). The regions
    // below use the same 0 to 1 scale.
    for (int i = 0; i < 5; ++i)
        points << models::AnswerPoint{0.3 + 0.1 * i, 0.35 + 0.07 * i};
    args.answer = models::PointsAnswer{points};
    const Json regions = Json::array(
        {{{"shape", "circle"}, {"cx", 0.3}, {"cy", 0.4}, {"r", 0.1}},
         {{"shape", "rect"}, {"x", 0.5}, {"y", 0.2}, {"w", 0.2}, {"h", 0.3}},
         {{"shape", "polygon"}, {"points", {{0.6, 0.6}, {0.8, 0.7}, {0.7, 0.9}, {0.55, 0.8}}}}});
    // The list of booleans has one entry for each of the five points, with the second and fifth
    // wrong, so both kinds of marker are present.
    args.verdict = test::quiz::verdict({{"regions", regions}},
                                       Json{{"points", {true, false, true, true, false}}});
    args.locked = true;
    auto* view = dynamic_cast<features::quiz::HotspotView*>(host.show(args));
    features::quiz::HotspotStage* stage = view->stage();
    const QPointF centre = QRectF(stage->rect()).center();
    view->toggleZoom(centre);
    QApplication::processEvents();
    // `sendEvent` delivers before it returns, so the event can live on the stack and the stage has
    // handled it when the lambda ends.
    const auto send = [stage](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, stage->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(stage, &e);
    };
    // The press and the first move start the pan before timing begins. Without them the first
    // timed move would have to cross the drag distance and would not be an ordinary pan frame.
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    send(QEvent::MouseMove, centre + QPointF(12, 0), Qt::LeftButton); // past the drag distance
    QApplication::processEvents();

    double cpu = 0;
    qint64 frames = 0;
    QPointF at = centre + QPointF(12, 0);
    for (auto _ : state) {
        // Swings between two offsets from the centre, (6, -4) on even frames and (12, 0) on odd
        // ones, so the picture moves every time but never drifts towards an edge.
        at += QPointF(frames % 2 ? 6 : -6, frames % 2 ? 4 : -4);
        const double start = benchCpu();
        send(QEvent::MouseMove, at, Qt::LeftButton);
        // A repaint asked for by the move is only posted, so the events have to be processed
        // inside the timed stretch for the paint to count.
        QApplication::processEvents();
        cpu += benchCpu() - start;
        ++frames;
    }
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    state.counters["per_frame_us"] = frames ? cpu / double(frames) * 1e6 : 0;
}
BENCHMARK(BM_HotspotPanFrame)->Unit(benchmark::kMicrosecond);

// Counts the paint events of each bin.
class BinPaints : public QObject {
public:
    // Enters every bin with zero, so a bin that never paints still has an entry.
    explicit BinPaints(const QList<features::quiz::ClassBin*>& bins) {
        for (features::quiz::ClassBin* bin : bins) {
            counts.insert(bin, 0);
            bin->installEventFilter(this);
        }
    }
    // Keyed by QObject so that the filter can use `watched` as it comes. The bins are not owned
    // here.
    QHash<QObject*, qint64> counts;

protected:
    // Counts paints delivered, not updates requested, as Qt merges several requests into one
    // paint. Returning false passes the event on, so the bin still draws itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
};

// Argument 0 keeps the drag inside the first bin; argument 1 moves it to the next bin on each
// iteration.
void BM_BinDragMove(benchmark::State& state) {
    const bool crossing = state.range(0) != 0;
    // This setting is shared by the whole process, so it is made before the view is built and put
    // back at the end of the benchmark.
    core::AppMotion::setUserReduced(true);
    BenchHost host;
    QList<models::QuizItem> items;
    // The ids c0 to c9 and i0 to i5 are what the answer and the dragged key below refer to. Each
    // temporary byte array lives until its statement ends, so the pointer passed is valid during
    // the call.
    for (int i = 0; i < 10; ++i)
        items << test::quiz::item(QByteArray("c" + QByteArray::number(i)).constData(), "category",
                                  QStringLiteral("صنف %1").arg(i + 1));
    for (int i = 0; i < 6; ++i)
        items << test::quiz::item(QByteArray("i" + QByteArray::number(i)).constData(), "item",
                                  QStringLiteral("عنصر %1").arg(i + 1));
    features::quiz::QuestionViewArgs args;
    args.question = test::quiz::question(models::QuestionType::classification, items);
    args.answer =
        models::MapAnswer{models::TextMap({{QStringLiteral("i0"), QStringLiteral("c0")},
                                           {QStringLiteral("i1"), QStringLiteral("c3")}})};
    args.onChanged = [](std::optional<models::QuizAnswer>) {};
    auto* view = dynamic_cast<features::quiz::ClassificationView*>(host.show(args));
    const QList<features::quiz::ClassBin*> bins = view->bins();
    // The drag events carry only a raw pointer to this data, so it must outlive all of them.
    std::unique_ptr<QMimeData> mime(features::quiz::dragKeyData(QStringLiteral("i2")));
    const auto over = [&mime](QWidget* bin, QEvent::Type type, int step) {
        // Shifts the point by up to 6 by 4 pixels from the bin's centre, so that successive moves
        // differ: step 1 gives (1, 1), step 6 gives (6, 1), and the pattern repeats after 35
        // steps.
        const QPoint at = bin->rect().center() + QPoint(step % 7, step % 5);
        QDragMoveEvent e(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {}, type);
        QApplication::sendEvent(bin, &e);
    };
    int hovered = 0;
    // The drag enters the first bin and its paint is processed before the counter is installed, so
    // this setup does not show up in the counts.
    over(bins[0], QEvent::DragEnter, 0);
    QApplication::processEvents();
    BinPaints paints(bins);

    double cpu = 0;
    qint64 moves = 0, hoveredPaints = 0, otherPaints = 0;
    for (auto _ : state) {
        // Cleared on each iteration because the counts are added to the totals below; otherwise
        // earlier paints would be added again.
        for (qint64& count : paints.counts)
            count = 0;
        const double start = benchCpu();
        if (crossing) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(bins[hovered], &leave);
            // Wraps round, so after the last bin, index 9, the drag goes back to bin 0. A crossing
            // iteration therefore sends three events, leave, enter and move, against one when the
            // drag stays put.
            hovered = (hovered + 1) % int(bins.size());
            over(bins[hovered], QEvent::DragEnter, int(moves));
        }
        over(bins[hovered], QEvent::DragMove, int(moves));
        QApplication::processEvents();
        cpu += benchCpu() - start;
        ++moves;
        // Tallied after the clock is read, so the counting costs nothing in the figures. `hovered`
        // is already the new bin here, so a paint of the bin just left goes to the other bins: one
        // paint in each gives 1 and 1.
        for (auto it = paints.counts.cbegin(); it != paints.counts.cend(); ++it)
            (it.key() == bins[hovered] ? hoveredPaints : otherPaints) += it.value();
    }
    state.counters["per_move_us"] = moves ? cpu / double(moves) * 1e6 : 0;
    state.counters["hovered_bin_paints_per_move"] = moves ? double(hoveredPaints) / moves : 0;
    state.counters["other_bin_paints_per_move"] = moves ? double(otherPaints) / moves : 0;
    core::AppMotion::setUserReduced(false);
}
BENCHMARK(BM_BinDragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Has to come before the application object, which picks its platform plugin when it is built.
    // A platform already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Registered once the application exists and before any view is built, so that text is
    // measured and drawn with these fonts.
    ui::registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
