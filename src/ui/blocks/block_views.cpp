/*
 * Builds the widget column for a list of content blocks and rebuilds it when the theme changes.
 * BlockList keeps the blocks, style and theme; build() asks planBlockList for the pieces, turns
 * each into a widget through blockViewOf and stacks them with the planned gaps. blockViewOf picks
 * a builder by block type, and the builders share small helpers for columns, texts, marker rows
 * and icon tiles. Examples nest a further BlockList, so the whole path can recurse. The builders
 * create widgets without a parent; these become owned when a layout takes them in.
 */
#include "ui/blocks/block_views.h"

#include "core/util/overloaded.h"
#include "l10n/tr.h"
#include "models/content_block.h"
#include "ui/blocks/block_looks.h"
#include "ui/blocks/content_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/mathtext/content_text.h"
#include "ui/mathtext/formula_box.h"
#include "ui/pictures/app_glyph.h"
#include "ui/pictures/app_network_image.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace orva::ui {

BlockFrame::BlockFrame(BoxDecoration decoration, QWidget* parent)
    : QWidget(parent)
    , m_decoration(std::move(decoration)) {}

void BlockFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBoxDecoration(painter, QRectF(rect()), m_decoration);
}

BlockTag::BlockTag(const QString& text, const AppHue& hue, const AppTheme& theme, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_fill(hue.wash(theme.brightness))
    , m_ink(AppHueInk::ink(hue, theme))
    , m_lineHeight(1.3) {
    TextStyle s = theme.baseStyle().withSize(11.5).withWeight(800);
    m_font = s.toFont();
    // The text is only painted, not held by a label widget, so assistive tools get it from the
    // accessible name.
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BlockTag::sizeHint() const {
    const QFontMetricsF fm(m_font);
    // pixelSize() is -1 for a font set in points, so the font's height stands in.
    const qreal px = m_font.pixelSize() > 0 ? m_font.pixelSize() : fm.height();
    return {static_cast<int>(std::ceil(fm.horizontalAdvance(m_text) + 16)),
            static_cast<int>(std::ceil(std::max(px * m_lineHeight, fm.height()) + 4))};
}

void BlockTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    const qreal r = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), r, r);
    painter.setPen(m_ink);
    painter.setFont(m_font);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

namespace {

// The cards' icon tile with the block's own colours and sizes, at its fixed size.
QWidget* blockIconTile(const QString& ligature, QColor fill, QColor ink, qreal size, qreal iconSize,
                       qreal radius) {
    IconTileInput input;
    input.icon = MaterialIcon{ligature, IconStyle::rounded};
    input.size = size;
    input.iconSize = iconSize;
    input.radius = radius;
    input.foreground = ink;
    input.background = fill;
    QWidget* tile = KitPieceView::iconTile(std::move(input));
    tile->setFixedSize(tile->sizeHint());
    return tile;
}

// A filled circle centred in a cell one body line tall.
class BlockBulletDot : public QWidget {
public:
    BlockBulletDot(qreal lineHeight, QColor color, QWidget* parent)
        : QWidget(parent)
        , m_color(color) {
        // The cell is as tall as a text line, so a top-aligned dot sits level with the first line
        // of a wrapped item. A 24 px line puts the 6 px circle at y = (24 - 6) / 2 = 9.
        setFixedSize(6, static_cast<int>(std::ceil(lineHeight)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(0, (height() - 6) / 2.0, 6, 6));
    }

private:
    QColor m_color;
};

class BlockDividerLine : public QWidget {
public:
    BlockDividerLine(QColor color, qreal thickness, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_thickness(thickness) {
        setFixedHeight(static_cast<int>(std::ceil(thickness)) + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 4, width(), m_thickness), m_color);
    }

private:
    QColor m_color;
    qreal m_thickness;
};

QVBoxLayout* blockColumnOf(QWidget* w, int spacing, QMargins margins = {}) {
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

ContentText* blockTextOf(const AppTheme& theme, const QString& text, const TextStyle& style,
                         Qt::Alignment align = Qt::AlignLeading) {
    ContentTextOptions o;
    o.style = style;
    o.alignment = align;
    return new ContentText(theme, text, o);
}

KitText* blockPlainOf(const QString& text, const TextStyle& style, TextRole role = TextRole::text) {
    auto* t = new KitText(text, style);
    t->setRole(role);
    return t;
}

// Gives the line height in pixels as size times factor, with 15 and 1.5 standing in for unset
// values: size 16 with no factor gives 24, and nothing set gives 22.5. The bullet dots take their
// cell height from it.
qreal blockLineOf(const TextStyle& s) {
    return (s.size > 0 ? s.size : 15) * s.lineHeight.value_or(1.5);
}

// Rows of marker and text, top-aligned.
QWidget* blockRowsOf(const QList<std::pair<QWidget*, QWidget*>>& rows, int spacing, int gap,
                     const char* name) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto* column = blockColumnOf(w, spacing);
    for (const auto& [marker, text] : rows) {
        // The row gets its widget only at addLayout below; that call is also what makes marker and
        // text children of w.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(gap);
        // Stretch 0 keeps the marker at its own width and 1 gives the text the rest. In a
        // right-to-left list the marker therefore stands at the right edge.
        row->addWidget(marker, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    return w;
}

QWidget* blockSectionBar(const AppTheme& theme, const QString& title, int number) {
    BoxDecoration d;
    d.gradient = AppGradients::sectionBar(number, *theme.tokens, Qt::RightToLeft);
    d.radius = 12;
    auto* bar = new BlockFrame(d);
    bar->setObjectName(QStringLiteral("SectionBar"));
    bar->setProperty("section", number);
    bar->setMinimumHeight(33);
    auto* column = blockColumnOf(bar, 0, AppSpacing::symmetric(AppSpacing::lg, AppSpacing::xs));
    TextStyle s =
        theme.text.titleMedium.withSize(17).withWeight(700).withColor(theme.tokens->sectionInk);
    s.lineHeight = 1.3;
    column->addWidget(blockPlainOf(title, s, TextRole::header), 0, Qt::AlignVCenter);
    return bar;
}

QWidget* blockDefinition(const AppTheme& theme, const models::DefinitionBlock& b,
                         BlockStyle style) {
    const AppHue indigo = namedHue(QStringLiteral("indigo"));
    auto* box = new BlockFrame(blockBoxDecoration(theme, AppHueInk::tint(indigo, theme),
                                                  AppHueInk::tint(indigo, theme, 0.2, 0.34)));
    box->setObjectName(QStringLiteral("DefinitionView"));
    auto* column =
        blockColumnOf(box, 0, {AppSpacing::lg, AppSpacing::md, AppSpacing::lg, AppSpacing::lg});
    column->addWidget(new BlockTag(l10n::Tr::tr(u"widgets.block.definition"), indigo, theme), 0,
                      Qt::AlignLeading);
    column->addSpacing(AppSpacing::sm);
    const TextStyle body = blockBodyStyle(theme, style).withColor(theme.scheme.onSurface);
    if (b.term) {
        TextStyle term = body.withWeight(800);
        term.lineHeight = 1.5;
        column->addWidget(blockTextOf(theme, *b.term, term));
        column->addSpacing(AppSpacing::tight);
    }
    column->addWidget(blockTextOf(theme, b.text, body));
    return box;
}

// Lays the factors out four to a row. The hue comes from the position in the list, not from the
// item, so reordering items recolours them.
QWidget* blockFactors(const AppTheme& theme, const models::FactorsBlock& b) {
    if (b.items.isEmpty()) {
        // An empty block still returns a widget, because build() pairs views with pieces by
        // counting; a null here would shift the count for the mind maps that follow.
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("FactorsView"));
        empty->setFixedHeight(0);
        return empty;
    }
    BoxDecoration d;
    QColor fill = theme.tokens->softFill;
    fill.setAlphaF(fill.alphaF() * 0.6f);
    d.color = fill;
    d.radius = 12;
    auto* box = new BlockFrame(d);
    box->setObjectName(QStringLiteral("FactorsView"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(AppSpacing::all(AppSpacing::md));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(AppSpacing::md);
    // The four columns stretch alike even when fewer items exist, so two factors take the first
    // two quarters and do not spread over the box.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    TextStyle label = theme.text.bodySmall.withSize(13).withWeight(500);
    label.lineHeight = 1.3;
    for (int i = 0; i < b.items.size(); ++i) {
        auto* cell = new QWidget;
        cell->setObjectName(QStringLiteral("Factor"));
        cell->setProperty("hue", factorHueName(i));
        auto* column = blockColumnOf(cell, AppSpacing::snug);
        const AppHue hue = namedHue(factorHueName(i));
        column->addWidget(new AppGlyph(b.items[i].icon, 44, hue.mark(theme.brightness)), 0,
                          Qt::AlignHCenter);
        auto* text = blockPlainOf(b.items[i].label, label);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        column->addStretch(1);
        // Row and column come from the index: item 5 lands in row 5 / 4 = 1, column 5 % 4 = 1. Top
        // alignment keeps the glyphs of one row level when labels differ in height.
        grid->addWidget(cell, i / 4, i % 4, Qt::AlignTop);
    }
    return box;
}

QWidget* blockNote(const AppTheme& theme, const models::NoteBlock& b) {
    const AppHue hue = namedHue(NoteLook::hueNameOf(b.variant));
    const QColor ink = AppHueInk::ink(hue, theme);
    // One edge colour serves both the border and the icon tile, with different alphas. It is the
    // hue's light tone on a dark theme and its dark tone on a light one.
    const QColor edge = theme.isDark() ? hue.light() : hue.dark();
    QColor border = edge, tile = edge;
    border.setAlphaF(theme.isDark() ? 0.38f : 0.45f);
    tile.setAlphaF(theme.isDark() ? 0.30f : 0.32f);
    auto* box = new BlockFrame(blockBoxDecoration(theme, NoteLook::groundOf(theme, hue), border));
    box->setObjectName(QStringLiteral("NoteView"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(AppSpacing::all(AppSpacing::cozy));
    row->setSpacing(AppSpacing::compact);
    row->addWidget(blockIconTile(NoteLook::visualOf(b.variant).ligature, tile, ink, 30, 18, 9), 0,
                   Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, AppSpacing::tight, 0, 0);
    column->setSpacing(AppSpacing::tight);
    TextStyle title = theme.text.titleSmall.withWeight(800).withColor(ink);
    title.lineHeight = 1.4;
    // A title present in the block wins, even an empty one; only a missing one falls back to the
    // variant's translated label.
    auto* titleView =
        blockPlainOf(b.title.value_or(l10n::Tr::tr(models::labelKey(b.variant))), title);
    titleView->setObjectName(QStringLiteral("NoteTitle"));
    column->addWidget(titleView);
    TextStyle body = theme.text.bodyMedium.withColor(theme.scheme.onSurface);
    body.lineHeight = 1.7;
    column->addWidget(blockTextOf(theme, b.text, body));
    row->addLayout(column, 1);
    return box;
}

QWidget* blockImage(ScreenContext& context, const std::shared_ptr<const AppTheme>& theme,
                    const models::ImageBlock& b) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("ImageBlockView"));
    auto* column = blockColumnOf(w, AppSpacing::sm);
    NetworkImageOptions o;
    o.source = b.url;
    o.fit = ImageFit::contain;
    o.aspectRatio = b.aspect.value_or(16.0 / 9.0);
    o.hue = namedHue(QStringLiteral("blue"));
    o.fallbackGlyph = QStringLiteral("document");
    o.cornerRadius = 12;
    o.semanticLabel = b.caption;
    column->addWidget(new AppNetworkImage(context, o, theme));
    if (b.caption)
        column->addWidget(blockTextOf(*theme, *b.caption, theme->text.bodySmall, Qt::AlignHCenter));
    return w;
}

QWidget* blockExample(ScreenContext& context, const std::shared_ptr<const AppTheme>& theme,
                      const models::ExampleBlock& b, BlockStyle style) {
    auto* box = new BlockFrame(blockBoxDecoration(*theme));
    box->setObjectName(QStringLiteral("ExampleBlockView"));
    auto* column = blockColumnOf(box, 0, AppSpacing::all(AppSpacing::lg));
    if (!b.title.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(AppSpacing::sm);
        const AppHue blue = namedHue(QStringLiteral("blue"));
        row->addWidget(blockIconTile(QStringLiteral("edit_note"),
                                     AppHueInk::brandWash(blue, *theme),
                                     AppHueInk::brandMark(blue, *theme), 28, 18, 8));
        TextStyle title = theme->text.titleSmall.withSize(15.5).withWeight(800).withColor(
            theme->tokens->brandInk);
        title.lineHeight = 1.4;
        row->addWidget(blockPlainOf(b.title, title, TextRole::header), 1);
        column->addLayout(row);
        column->addSpacing(AppSpacing::md);
    }
    // The nested list takes its own copy of the block list and plans it separately, so its pieces
    // point into that copy. It gets no theme hook of its own: a rebuild of the outer list replaces
    // this frame together with the list inside.
    column->addWidget(new BlockList(context, theme, b.blocks, nestedBlockStyle(style)));
    return box;
}

QWidget* blockViewOf(const BlockPiece& piece, ScreenContext& context,
                     const std::shared_ptr<const AppTheme>& themePtr, BlockStyle style) {
    using namespace models;
    const AppTheme& theme = *themePtr;
    const TextStyle body = blockBodyStyle(theme, style);
    const ContentBlock& block = *piece.block;
    // A bar and a plain heading hold the same HeadingBlock, so the type alone cannot tell them
    // apart. This test has to come before the visit, and std::get holds because planBlockList
    // makes bars from headings alone.
    if (piece.kind == BlockPieceKind::sectionBar)
        return blockSectionBar(theme, std::get<HeadingBlock>(block).text, piece.section);
    // The visit needs a case per block type, so a type added to the variant has to be handled here
    // as well as in block_plan.cpp before the program compiles.
    return std::visit(
        overloaded{
            [&](const HeadingBlock& b) -> QWidget* {
                auto* w = new QWidget;
                w->setObjectName(QStringLiteral("HeadingView"));
                TextStyle s = theme.text.titleMedium;
                s.lineHeight = 1.4;
                blockColumnOf(w, 0, {0, AppSpacing::xs, 0, 0})
                    ->addWidget(blockTextOf(theme, b.text, s));
                return w;
            },
            [&](const ParagraphBlock& b) -> QWidget* {
                auto* t = blockTextOf(theme, b.text, body);
                t->setObjectName(QStringLiteral("ParagraphView"));
                return t;
            },
            [&](const FormulaBlock& b) -> QWidget* {
                auto* f = new FormulaBox(theme, b.latex, b.caption);
                f->setObjectName(QStringLiteral("FormulaView"));
                return f;
            },
            [&](const DefinitionBlock& b) -> QWidget* { return blockDefinition(theme, b, style); },
            [&](const BulletsBlock& b) -> QWidget* {
                const QColor dot =
                    style == BlockStyle::summary ? theme.tokens->sheetAccent : theme.scheme.primary;
                QList<std::pair<QWidget*, QWidget*>> rows;
                for (const auto& item : b.items)
                    rows.append({new BlockBulletDot(blockLineOf(body), dot, nullptr),
                                 blockTextOf(theme, item, body)});
                return blockRowsOf(rows, AppSpacing::xs, AppSpacing::compact, "BulletsView");
            },
            [&](const NumberedBlock& b) -> QWidget* {
                const TextStyle mark = body.withWeight(700).withColor(theme.tokens->brandInk);
                QList<std::pair<QWidget*, QWidget*>> rows;
                for (int i = 0; i < b.items.size(); ++i)
                    rows.append({blockPlainOf(QString::number(i + 1) + u'.', mark),
                                 blockTextOf(theme, b.items[i], body)});
                return blockRowsOf(rows, AppSpacing::xs, AppSpacing::sm, "NumberedView");
            },
            [&](const QuestionsBlock& b) -> QWidget* {
                const TextStyle mark = body.withWeight(700);
                QList<std::pair<QWidget*, QWidget*>> rows;
                for (int i = 0; i < b.items.size(); ++i)
                    rows.append({blockPlainOf(QString::number(i + 1) + u'.', mark),
                                 blockTextOf(theme, b.items[i], body)});
                return blockRowsOf(rows, AppSpacing::compact, AppSpacing::sm, "QuestionsView");
            },
            [&](const ChecklistBlock& b) -> QWidget* {
                const TextStyle text =
                    body.withSize(16).withWeight(500).withColor(theme.scheme.onSurface);
                QList<std::pair<QWidget*, QWidget*>> rows;
                for (const auto& item : b.items) {
                    // The tile is wrapped in a cell whose top margin nudges it down, since the row
                    // itself aligns markers to the very top.
                    auto* cell = new QWidget;
                    blockColumnOf(cell, 0, {0, AppSpacing::nudge, 0, 0})
                        ->addWidget(blockIconTile(QStringLiteral("check"),
                                                  theme.tokens->successWash, theme.tokens->success,
                                                  22, 16, 6));
                    rows.append({cell, blockTextOf(theme, item, text)});
                }
                return blockRowsOf(rows, AppSpacing::snug, AppSpacing::compact, "ChecklistView");
            },
            [&](const FactorsBlock& b) -> QWidget* { return blockFactors(theme, b); },
            [&](const NoteBlock& b) -> QWidget* { return blockNote(theme, b); },
            [&](const ImageBlock& b) -> QWidget* { return blockImage(context, themePtr, b); },
            [&](const ChartBlock& b) -> QWidget* { return new ChartBlockView(themePtr, b); },
            [&](const TableBlock& b) -> QWidget* { return new TableBlockView(theme, b); },
            [&](const ExampleBlock& b) -> QWidget* {
                return blockExample(context, themePtr, b, style);
            },
            [&](const MindmapBlock& b) -> QWidget* {
                return new MindMapView(themePtr, b.root, 280);
            },
            [&](const DividerBlock&) -> QWidget* {
                auto* d = new BlockDividerLine(theme.controls.divider.color,
                                               theme.controls.divider.thickness, nullptr);
                d->setObjectName(QStringLiteral("DividerView"));
                return d;
            },
            [&](const UnknownBlock&) -> QWidget* { return nullptr; },
        },
        static_cast<const ContentBlockKinds&>(block));
}

} // namespace

BlockList::BlockList(ScreenContext& context, std::shared_ptr<const AppTheme> theme,
                     QList<models::ContentBlock> blocks, BlockStyle style, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_theme(std::move(theme))
    , m_blocks(std::move(blocks))
    , m_style(style) {
    // Children inherit this direction, so leading alignment in the block views means the
    // right-hand side.
    setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Gaps are separate spacer items taken from the plan, so the layout must add none itself.
    column->setSpacing(0);
    // Runs last, because build() fetches the column through layout() and reads the members set
    // above.
    build();
}

BlockList* BlockList::live(ScreenContext& context, QList<models::ContentBlock> blocks,
                           BlockStyle style, QWidget* parent) {
    // The first theme is looked up from parent, because the list does not exist yet. Later
    // look-ups start from the list itself and so follow wherever it stands by then.
    auto* list = new BlockList(context, std::make_shared<const AppTheme>(themeOf(parent)),
                               std::move(blocks), style, parent);
    onThemeChange(list,
                  [list] { list->setTheme(std::make_shared<const AppTheme>(themeOf(list))); });
    return list;
}

BlockList::~BlockList() = default;

void BlockList::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    build();
}

// Spacer items have no widget and are skipped, so index n here matches pieces()[n].
QList<QWidget*> BlockList::views() const {
    QList<QWidget*> out;
    for (int i = 0; i < layout()->count(); ++i) {
        if (auto* w = layout()->itemAt(i)->widget())
            out.append(w);
    }
    return out;
}

// Empties the column and fills it from a fresh plan in three steps: note the living mind maps by
// block, delete the other views, then walk the new pieces. The first call finds an empty column
// and no pieces, so it just builds.
void BlockList::build() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Mind maps are restyled, not rebuilt, so that a pupil's pan and zoom survive a theme change.
    QHash<const models::ContentBlock*, MindMapView*> maps;
    // i walks layout items while k counts views, because spacers sit between them. For a paragraph
    // and a map the items are view, spacer, map, so the map at i = 2 is matched with piece k = 1.
    // m_pieces must still hold the previous plan here.
    for (int i = 0, k = 0; i < column->count(); ++i) {
        auto* view = column->itemAt(i)->widget();
        if (!view)
            continue;
        if (auto* map = dynamic_cast<MindMapView*>(view); map && k < m_pieces.size())
            maps.insert(m_pieces[k].block, map);
        ++k;
    }
    // takeAt() hands over the layout item but not its widget, so both are deleted separately. Maps
    // in the hash stay alive as children of the list while out of the layout.
    while (auto* item = column->takeAt(0)) {
        auto* w = item->widget();
        if (w && !maps.values().contains(w))
            delete w;
        delete item;
    }
    // Block addresses serve as keys across rebuilds. That works because m_blocks is filled in the
    // constructor and not changed later, so the new plan yields the same pointers as the old one.
    m_pieces = planBlockList(m_blocks, m_style);
    for (const auto& piece : m_pieces) {
        if (piece.gapBefore > 0)
            column->addSpacing(piece.gapBefore);
        // take() also removes the entry, so a reused map is no longer in the hash when the
        // leftovers are deleted; a block without a kept map gives null and gets a new view.
        if (auto* map = maps.take(piece.block)) {
            map->setTheme(m_theme);
            column->addWidget(map);
        } else if (auto* view = blockViewOf(piece, m_context, m_theme, m_style)) {
            column->addWidget(view);
        }
    }
    // Deletes kept maps that found no piece; they are out of the layout but would otherwise stay
    // on as children of the list.
    qDeleteAll(maps);
}

} // namespace orva::ui
