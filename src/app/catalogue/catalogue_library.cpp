/*
 * Builds the library entries of the catalogue by crossing the three tabs of LibraryScreen with
 * four data outcomes, then adds one entry for the delete confirmation. A single Fill value travels
 * from librarySetup() into a substitute API and a substitute downloads notifier, and both let
 * answer() turn it into data, an endless wait or an error. The tabs of one entry therefore agree
 * on their state. The full state also gets a review mark, written through its notifier before the
 * closure that mounts the screen is used.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "data/not_found_physics_api.h"
#include "features/library/library_screen.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/review_marks_notifier.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/screen/screen_context.h"

#include <QCoro/QCoroTask>

namespace orva::app {

namespace {

using features::library::LibraryScreen;

// Outcome of every request in one entry. Full and empty both succeed and differ only in the value
// returned.
enum class Fill { full, empty, loading, failed };

// Callers build both values up front and this picks one. They are taken by value, so they live in
// the coroutine frame and do not depend on the caller's locals.
template <class T> QCoro::Task<T> answer(Fill fill, T full, T empty) {
    if (fill == Fill::failed)
        throw core::ApiException(core::ApiErrorCode::network);
    // The promise is a local of the suspended coroutine, so it lasts as long as the task that
    // waits on it, and each request has its own.
    if (fill == Fill::loading) {
        // Still loading when the picture is taken.
        const core::SharedPromise<T> never;
        co_return co_await never.future();
    }
    // Failed and loading have left above, so anything that is not full here means empty.
    co_return fill == Fill::full ? full : empty;
}

// A fixed moment in March 2026, in UTC, so that sample dates do not follow the machine's clock or
// zone: at(12, 10) is 12 March at 10:00.
QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

models::LibraryData fullLibrary() {
    models::LibraryData d;
    d.stats.lessonsCompleted = 14;
    d.stats.lessonsTotal = 36;
    d.stats.quizzesTaken = 23;
    d.stats.averagePercent = 76.4;
    d.stats.labRuns = 9;
    d.stats.streak.current = 5;
    d.stats.streak.best = 12;
    // Titles come in as narrow literals and must be decoded as UTF-8, or the Arabic text would be
    // garbled.
    const auto lesson = [](qint64 id, const char* title, const char* unit, qint64 percent) {
        models::ContinueLearning l;
        l.lessonId = id;
        l.title = QString::fromUtf8(title);
        l.unitTitle = QString::fromUtf8(unit);
        l.progressPercent = percent;
        return l;
    };
    d.continueLearning << lesson(41, "قانون أوم", "الظواهر الكهربائية", 65)
                       << lesson(42, "الطاقة الحركية $E_c = \\frac{1}{2}mv^2$", "الميكانيك", 20);
    models::QuizAttemptSummary a;
    a.id = 501;
    a.quizId = 7;
    a.mode = QStringLiteral("exam");
    a.title = QStringLiteral("اختبار الدارة الكهربائية");
    a.percent = 85;
    a.submittedAt = at(12, 10);
    // The second attempt has a source and leaves quizId and mode at their defaults, while the
    // first has both and no source, so the list covers two kinds of attempt.
    models::QuizAttemptSummary p;
    p.id = 502;
    p.source = QStringLiteral("practice");
    p.title = QStringLiteral("تدريب سريع");
    p.percent = 60;
    p.submittedAt = at(11, 9);
    d.recentAttempts << a << p;
    models::LabRunSummary run;
    run.experimentId = 3;
    run.slug = QStringLiteral("pendulum");
    run.title = QStringLiteral("النواس البسيط");
    run.category = models::LabCategory::mechanics;
    run.finished = true;
    run.createdAt = at(10, 16);
    d.labRuns << run;
    return d;
}

models::YearDetail fullYear() {
    models::YearDetail y;
    // Index 2 is the third catalogue year. value() gives a default year when the list is shorter,
    // where an index operator would be invalid.
    y.year = catalogueYears().value(2);
    const auto unit = [](qint64 id, qint64 number, const char* title, qint64 lessons,
                         qint64 percent) {
        models::UnitSummary u;
        u.id = id;
        u.number = number;
        u.title = QString::fromUtf8(title);
        u.lessonsCount = lessons;
        u.progressPercent = percent;
        return u;
    };
    // The last unit has no lessons and no progress, which puts the zero case next to units at 72
    // and 15 percent.
    y.units << unit(4, 1, "الظواهر الكهربائية", 6, 72) << unit(5, 2, "التحولات الكيميائية", 5, 15)
            << unit(6, 3, "الميكانيك", 0, 0);
    return y;
}

// Answers three requests from samples and inherits the rest from NotFoundPhysicsApi. Each override
// prepares a full and an empty value and leaves the choice to answer().
class CatalogueLibraryApi : public data::NotFoundPhysicsApi {
public:
    explicit CatalogueLibraryApi(Fill fill)
        : m_fill(fill) {}
    QCoro::Task<models::LibraryData> library() override {
        models::LibraryData empty;
        // Even the empty library keeps a lesson total, so it stands for a pupil who has done none
        // of 36 lessons and not for a course without lessons.
        empty.stats.lessonsTotal = 36;
        co_return co_await answer(m_fill, fullLibrary(), empty);
    }
    // Both arguments are ignored: any year asked for yields the same sample.
    QCoro::Task<models::YearDetail> year(qint64, std::optional<qint64>) override {
        models::YearDetail empty;
        empty.year = catalogueYears().value(2);
        co_return co_await answer(m_fill, fullYear(), empty);
    }
    // The type filter is ignored too, so a filtered request still gets all four kinds of
    // favourite.
    QCoro::Task<QList<models::FavoriteItem>>
    favorites(std::optional<models::FavoriteType>) override {
        const auto item = [](models::FavoriteType type, qint64 id, const char* title,
                             const char* subtitle, Json details = Json::object()) {
            models::FavoriteItem f;
            f.type = type;
            f.id = id;
            f.title = QString::fromUtf8(title);
            f.subtitle = QString::fromUtf8(subtitle);
            f.item = std::move(details);
            return f;
        };
        QList<models::FavoriteItem> full;
        full << item(models::FavoriteType::lesson, 41, "قانون أوم", "الظواهر الكهربائية")
             << item(models::FavoriteType::summary, 11, "ملخص الدارة الكهربائية", "ملخص")
             << item(models::FavoriteType::exercise, 8, "تمرين المقاومات", "متوسط",
                     Json{{"difficulty", "medium"}})
             << item(models::FavoriteType::exam, 3, "بكالوريا 2024", "الموضوع الأول",
                     Json{{"type", "bac"}});
        const QList<models::FavoriteItem> none;
        co_return co_await answer(m_fill, full, none);
    }

private:
    Fill m_fill;
};

// Supplies the initial downloads state from samples; everything besides build() is inherited.
class CatalogueDownloads : public providers::DownloadsNotifier {
public:
    explicit CatalogueDownloads(Fill fill)
        : m_fill(fill) {}

protected:
    QCoro::Task<models::DownloadsState> build(state::Ref&) override {
        const auto file = [](const char* key, models::DownloadKind kind, const char* title,
                             qint64 size, int day) {
            models::DownloadedFile f;
            f.key = QString::fromLatin1(key);
            f.kind = kind;
            f.title = QString::fromUtf8(title);
            // Derived from the key, so exam-3 becomes downloads/exam-3.qvk. Only the record is
            // made; no file is written here.
            f.relativePath = QStringLiteral("downloads/") + f.key + QStringLiteral(".qvk");
            f.sizeBytes = size;
            f.downloadedAt = at(day, 12);
            return f;
        };
        models::DownloadsState full;
        // The sizes fall in three ranges: 1572864 bytes is exactly 1.5 MiB, 356000 is about 348
        // KiB and 900 stays below 1 KiB. The days run from newest to oldest.
        full.files << file("summary-11", models::DownloadKind::summary, "ملخص الدارة الكهربائية",
                           1572864, 14)
                   << file("exam-3", models::DownloadKind::exam, "بكالوريا 2024", 356000, 13)
                   << file("lesson-41", models::DownloadKind::lessonDocument, "قانون أوم", 900, 12);
        const models::DownloadsState none;
        co_return co_await answer(m_fill, full, none);
    }

private:
    Fill m_fill;
};

CatalogueSetup librarySetup(Fill fill) {
    CatalogueSetup s;
    s.user = cataloguePupil(3, std::nullopt);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    // Runs after librarySetup() has returned, hence the copy of fill. Each run creates its own API
    // object, and the notifier is made by a factory.
    s.extra = [fill] {
        return QList<state::Override>{
            providers::physicsApiProvider.overrideWithValue(
                std::shared_ptr<data::PhysicsApi>(std::make_shared<CatalogueLibraryApi>(fill))),
            providers::downloadsProvider.overrideWith([fill] {
                return std::unique_ptr<providers::DownloadsNotifier>(new CatalogueDownloads(fill));
            }),
        };
    };
    // The other outcomes leave prepare unset, so no mark turns up beside an empty, loading or
    // failed library.
    if (fill == Fill::full)
        s.prepare = [](CatalogueGraph& g) {
            auto marks = g.container().notifierHandle(providers::reviewMarksProvider);
            providers::ReviewMark mark;
            // The id of the lesson also used in the continue list, the favourites and the
            // lesson-41 download; keep them in step.
            mark.lessonId = 41;
            mark.sectionIndex = 2;
            mark.lessonTitle = QStringLiteral("قانون أوم");
            mark.sectionTitle = QStringLiteral("العلاقة بين التوتر والشدة");
            mark.markedAt = at(12, 8);
            // The closure borrows marks and mark by reference, so both must stay in scope while it
            // is used. Settling events afterwards lets the toggle take effect before prepare
            // returns.
            g.lifetime().track([&] { return marks->toggle(mark); }, [] {});
            settleEvents();
        };
    return s;
}

LibraryScreen* libraryOn(CatalogueGraph& g, QWidget& w, int tab) {
    auto* screen = new LibraryScreen(g.context());
    fillWindow(w, screen);
    // Straight to the tab, without the slide.
    screen->controller()->dragTo(tab);
    // Closes the drag that dragTo() began, so the controller is not left in the middle of a
    // gesture. Unlike the lesson helpers, this one does not settle events before returning.
    screen->controller()->endDrag();
    return screen;
}

} // namespace

void addLibraryScreens(QList<CatalogueScreen>& out) {
    const QSize phone(440, 860);
    const QString sheet = QStringLiteral("library");
    // The position in this array is the index passed to libraryOn(), so the order has to match the
    // tabs of the screen.
    const char* tabs[] = {"continue", "saved", "downloads"};
    const std::pair<Fill, const char*> fills[] = {{Fill::full, "full"},
                                                  {Fill::empty, "empty"},
                                                  {Fill::loading, "loading"},
                                                  {Fill::failed, "failed"}};
    // Gives 3 times 4, so 12 entries; tab 1 with the failed outcome is titled "LibraryScreen ·
    // saved, failed". The limit must follow the size of the tabs array.
    for (int tab = 0; tab < 3; ++tab)
        for (const auto& [fill, name] : fills)
            out << CatalogueScreen{
                sheet,
                QStringLiteral("LibraryScreen · %1, %2")
                    .arg(QString::fromLatin1(tabs[tab]), QString::fromLatin1(name)),
                phone, librarySetup(fill),
                [tab](CatalogueGraph& g, QWidget& w) { libraryOn(g, w, tab); }};
    // Needs the full outcome so that there are files to delete, and index 2 because that is the
    // downloads tab.
    out << CatalogueScreen{
        sheet, QStringLiteral("LibraryScreen · delete all downloads"), QSize(440, 640),
        librarySetup(Fill::full),
        [](CatalogueGraph& g, QWidget& w) { libraryOn(g, w, 2)->confirmDeleteAll(); }};
}

} // namespace orva::app
