#pragma once
// The picture of an experiment wherever one is shown: the category glyph on a painted stage
// backdrop at once, replaced by the rendered scene once the cover art cache has it.

#include "core/async/lifetime.h"
#include "models/lab_category.h"

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

class QVariantAnimation;

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::lab {

class LabCoverArtCache;
class LabCoverArtNotifier;
class LabStageBackdrop;

struct ExperimentGlyphInput {
    std::optional<QString> glyph{}; // none: the generic science icon
    std::optional<models::LabCategory> category{};
    qreal size = 56;
    bool onDark = false;

    // The slug's own glyph, else its category's; none for an unregistered slug.
    static ExperimentGlyphInput forSlug(const QString& slug, bool onDark);
};

// White at 82 % on a dark stage; otherwise the category's light hue (the muted on-surface
// colour without one) mixed 18 % toward black.
QColor experimentGlyphColor(const ExperimentGlyphInput& input, const ui::AppTheme& theme);

class ExperimentGlyphThumb : public QWidget {
public:
    explicit ExperimentGlyphThumb(ExperimentGlyphInput input, QWidget* parent = nullptr);
    const ExperimentGlyphInput& input() const { return m_input; }
    void setOnDark(bool onDark);
    void setGlyphSize(qreal size);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ExperimentGlyphInput m_input;
};

// What a thumbnail shows in a space: the rendered picture needs rendering allowed, a
// registered slug and both sides bounded.
enum class LabThumbnailContent { glyph, rendered };
LabThumbnailContent labThumbnailContentOf(bool enabled, bool supported, std::optional<qreal> width,
                                          std::optional<qreal> height);

// Shows its own copy of the notifier's image, else the fallback; cross-fades between them.
class RenderedThumbnail : public QWidget {
public:
    RenderedThumbnail(QWidget* fallback, QWidget* parent = nullptr);
    ~RenderedThumbnail() override;
    // Follows another entry; keeps the current picture until the new one has an image.
    void setNotifier(std::shared_ptr<LabCoverArtNotifier> notifier);
    const std::shared_ptr<LabCoverArtNotifier>& notifier() const { return m_notifier; }
    bool showsImage() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    QWidget* fallback() const { return m_fallback; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void take();

    QWidget* m_fallback;
    std::shared_ptr<LabCoverArtNotifier> m_notifier;
    QMetaObject::Connection m_listening;
    QImage m_image;
    qreal m_opacity = 1;
    std::unique_ptr<QVariantAnimation> m_fade;
};

class LabThumbnail : public QWidget {
public:
    LabThumbnail(ui::ScreenContext& context, QString slug, QWidget* parent = nullptr);
    ~LabThumbnail() override;

    const QString& slug() const { return m_slug; }
    LabStageBackdrop* backdrop() const { return m_backdrop; }
    ExperimentGlyphThumb* glyph() const { return m_glyph; }
    // Null unless the slug renders.
    RenderedThumbnail* rendered() const { return m_rendered; }
    QSize sizeHint() const override { return {160, 90}; }
    // Laid out as a picture of `size` scaled to this view's box: the picture asked of the cache
    // is of that size and the glyph scales with the box. None: the view's own size.
    void setArtSize(std::optional<QSizeF> size);
    QSizeF artSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    bool darkStage() const;
    void applyLook();
    void showContent(LabThumbnailContent content);
    void fit();
    void request();

    QString m_slug;
    std::shared_ptr<LabCoverArtCache> m_cache; // null: the slug never renders
    LabStageBackdrop* m_backdrop;
    ExperimentGlyphThumb* m_glyph;
    RenderedThumbnail* m_rendered = nullptr;
    std::optional<QSizeF> m_artSize;
    core::Lifetime m_lifetime; // last: it ends first
};

// An experiment's header art: its thumbnail laid out at the cover art size of the window's
// width, scaled to cover this box and clipped. It ignores input and screen readers.
class LabCardArt : public QWidget {
public:
    LabCardArt(ui::ScreenContext& context, QString slug, QWidget* parent = nullptr);
    LabThumbnail* thumbnail() const { return m_thumbnail; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    LabThumbnail* m_thumbnail;
};

} // namespace orva::features::lab
