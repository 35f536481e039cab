#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "data/not_found_physics_api.h"
#include "features/reviews/controllers/flashcard_session.h"
#include "features/reviews/flashcards_screen.h"
#include "features/reviews/flashcards_views.h"
#include "features/reviews/mind_map_screen.h"
#include "features/reviews/reviews_hub_screen.h"
#include "features/reviews/widgets/grade_bar.h"
#include "providers/backend_providers.h"
#include "providers/lesson_providers.h"
#include "providers/review_providers.h"
#include "ui/screen/screen_context.h"

#include <QCoro/QCoroTask>

namespace orva::app {

namespace {

using features::reviews::FlashcardGrade;
using features::reviews::flashcardSessionControllerProvider;
using features::reviews::FlashcardSessionState;

// Grades: card 99 is refused, every other is accepted (odd ones while offline).
class CatalogueReviewsApi : public data::NotFoundPhysicsApi {
public:
    // The result depends on the id alone; the grade and the time are ignored. For the deck
    // starting at 1, cards 1 and 3 come back pending and card 2 as a default state.
    QCoro::Task<models::FlashcardReviewState> reviewFlashcard(qint64 id, models::FlashcardGrade,
                                                              QDateTime) override {
        if (id == 99)
            throw core::ApiException(core::ApiErrorCode::serverError);
        models::FlashcardReviewState s =
            id % 2 ? models::FlashcardReviewState::pendingFor(id) : models::FlashcardReviewState{};
        // Needed for even ids, whose default state does not yet name the card.
        s.flashcardId = id;
        co_return s;
    }
};

// Every card belongs to unit 4, the unit that reviewsUnitKey and the screen use. A null hint
// leaves the field as constructed, so the card has none.
models::Flashcard reviewCard(qint64 id, const char* front, const char* back,
                             const char* hint = nullptr) {
    models::Flashcard c;
    c.id = id;
    c.unitId = 4;
    c.front = QString::fromUtf8(front);
    c.back = QString::fromUtf8(back);
    if (hint)
        c.hint = QString::fromUtf8(hint);
    return c;
}

// Ids run upwards from firstId, so a start of 99 with three cards gives 99, 100 and 101, and the
// first one is refused. Only the first card has a hint. The result has at least one card even for
// a count of 0; the empty deck is passed as an empty list instead.
QList<models::Flashcard> reviewDeck(qint64 firstId, int count) {
    QList<models::Flashcard> out;
    out << reviewCard(firstId, "ما هي وحدة قياس المقاومة الكهربائية؟",
                      "تقاس المقاومة بالأوم، ورمزها $\\Omega$، وتعطى بالعلاقة $R = \\frac{U}{I}$.",
                      "فكّر في قانون أوم.");
    for (int i = 1; i < count; ++i)
        out << reviewCard(firstId + i, "ما هو قانون أوم؟", "$U = R \\cdot I$");
    return out;
}

// The helpers that load, flip and grade all look the controller up by this key, so they work on
// the same run. Its 4 must stay equal to the unit id given to the screen in flashcardsPage.
const providers::FlashcardsKey reviewsUnitKey{true, 4};
const QString reviewsUnitTitle = QStringLiteral("الظواهر الكهربائية");

// The flag switches the flashcards feature in the config separately from the cards, so a full deck
// can be combined with a disabled feature.
CatalogueSetup flashcardsSetup(QList<models::Flashcard> cards, bool allowed = true) {
    CatalogueSetup s;
    s.user = cataloguePupil(3, 31);
    s.subjects = catalogueSubjects();
    s.config.features.flashcards = allowed;
    s.extra = [cards] {
        return QList<state::Override>{
            providers::physicsApiProvider.overrideWithValue(
                std::shared_ptr<data::PhysicsApi>(std::make_shared<CatalogueReviewsApi>())),
            providers::flashcardsProvider.overrideWith(
                [cards](state::Ref&, const providers::FlashcardsKey&)
                    -> QCoro::Task<QList<models::Flashcard>> { co_return cards; }),
        };
    };
    return s;
}

// Holds the run of the unit for the stage's life, loaded.
void holdRun(CatalogueGraph& g) {
    // The listener does nothing with the state; it is the subscription that counts, and the
    // graph's lifetime keeps it.
    g.lifetime().add(g.container().listen(flashcardSessionControllerProvider(reviewsUnitKey),
                                          [](const FlashcardSessionState&) {}));
    // The deck arrives through a task, so pending events are run here before callers act on the
    // session.
    settleEvents();
}

// Turns the card on the controller rather than through the screen, which is why it can be called
// before any screen exists.
void flipFirst(CatalogueGraph& g) {
    holdRun(g);
    g.container().notifierHandle(flashcardSessionControllerProvider(reviewsUnitKey))->flip();
}

// Returns the screen so that a caller can reach into its session view after it has been placed.
features::reviews::FlashcardsScreen* flashcardsPage(CatalogueGraph& g, QWidget& w) {
    auto* screen = new features::reviews::FlashcardsScreen(g.context(), 4, reviewsUnitTitle);
    fillWindow(w, screen);
    return screen;
}

models::SummaryListItem hubItem(qint64 id, models::SummaryKind kind, const char* title) {
    models::SummaryListItem i;
    i.id = id;
    i.unitId = 4;
    i.kind = kind;
    i.title = QString::fromUtf8(title);
    return i;
}

// The three counts stand side by side with the same type, so their order is easy to mix up: total
// cards, then due, then new.
models::FlashcardDeck flashDeck(qint64 unit, qint64 number, const char* title, qint64 cards,
                                qint64 due, qint64 fresh) {
    models::FlashcardDeck d;
    d.unitId = unit;
    d.unitNumber = number;
    d.unitTitle = QString::fromUtf8(title);
    d.cardsCount = cards;
    d.dueCount = due;
    d.newCount = fresh;
    return d;
}

models::ReviewsHub fullHub() {
    models::ReviewsHub h;
    h.summaries << hubItem(11, models::SummaryKind::summary, "قانون أوم")
                << hubItem(12, models::SummaryKind::summary, "الدارة الكهربائية البسيطة")
                << hubItem(13, models::SummaryKind::summary, "التوتر الكهربائي");
    h.mindmaps << hubItem(21, models::SummaryKind::mindmap, "خريطة الظواهر الكهربائية")
               << hubItem(22, models::SummaryKind::mindmap, "خريطة التحولات الكيميائية");
    // The decks cover three cases: 3 of 12 cards due, 2 of 8 new, and 5 cards with neither due nor
    // new ones.
    h.flashcardDecks << flashDeck(4, 1, "الظواهر الكهربائية", 12, 3, 0)
                     << flashDeck(5, 2, "التحولات الكيميائية", 8, 0, 2)
                     << flashDeck(6, 3, "الميكانيك", 5, 0, 0);
    h.dailyChallenge.status = models::DailyStatus::available;
    h.dailyChallenge.questionsCount = 5;
    h.dailyChallenge.timeLimitSeconds = 90;
    h.mistakesCount = 7;
    return h;
}

// The lists are left as constructed and only the daily challenge is filled in, as done with a
// result. This is a loaded hub with nothing in it, unlike the missing hub that hubSetup treats as
// loading.
models::ReviewsHub emptyHub() {
    models::ReviewsHub h;
    h.dailyChallenge.status = models::DailyStatus::done;
    h.dailyChallenge.result = models::DailyResult{1, 7, 10, 70, true};
    return h;
}

// An empty optional means the provider does not finish; any hub, including the empty one, is
// returned at once.
CatalogueSetup hubSetup(std::optional<models::ReviewsHub> hub) {
    CatalogueSetup s;
    s.user = cataloguePupil(3, 31);
    s.subjects = catalogueSubjects();
    s.extra = [hub] {
        return QList<state::Override>{providers::reviewsProvider.overrideWith(
            [hub](state::Ref&, const std::optional<qint64>&) -> QCoro::Task<models::ReviewsHub> {
                if (hub)
                    co_return *hub;
                // Still loading when the picture is taken.
                const core::SharedPromise<models::ReviewsHub> never;
                // The promise is a local in the suspended coroutine and is handed to nobody else,
                // so no other code can resolve it.
                co_return co_await never.future();
            })};
    };
    return s;
}

// Makes a tree three levels deep: a root, three branches and four leaves, two of them under the
// first branch. A heading and a paragraph follow the map, giving the details sheet some text to
// show.
models::SummaryDetail mapSummary() {
    models::SummaryDetail s;
    s.id = 21;
    s.kind = models::SummaryKind::mindmap;
    s.title = QStringLiteral("خريطة الظواهر الكهربائية");
    models::MindNode root{QStringLiteral("الظواهر الكهربائية"), {}};
    root.children << models::MindNode{QStringLiteral("التيار"),
                                      {{QStringLiteral("الشدة"), {}},
                                       {QStringLiteral("الأمبير"), {}}}}
                  << models::MindNode{QStringLiteral("التوتر"), {{QStringLiteral("الفولط"), {}}}}
                  << models::MindNode{QStringLiteral("المقاومة"), {{QStringLiteral("الأوم"), {}}}};
    s.blocks << models::MindmapBlock{root}
             << models::HeadingBlock{QStringLiteral("أهم ما في الوحدة")}
             << models::ParagraphBlock{
                    QStringLiteral("يتناسب التوتر بين طرفي ناقل أومي طرداً مع شدة التيار المار "
                                   "فيه.")};
    return s;
}

} // namespace

void addReviewsScreens(QList<CatalogueScreen>& out) {
    const QSize phone(440, 860);
    const QString sheet = QStringLiteral("reviews");

    // The run is loaded before the page is made, so the page finds the first card ready and not
    // yet flipped.
    out << CatalogueScreen{sheet, QStringLiteral("FlashcardsScreen · question side"), phone,
                           flashcardsSetup(reviewDeck(1, 12)), [](CatalogueGraph& g, QWidget& w) {
                               holdRun(g);
                               flashcardsPage(g, w);
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("FlashcardsScreen · answer side with a hint"),
                           phone, flashcardsSetup(reviewDeck(1, 12)),
                           [](CatalogueGraph& g, QWidget& w) {
                               flipFirst(g);
                               flashcardsPage(g, w);
                           }};
    // The deck starts at 99 and its first card is already turned. Clicking the real button sends
    // the grade through the screen, so the API's error takes the same path as in normal use.
    out << CatalogueScreen{sheet, QStringLiteral("FlashcardsScreen · refused grade"), phone,
                           flashcardsSetup(reviewDeck(99, 3)), [](CatalogueGraph& g, QWidget& w) {
                               flipFirst(g);
                               auto* screen = flashcardsPage(g, w);
                               // Gives the screen time to build its session view. The view and its
                               // grade bar are still checked for null before the click.
                               settleEvents();
                               if (auto* view = screen->sessionView(); view && view->gradeBar())
                                   view->gradeBar()->button(FlashcardGrade::good)->click();
                           }};
    out << CatalogueScreen{
        sheet, QStringLiteral("FlashcardsScreen · end of a run"), phone,
        flashcardsSetup(reviewDeck(1, 3)), [](CatalogueGraph& g, QWidget& w) {
            holdRun(g);
            auto run =
                g.container().notifierHandle(flashcardSessionControllerProvider(reviewsUnitKey));
            // Three grades for three cards bring the run to its end before the page is created.
            // Each card is flipped, graded and settled in turn, because the grade is a task and
            // the next flip must meet the next card.
            for (FlashcardGrade grade :
                 {FlashcardGrade::good, FlashcardGrade::again, FlashcardGrade::easy}) {
                run->flip();
                // The lifetime tracks the grading task; its outcome is ignored, since ids 1 to 3
                // are accepted by the API.
                g.lifetime().track(run->grade(grade),
                                   [](const std::optional<std::exception_ptr>&) {});
                settleEvents();
            }
            flashcardsPage(g, w);
        }};
    // No run is held here; the screen loads the empty deck itself.
    out << CatalogueScreen{sheet, QStringLiteral("FlashcardsScreen · nothing due"), QSize(440, 700),
                           flashcardsSetup({}),
                           [](CatalogueGraph& g, QWidget& w) { flashcardsPage(g, w); }};
    // The deck still has three cards, so what sets this entry apart is the flag and not a lack of
    // cards.
    out << CatalogueScreen{sheet, QStringLiteral("FlashcardsScreen · switched off"),
                           QSize(440, 700), flashcardsSetup(reviewDeck(1, 3), false),
                           [](CatalogueGraph& g, QWidget& w) { flashcardsPage(g, w); }};

    out << CatalogueScreen{
        sheet, QStringLiteral("ReviewsHubScreen · loaded"), QSize(440, 1200), hubSetup(fullHub()),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::reviews::ReviewsHubScreen(g.context(), std::nullopt));
        }};
    out << CatalogueScreen{
        sheet, QStringLiteral("ReviewsHubScreen · loading"), phone, hubSetup(std::nullopt),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::reviews::ReviewsHubScreen(g.context(), std::nullopt));
        }};
    out << CatalogueScreen{
        sheet, QStringLiteral("ReviewsHubScreen · nothing yet"), phone, hubSetup(emptyHub()),
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::reviews::ReviewsHubScreen(g.context(), std::nullopt));
        }};

    // Written inline because a single entry uses it. The override ignores the requested id and
    // returns the summary with id 21, the same id the screen is opened with.
    CatalogueSetup map;
    map.user = cataloguePupil(3, 31);
    map.subjects = catalogueSubjects();
    map.extra = [] {
        return QList<state::Override>{providers::summaryProvider.overrideWith(
            [](state::Ref&, const qint64&) -> QCoro::Task<models::SummaryDetail> {
                co_return mapSummary();
            })};
    };
    out << CatalogueScreen{
        sheet, QStringLiteral("MindMapScreen · map and details sheet"), phone, map,
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::reviews::MindMapScreen(g.context(), 21, std::nullopt));
        }};
}

} // namespace orva::app
