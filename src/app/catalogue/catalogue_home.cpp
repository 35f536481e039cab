/*
 * Builds sample pictures of the home, credits and search screens and of the notifications sheet.
 * Each part has a setup function that fixes the pupil, the catalogue data and the provider
 * overrides, and a show function that puts the widget on the window. Some setups also carry a
 * prepare step that works on the finished graph, to set the clock or to store recent searches. The
 * public function at the end pairs them up, and for the odd cases it copies a setup and changes a
 * few fields before adding it.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/home/credits_screen.h"
#include "features/home/home_screen.h"
#include "features/notifications/notifications_sheet.h"
#include "features/search/search_screen.h"
#include "models/library.h"
#include "providers/home_providers.h"
#include "providers/library_providers.h"
#include "providers/notifications_notifier.h"
#include "providers/planner/planner_journal.h"
#include "providers/search_providers.h"
#include "ui/widgets/modal_sheet.h"

#include <QCoro/QCoroTask>

namespace orva::app {

namespace {

using providers::NotificationsState;

// Applies to the home data alone. The unread count, library and planner figures in homeSetup are
// fixed values whatever the reply.
enum class HomeReply { value, loading, failure };

// Takes the value and the gate by value, so the coroutine owns them while it waits. A failure is
// thrown when the task is awaited, and a loading reply stays at the gate, which nothing here
// completes.
template <class T>
QCoro::Task<T> homeAnswer(HomeReply reply, T value, core::SharedPromise<void> gate) {
    if (reply == HomeReply::failure)
        throw core::ApiException(core::ApiErrorCode::network);
    if (reply == HomeReply::loading)
        co_await gate.future();
    co_return value;
}

// Content stays Arabic in every interface language, as the service sends it.
models::HomeData catalogueHome() {
    // A lesson 45 percent done, with a formula in its title, and an open challenge of 5 questions
    // in 150 seconds, which is 30 seconds a question.
    models::HomeData home;
    models::ContinueLearning lesson;
    lesson.lessonId = 31;
    lesson.title = QStringLiteral("قانون نيوتن الثاني $\\sum \\vec{F} = m\\vec{a}$");
    lesson.unitNumber = 1;
    lesson.unitTitle = QStringLiteral("تطور جملة ميكانيكية");
    lesson.progressPercent = 45;
    home.continueLearning = lesson;
    home.dailyChallenge.status = models::DailyStatus::available;
    home.dailyChallenge.questionsCount = 5;
    home.dailyChallenge.timeLimitSeconds = 150;
    // Seven entries, one for each day of the week shown: five active and two missed, with the last
    // two active.
    for (bool active : {true, false, true, true, false, true, true})
        home.streak.week << models::StreakDay{active};
    return home;
}

// Two news items, one with a link and one without, so that both forms appear.
models::AppConfigData newsConfig() {
    models::AppConfigData config;
    config.news = {{QStringLiteral("فتح التسجيل في امتحان البكالوريا التجريبي"),
                    QStringLiteral("https://orva.example/bac")},
                   {QStringLiteral("دروس جديدة في وحدة الظواهر الكهربائية"), std::nullopt}};
    return config;
}

// Without a year the second id is left out as well, since it only makes sense beside a year. The
// default is year 2 with 21.
CatalogueSetup homeSetup(HomeReply reply, std::optional<qint64> year = 2) {
    CatalogueSetup s;
    s.user = cataloguePupil(year, year ? std::optional<qint64>(21) : std::nullopt);
    s.years = catalogueYears();
    // The years are optional in the setup, so they must be assigned above before this dereference.
    for (models::SchoolYear& y : *s.years) {
        y.unitsCount = y.id == 1 ? 0 : 4; // the first year is still in preparation
        // Reads the unit count set just above, so the order matters: 0 units give 0 lessons, 4
        // units give 40. That 40 matches the library total below.
        y.lessonsCount = 10 * y.unitsCount;
    }
    s.subjects = catalogueSubjects();
    s.config = newsConfig();
    s.extra = [reply]() -> QList<state::Override> {
        // A new gate for each call, copied into the override so that it lives as long as the
        // provider can ask for it.
        const core::SharedPromise<void> gate;
        models::LibraryData library;
        library.stats.lessonsCompleted = 14;
        library.stats.lessonsTotal = 40;
        return {
            providers::homeProvider.overrideWith(
                [reply, gate](state::Ref&) { return homeAnswer(reply, catalogueHome(), gate); }),
            providers::unreadCountProvider.overrideWithValue(3),
            providers::libraryProvider.overrideWithValue(library),
            providers::plannerSummaryProvider.overrideWithValue({2, 5}),
        };
    };
    // A morning on the UTC+1 clock.
    s.prepare = [](CatalogueGraph& g) {
        // The time is given in UTC: 7:30 here is 8:30 on a UTC+1 clock. The fixed date keeps the
        // picture from changing with the day it is made.
        g.clock().setNow(QDateTime(QDate(2025, 3, 3), QTime(7, 30), Qt::UTC));
    };
    return s;
}

void showHomeScreen(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::home::HomeScreen(g.context()));
}

// --- search ---------------------------------------------------------------------------------

models::SearchHit searchHitOf(models::SearchType type, qint64 id, const char* title,
                              const char* subtitle, std::optional<QString> kind = std::nullopt) {
    // The year is 2 for every hit, the same as the pupil's in searchSetup. The kind is optional
    // and is passed for one summary, while the other has none.
    models::SearchHit h;
    h.type = type;
    h.id = id;
    h.title = QString::fromUtf8(title);
    h.subtitle = QString::fromUtf8(subtitle);
    h.kind = std::move(kind);
    h.schoolYearId = 2;
    return h;
}

// The flag changes only the configuration. The hits and the recent searches are there in both
// cases, so the disabled screen is not simply one without data.
CatalogueSetup searchSetup(bool enabled) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    s.config.features.search = enabled;
    s.extra = [] {
        // Covers units, lessons, summaries and exercises, including a hit with an empty subtitle.
        const QList<models::SearchHit> hits{
            searchHitOf(models::SearchType::unit, 1, "تطور جملة ميكانيكية", "الوحدة الأولى"),
            searchHitOf(models::SearchType::lesson, 31, "قانون نيوتن الثاني",
                        "تطور جملة ميكانيكية"),
            searchHitOf(models::SearchType::summary, 7, "خريطة قوانين نيوتن", "",
                        QStringLiteral("mindmap")),
            searchHitOf(models::SearchType::summary, 8, "ملخص الحركة المستقيمة",
                        "تطور جملة ميكانيكية"),
            searchHitOf(models::SearchType::exercise, 12, "سقوط كرية في الهواء", "تمرين محلول"),
        };
        // A fixed value, so the same hits come back for any text that is searched.
        return QList<state::Override>{providers::searchResultsProvider.overrideWithValue(hits)};
    };
    s.prepare = [](CatalogueGraph& g) {
        // Goes through the real notifier and not an override, so the recent searches are stored
        // the way the app stores them.
        auto recents = g.container().notifierHandle(providers::recentSearchesProvider);
        // Each add is waited for before the next begins, which keeps the three texts in a fixed
        // order.
        for (const char* text : {"نيوتن", "الدارة RC", "التحولات النووية"})
            QCoro::waitFor(recents->add(QString::fromUtf8(text)));
    };
    return s;
}

void showSearchScreen(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::search::SearchScreen(g.context()));
}

// --- notifications --------------------------------------------------------------------------

models::AppNotification noticeOf(qint64 id, const char* type, const char* title, const char* body,
                                 int hoursAgo, bool read) {
    models::AppNotification n;
    n.id = id;
    n.type = QString::fromLatin1(type);
    n.title = QString::fromUtf8(title);
    n.body = QString::fromUtf8(body);
    // Counts back from a fixed instant, midnight UTC on 1 January 2025, and not from the current
    // time. With 26 hours the notice is dated 30 December 2024, 22:00 UTC.
    n.publishedAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-3600 * hoursAgo);
    n.isRead = read;
    return n;
}

// Answers with a fixed list; nothing more is read.
class FixedNotifications : public providers::NotificationsNotifier {
public:
    explicit FixedNotifications(NotificationsState state)
        : m_state(std::move(state)) {}

protected:
    QCoro::Task<NotificationsState> build(state::Ref&) override {
        // A copy: the promise moves from what it is handed, and the list is built again.
        co_return NotificationsState(m_state);
    }

private:
    NotificationsState m_state;
};

// The state is copied into the override, and each notifier made from it gets its own copy.
CatalogueSetup sheetSetup(NotificationsState state) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    s.extra = [state] {
        return QList<state::Override>{providers::notificationsProvider.overrideWith(
            [state] { return std::make_unique<FixedNotifications>(state); })};
    };
    return s;
}

// The first two are unread and the rest are read. The third body holds only spaces and the fifth
// is empty, two cases in which there is no text to show.
NotificationsState someNotifications() {
    NotificationsState state;
    state.items = {
        noticeOf(1, "lesson", "درس جديد: الدارة RC", "أضيف درس جديد إلى وحدة الظواهر الكهربائية.",
                 2, false),
        noticeOf(2, "exam", "اختبار تجريبي", "موعد الاختبار التجريبي يوم السبت.", 26, false),
        noticeOf(3, "news", "أخبار المنصة", "   ", 72, true),
        noticeOf(4, "reminder", "تذكير بالمراجعة", "حان وقت مراجعة بطاقاتك.", 200, true),
        noticeOf(5, "promo", "إشعار من نوع آخر", "", 900, true),
    };
    return state;
}

// The sheet is opened straight on the window, with no screen placed under it.
void showNoticeSheet(CatalogueGraph& g, QWidget& w) {
    ui::openSheet(&w, new features::notifications::NotificationsSheet(g.context()), true);
}

} // namespace

// Home pages come first, then credits, search and the sheet. The tall size is for pages with much
// content, the phone size for the others.
void addHomeScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("home");
    const QSize tall(440, 1500), phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("HomeScreen · loaded"), tall,
                           homeSetup(HomeReply::value), showHomeScreen};
    out << CatalogueScreen{sheet, QStringLiteral("HomeScreen · loading"), phone,
                           homeSetup(HomeReply::loading), showHomeScreen};
    out << CatalogueScreen{sheet, QStringLiteral("HomeScreen · failed"), phone,
                           homeSetup(HomeReply::failure), showHomeScreen};
    // The configuration is cleared after the setup is built, which removes the news that homeSetup
    // put in. It has to happen before the entry below copies the setup.
    auto noYear = homeSetup(HomeReply::value, std::nullopt);
    noYear.config = {};
    out << CatalogueScreen{sheet, QStringLiteral("HomeScreen · no year, no news"), tall, noYear,
                           showHomeScreen};

    // Built by hand, because this page needs only the pupil, the subjects and the two links.
    CatalogueSetup credits;
    credits.user = cataloguePupil(2, 21);
    credits.subjects = catalogueSubjects();
    credits.config.links.instagram = QStringLiteral("https://instagram.com/orva.teacher");
    credits.config.links.telegram = QStringLiteral("https://t.me/orva_teacher");
    out << CatalogueScreen{sheet, QStringLiteral("CreditsScreen"), QSize(440, 1100), credits,
                           [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::home::CreditsScreen(g.context()));
                           }};

    out << CatalogueScreen{sheet, QStringLiteral("SearchScreen · recent searches"), phone,
                           searchSetup(true), showSearchScreen};
    out << CatalogueScreen{sheet, QStringLiteral("SearchScreen · hits"), phone, searchSetup(true),
                           [](CatalogueGraph& g, QWidget& w) {
                               auto* screen = new features::search::SearchScreen(g.context());
                               fillWindow(w, screen);
                               // The screen is settled before a search is picked, so that the pick
                               // acts on a page that has finished its first build.
                               settleEvents();
                               screen->pick(QStringLiteral("نيوتن"));
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("SearchScreen · disabled"), phone,
                           searchSetup(false), showSearchScreen};

    out << CatalogueScreen{sheet, QStringLiteral("NotificationsSheet · items"), phone,
                           sheetSetup(someNotifications()), showNoticeSheet};
    // A default state: no items and no error.
    out << CatalogueScreen{sheet, QStringLiteral("NotificationsSheet · empty"), phone,
                           sheetSetup({}), showNoticeSheet};
    // The items stay in place while an error is set for loading more, so the list and the failure
    // appear together. The last page is 3, so the list has further pages to ask for.
    NotificationsState failedPage = someNotifications();
    failedPage.lastPage = 3;
    failedPage.moreError = std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network));
    out << CatalogueScreen{sheet, QStringLiteral("NotificationsSheet · next page failed"), phone,
                           sheetSetup(failedPage), showNoticeSheet};
}

} // namespace orva::app
