#pragma once
// Cover art of an experiment: its own 3D scene rendered off-screen once per slug, brightness
// and size, kept for the whole run in a small cache that renders after the frame.

#include "lab3d/engine/render_settings.h"
#include "state/provider.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orva::features::lab {

// The header art of the experiment screen: the screen width less 32, within 1 .. 640, at 16:9.
QSizeF labCoverArtSize(qreal screenWidth);
// Label size factor of a cover: height × preset distance / (331 × thumbnail distance), within
// 0.3 .. 1.0.
double labCoverLabelScale(double height, double presetDistance, double thumbnailDistance);
// None for an unregistered slug or an empty scene; throws when drawing fails.
std::optional<QImage> renderLabCoverArt(const QString& slug, const QSizeF& size, qreal pixelRatio,
                                        lab3d::Brightness brightness);

// One cache entry as its views follow it. Views share it with the cache, so an evicted entry
// keeps its picture while a view still shows it.
class LabCoverArtNotifier : public QObject {
    Q_OBJECT
public:
    const std::optional<QImage>& image() const { return m_image; }
    void setImage(QImage image);

Q_SIGNALS:
    void changed();

private:
    std::optional<QImage> m_image;
};

class LabCoverArtCache : public std::enable_shared_from_this<LabCoverArtCache> {
public:
    using Render = std::function<std::optional<QImage>(const QString& slug, const QSizeF& size,
                                                       qreal pixelRatio, lab3d::Brightness)>;
    // Runs a task after the frame being drawn.
    using Schedule = std::function<void(std::function<void()>)>;
    static constexpr int capacity = 16;

    LabCoverArtCache(Render render, Schedule schedule);
    ~LabCoverArtCache();

    // "rc-circuit|light|343x193"; the pixel ratio is not part of it.
    static QString keyOf(const QString& slug, lab3d::Brightness brightness, const QSizeF& size);

    // The entry's notifier, made newest; a new entry of a registered slug and a size of at
    // least 1 × 1 schedules its rendering. Once disposed: a fresh empty notifier, not stored.
    std::shared_ptr<LabCoverArtNotifier> request(const QString& slug, lab3d::Brightness brightness,
                                                 const QSizeF& size, qreal pixelRatio);
    void dispose();
    bool disposed() const { return m_disposed; }
    // Oldest first.
    QStringList keys() const;

private:
    struct Entry {
        QString key;
        std::shared_ptr<LabCoverArtNotifier> notifier;
    };
    void run(const QString& key, const std::shared_ptr<LabCoverArtNotifier>& notifier,
             const QString& slug, const QSizeF& size, lab3d::Brightness brightness,
             qreal pixelRatio);
    const Entry* find(const QString& key) const;

    Render m_render;
    Schedule m_schedule;
    std::vector<Entry> m_entries; // oldest first
    bool m_disposed = false;
};

// Whether thumbnails may render scenes: always true.
extern const state::Provider<bool> labThumbnailsEnabledProvider;
// Made on first read, disposed with its entry; renders after the frame of the app's scheduler.
extern const state::Provider<std::shared_ptr<LabCoverArtCache>> labCoverArtCacheProvider;

} // namespace orva::features::lab
