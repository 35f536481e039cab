// The application with the keyboard alone, as a pupil without a mouse uses it: sign in with a
// device profile (the birth date picked by keys), reach the shell, open More and Settings,
// switch the language and the theme, go back and return home; play a quiz from its
// introduction to its review. Every key goes to the widget that has the focus, as the
// keyboard's would.

#include "app_fixture.h"

#include "core/network/api_exception.h"
#include "features/auth/widgets/device_profile_sheet.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "features/onboarding/stream_chips.h"
#include "features/quiz/quiz_intro_screen.h"
#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/quiz_result_screen.h"
#include "features/quiz/quiz_review_screen.h"
#include "features/quiz/views/choice_views.h"
#include "features/quiz/widgets/quiz_bottom_bar.h"
#include "features/settings/language_selector.h"
#include "features/settings/settings_screen.h"
#include "features/settings/theme_mode_selector.h"
#include "features/shell/physics_nav_bar.h"
#include "features/shell/physics_shell.h"
#include "providers/settings_providers.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/chips_badges.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/routes.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/modal_route.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

namespace orva::test::app {
namespace {

using ui::AppTab;

QWidget* focused() {
    return QApplication::focusWidget();
}

// To the focused widget; to the window while nothing has the focus, as a keyboard does.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = focused() ? focused() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
}

// Tabs (or tabs back) until `reached` holds for the focused widget, at most `limit` keys; gives
// the widgets passed on the way, the reached one last. Every stop shows the keyboard's ring.
QList<QWidget*> tabTo(AppHarness& h, const std::function<bool(QWidget*)>& reached,
                      bool back = false, int limit = 40) {
    QList<QWidget*> passed;
    for (int i = 0; i < limit; ++i) {
        press(back ? Qt::Key_Backtab : Qt::Key_Tab);
        h.settle();
        QWidget* now = focused();
        if (!now)
            break;
        EXPECT_TRUE(qobject_cast<QLineEdit*>(now) || ui::hasKeyboardFocus(now))
            << now->metaObject()->className();
        passed << now;
        if (reached(now))
            return passed;
    }
    ADD_FAILURE() << "the focus never got there; passed:";
    for (QWidget* w : passed)
        std::cerr << w->metaObject()->className() << " " << w->objectName().toStdString() << "\n";
    return passed;
}

// A widget of a class without its own meta-object, found by its type.
template <class T> T* findByType(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w))
            return t;
    return nullptr;
}

std::function<bool(QWidget*)> is(const QWidget* target) {
    return [target](QWidget* w) { return w == target; };
}

std::function<bool(QWidget*)> named(const QString& name) {
    return [name](QWidget* w) { return w->objectName() == name; };
}

QWidget* topRouteContent(const AppHarness& h) {
    const QList<ui::ModalRoute*> open = ui::ModalRoute::routesOf(h.root.get());
    return open.isEmpty() ? nullptr : open.last()->content();
}

void pressBack() {
    const QKeyCombination back = QKeySequence(QKeySequence::Back)[0];
    press(back.key(), back.keyboardModifiers());
}

TEST(KeyboardWalk, FromSignInToSettingsAndBackHomeWithKeysAlone) {
    AppHarness h;
    ui::AppMotion::setPlatformReduced(true); // sheets and pages come and go at once
    models::AppConfigData config = configWith(QStringLiteral("0.0.0"));
    config.features.deviceLogin = true;
    config.features.emailLogin = true;
    h.api->answer(QStringLiteral("appConfig"), config);
    // The service asks for a profile first.
    h.api->failures.insert(
        QStringLiteral("loginWithDevice"),
        core::ApiException(core::ApiErrorCode::validationFailed,
                           {.fieldErrors = {{QStringLiteral("name"), {QStringLiteral("x")}}}}));
    h.start();
    h.pastSplash();
    QApplication::setActiveWindow(h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.root.get()));
    ASSERT_NE(h.authScreen(), nullptr);

    // Sign-in: Tab to the device button, Enter opens the profile sheet.
    tabTo(h, named(QStringLiteral("login.device")));
    press(Qt::Key_Return);
    h.settle();
    auto* sheet = h.root->findChild<features::auth::DeviceProfileSheet*>();
    ASSERT_NE(sheet, nullptr);
    h.api->failures.remove(QStringLiteral("loginWithDevice"));
    h.api->answer(QStringLiteral("loginWithDevice"),
                  models::AuthResult{QStringLiteral("token-9"), onboardedPupil(), true, false});

    // The sheet: name, phone, birth date, then the submit button, in that order; the focus
    // opens in the name.
    EXPECT_EQ(focused(), sheet->nameField()->edit()) << focused()->metaObject()->className();
    QTest::keyClicks(focused(), QStringLiteral("Sara"));
    const QList<QWidget*> toBirth = tabTo(h, is(sheet->birthBox()));
    EXPECT_EQ(toBirth.first(), sheet->phoneField()->edit());
    press(Qt::Key_Space);
    h.settle();
    auto* picker = h.root->findChild<ui::DatePickerCard*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isAncestorOf(focused()) || focused() == picker);
    const QDate opened = picker->selected();
    press(Qt::Key_Up); // a week earlier
    EXPECT_EQ(picker->selected(), opened.addDays(-7));
    press(Qt::Key_Return);
    h.settle();
    EXPECT_EQ(h.root->findChild<ui::DatePickerCard*>(), nullptr);
    EXPECT_EQ(focused(), sheet->birthBox()); // back where the picker was opened from
    EXPECT_EQ(sheet->birthBox()->accessibleDescription(),
              models::DeviceLoginRequest::ymd(opened.addDays(-7)));
    tabTo(h, is(sheet->submitButton()));
    press(Qt::Key_Return);
    h.settle();
    h.drawFrame();

    // The shell: Tab runs down the home page to the bar, whose items follow one another.
    QPointer<features::shell::PhysicsShell> shell =
        h.root->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);
    features::shell::PhysicsNavBar* bar = shell->navBar();
    const QList<QWidget*> toMore = tabTo(h, is(bar->item(AppTab::more)), false, 80);
    ASSERT_GE(toMore.size(), 3);
    EXPECT_EQ(toMore[toMore.size() - 3], bar->item(AppTab::home));
    EXPECT_EQ(toMore[toMore.size() - 2], bar->item(AppTab::library));
    press(Qt::Key_Enter);
    h.settle();
    EXPECT_EQ(h.container().read(ui::tabIndexProvider), 2);

    // More: Tab to the settings row, Enter opens settings in the tab.
    tabTo(h, named(QStringLiteral("more.settings")));
    press(Qt::Key_Return);
    h.settle();
    h.drawFrame();
    QPointer<features::settings::SettingsScreen> settings =
        findByType<features::settings::SettingsScreen>(shell->tabNavigator(AppTab::more));
    ASSERT_NE(settings, nullptr);

    // Settings: French by its row, then the dark theme by the mode buttons' keys.
    h.api->answer(QStringLiteral("updateMe"), onboardedPupil(QStringLiteral("fr")));
    tabTo(h, named(QStringLiteral("language-fr")));
    press(Qt::Key_Return);
    h.settle();
    EXPECT_EQ(l10n::Tr::language(), QStringLiteral("fr"));
    ASSERT_NE(shell, nullptr) << "the shell was rebuilt";
    ASSERT_NE(settings, nullptr) << "the settings page was rebuilt";
    tabTo(h, is(settings->themeSelector()), true);
    const Qt::Key next = settings->themeSelector()->layoutDirection() == Qt::LeftToRight
                             ? Qt::Key_Right
                             : Qt::Key_Left;
    press(next);
    press(next);
    press(Qt::Key_Space);
    h.settle();
    EXPECT_EQ(h.container().read(providers::themeModeProvider), providers::ThemeMode::dark);

    // Back closes settings; the bar's home item brings the home tab back.
    pressBack();
    h.settle();
    h.drawFrame();
    EXPECT_EQ(shell->tabNavigator(AppTab::more)->depth(), 1);
    if (!focused() || !shell->isAncestorOf(focused()))
        bar->item(AppTab::more)->setFocus(Qt::TabFocusReason);
    tabTo(h, is(bar->item(AppTab::home)), true, 80);
    press(Qt::Key_Return);
    h.settle();
    EXPECT_EQ(h.container().read(ui::tabIndexProvider), 0);
}

// Home takes the keyboard on its first control however the session begins: restored from an
// earlier run (straight from the splash, where nothing had it) or signed in anew.
TEST(KeyboardWalk, HomeTakesTheKeysWhenASessionBegins) {
    const struct {
        const char* name;
        bool restored;
    } cases[] = {{"restored at start", true}, {"signed in again", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        ui::AppMotion::setPlatformReduced(true);
        h.seedSession(onboardedPupil());
        h.start();
        QApplication::setActiveWindow(h.root.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(h.root.get()));
        h.pastSplash();
        h.drawFrame();
        if (!c.restored)
            h.signInAgain(onboardedPupil());
        auto* shell = h.root->findChild<features::shell::PhysicsShell*>();
        ASSERT_NE(shell, nullptr);
        QWidget* home = shell->tabNavigator(AppTab::home)->topPage();
        ASSERT_NE(home, nullptr);
        QWidget* first = ui::firstFocusWithin(home);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(focused(), first) << (focused() ? focused()->metaObject()->className() : "none");
    }
}

TEST(KeyboardWalk, FirstRunOnboardingFinishedWithKeysAlone) {
    AppHarness h;
    ui::AppMotion::setPlatformReduced(true);
    h.seedSession(pupilWithoutYear());
    h.api->answer(QStringLiteral("years"), QList<models::SchoolYear>{yearWithTwoStreams()});
    h.start();
    h.pastSplash();
    QApplication::setActiveWindow(h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.root.get()));
    auto* screen = qobject_cast<features::onboarding::OnboardingYearScreen*>(h.authScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->yearCards().size(), 1);
    ui::YearCard* card = screen->yearCards().first();

    // Tab runs as the page reads: the bar's sign-out, the year cards, then the button below.
    tabTo(h, named(QStringLiteral("onboarding.sign_out")));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), card);
    press(Qt::Key_Space);
    h.settle();
    ASSERT_TRUE(card->state().check.has_value()) << "Space did not choose the year";
    press(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("onboarding.button"));
    press(Qt::Key_Return);
    h.settle();
    ASSERT_TRUE(screen->onStreamStep());

    // The stream chips: Tab reaches the first, an arrow the second, Space picks it.
    features::onboarding::StreamChips* chips = screen->streamChips();
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(focused(), chips->chips().first()) << "the focus did not go on to the chips";
    press(chips->layoutDirection() == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(focused(), chips->chips().last());
    press(Qt::Key_Space);
    h.settle();
    EXPECT_TRUE(chips->chips().last()->isSelected());

    models::AppUser done = onboardedPupil();
    done.schoolYearId = 1;
    done.streamId = 12;
    h.api->answer(QStringLiteral("updateMe"), done);
    tabTo(h, named(QStringLiteral("onboarding.button")));
    press(Qt::Key_Return);
    h.settle();
    h.drawFrame();
    EXPECT_NE(h.root->findChild<features::shell::PhysicsShell*>(), nullptr);
}

// Each sheet and dialog of the account and settings pages opens from its row by Enter, with
// the focus inside it and the ring shown, and closes by Escape back to the row.
TEST(KeyboardWalk, EverySheetAndDialogOpensAndClosesByKeys) {
    AppHarness h;
    ui::AppMotion::setPlatformReduced(true);
    models::AppUser user = onboardedPupil();
    user.hasPassword = true;
    user.isDeviceAccount = false;
    h.seedSession(user);
    h.start();
    h.pastSplash();
    QApplication::setActiveWindow(h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.root.get()));
    auto* shell = h.root->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);
    tabTo(h, is(shell->navBar()->item(AppTab::more)), false, 80);
    press(Qt::Key_Return);
    h.settle();

    const auto openAndClose = [&h](const QString& row, const char* opens) {
        SCOPED_TRACE(row.toStdString());
        tabTo(h, named(row), false, 60);
        QWidget* opener = focused();
        ASSERT_TRUE(opener && opener->objectName() == row);
        press(Qt::Key_Return);
        h.settle();
        QWidget* content = topRouteContent(h);
        ASSERT_NE(content, nullptr) << "nothing opened";
        const auto within = content->findChildren<QWidget*>();
        EXPECT_TRUE(content->inherits(opens) ||
                    std::any_of(within.begin(), within.end(),
                                [opens](QWidget* w) { return w->inherits(opens); }))
            << content->metaObject()->className();
        QWidget* now = focused();
        ASSERT_TRUE(now && content->isAncestorOf(now));
        EXPECT_TRUE(qobject_cast<QLineEdit*>(now) || ui::hasKeyboardFocus(now))
            << now->metaObject()->className();
        press(Qt::Key_Escape);
        h.settle();
        EXPECT_EQ(topRouteContent(h), nullptr) << "Escape left it open";
        EXPECT_EQ(focused(), opener);
    };

    openAndClose(QStringLiteral("more.logout"), "orva::ui::ModalCard");
    tabTo(h, named(QStringLiteral("more.profile")), true, 60);
    press(Qt::Key_Return);
    h.settle();
    h.drawFrame();
    openAndClose(QStringLiteral("profile.name"), "orva::features::profile::EditNameSheet");
    openAndClose(QStringLiteral("profile.password"), "orva::features::profile::PasswordSheet");
    openAndClose(QStringLiteral("profile.logout_all"), "orva::ui::ModalCard");
    openAndClose(QStringLiteral("profile.delete"), "orva::features::profile::DeleteAccountDialog");
    pressBack();
    h.settle();
    h.drawFrame();

    tabTo(h, named(QStringLiteral("more.settings")), false, 60);
    press(Qt::Key_Return);
    h.settle();
    h.drawFrame();
    openAndClose(QStringLiteral("settings-delete-downloads"), "orva::ui::ModalCard");
}

models::QuizQuestion keyQuestion(qint64 id) {
    return models::QuizQuestion::fromJson(
        Json::parse(QStringLiteral(R"({"id":%1,"type":"single_choice","points":1,"stem":"?",
            "payload":{"items":[{"key":"a","role":"option","text":"A"},
                                {"key":"b","role":"option","text":"B"}]}})")
                        .arg(id)
                        .toStdString()));
}

// A quiz played with the keyboard alone: each new page takes the keyboard, the options come
// before the buttons under them, Enter on the primary button never lands on close, and the
// review's filter row says what it is.
TEST(KeyboardWalk, AQuizFromItsIntroductionToItsReviewWithKeysAlone) {
    AppHarness h;
    ui::AppMotion::setPlatformReduced(true);
    models::Quiz quiz;
    quiz.id = 9;
    quiz.title = QStringLiteral("Q");
    quiz.questions = {keyQuestion(1), keyQuestion(2)};
    quiz.questionsCount = 2;
    h.api->answer(QStringLiteral("quiz"), quiz);
    h.api->answer(QStringLiteral("submitQuiz"), models::QuizAttemptResult::fromJson(Json::parse(R"({
        "id": 77, "quiz_id": 9, "title": "Q", "score": 1, "max_score": 2, "percent": 50,
        "passed": true, "duration_seconds": 40, "pass_percent": 50, "questions_count": 2,
        "correct_count": 1,
        "results": [
            {"question_id": 1, "type": "single_choice", "correct": true, "score_fraction": 1,
             "points_earned": 1, "points": 1, "answer": {"selected": ["a"]}},
            {"question_id": 2, "type": "single_choice", "correct": false, "score_fraction": 0,
             "points_earned": 0, "points": 1, "answer": {"selected": ["b"]}}]})")));
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    QApplication::setActiveWindow(h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.root.get()));
    auto* shell = h.root->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);
    shell->navBar()->item(AppTab::home)->setFocus(Qt::TabFocusReason);
    auto opened = orva::test::launch(
        ui::openInTab(h.app()->context(), AppTab::home, ui::Routes::quizIntro(9)));
    h.settle();
    h.drawFrame();
    h.settle();
    ui::PageNavigator* home = ui::tabNavigatorKey(AppTab::home).navigator();
    ASSERT_NE(home, nullptr);
    auto* intro = dynamic_cast<features::quiz::QuizIntroScreen*>(home->topPage());
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->startBar(), nullptr);

    tabTo(h, is(intro->startBar()->button()));
    press(Qt::Key_Return);
    h.settle();
    h.drawFrame();
    auto* player = dynamic_cast<features::quiz::QuizPlayerScreen*>(h.navigator()->topPage());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(focused() && player->isAncestorOf(focused())) << "the player has no keyboard";
    for (const char* key : {"a", "b"}) {
        auto* view = dynamic_cast<features::quiz::ChoiceListView*>(player->questionView());
        ASSERT_NE(view, nullptr);
        ui::KitButton* primary = player->bottomBar()->primaryButton();
        const QList<QWidget*> passed = tabTo(h, is(view->tiles().value(key[0] - 'a')));
        EXPECT_FALSE(passed.contains(primary)) << "the bar before the options";
        press(Qt::Key_Space);
        h.settle();
        tabTo(h, is(primary));
        press(Qt::Key_Return); // next, then finish
        h.settle();
        EXPECT_TRUE(ui::ModalRoute::routesOf(h.root.get()).isEmpty()) << "asked to leave";
    }
    h.drawFrame();
    h.advance(std::chrono::milliseconds(1000));
    h.settle();
    auto* result = dynamic_cast<features::quiz::QuizResultScreen*>(h.navigator()->topPage());
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(focused() && result->isAncestorOf(focused())) << "the result has no keyboard";
    ASSERT_NE(result->reviewButton(), nullptr);
    tabTo(h, is(result->reviewButton()));
    press(Qt::Key_Return);
    h.settle();
    h.drawFrame();
    auto* review = dynamic_cast<features::quiz::QuizReviewScreen*>(h.navigator()->topPage());
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(focused() && review->isAncestorOf(focused())) << "the review has no keyboard";
    const QList<QWidget*> toFilter =
        tabTo(h, [](QWidget* w) { return qobject_cast<ui::CategoryChips*>(w) != nullptr; });
    ASSERT_FALSE(toFilter.isEmpty());
    EXPECT_FALSE(toFilter.last()->accessibleName().isEmpty());

    // Back from the review: the keyboard is on the button that opened it.
    pressBack();
    h.settle();
    h.drawFrame();
    EXPECT_EQ(focused(), result->reviewButton());
}

} // namespace
} // namespace orva::test::app
