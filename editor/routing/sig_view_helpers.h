// Small helpers of the routing and signal-editing commands: the net-length
// readouts of the panels, the next routing level, the via button, the
// routing and corner-add rubber bands and the auto-lock direction.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "editor/common/route_switches.h"

struct DDMContext;
struct MainWndState;
struct SelectObj;

// The net's length (design units), written into the length field of the
// routing panel panelNo (0: none).
int32_t SigRouteShowNetLength(DDMContext* ctx, int panelNo, int32_t net);
// base ± the selection's length ± extra (each added when its flag is set,
// else subtracted), written into the panel's length field when a panel is
// given (0: only the sum).
int32_t SigRouteShowSelNetLength(DDMContext* ctx, int panelNo, int32_t base, const SelectObj* sel, int addSel,
                                 int32_t extra, int addExtra);

// Tells the equal-length group list, when it is open, the net's new length
// (message 1039); net 0 with length 0 has it recompute every row. Returns length.
int32_t SigReportNetLength(int32_t net, int32_t length);

// The button bar's via button on or off.
int SigEnableViaButton(int enable);

// The routing rubber band: a line from the cursor to the far end, as wide as
// half the active line plus the clearance when the clearance display is on
// (else thin). The old band is freed; null when the block cannot be had.
RubberList* SigMakeupRubber(DDMContext* ctx, RubberList* old, int32_t clearanceOn, double clearanceMm, int32_t farX,
                            int32_t farY);
// The corner-add rubber band: previous point, cursor, next point, wide as
// above for line number lineNo.
RubberList* SigMakeCAddRubber(DDMContext* ctx, RubberList* old, int32_t clearanceOn, double clearanceMm,
                              int32_t lineNo, int32_t prevX, int32_t prevY, int32_t nextX, int32_t nextY);
// The half width of those bands (0 with the display off).
int32_t SigRubberHalfWidth(DDMContext* ctx, int32_t lineNo, int32_t clearanceOn, double clearanceMm);

