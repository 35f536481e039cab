// The route table: names, kinds and the arguments each placeholder is opened with, and the
// feature screens of the route registry.
#include "nav_fixture.h"

#include "ui/navigation/placeholder_page.h"
#include "ui/navigation/route_screens.h"
#include "ui/navigation/routes.h"

#include <QLabel>
#include <QSet>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using RoutesTest = NavFixture;

// A page straight from its factory with what it must carry. `details` serves twice: whole, as the
// text the placeholder must report, and cut at the first dash, as the expected route name.
struct RouteCase {
    AppPage page;
    PushKind kind;
    const char* details; // starts with the route name
};

// Name and kind are read from the page value, but the arguments are only visible once the page is
// built. So each row is also pushed on a navigator, and the placeholder on top is asked for its
// details. Nothing is installed in the registry here, since an installed screen would take the
// placeholder's place.
TEST_F(RoutesTest, FactoriesGiveNamesKindsAndArguments) {
    constexpr auto D = PushKind::deeper;
    constexpr auto O = PushKind::overShell;
    constexpr auto T = PushKind::takeover;
    // The two empty optionals print as "null" inside QuizLaunch(...), while an absent argument of
    // the other routes prints as "none".
    const models::QuizLaunch daily{models::QuizSource::daily, std::nullopt,
                                   models::QuizModeArg::exam, std::nullopt};
    // Rows that leave out optional arguments pin the defaults: exams() opens the segment devoirs,
    // examPdf() has solution false and tab paper, pdf() is downloadable. The unit, lesson and
    // exam-pdf routes appear twice, once with defaults and once with the arguments given.
    const RouteCase cases[] = {
        {Routes::years(), D, "years"},
        {Routes::units(3, "2AS"), D, "units — year 3, title 2AS"},
        {Routes::unit(12), D, "unit — id 12, title none, subtitle none"},
        {Routes::unit(12, "Ondes", "U2"), D, "unit — id 12, title Ondes, subtitle U2"},
        {Routes::search(), D, "search"},
        {Routes::credits(), D, "credits"},
        {Routes::lesson(7), D, "lesson — id 7, section none"},
        {Routes::lesson(7, 2), D, "lesson — id 7, section 2"},
        {Routes::lessonPage(7, "Lenz"), T, "lesson-page — id 7, title Lenz"},
        {Routes::summary(SummaryByLesson{7}), O, "summary — lesson 7"},
        {Routes::exercise(4), D, "exercise — id 4"},
        {Routes::lessonExercises(7), D, "lesson-exercises — id 7, title none"},
        {Routes::exams(), D, "exams — year none, segment devoirs"},
        {Routes::examSeries(9), D, "exam-series — id 9, title none"},
        {Routes::examPdf(5, "Bac"), T, "exam-pdf — id 5, title Bac, solution false, tab paper"},
        {Routes::examPdf(5, "Bac", true, ExamPdfTab::solution), T,
         "exam-pdf — id 5, title Bac, solution true, tab solution"},
        {Routes::pdf(core::SavedPdfSource{"/data/a.pdf", "a.pdf"}, "Doc"), T,
         "pdf — source a.pdf, title Doc, downloadable true, version none"},
        {Routes::quizList(7, "QCM"), D, "quiz-list — lesson 7, title QCM"},
        {Routes::quizIntro(11), D, "quiz-intro — id 11"},
        {Routes::quizPlayer(daily), T,
         "quiz-player — QuizLaunch(daily, quiz: null, mode: exam, unit: null)"},
        {Routes::quizReview(30), T, "quiz-review — attempt 30"},
        {Routes::quizHistory(), D, "quiz-history — quiz none"},
        {Routes::quizSettings(), D, "quiz-settings"},
        {Routes::dailyChallenge(), D, "daily"},
        {Routes::mistakes(), D, "mistakes"},
        {Routes::virtualLab(), D, "virtual-lab"},
        {Routes::experiment("pendulum"), D, "experiment — slug pendulum, title none"},
        {Routes::experimentFullscreen("pendulum"), T, "experiment-fullscreen — slug pendulum"},
        {Routes::planner(), D, "planner"},
        {Routes::reviews(2), D, "reviews — year 2"},
        {Routes::mindMap(8), D, "mind-map — id 8, title none"},
        {Routes::flashcards(), T, "flashcards — unit none, title none"},
        {Routes::registration(), D, "register"},
        {Routes::forgotPassword(), D, "forgot-password — email none"},
        {Routes::resetPassword("a@b.dz"), D, "reset-password — email a@b.dz"},
        {Routes::onboarding(), D, "onboarding"},
        {Routes::profile(), D, "profile"},
        {Routes::about(), D, "about"},
        {Routes::settings(), D, "settings"},
        {Routes::fontSettings(), D, "font-settings"},
        {Routes::brandSettings(), D, "brand-settings"},
    };
    // One navigator takes all the rows without a pop, so each page is checked as the top of a
    // growing stack.
    PageNavigator navigator(context, nullptr, namedPage("first"));
    QSet<QString> names;
    for (const RouteCase& c : cases) {
        const QString details = QString::fromUtf8(c.details);
        // section() returns the text before the first separator, or the whole string when there is
        // none: "units — year 3, title 2AS" gives "units", and "years" gives "years".
        const QString name = details.section(QStringLiteral(" — "), 0, 0);
        EXPECT_EQ(c.page.name, name);
        EXPECT_EQ(c.page.kind, c.kind) << c.details;
        navigator.push(c.page);
        // The cast gives null for a screen of another class. The ASSERT then ends the test,
        // because the next line reads through the pointer.
        const auto* shown = qobject_cast<PlaceholderPage*>(navigator.topPage());
        ASSERT_NE(shown, nullptr) << c.details;
        EXPECT_EQ(shown->details(), details);
        names.insert(name);
    }
    // 41 rows less the second ones of unit, lesson and exam-pdf leave 38 names. Two different
    // routes sharing a name would lower the count; a new route with a row here raises it.
    EXPECT_EQ(names.size(), 38);
    // Each push builds a new screen.
    const AppPage again = Routes::about();
    // The same page value is pushed twice with no pop between, so the second widget can't be the
    // first one brought back to the top.
    navigator.push(again);
    QWidget* firstBuilt = navigator.topPage();
    navigator.push(again);
    EXPECT_NE(navigator.topPage(), firstBuilt);
}

// Feature screens come from the registry of the context the page is built in, looked up at
// build time; a context whose entry is empty builds the placeholder.
TEST_F(RoutesTest, InstalledEntriesOpenTheirScreensAndEmptyOnesThePlaceholder) {
    // The text is the mark by which the test later tells which entry built the screen. The
    // explicit return type turns the QLabel pointer into the QWidget pointer that a screen builder
    // hands back.
    const auto label = [](const QString& text) -> QWidget* { return new QLabel(text); };
    struct FeatureCase {
        AppPage page;
        const char* shown; // by the installed entry
    };
    // Made before anything is installed.
    const FeatureCase cases[] = {
        {Routes::registration(), "registration"},
        {Routes::forgotPassword(QStringLiteral("a@b.dz")), "forgot a@b.dz"},
        {Routes::forgotPassword(), "forgot none"},
        {Routes::resetPassword(QStringLiteral("c@d.dz")), "reset c@d.dz"},
        {Routes::onboarding(), "onboarding"},
        {Routes::profile(), "profile"},
        {Routes::about(), "about"},
        {Routes::settings(), "settings"},
        {Routes::fontSettings(), "font-settings"},
        {Routes::brandSettings(), "brand-settings"},
    };
    // Makes a builder for the routes without arguments. The inner lambda captures by value, since
    // it is called long after this one has returned. The text is kept as a bare pointer, which
    // holds because the callers pass string literals.
    const auto plain = [&](const char* text) {
        return [text, label](ScreenContext&) { return label(QString::fromLatin1(text)); };
    };
    // A reference, so the entries go into the very context that the navigator below is given. The
    // pages above already exist by now, and still have to find these entries when they are pushed.
    RouteScreens& routes = context.routes;
    routes.install<route::Registration>(plain("registration"));
    // The builder receives the route's own argument next to the context. The email is optional
    // here, and the "forgot none" row checks that its absence arrives as an empty optional.
    routes.install<route::ForgotPassword>(
        [label](ScreenContext&, const std::optional<QString>& email) {
            return label(QStringLiteral("forgot ") + email.value_or(QStringLiteral("none")));
        });
    // This route takes a plain QString, so there is no absent case to handle.
    routes.install<route::ResetPassword>([label](ScreenContext&, const QString& email) {
        return label(QStringLiteral("reset ") + email);
    });
    routes.install<route::Onboarding>(plain("onboarding"));
    routes.install<route::Profile>(plain("profile"));
    routes.install<route::About>(plain("about"));
    routes.install<route::Settings>(plain("settings"));
    routes.install<route::FontSettings>(plain("font-settings"));
    routes.install<route::BrandSettings>(plain("brand-settings"));

    // Shares the fixture's container and frames but has a registry of its own, in which nothing is
    // installed. It is declared before the navigator that uses it and so is destroyed after it.
    ScreenContext bare{container, frames};
    PageNavigator installed(context, nullptr, namedPage("first"));
    PageNavigator empty(bare, nullptr, namedPage("first"));
    // The same page value goes to both navigators, so the difference in what they show can come
    // only from the context.
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(c.shown);
        installed.push(c.page);
        const auto* screen = qobject_cast<QLabel*>(installed.topPage());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->text(), QString::fromLatin1(c.shown));
        // The name is the page's own and doesn't depend on which screen the registry supplied.
        EXPECT_EQ(installed.routeNames().last(), c.page.name);
        empty.push(c.page);
        EXPECT_NE(qobject_cast<PlaceholderPage*>(empty.topPage()), nullptr);
    }

    // An entry filled again replaces the one before.
    routes.install<route::About>(plain("about again"));
    // A fresh push is needed to see the new entry: the about screen pushed in the loop was built
    // by the old one.
    installed.push(Routes::about());
    EXPECT_EQ(qobject_cast<QLabel*>(installed.topPage())->text(), QStringLiteral("about again"));
}

// Both references hold the number 3, so the kind alone has to keep them apart, in comparison and
// in hashing.
TEST(SummaryRefTest, KindAndIdMakeTheReference) {
    const SummaryRef byId = SummaryById{3};
    const SummaryRef byLesson = SummaryByLesson{3};
    EXPECT_NE(byId, byLesson);
    EXPECT_EQ(byId, SummaryRef(SummaryById{3}));
    // Equal references must hash alike, or the QSet below would keep both copies of
    // SummaryById{3}.
    EXPECT_EQ(qHash(byId), qHash(SummaryRef(SummaryById{3})));
    // A hash set would survive a collision here; the check makes sure that the kind is mixed into
    // the hash along with the id.
    EXPECT_NE(qHash(byId), qHash(byLesson));
    // SummaryById{3} is listed twice, once through `byId`, and counts once: four entries, three
    // members.
    const QSet<SummaryRef> refs{byId, byLesson, SummaryById{3}, SummaryById{4}};
    EXPECT_EQ(refs.size(), 3);
}

} // namespace
} // namespace orva::ui
