// One key of the physics keypad in the numeric view (offscreen, 400 wide), as the player hosts
// it: the field applies the key, reports the wire text, the owner echoes the new answer back
// through `setArgs`, and the view rebuilds its reading line (`parse`, `formatPhysicsNumber`,
// the math layout of the power). Each iteration types "6.02e23" and erases it again, 14 keys;
// `per_key` is the mean processor time of one key with the events it posts.
#include "question_view_fixture.h"

#include "features/quiz/views/numeric_view.h"
#include "features/quiz/widgets/numeric_answer_field.h"
#include "ui/platform/app_fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace orva;
using features::quiz::KeypadKey;

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_NumericKey(benchmark::State& state) {
    state::ProviderContainer container(
        QList<state::Override>{providers::assetBundleProvider.overrideWithValue(
            std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR)))});
    core::ManualPostFrameScheduler frames;
    ui::ScreenContext context(container, frames);
    QWidget window;
    auto* view = features::quiz::questionViewFor(models::QuestionType::numeric)(context, &window);
    auto base = std::make_shared<features::quiz::QuestionViewArgs>();
    base->question = test::quiz::question(models::QuestionType::numeric, {});
    base->onChanged = [view, base](std::optional<models::QuizAnswer> next) {
        features::quiz::QuestionViewArgs again = *base;
        again.answer = std::move(next);
        view->setArgs(again);
    };
    view->setArgs(*base);
    view->setGeometry(0, 0, 400, view->heightForWidth(400));
    window.resize(400, view->height());
    window.show();
    QApplication::processEvents();
    auto* numeric = dynamic_cast<features::quiz::NumericView*>(view);
    features::quiz::NumericAnswerField* field = numeric->field();

    QList<KeypadKey> keys;
    for (const char* d : {"6", ".", "0", "2", "e", "2", "3"})
        keys << (*d == '.'   ? KeypadKey(features::quiz::PointKey{})
                 : *d == 'e' ? KeypadKey(features::quiz::ExponentKey{})
                             : KeypadKey(features::quiz::DigitKey{QString::fromLatin1(d)}));
    for (int i = 0; i < 7; ++i)
        keys << KeypadKey(features::quiz::BackspaceKey{});

    double cpu = 0;
    qint64 pressed = 0;
    for (auto _ : state) {
        for (const KeypadKey& key : keys) {
            const double start = cpuSeconds();
            field->press(key);
            QApplication::processEvents();
            cpu += cpuSeconds() - start;
            ++pressed;
        }
    }
    state.counters["per_key_us"] = pressed ? cpu / double(pressed) * 1e6 : 0;
}
BENCHMARK(BM_NumericKey)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
