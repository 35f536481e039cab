#pragma once

namespace orva::lab3d {

// Tessellation of the mesh builders: low halves ring and segment counts (never below 6).
enum class MeshQuality { high, low };

} // namespace orva::lab3d
