// The quiz player's catalogue pictures show the states they are named after, so that the
// gallery and the switch test look at what they claim to.

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "catalogue_looks.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "ui/app_fonts_fixture.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/manual_animation_driver.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using orva::app::CatalogueStage;
using orva::app::screenCatalogue;

// Builds four of the player's catalogue pictures on a stage and checks what can be seen on each: a
// skeleton, an error view or an open dialog. The helpers search the widget tree and count only
// visible widgets, so a hidden one left in the tree does not pass for a shown state. A hand-driven
// clock carries each stage past its opening animations before anything is checked.
bool shownIn(const QWidget* widget) {
    return widget && widget->isVisible();
}

template <class T> bool showsA(QWidget& window) {
    const auto found = window.findChildren<T*>();
    return std::any_of(found.begin(), found.end(), [](T* w) { return shownIn(w); });
}

// Searches from the top-level window, so a card that lies outside the given widget is found too.
// Without a visible card the title is empty, which is what the cases with no dialog expect.
QString dialogTitle(QWidget& window) {
    const auto cards = window.window()->findChildren<ui::ModalCard*>();
    for (ui::ModalCard* card : cards)
        if (shownIn(card))
            return card->options().title;
    return {};
}

TEST(QuizPlayerCatalogue, EachPictureShowsTheStateItIsNamedAfter) {
    ui::test::ensureAppFonts();
    // A root already set in the environment wins; the source directory is only the fallback.
    if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
        qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    struct Case {
        const char* name;
        bool skeleton, error;
        const char* dialog; // key of the open dialog's title, or none
    };
    const Case cases[] = {
        {"QuizPlayerScreen · loading", true, false, nullptr},
        {"QuizPlayerScreen · load error", false, true, nullptr},
        {"QuizPlayerScreen · answering", false, false, nullptr},
        {"QuizPlayerScreen · time up, sending failed", false, false,
         "quiz.player.submit_failed_title"},
    };
    // Declared outside the loop, so it is in place before the first stage is built and outlives
    // them all.
    ui::ManualAnimationDriver clock;
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        const auto& all = screenCatalogue();
        const auto entry = std::find_if(all.begin(), all.end(),
                                        [&](const auto& screen) { return screen.name == name; });
        ASSERT_NE(entry, all.end());
        CatalogueStage stage(*entry, arabicLightLook());
        // Four steps of 400 ms make 1600 ms. Settling after each one lets work started by that
        // step run before time moves on.
        for (int i = 0; i < 4; ++i) {
            clock.advanceBy(400);
            stage.settle();
        }
        // Checked in both directions: the answering picture, for one, must show neither a skeleton
        // nor an error.
        EXPECT_EQ(showsA<ui::Skeleton>(stage.window()), c.skeleton);
        EXPECT_EQ(showsA<ui::ErrorStateView>(stage.window()), c.error);
        EXPECT_EQ(dialogTitle(stage.window()),
                  c.dialog ? l10n::Tr::tr(QString::fromLatin1(c.dialog)) : QString());
    }
    // Language, layout direction and reduced motion are shared by the whole process, so they are
    // put back for the tests that follow.
    l10n::Tr::setLanguage(u"ar");
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    core::AppMotion::setUserReduced(false);
}

} // namespace
} // namespace orva::test::app
