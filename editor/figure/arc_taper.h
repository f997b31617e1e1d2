// Arc tapers: where a figure line runs into a round pad (a figure via's or a
// pin's flash), an arc on each side of the line touches the line and the pad
// and a fan of concentric arcs behind it fills the gap. Every piece is an
// ordinary figure arc drawn with the line's width. The geometry works on
// centrelines: an arc's centreline touches the line's axis and the pad circle
// shrunk by half the line width. The mode and value come from the figure-line
// class page (editor/figure/fig_class.h).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_record.h"

struct DataPH;

// Arcs of one taper, both sides and their fills.
inline constexpr int32_t kArcTaperMaxArcs = 40;

// Codes of a taper. The check's refusals (stage 1), a geometry that cannot
// be built (stage 3) and an insertion refused (stage 4); a taper built on
// one side only is a success.
enum : int {
  kArcTaperNoPadSize = -1,
  kArcTaperTooWide = -2,
  kArcTaperInside = -3,
  kArcTaperDone = -4,
  kArcTaperNotReaching = -5,
  kArcTaperOneSided = 10,
};
enum : int { kArcTaperStageCheck = 1, kArcTaperStageGeometry = 3, kArcTaperStageInsert = 4 };
// Which end of the line the taper is at.
enum : int { kArcTaperAtStart = 0, kArcTaperAtEnd = 1 };

struct ArcTaperArcs {
  int32_t count = 0;
  QNFigRec arcs[kArcTaperMaxArcs];
};
struct ArcTaperInserted {
  int32_t count = 0;
  PdlElement at[kArcTaperMaxArcs];
};

// Builds and registers the taper at the end of the line that lies on the pad,
// on the level, in the class page's mode (length or radius). On success the
// line gets its end's arc-taper bit (0x400000 start, 0x200000 end) and,
// when its page is given, is reported as changed (without a page it is the
// figure form of a signal segment, not a stored line); a refused insertion
// leaves the line and the design as they were. mark adds the signal mark
// 0x2000 to every arc. *code gets 0, kArcTaperOneSided or the failure's
// negative code, *stage 0 or the failed stage; the code is returned.
int PdlArcTaperPrepare(DataPH* page, QNFigRec* line, const QNFigRec* pad, int16_t level, int* code, int* stage,
                       int mark);

// The direction code (Get_AngleCode16) from the line's end on the pad towards
// its other end, or a negative code; *padR the pad radius (half its outer
// width), *side the end on the pad.
int PdlArcTaperCheck(const QNFigRec& line, const QNFigRec& pad, int32_t* padR, int* side);

// Checks the line and computes the taper's arcs (mode 0 length, 1 radius;
// value 0 means twice the pad radius) into arcs, at most limit of them
// (capped at kArcTaperMaxArcs). The index of the last arc, or a negative code
// (the check's at stage 1, -1 at stage 3); *code 0, kArcTaperOneSided or the
// negative code.
int PdlArcTaperBuild(const QNFigRec& line, const QNFigRec& pad, int mode, int32_t value, int limit, int* side,
                     ArcTaperArcs* arcs, int* code, int* stage);

// (t² + u² - v²) / (v - u) / 2: with t the taper length, u minus the axis's
// distance from the pad centre and v the shrunk pad radius, the radius of the
// arc whose centreline touches the axis at t and the shrunk pad from outside.
double TaperArcCenterDist(int32_t t, int32_t u, int32_t v);

// A taper arc: the kind, its ends, centre and radius, the line number and
// the second net word; status 0x100000, first net word and pin word -1.
QNFigRec* PdlArcTaperArc(QNFigRec* out, int16_t kind, FmtXY start, FmtXY end, FmtXY centre, int32_t radius,
                         int32_t lineNo, int32_t lgNet);

// The angles (radians, 0 to 2π) of the arc's start and end about its centre;
// when the end's is below the start's it gets 2π added and 1 is returned,
// else 0.
int PdlArcAngles(const QNFigRec& arc, double* start, double* end);

// Inserts the arcs on the level (with mark the signal mark 0x2000 added),
// listing and painting each. Nothing is inserted, stage 4 and code -2, when
// the last arc is below the minimum line length; when an insertion is
// refused the arcs already in are deleted again (reported) and the same
// codes given. 1 when every arc is in, else 0.
int PdlArcTaperInsert(ArcTaperArcs* arcs, int16_t level, ArcTaperInserted* inserted, int* stage, int* code,
                      int mark);
