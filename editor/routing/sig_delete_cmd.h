// Signal delete: routed lines, rats, vias and tapers deleted by chain, box,
// net or polygon, the sub-mode chosen in the delete panel; rats may take the
// place of what was deleted.
#pragma once
#include <cstdint>

// The least vertices a deleting polygon needs.
inline constexpr int32_t kSigDelPolygonMinVertices = 3;
