// Closed chains of figure lines made into a plane: the first chain picked is
// the outline, every further one a void; after a Yes the plane is made and
// checked, and the figure lines are deleted. Handler in planes_commands.h.
#pragma once

struct DDMContext;

// Checks of the active plane-line row in the order width, end shape, D-code:
// the first that fails (kPzbLineCheckWidth, kPzbLineCheckShape,
// kPzbLineCheckDcode of plane_create_cmd.h), 0 when all pass.
int PzbFigToPlaneLineCheck(DDMContext* ctx);
