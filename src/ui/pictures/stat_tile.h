#pragma once
// A card with an icon in a tinted circle, a large figure and a small label (review
// statistics); one screen-reader item: "label: value".

#include "ui/pictures/app_glyph.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/decoration.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace orva::ui {

struct AppTheme;

struct StatTileInput {
    std::optional<MaterialIcon> icon; // none: the default glyph
    QString value;
    QString label;
    AppHue hue;
};

struct StatTileState {
    QRectF card;
    BoxDecoration surface;
    QRectF circle;
    QColor circleFill;
    std::optional<MaterialIcon> icon;
    AppGlyphState glyph; // box and colour of the mark; drawn when there is no icon
    TextBox value;
    QPointF valueAt;
    TextBox label;
    QPointF labelAt;
    QString accessibleName;
};

StatTileState layoutStatTile(qreal width, const StatTileInput& input, Qt::LayoutDirection direction,
                             const AppTheme& theme);
void paintStatTile(QPainter& painter, const StatTileState& state);

class StatTile : public QWidget {
public:
    StatTile(StatTileInput input, std::shared_ptr<const AppTheme> theme, QWidget* parent = nullptr);
    ~StatTile() override;
    // A new theme value (brightness, brand, fonts): repaints.
    void setTheme(std::shared_ptr<const AppTheme> theme);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StatTileInput m_input;
    // The fixed theme given, else the live one of the window.
    const AppTheme& theme() const;

    std::shared_ptr<const AppTheme> m_theme;
};

} // namespace orva::ui
