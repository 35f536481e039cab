#pragma once
// A rounded square washed in a hue with a glyph or an icon at its centre (document rows,
// search hits).

#include "ui/pictures/app_glyph.h"
#include "ui/theme/app_hues.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace orva::ui {

struct AppTheme;

struct GlyphTileInput {
    std::optional<QString> glyph; // drawn when there is no icon
    AppHue hue;
    qreal size = 48;
    qreal radius = 16;
    std::optional<MaterialIcon> icon;
    std::optional<QColor> color; // none: the hue's brand mark
};

struct GlyphTileState {
    QRectF box;
    qreal radius = 16;
    QColor fill;
    std::optional<MaterialIcon> icon; // the icon, when given, in `mark`
    QColor mark;
    AppGlyphState glyph; // otherwise
};

GlyphTileState layoutGlyphTile(const GlyphTileInput& input, const AppTheme& theme);
void paintGlyphTile(QPainter& painter, const GlyphTileState& state);

class GlyphTile : public QWidget {
public:
    GlyphTile(GlyphTileInput input, std::shared_ptr<const AppTheme> theme,
              QWidget* parent = nullptr);
    ~GlyphTile() override;
    // A new theme value (brightness, brand, fonts): repaints.
    void setTheme(std::shared_ptr<const AppTheme> theme);
    QSize sizeHint() const override;
    GlyphTileState state() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    GlyphTileInput m_input;
    // The fixed theme given, else the live one of the window.
    const AppTheme& theme() const;

    std::shared_ptr<const AppTheme> m_theme;
};

} // namespace orva::ui
