#pragma once
// The generated cover as a view: the cached ground-and-motif layer under a centred tile with
// the item's glyph. Hidden from screen readers.

#include "ui/pictures/cover_art.h"
#include "ui/pictures/cover_painter.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

namespace orva::ui {

struct AppTheme;

// The size a cover takes: the offered width or 160, the offered height or 10/16 of the width.
QSizeF coverSizeFor(std::optional<qreal> maxWidth, std::optional<qreal> maxHeight);

struct CoverTileState {
    QRectF box;
    CoverPalette palette;
    std::optional<QString> glyph; // none: "flask"
    qreal glyphScale = 0.52;
};
void paintCoverTile(QPainter& painter, const CoverTileState& tile);

struct CoverState {
    QSizeF size;
    CoverPainter painter;
    CoverTileState tile;
};

CoverState layoutCover(const QSizeF& size, const CoverArt& art, Brightness brightness,
                       Qt::LayoutDirection direction);
// `layer` keeps the painted ground between paints.
void paintCover(QPainter& painter, const CoverState& state, CoverLayer& layer, qreal dpr);

// A tile of its own, beside a cover painted elsewhere (the unit hub's hero). Its palette is
// the art's in the window's brightness at paint time, so it follows a live theme change.
class CoverTile : public QWidget {
public:
    CoverTile(qreal size, CoverArt art, qreal glyphScale, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CoverArt m_art;
    qreal m_size;
    qreal m_glyphScale;
};

class CoverArtView : public QWidget {
public:
    CoverArtView(CoverArt art, std::shared_ptr<const AppTheme> theme, QWidget* parent = nullptr);
    ~CoverArtView() override;

    void setTheme(std::shared_ptr<const AppTheme> theme);
    const CoverLayer& layer() const { return m_layer; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CoverArt m_art;
    // The fixed theme given, else the live one of the window.
    const AppTheme& theme() const;

    std::shared_ptr<const AppTheme> m_theme;
    CoverLayer m_layer;
};

} // namespace orva::ui
