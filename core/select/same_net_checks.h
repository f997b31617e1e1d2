// Point queries on the signal data before a route starts or ends: which pin,
// via or string lies under the cursor and in which net, which vertices of a
// net meet at a point, the nearest pin of a net, whether a pin is a
// single-level pin, and which net owns the element under the cursor. Beside
// them the marking and repaint of all signal data of one net.
//
// Net groups whose status has bit 14 are passed over except where said;
// deleted records everywhere.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelCondition;
struct SelectObj;

// Every vertex of the net's strings lying exactly on (x, y): strings on the
// level only when it is above 0, and only when the via number has an
// aperture on the string's level (its swap level when flags has 0x10 and the
// via number is below 1023). Null when none, or when a 201st is found.
QNT_API SelectObj* DDM_SameLgnetStringPntCatch_Point(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level,
                                                     int32_t viaNo, int32_t flags);
// 2 a pin pad covers the point (net, the pin's number word, its centre); 3 a
// via pad does (net, its reference word, its centre); 1 the next string
// after the condition's cursor under the point, snapped to a vertex or
// tangent point (net, reference word, the point, its level); 0 none. The
// level out is 0 unless the result is 1.
QNT_API int DDM_SigDataCheck(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t tolX, int32_t tolY,
                             int32_t* net, int32_t* number, FmtXY* point, int16_t* level);
// 1 and the pin of the net nearest (x, y) (the first of equal distances),
// leaving out a pin exactly on the excluded point (none for null); 0 when
// there is no candidate.
QNT_API int DDM_GetNearPinPoint_Lgnet(DDMContext* ctx, int32_t x, int32_t y, int32_t net, const FmtXY* excluded,
                                      FmtXY* out);
// 1 when a pin of the net centred exactly at (x, y) has pads on exactly one
// routing level (*level that level); 0 otherwise, and at once when a
// referenced pin cannot be had.
QNT_API int DDM_SMDPinCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t* level);
// 2 a pin of the net with a pad on the pin level within 100 of the point; 3
// a via of the net whose pad covers the point; 1 a string of the net (on the
// string level unless 0) near the point; 0 none. The tolerance is handed on
// as the string test's last argument.
QNT_API int DDM_SigDataPinViaLinCheck(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t pinLevel,
                                      int16_t stringLevel, int32_t tolerance);
// Sets or clears the in-use and highlight bits of every live element of the
// net groups of that number (held ones too), repaints each, and gives the
// box of what it touched (inverted when nothing). Pins get the in-use bit
// only with pinFlag. Returns 1.
QNT_API int DDM_SigDataInuse_Lgnet(DDMContext* ctx, plat::Hwnd view, int32_t net, int inUse, int highlight, int redraw,
                                   FmtXY* min, FmtXY* max, int pinFlag);
// The net number of the first net (held ones too) owning a pin, rats line,
// string or via under the point; 0 when none.
QNT_API int32_t DDM_GetLgnet_SearchData(DDMContext* ctx, int32_t x, int32_t y, int32_t rx, int32_t ry);
