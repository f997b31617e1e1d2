// SMD arc tapers on line pads: pads drawn as thick lines of a placed part's
// shape, the side of a pad a trace leaves it by, the fan of straight strokes
// between the pad edge and an apex on the trace, their registration as
// figure lines, and the BOX runs over marked traces and marked pads. The
// plane-pad tapers (smd_taper_plane.h) register their strokes here too.
//
// Traces are handled as working copies (SmdTrace): the stored figure line or
// signal segment is never rewritten, whichever way round the copy is turned.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"

struct DDMContext;
struct DataPH;
struct SigStringData;

// A line pad in design coordinates: a straight line of the shape that
// belongs to a pin (pin number 0 or more; outlines and silk lines do not).
struct SmdLinePad {
  int32_t rect[4] = {};    // x1 <= x2, y1 <= y2, grown by half the pad line's width
  int32_t halfWidth = 0;   // half the pad line's width
  int endShape = 0;        // non-zero: square ends
  int16_t level = 0;       // the swap level for a part placed mirrored
  int16_t pinNo = -1;
  int16_t partSerial = 0;  // the placed part's page
  int32_t partKey = 0;
};

// The line pads of the live parts, parts in page order and their pads in
// record order; markedOnly: only parts carrying the part mark and pads whose
// pin carries the pin mark.
std::vector<SmdLinePad> SmdLinePads(bool markedOnly);
// fn(pad) over the same pads in the same order until it answers false.
void SmdForEachLinePad(bool markedOnly, const std::function<bool(const SmdLinePad&)>& fn);
// The pad's pin gets the pin mark and its part the mask.
void SmdMarkPad(int16_t partSerial, int32_t partKey, int16_t pinNo, uint32_t partMask);

// The first line pad on the level whose rectangle holds the point (its pin
// and part are marked): 1 with *pad, else 0. redraw: the old marks are taken
// off first.
int SmdLinePadAtPoint(int redraw, int16_t level, FmtXY point, SmdLinePad* pad);
// Marks every line pad (level 0: any level) touching the box: its pin gets
// the pin mark, its part partMask. The number of pads; *halfWidth that of
// the last.
int32_t SmdLinePadsInBox(int redraw, int16_t level, FmtXY corner1, FmtXY corner2, uint32_t partMask,
                         int32_t* halfWidth);

// A trace to be tapered: a working copy of a figure line (an arc taken as the
// segment between its ends) or of a signal segment.
struct SmdTrace {
  QNFigRec rec{};         // the working copy, kind 1297
  int reversed = 0;       // its ends are exchanged against the stored data
  int signal = 0;         // a signal segment: the point marks below
  uint32_t storedStatus = 0;  // figure: the stored record's status
  uint16_t pointMarks[2] = {};  // signal: the mark word of the segment's first and second point
  int16_t level = 0;
  int32_t width = 0;      // the line-table width
};
// The working copy of a stored figure line or arc on the level.
SmdTrace SmdFigTrace(const QNFigRec& stored, int16_t level);
// The working copy of the segment of the string starting at point i, given
// as the figure line the signal conversion made of it.
SmdTrace SmdSigTrace(const QNFigRec& segment, const SigStringData* string, int32_t i);
// fn(working copy) for every segment of a live string on a shown level whose
// first point carries the box work mark (0x8000), copies unturned.
void SmdForEachMarkedSegment(DDMContext* ctx, const std::function<void(SmdTrace&)>& fn);
// Turns the copy so that it runs left to right, or upward when steeper than
// 45 degrees.
void SmdOrientTrace(SmdTrace* t);
// 1 when the trace's end (0 start, 1 end of the copy) carries an arc taper.
int SmdTraceEndTapered(const SmdTrace& t, int end);

// The side (0 bottom, 1 right, 2 top, 3 left) of the pad rectangle the trace
// crosses, with the crossing; *end the trace end lying in the pad. -1 when
// none crosses, no end lies in the pad, or that end carries an arc taper.
int SmdPadSideCross(const SmdTrace& t, const int32_t rect[4], FmtXY* cross, int* end);
// Moves the crossed side inward (square-ended pads by W / 24, others by the
// pad line's half width) and the crossing onto it: 0 with *cross moved and
// *sideLength, or -1 when the moved side does not meet the trace.
int SmdPadEdgeSpan(const SmdTrace& t, const int32_t rect[4], int side, int32_t halfWidth, int endShape,
                   FmtXY* cross, int32_t* sideLength);

// Error codes of a fan.
enum : int { kSmdFanTooShort = 3, kSmdFanInsert = 4, kSmdFanGeometry = 10 };
inline constexpr int32_t kSmdFanMaxStrokes = 40;

// The strokes of a line-pad taper at the crossing p (on the pad side 'side')
// of the trace copy whose start lies in the pad: taperLength (0: the taper
// width), taperWidth. The number of strokes minus one, or a negative result
// with *code set.
int SmdStrokeFan(const SmdTrace& t, FmtXY p, int side, int32_t taperLength, int32_t taperWidth,
                 std::vector<QNFigRec>* strokes, int* code);
// A taper stroke of the trace from a to b.
QNFigRec SmdStrokeRecord(const QNFigRec& trace, FmtXY a, FmtXY b);
// Inserts and paints the strokes on the level (signal: with the signal mark
// 0x2000). 0, or -2 with *code 4 when an insertion failed (the strokes before
// it stay).
int SmdTaperRegister(const std::vector<QNFigRec>& strokes, int16_t level, int signalMark, int* code);
// Builds and registers one line-pad taper of the trace at its end 'end'
// lying in the pad. The fan's result (negative: failed, *code set).
int SmdTaperMake(const SmdTrace& t, FmtXY cross, int16_t level, int end, int side, int32_t taperLength,
                 int32_t taperWidth, int signalMark, int* code);

// A copy of the failed trace on the error level with the error line number.
// 1 when it went in.
int ArcTaperErrorCopy(const QNFigRec& trace);

// The settings of a run: the taper length and width of the SMD taper panel
// and the error output of the figure-line class page.
struct SmdTaperSettings {
  int32_t taperLength = 0;  // design units
  int32_t taperWidth = 0;   // 0: the pad side
  bool errorOut = false;
};
SmdTaperSettings SmdTaperSettingsNow(double lengthMm, int32_t width);

// The BOX step of one trace: each end at the first pad of the list on the
// trace's level that holds the end and takes the trace; counts one taper
// made or one error (copied to the error level with error output on) per end.
int SmdLineTaperAtPads(const SmdTaperSettings& s, const std::vector<SmdLinePad>& pads, const SmdTrace& t,
                       int signalMark, int32_t* made, int32_t* errors);
// fn(working copy, turned) for every trace of a BOX run: figure lines and
// arcs carrying bit 2 (not selected, not a taper piece), or (signal) the
// string segments carrying the box work mark.
void SmdForEachBoxTrace(DDMContext* ctx, bool signal, const std::function<void(const SmdTrace&)>& fn);
// The BOX run onto the marked line pads: each trace end at the first pad
// that takes it; signal strokes get the signal mark. 1.
int SmdLineTaperRun(DDMContext* ctx, bool signal, const SmdTaperSettings& s, int32_t* made, int32_t* errors);
