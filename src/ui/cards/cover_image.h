#pragma once
// The picture of a curriculum card: the item's own picture, else the lab's thumbnail, its
// generated cover or a glyph on the hue's wash; and the large list card built around it.

#include "ui/pictures/cover_art.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {

struct AppTheme;
struct ScreenContext;
class SoftCard;

struct CoverImageInput {
    std::optional<QString> coverImageUrl{};
    std::optional<QString> slug{};
    AppHue hue{};
    std::optional<QString> glyph{}; // none: "flask"
    std::optional<QColor> color{};  // none: the hue's mark
    std::optional<qreal> borderRadius{};
    std::optional<CoverArt> art{};

    static CoverImageInput unit(const std::optional<QString>& hueName,
                                const std::optional<QString>& coverImageUrl,
                                const std::optional<QString>& category,
                                const std::optional<QString>& glyph,
                                std::optional<qreal> borderRadius = std::nullopt);
    // Always the generated constellation, seeded by the text.
    static CoverImageInput year(const std::optional<QString>& glyph, const QString& seedText,
                                std::optional<qreal> borderRadius = std::nullopt);
};

enum class CoverFallback { labThumbnail, art, glyph };

// 0.42 x the shorter side within 20..72; 40 when a side is unbounded.
qreal coverGlyphSize(std::optional<qreal> width, std::optional<qreal> height);

struct CoverImageState {
    QRectF box{};
    QColor ground{};
    std::optional<QString> source{}; // trimmed; none: the fallback alone
    CoverFallback fallback = CoverFallback::glyph;
    QRectF glyphBox{}; // for the glyph fallback
    QColor glyphColor{};
    QString glyph{};
};

// `labThumbnail`: whether the lab answered a picture for the slug.
CoverImageState layoutCoverImage(std::optional<qreal> width, std::optional<qreal> height,
                                 const CoverImageInput& input, bool labThumbnail,
                                 const AppTheme& theme);
// The ground and, for the glyph fallback, the glyph (pictures are child views).
void paintCoverImage(QPainter& painter, const CoverImageState& state);

class CoverImage : public QWidget {
public:
    CoverImage(ScreenContext& context, CoverImageInput input, QWidget* parent = nullptr);
    CoverImageState state() const;
    // The network picture, the lab thumbnail or the art view; null for the glyph alone.
    QWidget* picture() const { return m_picture; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    CoverImageInput m_input;
    QWidget* m_picture = nullptr;
    bool m_thumbnail = false;
};

// --- Image cover card ---------------------------------------------------------------------

enum class ImageCoverLayout { horizontal, vertical };
QString imageCoverLayoutText(ImageCoverLayout layout);

struct ImageCoverGeometryInput {
    ImageCoverLayout layout = ImageCoverLayout::horizontal;
    std::optional<qreal> width{}, height{}; // none: unbounded
    qreal textHeight = 0;                   // the text column at the width it is given
    qreal coverShare = 0.34;
    qreal aspectRatio = 16.0 / 9;
    bool number = false;
    QSizeF pillSize{};
};

struct ImageCoverGeometry {
    QSizeF size{};
    QRectF picture{};
    QRectF text{}; // the column
    std::optional<QRectF> chevron{};
    std::optional<QRectF> pill{};
};

// The text column's width for a card width (to measure its height first).
qreal imageCoverTextWidth(const ImageCoverGeometryInput& input);
ImageCoverGeometry layoutImageCoverCard(const ImageCoverGeometryInput& input,
                                        Qt::LayoutDirection direction);

struct ImageCoverCardInput {
    ImageCoverLayout layout = ImageCoverLayout::horizontal;
    QWidget* cover = nullptr; // taken as a child
    QString title{};
    std::optional<int> number{};
    QWidget* tag = nullptr; // optional
    std::optional<QString> description{};
    QWidget* footer = nullptr;
    // Desaturated cover under a veil, dimmed texts, and a padlock where the chevron goes.
    bool unavailable = false;
    std::function<void()> onTap{};
    QString heroTag{}; // carried by the cover (not while motion is reduced)
    QString semanticLabel{};
    qreal aspectRatio = 16.0 / 9;
    qreal coverShare = 0.34;
    qreal descriptionSize = 13.5;
};

class ImageCoverCard : public QWidget {
public:
    explicit ImageCoverCard(ImageCoverCardInput input, QWidget* parent = nullptr);
    // The picture's tag for the shared-element flight; none while motion is reduced.
    std::optional<QString> heroTag() const;
    SoftCard* card() const { return m_card; }
    QWidget* titleView() const { return m_titleView; }
    QWidget* descriptionView() const { return m_description; }
    QWidget* pill() const { return m_pill; }
    // The padlock of the unavailable form; null otherwise.
    QWidget* lock() const { return m_lock; }
    ImageCoverGeometry geometryFor(std::optional<qreal> width, std::optional<qreal> height) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    qreal textHeightAt(qreal width) const;
    void place(const QSize& size);
    // The title and description views, in the theme and reading direction of the moment.
    void buildTexts();

    ImageCoverCardInput m_input;
    SoftCard* m_card;
    QWidget* m_body;
    QWidget* m_titleView = nullptr;
    QWidget* m_description = nullptr;
    QWidget* m_pill = nullptr;
    QWidget* m_chevron = nullptr;
    QWidget* m_lock = nullptr;
};

} // namespace orva::ui
