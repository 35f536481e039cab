// The home tab's two lists that move under the pupil's hand, offscreen on the test fakes: the
// notifications sheet with 200 notifications scrolled from top to end in 40 px steps (each
// step a scroll, its load-more check and a repaint of the list), and the search screen laying
// out 30 hits after a keystroke (the debounce passed, the hits grouped and built).
#include "features/notifications/notifications_sheet.h"
#include "features/search/search_screen.h"
#include "home/home_graph.h"
#include "ui/kit/search_pill.h"
#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"
#include "ui/widgets/modal_route.h"

#include "widget_bench_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace orva;

namespace {

constexpr int kNotifications = 200, kStep = 40, kHits = 30;

void BM_NotificationsSheetScroll(benchmark::State& state) {
    test::home::HomeGraph graph;
    models::Paginated<models::AppNotification> page;
    for (int i = 0; i < kNotifications; ++i) {
        models::AppNotification n;
        n.id = i + 1;
        n.type = i % 3 == 0 ? QStringLiteral("exam") : QStringLiteral("lesson");
        n.title = QStringLiteral("إشعار رقم %1").arg(i + 1);
        n.body = QStringLiteral("نص الإشعار الذي يشرح ما الجديد في الوحدة.");
        n.publishedAt = graph.base.clock.now().addSecs(-3600 * i);
        n.isRead = i % 2 == 0;
        page.items << n;
    }
    page.meta.page = 1;
    page.meta.lastPage = 1;
    graph.homeApi->answer(QStringLiteral("notifications"), page);
    QWidget window;
    window.resize(420, 900);
    window.show();
    core::Lifetime tasks;
    tasks.track(
        [&] { return features::notifications::showNotificationsSheet(*graph.context, &window); },
        [] {});
    for (int i = 0; i < 20; ++i)
        graph.settle();
    auto* sheet = window.findChild<features::notifications::NotificationsSheet*>();
    QScrollBar* bar = sheet->list()->verticalScrollBar();
    QWidget* viewport = sheet->list()->viewport();
    qint64 steps = 0;
    for (auto _ : state) {
        for (int y = 0; y <= bar->maximum(); y += kStep) {
            bar->setValue(y); // the sheet's load-more check runs on the scroll
            viewport->repaint();
            ++steps;
        }
        bar->setValue(0);
    }
    state.counters["per_frame"] = benchmark::Counter(
        double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["tiles"] = double(sheet->tiles().size());
    tasks.end();
}
BENCHMARK(BM_NotificationsSheetScroll)->Unit(benchmark::kMillisecond);

void BM_SearchHitsAfterKeystroke(benchmark::State& state) {
    using namespace std::chrono_literals;
    test::home::HomeGraph graph;
    QList<models::SearchHit> hits;
    for (int i = 0; i < kHits; ++i) {
        models::SearchHit h;
        h.type = static_cast<models::SearchType>(i % 6);
        h.id = i + 1;
        h.slug = QStringLiteral("exp-%1").arg(i);
        h.title = QStringLiteral("نتيجة البحث %1 عن الحركة").arg(i + 1);
        h.subtitle = QStringLiteral("الوحدة الأولى");
        hits << h;
    }
    graph.homeApi->answer(QStringLiteral("search"), hits);
    QWidget window;
    window.resize(420, 900);
    auto* screen = new features::search::SearchScreen(*graph.context, &window);
    screen->resize(window.size());
    window.show();
    graph.settle();
    QLineEdit* edit = screen->pill()->edit();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        edit->setText(longer ? QStringLiteral("حركة") : QStringLiteral("حرك"));
        Q_EMIT edit->textEdited(edit->text());
        graph.base.clock.advance(300ms);
        graph.settle();
        screen->repaint();
        // The former hits go as they would once control is back in the app's loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["tiles"] = double(screen->hitTiles().size());
}
BENCHMARK(BM_SearchHitsAfterKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orva::bench::runWidgetBenchmarks(argc, argv);
}
