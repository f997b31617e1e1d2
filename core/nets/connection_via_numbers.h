// The via rows of the pin and the signal via at a connection point, derived
// again once lines were added or removed there (defined vias only: a row
// whose defined-via number is 0 is left as it is). Each change is reported
// to the other members and repainted in the view window.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// The via near the point, then the pin near it, with the level given. 1, or
// 0 (a failed via stops before the pin; a failed derivation shows its box).
QNT_API int DDM_SigTmpLine_DefViaViaNoUpdate(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level,
                                             int32_t x, int32_t y);
// The same with the generated via, then pin, whose connected pad on the
// level holds the point.
QNT_API int DDM_SigTmpLine_DefViaViaNoUpdate_Level(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level,
                                                   int32_t x, int32_t y);
// The via near the point, its row derived with planes of the net taken into
// account (planeSwitch); the pin only when there is no via or the via's row
// has no defined via. The new via number of the one changed, 1 when nothing
// was to be done, 0 after the box (or without one when the part's pin page
// is missing).
QNT_API int DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level,
                                                      int32_t planeSwitch, int32_t x, int32_t y);
// The pin near the point, else the via, at level 0. 1, or 0 after the box;
// 0 without one when there is neither.
QNT_API int DDM_ViaPinExistReMakeDefVia(DDMContext* ctx, plat::Hwnd window, int32_t net, int32_t x, int32_t y);
// The via near the point: with *viaNo not 0 it takes that number (reported
// as an update of the via), else *viaNo receives its number. 1, or 0 when
// there is no via.
QNT_API int DDM_ViaPinExistCheckGet(DDMContext* ctx, plat::Hwnd window, int32_t net, int32_t x, int32_t y,
                                    int32_t unused, int32_t* viaNo);
// Derives the generated rows of the live vias of the net again, walking
// every net's vias in list order (rows of set mode 3xx and 4xx passed over).
// A via of a user row anywhere in the walk stops it with 0, before any later
// via is renumbered; a failed derivation stops it with 1. 0 at the end.
QNT_API int DDM_SetViaNewViaNolgnet(DDMContext* ctx, int32_t net);

// The first live signal via of the net on a generated row whose connected
// pad on the level (the plane pad on a negative level whose defined-via level
// has a name) holds the point; null when none.
QNT_API SigVia* DDM_SigTmpLine_GetLevelPadVia(DDMContext* ctx, int32_t net, int16_t level, int32_t x, int32_t y);
// The same over the present pin figure records of the net, with the pin's
// page and index through the optional outputs.
QNT_API QNFigRec* DDM_SigTmpLine_GetLevelPadPin(DDMContext* ctx, int32_t net, int16_t level, int32_t x, int32_t y,
                                                void** pinFigurePage, int32_t* index);
