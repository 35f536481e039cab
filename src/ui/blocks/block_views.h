#pragma once
// The one renderer of content block lists: a right-to-left column of block views with 12 px
// between them, without scrolling of its own, and the small shared pieces of those views.

#include "ui/blocks/block_plan.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/decoration.h"

#include <QWidget>

#include <memory>

namespace orva::models {
struct ContentBlock;
}

namespace orva::ui {

struct AppTheme;
struct ScreenContext;

// A box painted with a decoration behind its layout.
class BlockFrame : public QWidget {
public:
    explicit BlockFrame(BoxDecoration decoration, QWidget* parent = nullptr);
    const BoxDecoration& decoration() const { return m_decoration; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BoxDecoration m_decoration;
};

// A small pill label washed in a hue.
class BlockTag : public QWidget {
public:
    BlockTag(const QString& text, const AppHue& hue, const AppTheme& theme,
             QWidget* parent = nullptr);
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_fill, m_ink;
    QFont m_font;
    qreal m_lineHeight;
};

class BlockList : public QWidget {
public:
    BlockList(ScreenContext& context, std::shared_ptr<const AppTheme> theme,
              QList<models::ContentBlock> blocks, BlockStyle style, QWidget* parent = nullptr);
    ~BlockList() override;
    // In the theme of where it is placed, built again after each theme change.
    static BlockList* live(ScreenContext& context, QList<models::ContentBlock> blocks,
                           BlockStyle style, QWidget* parent = nullptr);

    // Rebuilds the views in the new theme.
    void setTheme(std::shared_ptr<const AppTheme> theme);
    const QList<BlockPiece>& pieces() const { return m_pieces; }
    // One view per piece, in order.
    QList<QWidget*> views() const;

private:
    void build();

    ScreenContext& m_context;
    std::shared_ptr<const AppTheme> m_theme;
    QList<models::ContentBlock> m_blocks;
    BlockStyle m_style;
    QList<BlockPiece> m_pieces;
};

} // namespace orva::ui
