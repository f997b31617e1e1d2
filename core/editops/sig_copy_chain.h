// Copy chains: runs of connected signal segments, with the vias between
// them, that the trace copy places elsewhere. The catches of the copy gather
// candidate segments and vias into two selection lists (copy entries, below);
// the chain building splits them into chains, checks each and keeps the valid
// ones in a chain object. Also the segment geometry every copy routine reads
// (the ends of a segment with its fillet corners resolved) and the display
// marking of a chain object.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;
struct SelectGrpData;
struct SigStringData;
struct SigPoint;

// Flag word of a copy entry (selection entry, first group; its owner page is
// the element's net group).
inline constexpr uint32_t kCopyLineStraightOpen = 0x40000000;  // straight part not yet in a chain
inline constexpr uint32_t kCopyLineArcOpen = 0x20000000;       // fillet arc at the first point not yet in a chain
inline constexpr uint32_t kCopyLineOpen = kCopyLineStraightOpen | kCopyLineArcOpen;
inline constexpr uint32_t kCopyViaCaught = 0x10000000;
inline constexpr uint32_t kCopyViaReached = 0x80000000;
inline constexpr uint32_t kCopyChainNoMask = 0xFFFF;  // number of the chain that took the entry (from 1)

// Copy modes.
inline constexpr int kSigCopyIntoPinNet = 0;
inline constexpr int kSigCopyKeepNets = 1;
inline constexpr int kSigCopyAsFigure = 2;

// Refusal bits of the chain building.
inline constexpr uint32_t kSigCopyNoPin = 0x1;      // a chain has no part pin at either end
inline constexpr uint32_t kSigCopyBranched = 0x20;  // a chain has three or more ends

// Chains pass levels 0 to 1000 (the entries of a level table).
inline constexpr int32_t kSigCopyLevelTable = 1001;

// One end of a segment. 'nearP' is where the straight part ends at this point
// (the point itself, or for a fillet corner its tangent point on this
// segment); for a computed fillet 'farP' is the other tangent point and
// 'direction', 'centre' and 'radius' give the arc.
struct SigCopySegEnd {
  uint16_t kind;
  FmtXY p;
  FmtXY nearP;
  int32_t fillet;
  FmtXY farP;
  int32_t direction;
  FmtXY centre;
  int32_t radius;
};

struct SigCopySegment {
  int32_t lineNo;
  int16_t level;
  SigCopySegEnd first;
  SigCopySegEnd second;
};

struct SigCopyChainPoint {
  FmtXY p;
  int16_t level;
  int32_t fillet;  // 1 on a fillet's tangent point
};

struct SigCopyChain {
  SelectObj* lines;
  SelectObj* vias;
  FmtXY start;
  FmtXY end;
};

// The chains a copy works on. Built by DDM_SigLineCopy_MakeChainObj and freed
// with DDM_SigLineCopy_FreeChainObj, or kept by the caller (one chain of a
// route) with the lists freed by DDM_SigLineCopy_FreeChainLists.
struct SigCopyChainObj {
  int32_t count = 0;
  std::vector<SigCopyChain> chains;
};

// What the chain building found, one slot per chain number - 1.
struct SigCopyChainsFound {
  std::vector<int32_t> valid;
  std::vector<FmtXY> start;
  std::vector<FmtXY> end;
};

// The live string at (page, index) with its points, level, line number and
// physical-net word (each out may be null); null when missing or deleted.
QNT_API SigStringData* DDM_SigLineCopy_GetDDMSlinedata(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t* used,
                                                      SigPoint** points, int16_t* level, int32_t* lineNo,
                                                      int32_t* physNet);
// Point i of the string, and in *seg (may be null) the ends of the segment
// from point i to point i + 1 (the caller keeps i + 1 below the points used).
QNT_API SigPoint* DDM_SigLineCopy_GetDDMPointdata(DDMContext* ctx, SigStringData* string, int32_t i,
                                                  SigCopySegment* seg);
// The segment of a line entry; false when its string cannot be had.
bool SigCopyEntrySegment(DDMContext* ctx, const SelectGrpData& e, SigCopySegment* seg);
// The centre and via number of a via entry; false when the via cannot be had.
bool SigCopyEntryVia(DDMContext* ctx, const SelectGrpData& e, FmtXY* centre, int32_t* viaNo);
// Appends a whole entry (all thirteen words) to group 0 of *list (made when
// null). False when the heap refuses; *list then stays as it was.
bool SigCopyAppendEntry(DDMContext* ctx, SelectObj** list, const SelectGrpData& e);

// Traces chain n from its start points through the open line entries and the
// unreached via entries; the chain's ends in *ends.
QNT_API void DDM_SigLineCopy_TraceChain(DDMContext* ctx, int32_t n, const std::vector<SigCopyChainPoint>& starts,
                                        SelectObj* lines, SelectObj* vias, std::vector<SigCopyChainPoint>* ends);
// Splits the entries into chains (changing their flag words); the number of
// chains, 0 for a null line list.
QNT_API int32_t DDM_SigLineCopy_MakeChain(plat::Hwnd owner, DDMContext* ctx, SelectObj* lines, SelectObj* vias,
                                          SigCopyChainsFound* found, uint32_t* refusal, int mode);
// A new object of the valid chains, in order, or null (none valid, no memory).
QNT_API SigCopyChainObj* DDM_SigLineCopy_MakeChainObj(plat::Hwnd owner, DDMContext* ctx, int32_t count,
                                                      SelectObj* lines, SelectObj* vias,
                                                      const SigCopyChainsFound& found);
// Fills obj with the one chain of a route list. 1, or 0 (obj then empty)
// when an entry cannot be added.
QNT_API int DDM_SigLineCopy_MakeChainObjFromSelObj(plat::Hwnd owner, DDMContext* ctx, const SelectObj* route,
                                                   SigCopyChainObj* obj, int32_t sx, int32_t sy, int32_t ex,
                                                   int32_t ey);
QNT_API void DDM_SigLineCopy_FreeChainLists(DDMContext* ctx, SigCopyChainObj* obj);
QNT_API void DDM_SigLineCopy_FreeChainObj(DDMContext* ctx, SigCopyChainObj* obj);
// Sets display bit 0x2 to stateA and 0x4 to stateB on every segment (first
// point), its tapers and every via of every chain, and redraws them.
QNT_API void DDM_SigLineCopy_SelectObjSetBit(plat::Hwnd owner, DDMContext* ctx, SigCopyChainObj* obj, int stateA,
                                             int stateB);
// The same on the tapers of a taper page whose status has a bit of mask;
// redrawn when live or with redrawAlways.
QNT_API void DDM_SigLineCopy_SelectObjSetBitTD(DDMContext* ctx, plat::Hwnd owner, DAMPageNo taperPage, uint32_t mask,
                                               int stateA, int stateB, int redrawAlways);
