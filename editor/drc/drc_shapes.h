// Check shapes of the design rule check: the pad record, the fill piece and
// fill set (lines and arcs are the core's DRCLA), and the run-wide tables the
// conversions fill for the layer under check and the passes read.
//
// The tables are plain data reached directly by the conversions, passes and
// recorders; one set exists at a time (DrcSt().shapes, editor/drc/drc_state.h).
// Every table grows as it is filled: the fixed capacities the first designs
// of the check had (64,000 pads, 100,000 part lines, 12,000 parts) are no
// limit here, and results within them are unchanged.
//
// Records live in memory only, so they hold real pointers where a pointer
// is valid for the layer (sources); the owner part is a part index into
// DrcShapeTables::partPages, never a page address, because conflict records
// outlive the layer and pages move when the run inserts its markers.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/check/drc_records.h"
#include "core/db/figures/figure_record.h"
#include "editor/drc/drc_fill_edges.h"

// ---- Pad record ------------------------------------------------------------

// flags: bit 31 set means the record is not a shape (every pass skips it);
// the whole word 0xC000 is a hole without copper (every pair check and the
// connectivity passes skip it).
inline constexpr uint32_t kDrcFlashNotShape = 0x80000000u;
inline constexpr uint32_t kDrcFlashBareHole = 0xC000u;

// kindWord: the base, plus kDrcFlashHoleRec for a hole record, plus 0x20 for
// an aperture of class 2 and 0x10 for class 3. Readers take
// (kindWord & kDrcFlashClassMask) == kDrcFlashHoleRec as a hole record.
inline constexpr uint16_t kDrcFlashPinUnnamed = 0x200;  // pin not in the pin-name table
inline constexpr uint16_t kDrcFlashPinFirst = 0x203;    // first pad of a pin
inline constexpr uint16_t kDrcFlashPinFurther = 0x204;  // a further pad of a pin seen on the part
inline constexpr uint16_t kDrcFlashVia = 0x103;
inline constexpr uint16_t kDrcFlashHoleRec = 0x30;
inline constexpr uint16_t kDrcFlashClass2 = 0x20;
inline constexpr uint16_t kDrcFlashClass3 = 0x10;
inline constexpr uint16_t kDrcFlashClassMask = 0xF0;

struct DrcFlashRec {
  uint32_t flags;       // the source's status word, or one of the two words above
  int16_t sourceKind;   // the source record's kind word
  int32_t x, y;         // pad centre
  int32_t aperture;     // aperture-size row of the pad on this layer; 0 no copper here
  int32_t part;         // owner part index (DrcShapeTables::partPages); 0 for VIAs
  int32_t net;          // physical net, -1 none
  int16_t pin;          // pin number within the part, -1 none
  uint16_t kindWord;    // kDrcFlash... base plus hole and class bits
  const void* source;   // pin record or figure VIA record (QNFigRec), or the signal VIA entry (its status word)
  int32_t holeX, holeY; // drill size when the drill spans this layer, else 0, 0
  int32_t logicalNet;   // -1 none
  int16_t layer;        // pin pads: layer under check; VIA pads: via-layer index
  int32_t rule;         // DRC rule of the logical net's net group, 0 none
};

// ---- Fill piece and fill set -------------------------------------------------

// One closed outline (fill, keep-out area, text box or part outline): the
// outer contour first, then any voids; the last primitive of each contour
// carries kDrclaFlagLastEdge where the converter sets it.
struct DrcFillPiece {
  const void* source = nullptr;  // page header (DataPH) of the plane or placed part, or the TextRec
  int32_t secondCount = 0;       // fills: last primitive of the outer contour; text boxes 3
  std::vector<DRCLA> prims;      // the primitives, owned by the piece
  int16_t level = 0;
  int16_t posiNega = 0;          // the level's positive/negative flag (fills, part fills)
  int32_t part = 0;              // owner part index for part fills and part outlines, 0 none
  DrcFillEdges edges;            // the primitives by place, for large pieces

  // Index of the last primitive (-1 for a piece without primitives).
  int32_t Last() const { return static_cast<int32_t>(prims.size()) - 1; }
};

// A list of fill pieces of one level.
struct DrcFillSet {
  int32_t level = 0;
  std::vector<DrcFillPiece> pieces;

  // Index of the last piece; -1 when the set is empty.
  int32_t Last() const { return static_cast<int32_t>(pieces.size()) - 1; }
};

// ---- Run-wide tables -----------------------------------------------------------

// A table that the conversions fill record by record. 'rows' grows as needed
// (new rows zeroed); 'count' is the counter of rows in use, which a pass may
// read apart from rows.size() (the pin pad table is laid out by pin number
// before its count moves).
template <class T>
struct DrcTable {
  std::vector<T> rows;
  int32_t count = 0;

  T* data() { return rows.data(); }
  const T* data() const { return rows.data(); }
  T& operator[](int32_t i) { return rows[static_cast<size_t>(i)]; }
  const T& operator[](int32_t i) const { return rows[static_cast<size_t>(i)]; }
  // Makes rows [0, n) exist (zeroed when new), growing geometrically.
  void Reserve(int32_t n) {
    if (n <= 0 || static_cast<size_t>(n) <= rows.size()) return;
    size_t want = rows.capacity() < 16 ? 16 : rows.capacity();
    while (want < static_cast<size_t>(n)) want *= 2;
    rows.reserve(want);
    rows.resize(static_cast<size_t>(n), T{});
  }
  // Row 'count' (made to exist); the count goes up by one.
  T& Append() {
    Reserve(count + 1);
    return rows[static_cast<size_t>(count++)];
  }
  void Clear() {
    rows.clear();
    rows.shrink_to_fit();
    count = 0;
  }
};

// 64-byte name of a part whose lines or fills carry no pin number.
struct DrcPartName {
  char name[64];
};

struct DrcShapeTables {
  // Placed-part page number of each part index; index 0 is "no part". Kept
  // for the whole run: conflict records name their parts by index.
  std::vector<uint32_t> partPages;
  std::unordered_map<uint32_t, int32_t> partIndexOf;

  DrcTable<DrcFlashRec> pinPads;    // DrcPinPadTbl
  DrcTable<DRCLA> partLines;        // DrcPartLineTbl
  DrcFillSet partFillSet;           // DrcPartFillSet: the part fill list and its level
  DrcTable<DrcFlashRec> viaPads;    // DrcViaPadTbl
  DrcFillSet levelFills;            // the fills of the level under check
  // The fill sets of the layer under check (the plane list): the driver
  // appends each level's levelFills after converting it; the wiring pass
  // walks them in order.
  std::vector<DrcFillSet> layerFills;
  DrcFillSet keepOutFills;          // keep-out areas
  std::vector<DrcFillPiece> areaShapes;     // part outlines (DrcPart_OutlineShape)
  std::vector<DrcFillPiece> textBoxes;      // text boxes
  std::vector<DrcFillPiece> partTextBoxes;  // part text boxes
  DrcTable<DRCLA> lineItems;        // figure lines, then signal lines
  int32_t figureLineCount = 0;      // line items that are figure lines
  DrcTable<DRCLA> partTextStrokes;  // part text strokes of a silk level
  DrcTable<DRCLA> textStrokes;      // strokes of the text being checked
  DrcTable<QNFigRec> taperShapes;   // taper shapes of the figure line conversions
  std::vector<DrcPartName> unnumberedParts;  // DrcUnnumberedPartLog

  // Values the conversions leave for the passes.
  int32_t largestPad = 0;       // widest outer X width of the pin pads' apertures
  int32_t largestVia = 0;       // widest VIA aperture, or hole size of a hole record
  int32_t viaMarker = 0;        // 1 when a figure VIA has status bit 0x1000000
  int32_t convertedParts = 0;   // placed parts converted on the layer
  int32_t viaPadTotal = 0;      // VIA pad count of the last VIA conversion
  int32_t maxLineWidth = 0;     // DrcMaxLineWidth: widest line item or part line of the layer (set by the run)
};

// The taper shape buffer's limit (its message is the line conversion's).
inline constexpr int32_t kDrcTaperShapeMax = 32000;

// Drops every table of the layer (pads, lines, fills, boxes, strokes, taper
// shapes) and zeroes their counters; the part index table and the run-wide
// values largestPad .. viaPadTotal stay. The unnumbered-part log stays too: the driver
// empties it itself (DrcShapes_FreeUnnumberedLog).
void DrcShapes_FreeLayer(DrcShapeTables* t);
// Empties the unnumbered-part log.
void DrcShapes_FreeUnnumberedLog(DrcShapeTables* t);
// Everything back to the state before a run: all tables dropped, the counters
// and run-wide values zero.
void DrcShapes_Reset(DrcShapeTables* t);

// Puts a straight line's ends in order as the clearance kernel does before
// it measures (core/base/check/line_checks.h): x1 <= x2, y1 <= y2 where x1 ==
// x2, dx and dy from the ends. Arcs and lines the kernel skips (aperture above
// the highest shape code) keep their ends.
void DrcShapes_PutLineInOrder(DRCLA* line);

// Lays out pin pad records 0 .. last (inclusive) as "not a shape": flags
// 0x80000000, nets and pin number -1, the rest zero. The count stays.
void DrcShapes_InitPinPads(DrcShapeTables* t, int32_t last);

// The part index of a placed part page, appended on first sight (1, 2, ...).
int32_t DrcShapes_PartIndex(DrcShapeTables* t, uint32_t partPage);
// The page number of a part index; 0 for index 0 or one out of range.
uint32_t DrcShapes_PartPage(const DrcShapeTables* t, int32_t part);

// How a pad record without copper on the layer, or with a drill larger than
// its copper, is finished. 'outerX'/'outerY' are the outer widths of the
// pad's aperture row; 'drillCheck' is the drill option (DrcOpt_Flags 0x20).
// A pad with no copper (aperture <= 0) becomes a hole record when it has a
// drill, else a non-shape (pins 0x80000000, VIAs 0xC000); a hole record
// without the drill check becomes a non-shape the same way. With copper and a
// drill larger than it (holeX over both widths; with 'holeYOverY' the figure
// VIA form: holeX over outerX and holeY at least outerY) the record becomes a
// hole record (aperture 0), and without the drill check a bare hole
// (0xC000). Returns 1 when the record became a hole record.
int DrcFlash_CopperAndHole(DrcFlashRec* r, int isPin, int32_t outerX, int32_t outerY, int holeYOverY,
                           int drillCheck);
// The class bits of the record's aperture row: class 2 adds 0x20, class 3
// adds 0x10, others nothing.
void DrcFlash_AddClass(DrcFlashRec* r, int apertureClass);
