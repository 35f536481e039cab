#pragma once
// A content glyph by name: the application's own drawing when it has one (in the ink colour),
// otherwise, or when the drawing cannot be read, its Material icon. Always decorative.

#include "ui/theme/app_icons.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

namespace orva::core {
class AssetBundle;
}

namespace orva::ui {

// The glyph drawings of one asset bundle, read once per name.
class GlyphDrawings {
public:
    explicit GlyphDrawings(std::shared_ptr<const core::AssetBundle> bundle);
    ~GlyphDrawings();

    // The SVG text of the name's drawing; none when it has none or its file is missing.
    std::optional<QByteArray> svg(QStringView name) const;

    // The drawings of the installed bundle.
    static GlyphDrawings& shared();
    // Points shared() at another bundle root (tests, tools).
    static void setSharedRoot(const QString& root);

private:
    std::shared_ptr<const core::AssetBundle> m_bundle;
    mutable QHash<QString, std::optional<QByteArray>> m_read;
};

struct AppGlyphState {
    QRectF box;
    QColor color;
    std::optional<QByteArray> svg; // tried first
    MaterialIcon icon;             // otherwise, or when the drawing does not load
};

AppGlyphState layoutAppGlyph(const QRectF& box, const std::optional<QString>& glyph,
                             const QColor& color,
                             const GlyphDrawings& drawings = GlyphDrawings::shared());
void paintAppGlyph(QPainter& painter, const AppGlyphState& state);

class AppGlyph : public QWidget {
public:
    AppGlyph(std::optional<QString> glyph, qreal size, QColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<QString> m_glyph;
    qreal m_size;
    QColor m_color;
};

} // namespace orva::ui
