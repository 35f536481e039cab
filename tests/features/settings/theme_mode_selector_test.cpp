// The theme mode buttons as a screen reader sees them: one checked button a mode, pressed to
// choose it.

#include "../../ui/choice_nodes.h"
#include "settings_fixture.h"

#include "features/settings/theme_mode_selector.h"
#include "l10n/tr.h"

#include <gtest/gtest.h>

namespace orva::features::settings {
namespace {

using l10n::Tr;
using test::settings::SettingsGraph;
using ui::test::ChoiceNode;

TEST(ThemeModeSelector, ScreenReadersSeeOneButtonAModeAndChooseByPress) {
    SettingsGraph graph;
    auto* selector = new ThemeModeSelector(*graph.container);
    graph.window.layout()->addWidget(selector);
    graph.window.show();
    graph.settle();
    const auto nodes = [&](providers::ThemeMode chosen) {
        return std::vector<ChoiceNode>{
            {Tr::tr(u"settings.theme.system"), chosen == providers::ThemeMode::system},
            {Tr::tr(u"settings.theme.light"), chosen == providers::ThemeMode::light},
            {Tr::tr(u"settings.theme.dark"), chosen == providers::ThemeMode::dark}};
    };
    EXPECT_EQ(ui::test::choiceNodes(selector), nodes(providers::ThemeMode::system));
    ui::test::pressChoiceNode(selector, 2);
    graph.settle();
    EXPECT_EQ(selector->mode(), providers::ThemeMode::dark);
    EXPECT_EQ(ui::test::choiceNodes(selector), nodes(providers::ThemeMode::dark));
    // The names are read in the language of the moment.
    Tr::setLanguage(u"fr");
    EXPECT_EQ(ui::test::choiceNodes(selector), nodes(providers::ThemeMode::dark));
    Tr::setLanguage(u"ar");
}

} // namespace
} // namespace orva::features::settings
