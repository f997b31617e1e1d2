// Signal-line conversion after a clean check run: the figure lines, arcs and
// figure VIAs that carry a physical net become signal strings, tapers and
// signal VIAs of that net, and the figures are deleted. Lines meeting at
// rounded corners (R-corner arcs, figure flag 0x20000) become one string with
// fillet corners; a check pass before the conversion finds corners that
// cannot be converted and writes them into the report.
//
// Both passes visit the check levels (levels in use whose check is on) from 1
// up and work net by net: the figure lines of one physical net on one level
// form a list; the work field of the figure records marks those taken.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"

struct DDMContext;
struct DRCParam;

// Polylines stop at this many points (one net's corners are too many).
inline constexpr int32_t kDrcSigMaxPoints = 5000;
// Fillet-corner point kind of the strings made from R-corner arcs.
inline constexpr uint16_t kDrcSigFilletKind = 0x142;
// A figure arc drawn as a rounded corner between two lines.
inline constexpr uint32_t kDrcSigCornerArc = 0x20000;

// One collected figure line: a copy whose work field counts its uses (1
// collected, +100 per use as a line of a cornered polyline, +200 as its
// corner arc) and the record in its page.
struct DrcSigEntry {
  QNFigRec rec;
  QNFigRec* source;
  bool keep = false;  // its string could not be made: the figure stays
};
struct DrcSigLineList {
  std::vector<DrcSigEntry> entries;
  bool hasCorners = false;
};

// A polyline of one R-corner arc grown through its neighbours: the points,
// their fillet radii (0 at the ends) and the line numbers in the order they
// were met (three of the first arc, then one per walk step).
struct DrcSigPolyline {
  std::vector<FmtXY> points;
  std::vector<int32_t> radii;
  std::vector<int32_t> lineNos;
  std::vector<size_t> entries;  // the list entries it took
};

// The check pass: 1 when it wrote any R-corner line into the report, else 0.
// Opens its own design context on the engine's work store.
int DrcSig_Check(const char* reportPath);
// The conversion: 0 to 3 (1 VIAs took defined-via numbers, 2 the defined-via
// correction changed pins or VIAs, 3 both); 0 also when a polyline reached
// its limit, after what was converted so far. Figures whose string could not
// be stored (a net without a named net group, a polyline longer than a
// string holds) stay figures.
int DrcSig_Convert(int definedVias, const DRCParam* param);

// The polyline of the free R-corner arc at entry 'arc' (taken: +200), its
// first corner the crossing of its two lines. Missing one of the two lines
// gives 0 and takes nothing else; the walk failing at the point limit gives
// -1 (after its box); 1 otherwise.
int DrcSig_BuildPolyline(DrcSigLineList& list, size_t arc, DrcSigPolyline* out);
// Clears the work field of every live figure line and arc of the check
// levels, and of every live figure VIA.
void DrcSig_ClearLineMarks(DDMContext* ctx);
void DrcSig_ClearViaMarks();
