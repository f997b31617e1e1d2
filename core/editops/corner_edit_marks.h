// How the corner edits of signal strings (fillet, chamfer, their cancels,
// corner move, add and delete) record themselves in the points of a string,
// and the routines that clear and set the per-command marks.
//
// NOTES ON THE MARKS
//  (1) The segment from point i to point i+1 belongs to point i: the point's
//      marks (offset 2) describe that segment.
//  (2) The erase mark lives for one redraw request: set on the points whose
//      segments must leave the view, the list sent, then cleared before
//      anything else happens to the string.
//  (3) A chamfer's cut segment carries kCEditChamferSeg on its first point for
//      as long as the chamfer stands. An edit of the corner at either end of
//      the cut parks the mark (kCEditParked in the further marks); undoing that
//      edit within the same command moves it back.
//  (4) kCEditParked and kCEditCancel live from one edit to the next pick: the
//      fillet and chamfer commands clear both on every point of the design
//      (DDM_SigCEditSts2BitClr) when the designer picks again, so only the
//      last edit can be undone.
#pragma once
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

inline constexpr uint16_t kCEditErase = kSigPtMarkHidden;        // marks: one redraw
inline constexpr uint16_t kCEditChamferSeg = kSigPtMarkJoin;     // marks: a chamfer's cut starts here
inline constexpr uint16_t kCEditParked = kSigPtJoinMark;         // further marks: a parked cut mark
// Further-marks bit 15: the first cut point of a chamfer that may still be
// undone (no other meaning in the further marks).
inline constexpr uint16_t kCEditCancel = 0x8000;
inline constexpr uint16_t kCEditPickMarks = kCEditParked | kCEditCancel;

// Clears the mask bits in the further marks of every point of every live
// string of the design. 1.
QNT_API int DDM_SigCEditSts2BitClr(DDMContext* ctx, uint16_t mask);
// Clears the pick marks everywhere, then sets kCEditCancel on the point of
// every entry of the first group (whatever its kind word; entries whose page,
// string or point is missing are passed over). 1.
QNT_API int DDM_SigCEditChamferCancelFlgSet(DDMContext* ctx, void* unused, const SelectObj* sel);

// Parks the cut marks of the two segments that meet at corner c of the
// string (the one owned by c and the one owned by c-1).
void CEditParkChamferMarks(void* string, int32_t c);
// Moves parked marks of the same two segments back onto them.
void CEditRestoreParkedMarks(void* string, int32_t c);
// The same two on an array of n points (a string being built).
void CEditParkChamferMarks(SigPoint* points, int32_t n, int32_t c);
void CEditRestoreParkedMarks(SigPoint* points, int32_t n, int32_t c);
// Sets (on) or clears the erase mark of points c-1, c and c+1, as far as they
// are in use.
void CEditEraseMarks(void* string, int32_t c, bool on);
