#pragma once
// What a frame is drawn with, and what it reports back.
#include "lab3d/engine/mesh_quality.h"

#include <QHashFunctions>

#include <optional>

namespace orva::lab3d {

// Screen triangles reach the canvas as one coloured triangle list per batch.
enum class RenderBackend { vertices };
// Translucent and opaque primitives share one depth-sorted list per batch.
enum class TransparencyMode { sortedTogether };
// The theme brightness the backdrop and labels follow.
enum class Brightness { light, dark };

struct LabRenderSettings {
    RenderBackend backend = RenderBackend::vertices;
    TransparencyMode transparency = TransparencyMode::sortedTogether;
    MeshQuality quality = MeshQuality::high; // low flat-shades large smooth meshes
    bool drawStage = true;                   // paint the backdrop behind the scene

    struct Changes {
        std::optional<MeshQuality> quality{};
    };
    constexpr LabRenderSettings copyWith(const Changes& c) const {
        LabRenderSettings s = *this;
        s.quality = c.quality.value_or(quality);
        return s;
    }
    bool operator==(const LabRenderSettings&) const = default;
};

inline size_t qHash(const LabRenderSettings& s, size_t seed = 0) {
    return qHashMulti(seed, int(s.backend), int(s.transparency), int(s.quality), s.drawStage);
}

// Filled by each frame; triangles 0 means nothing was measured.
struct RenderStats {
    int triangles = 0; // primitives of the last frame over all batches
    double buildMs = 0;
    double sortMs = 0;
    double strokesMs = 0;   // overlay strokes and labels
    double reusedShare = 0; // of the triangles, copied from an earlier frame instead of drawn
};

} // namespace orva::lab3d
