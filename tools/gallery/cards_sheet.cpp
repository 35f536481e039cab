/*
 * Builds the cards page from captioned pictures. cardsSheet hands gallerySheet a function that
 * sets up a provider container and a screen context; cardsCells then fills one small window per
 * cell with live widgets and keeps the grabbed image. The sample data puts variants next to each
 * other: handlers set and unset, a zero and an overfull value, short and long labels. The sample
 * texts are written here in both languages and follow the layout direction, Arabic for right to
 * left and French otherwise.
 */
#include "cards_sheet.h"
#include "sheet_grid.h"

#include "core/async/post_frame.h"
#include "core/storage/asset_bundle.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/news_ticker.h"
#include "ui/cards/pager_bars.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

using namespace orva;
using namespace orva::ui;

namespace {

// Serves as the width of each grabbed window and as the cell width of the grid in cardsSheet, so
// the two stay equal when it changes. After the 16 px margins a widget has 440 - 32 = 408 px.
constexpr int cardsCellWidth = 440;

// Runs add on a vertical layout that already belongs to the window, so the widgets it receives
// become children of that window and need no parent of their own. The height is the caller's
// choice: a cell that gains a widget may need a larger one.
QImage cardsWindow(QSize size, Qt::LayoutDirection dir,
                   const std::function<void(QVBoxLayout&)>& add) {
    return grabGalleryWindow(size, dir, [&](QWidget& window) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(12);
        add(*layout);
        // Has to follow add: the stretch takes the height left over, which keeps the widgets at
        // the top instead of spread over the window.
        layout->addStretch(1);
    });
}

// Puts widgets side by side, centred on one line. The items become children of the row, and the
// row itself has no parent until the caller adds it to a layout.
QWidget* cardsRow(const QList<QWidget*>& items) {
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    for (QWidget* w : items)
        l->addWidget(w, 0, Qt::AlignVCenter);
    // Takes the spare width, so the items gather at the start edge, which is the right one on a
    // right-to-left page.
    l->addStretch(1);
    return row;
}

// Renders the cells in page order. Each widget lives in its cell's window and only the picture
// goes into the list, so context has to stay valid for this call but not for the returned cells.
QList<SheetCell> cardsCells(ScreenContext& context, Qt::LayoutDirection dir) {
    QList<SheetCell> cells;
    const bool ar = dir == Qt::RightToLeft;
    // Takes the Arabic text first and the French one second. The choice hangs on the layout
    // direction, not on the current l10n language, so a caller has to keep the two in step.
    const auto t = [ar](const char* a, const char* f) {
        return ar ? QString::fromUtf8(a) : QString::fromUtf8(f);
    };
    // Both names have to exist among the named hues, since the results are dereferenced straight
    // away.
    const AppHue green = *AppHues::byName(u"green");
    const AppHue orange = *AppHues::byName(u"orange");

    cells << SheetCell{
        QStringLiteral("CategoryChips · DifficultyChip · NumberDisc · StreakBadge"),
        cardsWindow(QSize(cardsCellWidth, 250), dir, [&](QVBoxLayout& l) {
            l.addWidget(new CategoryChips({t("الكل", "Tout"), t("الدروس", "Leçons"),
                                           t("التمارين", "Exercices"), t("الاختبارات", "Quiz")},
                                          1, {}));
            l.addWidget(cardsRow({PillView::difficulty(models::Difficulty::easy),
                                  PillView::difficulty(models::Difficulty::medium),
                                  PillView::difficulty(models::Difficulty::hard),
                                  PillView::numberDisc(12, 28)}));
            l.addWidget(cardsRow({PillView::streak(0, 4), PillView::streak(7, 12)}));
        })};

    cells << SheetCell{
        QStringLiteral("SectionHeader2 · IconTile · TagChip · NumberPill · LessonCompletedChip"),
        cardsWindow(QSize(cardsCellWidth, 250), dir, [&](QVBoxLayout& l) {
            l.addWidget(KitPieceView::sectionHeader(
                {t("الوحدات", "Unités"), t("اختر وحدة لتبدأ", "Choisis une unité pour commencer")},
                KitPieceView::numberPill(5)));
            IconTileInput tile;
            tile.icon = MaterialIcon{QStringLiteral("bolt")};
            tile.hue = orange;
            tile.size = 48;
            // The second tile names a glyph where the first gives a Material icon, so both ways of
            // filling IconTileInput appear in one row.
            IconTileInput glyph;
            glyph.glyph = QStringLiteral("atom");
            glyph.hue = green;
            glyph.size = 40;
            l.addWidget(cardsRow(
                {KitPieceView::iconTile(tile), KitPieceView::iconTile(glyph),
                 KitPieceView::tagChip(
                     {t("جديد", "Nouveau"), MaterialIcon{QStringLiteral("star")}, orange, true}),
                 KitPieceView::tagChip({t("بدون خلفية", "Sans fond"), std::nullopt, green, false}),
                 KitPieceView::numberPill(123)}));
            l.addWidget(cardsRow({KitPieceView::lessonCompleted()}));
        })};

    cells << SheetCell{
        QStringLiteral("SoftCard · ProgressRing · ThinProgress · SectionCard"),
        cardsWindow(QSize(cardsCellWidth, 420), dir, [&](QVBoxLayout& l) {
            auto* inner = new QWidget;
            auto* il = new QHBoxLayout(inner);
            il->setContentsMargins(0, 0, 0, 0);
            il->setSpacing(16);
            // The ring is given 42.5 for the share that the first bar below gets as 0.425: the
            // ring counts in percent, the bar in fractions of one.
            il->addWidget(new ProgressRing(42.5, green, 64, false));
            // Above a full ring on purpose, to show how a value beyond 100 is drawn.
            il->addWidget(new ProgressRing(150, orange, 60, false));
            auto* bars = new QVBoxLayout;
            bars->addWidget(new ThinProgress(
                {0.425, green, LiveText::literal(t("الدروس المكتملة", "Leçons terminées")), true,
                 6},
                false));
            bars->addWidget(new ThinProgress({0.8, orange, std::nullopt, false, 4}, false));
            // With a stretch of 1 the bars take the width that the two rings leave.
            il->addLayout(bars, 1);
            SoftCardInput card;
            // An empty lambda is still a set handler, so the card is built as a tappable one
            // although a tap does nothing.
            card.onTap = [] {};
            auto* soft = new SoftCard(card);
            soft->setChild(inner);
            l.addWidget(soft);
            // A bar close to its start, where a short filled part is hardest to draw well.
            l.addWidget(new ThinProgress({0.05, green, std::nullopt, true, 6}, false));
            l.addWidget(makeSectionCard({MaterialIcon{QStringLiteral("science")}, green,
                                         t("الكيمياء العضوية", "Chimie organique"),
                                         t("الألكانات والكحولات", "Alcanes et alcools"),
                                         t("ابدأ الدرس", "Commencer la leçon"), [] {}}));
        })};

    cells << SheetCell{
        QStringLiteral("ImageCoverCard · horizontal (number, tag) · CoverImage.year"),
        cardsWindow(QSize(cardsCellWidth, 300), dir, [&](QVBoxLayout& l) {
            // The layout field is left at its default here, which the caption calls horizontal;
            // the next cell sets the vertical one. This card has a tag, a handler and a progress
            // bar as footer.
            ImageCoverCardInput in;
            in.cover = new CoverImage(
                context, CoverImageInput::unit(QStringLiteral("sky"), std::nullopt,
                                               QStringLiteral("optics"), std::nullopt));
            in.title = t("الضوء والانعكاس", "Lumière et réflexion");
            in.number = 3;
            in.tag = KitPieceView::tagChip({t("الوحدة 3", "Unité 3"), std::nullopt, green, true});
            in.description = t("قوانين الانعكاس والمرايا المستوية",
                               "Les lois de la réflexion et les miroirs plans");
            in.footer = new ThinProgress({0.6, green, std::nullopt, true, 6}, false);
            in.onTap = [] {};
            // Reuses the visible title, so the spoken label and the text cannot drift apart.
            in.semanticLabel = in.title;
            in.coverShare = 0.34;
            in.descriptionSize = 12;
            l.addWidget(new ImageCoverCard(in));
            auto* year =
                new CoverImage(context, CoverImageInput::year({}, QStringLiteral("3as"), 12));
            // The fixed size pins both covers to 120 by 80, so the row does not depend on their
            // own size hints.
            year->setFixedSize(120, 80);
            // Both leading optionals are unset, which leaves the hue as the only thing this cover
            // is told.
            auto* glyphOnly = new CoverImage(context, {std::nullopt, std::nullopt, orange});
            glyphOnly->setFixedSize(120, 80);
            l.addWidget(cardsRow({year, glyphOnly}));
        })};

    cells << SheetCell{
        QStringLiteral("ImageCoverCard · vertical"),
        cardsWindow(QSize(cardsCellWidth, 380), dir, [&](QVBoxLayout& l) {
            // Differs from the horizontal card in more than its layout: no tag and no tap handler,
            // and a difficulty pill as footer.
            ImageCoverCardInput in;
            in.layout = ImageCoverLayout::vertical;
            in.cover = new CoverImage(
                context, CoverImageInput::unit(QStringLiteral("purple"), std::nullopt,
                                               QStringLiteral("electricity"), std::nullopt));
            in.title = t("شحن مكثفة", "Charge d'un condensateur");
            in.number = 12;
            in.description =
                t("دارة RC والثابت الزمني τ = RC", "Circuit RC et constante de temps τ = RC");
            in.footer = PillView::difficulty(models::Difficulty::medium);
            in.semanticLabel = in.title;
            l.addWidget(new ImageCoverCard(in));
        })};

    cells << SheetCell{QStringLiteral("BreadcrumbHeader · plain, prominent, centre"),
                       cardsWindow(QSize(cardsCellWidth, 330), dir, [&](QVBoxLayout& l) {
                           // Gets no page back, unlike the two headers after it, so the page shows
                           // the header with and without one.
                           BreadcrumbHeaderInput plain;
                           plain.title = t("الدرس 2: قوانين نيوتن", "Leçon 2 : les lois de Newton");
                           l.addWidget(new BreadcrumbHeader(plain));
                           BreadcrumbHeaderInput prominent;
                           prominent.prominent = true;
                           prominent.heading = t("الميكانيك", "Mécanique");
                           prominent.subtitle = t("السنة الثالثة ثانوي", "Terminale");
                           auto* withBack = new BreadcrumbHeader(prominent);
                           // Supplied by hand because no screen navigation exists in this window:
                           // the first callback answers true and the second does nothing.
                           setPageBack(withBack, {[] { return true; }, [] {}});
                           l.addWidget(withBack);
                           // A long title together with a centre chip and a page back, so that all
                           // three compete for the 408 px.
                           BreadcrumbHeaderInput centred;
                           centred.title = t("عنوان طويل جدا لوثيقة الدرس الأول",
                                             "Un titre très long de document");
                           centred.center = KitPieceView::tagChip(
                               {t("وضع الكتاب", "Mode livre"),
                                MaterialIcon{QStringLiteral("menu_book")}, green, true});
                           auto* centredWithBack = new BreadcrumbHeader(centred);
                           setPageBack(centredWithBack, {[] { return true; }, [] {}});
                           l.addWidget(centredWithBack);
                       })};

    cells << SheetCell{QStringLiteral("StepPagerBar · counter, finish, centre action"),
                       cardsWindow(QSize(cardsCellWidth, 300), dir, [&](QVBoxLayout& l) {
                           l.addWidget(new StepPagerBar({1, 5}, {[] {}, [] {}, {}}));
                           // Steps count from 0, so 4 of 5 is the last one. The label and icon for
                           // finishing are set here by the caller.
                           StepPagerInput last{4, 5};
                           last.nextLabel = t("إنهاء", "Terminer");
                           last.nextIcon = MaterialIcon{QStringLiteral("check")};
                           l.addWidget(new StepPagerBar(last, {[] {}, [] {}, {}}));
                           // The first step, 0 of 3. Its previous and next handlers are empty and
                           // only the third, for the centre action, is set.
                           StepPagerInput centre{0, 3};
                           centre.centerIcon = MaterialIcon{QStringLiteral("lightbulb")};
                           l.addWidget(new StepPagerBar(centre, {{}, {}, [] {}}));
                       })};

    cells << SheetCell{
        QStringLiteral("AppSegmentedTabs · solid, scrolling, soft · NewsTicker"),
        cardsWindow(QSize(cardsCellWidth, 300), dir, [&](QVBoxLayout& l) {
            auto* two = new TabController(2, 0);
            l.addWidget(
                new AppSegmentedTabs(two, {t("الدرس", "Cours"), t("التمارين", "Exercices")}));
            // Opens on index 3 so that the animateTo call at the end of this cell has a real
            // change to make.
            auto* many = new TabController(6, 3);
            QStringList labels;
            // The number of labels has to match the 6 tabs of the controller. In 408 px each would
            // get about 68 px, too little for "Chapitre numéro 1", which is what makes this strip
            // scroll.
            for (int i = 1; i <= 6; ++i)
                labels << t("الفصل رقم ", "Chapitre numéro ") + QString::number(i);
            auto* scrolling = new AppSegmentedTabs(many, labels);
            l.addWidget(scrolling);
            auto* soft = new TabController(3, 1);
            l.addWidget(new AppSegmentedTabs(
                soft, {t("بيانات", "Données"), t("قراءات", "Mesures"), t("نظرية", "Théorie")},
                AppSegmentedStyle::soft));
            // One item without a link and one with, to show both kinds; the handler is left empty.
            l.addWidget(new NewsTicker(
                {{t("نتائج البكالوريا يوم 15", "Résultats du bac le 15"), std::nullopt},
                 {t("درس جديد في البصريات", "Nouveau cours d'optique"),
                  QUrl(QStringLiteral("https://example.org/news"))}},
                {}));
            // Comes after the strip has been built on this controller, so that the strip sees the
            // move from 3 to 4.
            many->animateTo(4); // centres the segment
        })};

    cells << SheetCell{QStringLiteral("DocumentRowCard · QuizCard"),
                       cardsWindow(QSize(cardsCellWidth, 360), dir, [&](QVBoxLayout& l) {
                           DocumentRowInput doc{t("ملخص الوحدة الأولى", "Résumé de l'unité 1"),
                                                t("PDF · 12 صفحة", "PDF · 12 pages"), green};
                           doc.glyph = QStringLiteral("document");
                           doc.onTap = [] {};
                           l.addWidget(makeDocumentRowCard(doc));
                           QuizCardInput quiz{t("اختبار الميكانيك", "Quiz de mécanique"),
                                              t("10 أسئلة", "10 questions"), true, 49.5, false};
                           quiz.onTap = [] {};
                           l.addWidget(makeQuizCard(quiz));
                       })};

    cells << SheetCell{
        QStringLiteral("YearCard · mine and selected, plain · LessonThumb"),
        cardsWindow(QSize(cardsCellWidth, 340), dir, [&](QVBoxLayout& l) {
            // This card has both flags and a handler; the one after it keeps the defaults and has
            // no second line of text.
            YearCardInput mine{QStringLiteral("3as"), t("السنة الثالثة ثانوي", "Terminale"),
                               t("علوم تجريبية", "Sciences expérimentales")};
            mine.mine = true;
            mine.selected = true;
            mine.onTap = [] {};
            l.addWidget(new YearCard(context, mine));
            YearCardInput other{QStringLiteral("2as"), t("السنة الثانية ثانوي", "Première")};
            l.addWidget(new YearCard(context, other));
            // The second thumb gets a string that holds only a space. That optional is set, so a
            // mere test for a value would let it through; it stands beside the unset one for
            // comparison.
            l.addWidget(cardsRow({LessonThumb::make(context, std::nullopt, 0.4),
                                  LessonThumb::make(context, QStringLiteral(" "), 0)}));
        })};
    return cells;
}

} // namespace

// The container, the frame scheduler and the context are locals of the function passed on, so they
// last exactly as long as the cells are being rendered. The context is built from the other two
// and is declared last, so it is destroyed first.
QImage cardsSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    return gallerySheet(
        host, direction,
        [&] {
            // Roots the asset bundle in the source tree, so covers load from there wherever the
            // tool is started.
            state::ProviderContainer container{providers::assetBundleProvider.overrideWithValue(
                std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR)))};
            core::ManualPostFrameScheduler frames;
            ScreenContext context{container, frames};
            return cardsCells(context, direction);
        },
        SheetGrid{2, cardsCellWidth});
}
