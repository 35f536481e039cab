// The profile card's chips: they wrap under one another when they do not fit beside, 8 apart
// and 4 between rows, mirrored right to left, and a long year line takes two lines and then an
// ellipsis, whole inside the card (with the Cairo font, the widest of the app's fonts, chosen
// before the card was built or while it is open).
#include "app_fonts_fixture.h"
#include "brand_guard.h"

#include "core/async/post_frame.h"
#include "data/demo/demo_controls.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "models/user.h"
#include "providers/backend_providers.h"
#include "state/provider_container.h"
#include "ui/cards/account_views.h"
#include "ui/kit/kit_text.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace orva::ui {
namespace {

// Builds a profile card for each row of a table and measures its two chips after a real layout.
// The fixture puts its own ThemeHost in place as the application's theme and gives the card a
// container whose demo reset does nothing. For each row the fonts and the language are set first,
// then the card is built and shown; live rows change to Cairo only after that and lay out again.
// The checks compare the chips with each other, then their texts with the room they got.
struct NoDemoReset : data::DemoControls {
    QCoro::Task<> resetDemoData() override { co_return; }
};

struct AccountViewsTest : BrandGuard {
    // The application's theme, as in the running app: the views are built in it.
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
        // The host must be in place before a test builds a view, since views take their theme from
        // it.
        setApplicationThemeHost(&host);
    }
    void TearDown() override {
        // The host is a member and is destroyed after this, so the application must let go of it
        // first.
        setApplicationThemeHost(nullptr);
        BrandGuard::TearDown();
    }
    ThemeHost host; // the default fonts until a case picks Cairo
    state::ProviderContainer container{providers::demoControlsProvider.overrideWithValue(
        std::shared_ptr<data::DemoControls>(std::make_shared<NoDemoReset>()))};
    core::ManualPostFrameScheduler frames;
    // Members are built in the order they are declared, so the container and the frames must stay
    // above the context made from them.
    ScreenContext context{container, frames};
};

// The widget's rectangle in the ancestor's coordinates; the ancestor must be one of its parents,
// as mapTo requires.
QRect inside(QWidget* w, QWidget* ancestor) {
    return {w->mapTo(ancestor, QPoint()), w->size()};
}

TEST_F(AccountViewsTest, ProfileChipsWrapAndTakeTwoLines) {
    struct Case {
        const char16_t* language;
        Qt::LayoutDirection direction;
        const char* year;
        const char* stream;
        int width;
        // Whether both chips fit beside each other at this width; otherwise the second goes under
        // the first.
        bool oneRow;
        int yearLines;
        bool elided;
        bool cairoWhileOpen;
    };
    // The long stream names at 360 force the wrap, and the longest also needs the ellipsis. The
    // rows without a stream at 440 keep everything on one line.
    const Case cases[] = {
        {u"fr", Qt::LeftToRight, "Terminale", "Sciences expérimentales et mathématiques", 360,
         false, 2, false, false},
        {u"fr", Qt::LeftToRight, "Terminale", "Sciences expérimentales et mathématiques", 360,
         false, 2, false, true},
        {u"ar", Qt::RightToLeft, "Terminale", "Sciences expérimentales et mathématiques", 360,
         false, 2, false, false},
        {u"fr", Qt::LeftToRight, "Terminale",
         "Sciences et technologies de l'ingénieur, option génie des procédés et génie civil", 360,
         false, 2, true, false},
        {u"ar", Qt::RightToLeft, "السنة الثالثة ثانوي", "", 440, true, 1, false, false},
        {u"ar", Qt::RightToLeft, "السنة الثالثة ثانوي", "", 440, true, 1, false, true},
        {u"fr", Qt::LeftToRight, "Terminale", "", 440, true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stream << " " << c.width << " " << c.direction
                                        << (c.cairoWhileOpen ? " live" : ""));
        const models::FontSettings cairo{models::AppFont::cairo, std::nullopt};
        // Live rows start with the default fonts, so the later change to Cairo really alters the
        // text's measures.
        host.setFonts(c.cairoWhileOpen ? models::FontSettings{} : cairo);
        l10n::ScopedLanguage language{c.language};
        models::AppUser user;
        user.name = QStringLiteral("Yanis Benali");
        // The names hold accents and Arabic as UTF-8 bytes, which fromUtf8 decodes.
        user.schoolYear = models::YearRef{3, QStringLiteral("bac"), QString::fromUtf8(c.year), {}};
        user.stream = models::StreamRef{2, QStringLiteral("s"), QString::fromUtf8(c.stream)};
        QWidget window;
        window.setLayoutDirection(c.direction);
        auto* column = new QVBoxLayout(&window);
        // Without margins the card gets exactly the width named in the row.
        column->setContentsMargins(0, 0, 0, 0);
        auto* card = new ProfileCard(context, user, [] {});
        column->addWidget(card);
        // The stretch takes the rest of the 600 pixels, so the card keeps the height its content
        // asks for.
        column->addStretch(1);
        window.resize(c.width, 600);
        window.show();
        // Lets the layout settle before anything is measured.
        QApplication::processEvents();
        if (c.cairoWhileOpen) {
            host.setFonts(cairo);
            // Tells the open card about the new fonts; the events processed next let it lay out
            // again.
            broadcastThemeChange();
            QApplication::processEvents();
        }

        const auto chips = card->findChildren<InfoChip*>();
        ASSERT_EQ(chips.size(), 2);
        // The checks rely on this order: the year's chip first, the demo chip second.
        InfoChip* year = chips[0];
        InfoChip* demo = chips[1];
        ASSERT_TRUE(demo->isVisible());
        const QRect y = year->geometry(), d = demo->geometry();
        const bool rtl = c.direction == Qt::RightToLeft;
        if (c.oneRow) {
            EXPECT_EQ(d.top(), y.top());
            // QRect::right() is the last pixel inside, hence the extra 1: a chip ending at 99 and
            // the next starting at 108 are 8 apart. Right to left the demo chip is on the left, so
            // the operands change places.
            EXPECT_EQ(rtl ? y.left() - d.right() - 1 : d.left() - y.right() - 1, 8);
        } else {
            // One past bottom() is the first free row: a chip ending at 29 puts the next one at
            // 34.
            EXPECT_EQ(d.top(), y.bottom() + 1 + 4);
            // A wrapped chip starts at the same edge as the one above it: the right edge when
            // mirrored.
            EXPECT_EQ(rtl ? d.right() : d.left(), rtl ? y.right() : y.left());
        }

        auto* yearText = year->findChild<KitText*>();
        // Lays the text out again at the width it really got, which yields the line count and
        // whether it was cut.
        const TextBox box = yearText->layoutAt(yearText->width());
        EXPECT_EQ(box.lines, c.yearLines);
        EXPECT_EQ(box.elided, c.elided);
        // Text heights are fractional, so the widget needs at least the next whole pixel.
        EXPECT_GE(yearText->height(), std::ceil(box.size.height())); // no line cut off
        auto* demoText = demo->findChild<KitText*>();
        EXPECT_GE(demoText->width(), demoText->sizeHint().width()); // "Mode démo" whole
        EXPECT_GE(demoText->height(), demoText->sizeHint().height());
        EXPECT_TRUE(card->rect().contains(inside(demo, card))) << inside(demo, card).bottom();
    }
}

} // namespace
} // namespace orva::ui
