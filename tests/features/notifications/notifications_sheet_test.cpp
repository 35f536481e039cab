// The notifications sheet as the pupil uses it: empty and failed states, pages read as the list
// nears its end, each notification listed once, one opening at a time, read marks, and targets
// that may not leave the app.

#include "../home/home_graph.h"

#include "core/json/json.h"
#include "core/network/api_exception.h"
#include "features/notifications/notifications_sheet.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/snack_bar_host.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orva::features::notifications {
namespace {

using models::AppNotification;
using test::home::HomeGraph;

// Keeps every address it is handed and reports success, so the caller carries on as if the address
// had opened and a test can read afterwards what would have left the app.
struct RecordingLauncher : platform::UrlLauncher {
    QList<QUrl> opened;
    bool openExternal(const QUrl& uri) override {
        opened.append(uri);
        return true;
    }
};

// Unread and without a target unless the test says otherwise. The id also goes into the title, so
// item(3) is "Notice 3".
AppNotification item(qint64 id, bool read = false, QString type = QStringLiteral("lesson")) {
    AppNotification n;
    n.id = id;
    n.type = std::move(type);
    n.title = QStringLiteral("Notice %1").arg(id);
    n.isRead = read;
    return n;
}

// The two numbers decide whether the sheet has more to ask for: page(items, 1, 2) promises one
// further page, page(items, 1, 1) promises none.
models::Paginated<AppNotification> page(QList<AppNotification> items, int at, int last) {
    models::Paginated<AppNotification> p;
    p.items = std::move(items);
    p.meta.page = at;
    p.meta.lastPage = last;
    return p;
}

// Answers each page number with its own list.
struct PagedApi : test::home::HomeApi {
    QHash<qint64, models::Paginated<AppNotification>> pages;
    QCoro::Task<models::Paginated<AppNotification>> notifications(qint64 at) override {
        auto answer = HomeApi::notifications(at); // records the call, throws failures
        // The reply's value is dropped, but the await must stay: a failure thrown here ends the
        // coroutine before the lookup below.
        co_await std::move(answer);
        // A page number without an entry yields a default-built result with no items, not an
        // error.
        co_return pages.value(at);
    }
};

// The sheet open over a window of its own.
struct SheetHarness {
    ui::ManualAnimationDriver animations;
    // The launcher and the api must stand above the graph: members are built in declaration order,
    // and the graph's constructor arguments already use both.
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<PagedApi> api = std::make_shared<PagedApi>();
    HomeGraph graph;
    QWidget window;
    // Not owned here; it is found among the window's descendants. Tests that close the sheet look
    // at the routes, the api or the launcher afterwards, not at this pointer.
    NotificationsSheet* sheet = nullptr;
    core::Lifetime tasks;

    explicit SheetHarness(QHash<qint64, models::Paginated<AppNotification>> pages,
                          QSize size = QSize(420, 900))
        : graph(test::study::studyPupil(1), models::AppConfigData{},
                {ui::urlLauncherProvider.overrideWithValue(
                    std::shared_ptr<platform::UrlLauncher>(launcher))},
                api) {
        // The pages have to be in place before the sheet opens, because opening it starts the
        // first read.
        api->pages = std::move(pages);
        window.resize(size);
        window.show();
        tasks.track([&] { return showNotificationsSheet(*graph.context, &window); }, [] {});
        settle();
        sheet = window.findChild<NotificationsSheet*>();
    }
    // Ends the sheet's task while the window, graph and api still exist; members are destroyed
    // after this body has run.
    ~SheetHarness() { tasks.end(); }
    // Replies come first, then the animations, then a frame to lay out the result. The second
    // settle picks up work started by those steps, such as reading a further page once the rows
    // are placed.
    void settle() {
        graph.settle();
        animations.advanceBy(400);
        graph.frames.drawFrame();
        graph.settle();
    }
    // The filter matches parts of strings, so the bracket marks the end of the name:
    // "notifications(" does not count a call whose name merely starts with that word.
    int calls(const QString& op) const {
        return static_cast<int>(api->calls.filter(op + QLatin1Char('(')).size());
    }
    bool open() const { return !ui::ModalRoute::routesOf(&window).isEmpty(); }
    void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
};

TEST(NotificationsSheetView, AnEmptyFirstPageShowsTheEmptyStateAndNoMarkAll) {
    SheetHarness h({{1, page({}, 1, 1)}});
    ASSERT_NE(h.sheet, nullptr);
    EXPECT_EQ(h.sheet->shownState(), u"empty");
    EXPECT_FALSE(h.sheet->readAllButton()->isEnabled());
}

// Three rows do not fill the 900 pixel window, so page 2 is read without a scroll. Id 3 is on both
// pages and must give one tile, in its first position. The count stops at 2 because page 2 of 2 is
// the last.
TEST(NotificationsSheetView, AShortFirstPageReadsTheNextOneWithoutScrollingEachIdOnce) {
    SheetHarness h(
        {{1, page({item(1), item(2), item(3)}, 1, 2)}, {2, page({item(3), item(4)}, 2, 2)}});
    EXPECT_EQ(h.calls(QStringLiteral("notifications")), 2);
    QList<qint64> ids;
    for (NotificationTile* tile : h.sheet->tiles())
        ids << tile->notification().id;
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4}));
    EXPECT_TRUE(h.sheet->readAllButton()->isEnabled());
}

TEST(NotificationsSheetView, AFailedFurtherPageWaitsForItsRetry) {
    QList<AppNotification> many;
    for (int i = 1; i <= 30; ++i)
        many << item(i, true);
    // The failure is set after the harness has settled, so page 1 loads normally and the scroll to
    // the end is what meets the error.
    SheetHarness h({{1, page(many, 1, 3)}, {2, page({item(31)}, 2, 3)}}, QSize(420, 700));
    h.api->failures.insert(QStringLiteral("notifications"),
                           core::ApiException(core::ApiErrorCode::network));
    QScrollBar* bar = h.sheet->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    h.settle();
    const int afterFailure = h.calls(QStringLiteral("notifications"));
    ASSERT_NE(h.sheet->footer(), nullptr);
    ASSERT_NE(h.sheet->footer()->retryButton(), nullptr);
    // A scroll bar sends no change for the value it already has. Stepping back by one and
    // returning makes the list reach its end again, which must not repeat the failed request.
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    h.settle();
    EXPECT_EQ(h.calls(QStringLiteral("notifications")), afterFailure);

    h.api->failures.clear();
    h.tap(h.sheet->footer()->retryButton());
    h.settle();
    // One more request than before the retry, and it brings item 31 after the 30 already listed.
    EXPECT_EQ(h.calls(QStringLiteral("notifications")), afterFailure + 1);
    EXPECT_EQ(h.sheet->tiles().size(), 31);
}

TEST(NotificationsSheetOpening, TwoQuickTapsOpenOnlyTheFirst) {
    SheetHarness h({{1, page({item(1), item(2)}, 1, 1)}});
    const auto tiles = h.sheet->tiles();
    ASSERT_EQ(tiles.size(), 2);
    // No settle between the taps, so the second arrives while the first opening is still under
    // way. Both items are unread; if the second tap were accepted, a mark for id 2 would show up
    // in the calls.
    h.tap(tiles[0]);
    h.tap(tiles[1]);
    h.settle();
    EXPECT_EQ(h.api->calls.filter(QStringLiteral("markNotificationRead(")),
              QStringList{QStringLiteral("markNotificationRead(1)")});
    EXPECT_FALSE(h.open());
}

TEST(NotificationsSheetOpening, AReadOneSendsNoMarkAndClosesAtOnce) {
    SheetHarness h({{1, page({item(1, true)}, 1, 1)}});
    h.tap(h.sheet->tiles().constFirst());
    h.settle();
    EXPECT_EQ(h.calls(QStringLiteral("markNotificationRead")), 0);
    EXPECT_FALSE(h.open());
}

TEST(NotificationsSheetOpening, AFileTargetOpensNothingOutside) {
    // Already read, so the tap sends no mark and the sheet closes directly.
    AppNotification local = item(1, true);
    local.target = Json::parse(R"({"type":"url","url":"file:///etc/passwd"})");
    AppNotification web = item(2, true);
    web.target = Json::parse(R"({"type":"url","url":"https://orva.example/news"})");
    SheetHarness h({{1, page({local, web}, 1, 1)}});
    h.tap(h.sheet->tiles().constFirst());
    h.settle();
    EXPECT_FALSE(h.open());
    // The recorder stores an address before it answers, so an empty list means the launcher was
    // not asked at all.
    EXPECT_TRUE(h.launcher->opened.isEmpty());
}

TEST(NotificationsSheetView, TheListTakesMostOfTheWindowWithTilesInsetAsOtherSheets) {
    // A short list and an empty one alike: the sheet's height is the window's, not the rows'.
    for (const int count : {0, 2}) {
        SCOPED_TRACE(count);
        QList<AppNotification> items;
        for (int i = 1; i <= count; ++i)
            items << item(i);
        SheetHarness h({{1, page(items, 1, 1)}}, QSize(420, 900));
        ASSERT_NE(h.sheet, nullptr);
        // For the 900 pixel window this is 765, whether there are two rows or none.
        EXPECT_EQ(h.sheet->height(), qRound(900 * 0.85));
        auto* frame = h.window.findChild<ui::SheetFrame*>();
        ASSERT_NE(frame, nullptr);
        // QRect::bottom() is top plus height minus one, so a frame that touches the lower edge of
        // a 900 pixel window ends at 899. The right inset below subtracts one for the same reason.
        EXPECT_EQ(frame->geometry().bottom(), h.window.height() - 1);
        for (NotificationTile* tile : h.sheet->tiles()) {
            const QRect box(tile->mapTo(frame, QPoint(0, 0)), tile->size());
            EXPECT_EQ(box.left(), ui::AppSpacing::lg);
            EXPECT_EQ(frame->width() - 1 - box.right(), ui::AppSpacing::lg);
        }
    }
}

TEST(NotificationsSheetView, TheTitleStandsAtTheStartEdgeLevelWithMarkAll) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        SheetHarness h({{1, page({item(1)}, 1, 1)}});
        // The direction is set on a sheet that is already open, so its layout has to mirror in
        // place.
        h.window.setLayoutDirection(direction);
        h.settle();
        auto* title = h.sheet->findChild<QWidget*>(QStringLiteral("notifications.title"));
        ASSERT_NE(title, nullptr);
        const QRect box(title->mapTo(h.sheet, QPoint(0, 0)), title->size());
        const int fromStart =
            direction == Qt::LeftToRight ? box.left() : h.sheet->width() - 1 - box.right();
        EXPECT_EQ(fromStart, ui::AppSpacing::lg);
        const QWidget* readAll = h.sheet->readAllButton();
        // Integer centres of boxes with odd and even heights can differ by one pixel, hence the
        // tolerance.
        EXPECT_NEAR(box.center().y(), readAll->mapTo(h.sheet, readAll->rect().center()).y(), 1);
    }
}

TEST(NotificationsSheetView, UnknownTypesAreBlueWithTheSystemGlyph) {
    const struct {
        const char* type;
        const char* hue;
        const char* glyph;
    } rows[] = {
        {"exam", "orange", "exam"},  {"quiz", "orange", "quiz"},    {"system", "amber", "system"},
        {"news", "violet", "news"},  {"lab", "blue", "experiment"}, {"reminder", "blue", ""},
        {"promo", "blue", "system"}, {"lesson", "blue", "lesson"},
    };
    for (const auto& r : rows) {
        // "promo" stands for a type the table does not know: it gets the system glyph but blue,
        // while "system" itself is amber. "lab" shows that a glyph's name may differ from its
        // type.
        const NotificationLook look = NotificationTile::lookOf(QString::fromLatin1(r.type));
        EXPECT_EQ(look.hue, QString::fromLatin1(r.hue)) << r.type;
        EXPECT_EQ(look.glyph, QString::fromLatin1(r.glyph)) << r.type;
    }
}

TEST(NotificationsSheetView, AFailedMarkAllIsSaidInTheSnackBar) {
    // Item 1 is unread, which keeps the button enabled for the tap; item 2 is already read.
    SheetHarness h({{1, page({item(1), item(2, true)}, 1, 1)}});
    h.api->failures.insert(QStringLiteral("markAllNotificationsRead"),
                           core::ApiException(core::ApiErrorCode::serverError));
    h.tap(h.sheet->readAllButton());
    h.settle();
    auto* host = ui::SnackBarHost::existing(&h.window);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->currentText(),
              l10n::errorText(core::ApiException(core::ApiErrorCode::serverError)));
    // The list keeps its marks.
    EXPECT_FALSE(h.sheet->tiles().constFirst()->isUnread());
    // Item 1 began unread and is expected to stay read after the failure, so no unread item is
    // left to enable the button.
    EXPECT_FALSE(h.sheet->readAllButton()->isEnabled());
}

} // namespace
} // namespace orva::features::notifications
