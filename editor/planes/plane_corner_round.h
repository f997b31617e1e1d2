// Cutting a corner of the plane held in the plane edit work: a chamfer (two
// vertices cut back along the corner's sides by the chamfer size) or a
// fillet (tangent point, arc centre, tangent point of the fillet radius),
// both sizes from the plane class page. They work on the current figure and
// vertex and leave their undo record. 1 done, 0 refused (nothing changed).
#pragma once
#include <cstdint>

struct PzbEditWork;

inline constexpr int32_t kPzbUndoChamfer = 46;
inline constexpr int32_t kPzbUndoFillet = 47;

int PzbEditChamferCorner(PzbEditWork& w);
int PzbEditFilletCorner(PzbEditWork& w);
