// The plane creation commands: a plane drawn vertex by vertex with its voids
// (registered through the plane edit work), and the true-circle plane made
// at each click. Handlers in planes_commands.h.
#pragma once
#include <cstdint>

struct DDMContext;

// Checks of the active plane-line row before a plane is drawn.
inline constexpr int kPzbLineCheckDcode = 1;     // its aperture's D-code is 0
inline constexpr int kPzbLineCheckShape = 2;     // its aperture is not round
inline constexpr int kPzbLineCheckWidth = 3;     // its width is 0

// kind when that check fails, else 0. A row without an aperture passes the
// D-code and shape checks.
int PzbPlaneLineCheck(DDMContext* ctx, int kind);

// The true-circle radius in design units: the panel's millimetres times
// 100,000, truncated.
int32_t PzbCircleRadius();
