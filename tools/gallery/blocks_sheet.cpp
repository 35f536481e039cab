/*
 * Renders the content blocks of a lesson and a summary, followed by the document controls, as one
 * long image. Two sample builders produce the block lists in Arabic or French, and blocksSheet
 * stacks them in a single window using the given theme. The window is made far taller than needed,
 * laid out by running the event loop, grabbed, and then cropped at a marker widget placed after
 * the last content. The crop is therefore valid only once layout has settled.
 */
#include "blocks_sheet.h"

#include "core/async/post_frame.h"
#include "l10n/tr.h"
#include "models/content_block.h"
#include "state/provider_container.h"
#include "ui/blocks/block_views.h"
#include "ui/blocks/document_controls.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace orva::ui;
using namespace orva::models;

namespace {

// Used for the window and for the crop, which must agree, or the picture would be cut or padded at
// the side.
constexpr int blocksSheetWidth = 620;

// Builds a lesson that mixes ordinary blocks with awkward ones. The helper t picks one of two
// UTF-8 literals; formulas, units and icon names are the same in both languages.
QList<ContentBlock> blocksLessonSample(bool ar) {
    auto t = [ar](const char* arabic, const char* french) {
        return QString::fromUtf8(ar ? arabic : french);
    };
    ChartBlock chart;
    chart.title = t("الحركة المستقيمة", "Mouvement rectiligne");
    chart.x.label = t("الزمن", "temps");
    chart.x.unit = QStringLiteral("s");
    chart.y.label = t("الموضع", "position");
    chart.y.unit = QStringLiteral("m");
    ChartSeries a;
    // The two series differ on purpose in the sample: five points drawn smooth in the default
    // colour, against a plain two-point line in a named colour. The markers sit on data points,
    // (2, 9) on the peak of the first series and (4, 5) on the end of the second, one with a label
    // and one without.
    a.points = {{0, 0}, {1, 3}, {2, 9}, {3, 6}, {4, 8}};
    a.smooth = true;
    ChartSeries b;
    b.points = {{0, 1}, {4, 5}};
    b.color = QStringLiteral("teal");
    chart.series = {a, b};
    chart.markers = {{2, 9, t("القمة", "sommet")}, {4, 5, QString()}};

    // Three branches with one, no and two children, so the layout has to cope with uneven
    // subtrees.
    MindNode root{t("الطاقة", "Énergie"),
                  {MindNode{t("حركية", "cinétique"), {MindNode{QStringLiteral("½mv²"), {}}}},
                   MindNode{t("كامنة ثقالية", "potentielle de pesanteur"), {}},
                   MindNode{t("داخلية", "interne"),
                            {MindNode{t("حرارية", "thermique"), {}},
                             MindNode{t("كيميائية", "chimique"), {}}}}}};
    // Blocks nested in the example block further down, which shows that a block can hold a list of
    // others. The figures agree: 100 / 20 = 5.
    const QList<ContentBlock> inner{
        ParagraphBlock{t("نحسب السرعة $v = \\frac{d}{t}$.", "On calcule $v = \\frac{d}{t}$.")},
        HeadingBlock{t("الحل", "Solution")},
        FormulaBlock{QStringLiteral("v = \\frac{100}{20} = 5\\,\\mathrm{m/s}"), std::nullopt}};
    // Besides the usual cases the list holds several with something left out: a definition without
    // a term, notes without a title, an image whose asset is described as absent, a table row with
    // two cells under three headers, and a block of unknown type. Keep these when editing, as they
    // show how the views handle gaps.
    return {
        HeadingBlock{t("السرعة والتسارع", "Vitesse et accélération")},
        ParagraphBlock{t("السرعة المتوسطة هي $v = \\frac{\\Delta x}{\\Delta t}$ وتقاس بـ "
                         "$\\mathrm{m/s}$.",
                         "La vitesse moyenne est $v = \\frac{\\Delta x}{\\Delta t}$ en "
                         "$\\mathrm{m/s}$.")},
        FormulaBlock{QStringLiteral("E_c = \\frac{1}{2} m v^2"),
                     t("الطاقة الحركية", "Énergie cinétique")},
        DefinitionBlock{
            t("التسارع", "Accélération"),
            t("تغير السرعة خلال وحدة الزمن.", "Variation de la vitesse par unité de temps.")},
        DefinitionBlock{std::nullopt, t("تعريف بدون مصطلح.", "Définition sans terme.")},
        BulletsBlock{{t("السرعة مقدار شعاعي", "La vitesse est vectorielle"),
                      t("تقاس بـ $\\mathrm{m/s}$", "Elle se mesure en $\\mathrm{m/s}$")}},
        NumberedBlock{{t("نقيس المسافة", "On mesure la distance"),
                       t("نقيس الزمن", "On mesure le temps"), t("نقسم", "On divise")}},
        ChecklistBlock{
            {t("وحدة صحيحة", "Unité correcte"), t("أرقام معنوية", "Chiffres significatifs")}},
        FactorsBlock{{{QStringLiteral("atom"), t("الكتلة", "masse")},
                      {QStringLiteral("bolt"), t("الطاقة", "énergie")},
                      {QStringLiteral("flask"), t("المادة", "matière")},
                      {QStringLiteral("temperature"), t("الحرارة", "chaleur")},
                      {QStringLiteral("magnet"), t("المغناطيس", "aimant")},
                      {QStringLiteral("wave"), t("الموجة", "onde")}}},
        NoteBlock{NoteVariant::info, std::nullopt, t("معلومة مفيدة.", "Une information utile.")},
        NoteBlock{NoteVariant::tip, t("تذكّر", "Retiens"),
                  t("ارسم المخطط أولا.", "Trace d'abord le schéma.")},
        NoteBlock{NoteVariant::warning, std::nullopt, t("انتبه للوحدات.", "Attention aux unités.")},
        NoteBlock{NoteVariant::important, std::nullopt, t("قاعدة مهمة.", "Règle importante.")},
        ImageBlock{QStringLiteral("asset:assets/none.png"), t("صورة غير موجودة", "Image absente"),
                   std::nullopt},
        chart,
        TableBlock{
            {t("المقدار", "Grandeur"), t("الوحدة", "Unité"), t("الرمز", "Symbole")},
            {{t("السرعة", "vitesse"), QStringLiteral("$\\mathrm{m/s}$"), QStringLiteral("$v$")},
             {t("الكتلة", "masse"), QStringLiteral("kg")}}},
        QuestionsBlock{
            {t("ما هي السرعة؟", "Qu'est-ce que la vitesse ?"), t("احسب $a$.", "Calcule $a$.")}},
        ExampleBlock{t("مثال محلول", "Exemple résolu"), inner},
        DividerBlock{},
        MindmapBlock{root},
        UnknownBlock{},
    };
}

QList<ContentBlock> blocksSummarySample(bool ar) {
    auto t = [ar](const char* arabic, const char* french) {
        return QString::fromUtf8(ar ? arabic : french);
    };
    QList<ContentBlock> out;
    for (int i = 0; i < 5; ++i) {
        out.append(HeadingBlock{t("القسم ", "Section ") + QString::number(i + 1)});
        // Only sections 1 and 2 get a bullet list; 3 to 5 are bare headings, so headings also
        // follow one another directly.
        if (i < 2)
            out.append(BulletsBlock{{t("نقطة ملخصة", "Point résumé")}});
    }
    return out;
}

} // namespace

QImage blocksSheet(const AppTheme& theme, Qt::LayoutDirection dir) {
    // Container, scheduler and context are declared before the window, so they are destroyed after
    // it and outlive the block views built on them.
    orva::state::ProviderContainer container;
    orva::core::ManualPostFrameScheduler frames;
    ScreenContext context{container, frames};
    // The block lists take shared ownership of a theme, so they get a copy; the controls below are
    // given the caller's object.
    const auto shared = std::make_shared<const AppTheme>(theme);
    // The language follows the layout direction: right to left gives Arabic, anything else French.
    const bool ar = dir == Qt::RightToLeft;

    QWidget window;
    window.setLayoutDirection(dir);
    // Gives the margins and the gaps between blocks the theme's background as well.
    window.setPalette(theme.toPalette());
    window.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    column->addWidget(new BlockList(context, shared, blocksLessonSample(ar), BlockStyle::lesson));
    column->addWidget(new BlockList(context, shared, blocksSummarySample(ar), BlockStyle::summary));
    auto* row = new QHBoxLayout;
    // Both toggle states are shown side by side with empty callbacks, as nothing is pressed here.
    // The stretch keeps them at their natural width at the start of the row.
    row->addWidget(new BookToggle(theme, true, {}));
    row->addWidget(new BookToggle(theme, false, {}));
    row->addStretch(1);
    column->addLayout(row);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new DocumentZoomActions(theme, 1.0, {}));
    zoomRow->addWidget(new DocumentZoomActions(theme, 3.0, {}));
    zoomRow->addStretch(1);
    column->addLayout(zoomRow);
    // A marker one pixel high whose position tells where the content ends. The stretch after it
    // absorbs the spare height; without that the layout would spread the surplus among the pieces
    // and move the marker down.
    auto* end = new QWidget;
    end->setFixedHeight(1);
    column->addWidget(end);
    column->addStretch(1);
    // Tall enough that nothing is squeezed, then cut below the last piece.
    window.setFixedWidth(blocksSheetWidth);
    window.resize(blocksSheetWidth, 8000);
    window.show();
    // Showing the window and laying out its children post further events, so several passes run
    // before the grab and before end->y() is read.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    const QImage image = window.grab().toImage();
    // With the marker at y = 3000 the result is 620 by 3024, and the empty rest of the 8000 px is
    // dropped. The 24 matches the top margin.
    return image.copy(0, 0, blocksSheetWidth, end->y() + 24);
}
