#pragma once

namespace orva::lab3d {

// Triangle batches, drawn in this order; `world` on a node means "as the parent".
enum class RenderLayer { background, world, overlay };

// The backdrop behind a scene.
enum class StageStyle { studio, dark, space };

} // namespace orva::lab3d
