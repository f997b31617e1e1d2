// The pad lists of one routing-tool export: the pads that shapes draw at
// their pins as line figures (four corners each) and as plane figures
// (outline points), each distinct outline with its padstack number, and the
// via padstacks the library images' pins use. The export's driver owns one
// DsnPadLists for the run and drops it after the padstack section.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/store/page_store.h"
#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"

// One corner of a pad drawn with line figures; four per pad and level, the
// first flagged.
struct DsnPadRect {
  int32_t x = 0, y = 0;  // relative to the pin
  int32_t padstack = 0;
  int32_t viaCode = 0;  // the pin's via-table row
  int16_t pinNo = 0;
  std::string pinName;  // at most 14 bytes
  int32_t level = 0;
  int32_t first = 0;  // 1 on the first corner of a pad
  int32_t shapeNo = 0;
  std::string shapeName;  // at most 66 bytes, as the shape head holds it
};

// Outline kinds of a plane pad.
enum : int32_t { kDsnPadRect = 1, kDsnPadCircle = 2, kDsnPadPolygon = 3 };

// One point of a pad drawn with plane figures. A circle is two records: its
// centre, then one whose x is the diameter.
struct DsnPadPoint {
  int32_t first = 0;  // 1 on the first point of an outline (and at a level change)
  int32_t x = 0, y = 0;
  int32_t kind = kDsnPadPolygon;
  int32_t level = 0;
  int32_t padstack = 0;
  int32_t viaCode = 0;
  int16_t pinNo = 0;
  std::string pinName;
  int32_t shapeNo = 0;
  std::string shapeName;
};

// A via padstack an image pin uses; usable 0 when the via has no pad the
// router can use.
struct DsnPinPadstack {
  int32_t padstack = 0;
  int16_t usable = 0;
};

struct DsnPadLists {
  int32_t nextPadstackNo = 1;  // the next free padstack number; after the
                               // pad lists, the base of defined-via numbers
  std::vector<DsnPadRect> rects;
  std::vector<DsnPadPoint> polys;
  std::vector<DsnPinPadstack> pinPadstacks;  // filled by DsnLibraryWrite
};

struct SymbolRec;
struct QNFigRec;

// A shape the library images hold, with the placed part that represents it.
struct DsnShapeUse {
  const SymbolRec* part;
  int32_t symbolNo;  // the part page's key 4
  int32_t shapeNo;
  std::string shapeName;  // trailing blanks removed
};
// The shapes in the order the library handles them: per placed part in page
// order, live and with an assign name not blank, the first part of each
// shape name.
std::vector<DsnShapeUse> DsnShapesUsed();
std::string DsnShapeName(int32_t shapeNo);
// A pin or pad record's name (up to 14 bytes).
std::string DsnPinName(const QNFigRec& r);
bool DsnBlankName(const char* text, size_t width);
// The list entry of a level (entry i is level i + 1); null outside the list.
const DsnLevelEntry* DsnLevelEntryOf(const DsnLevelList& list, int16_t level);
bool DsnLevelChosen(const DsnLevelList& list, int16_t level);

// Starts the lists afresh and fills the pad lists from the shapes the
// library images will hold. Reads the design only; 0.
int DsnPadListsBuild(const DsnLevelList& list, DsnFile* tmp, DsnPadLists* lists);

// The outline of one plane page of a shape as pad or keepout points, in
// shape coordinates: a rectangle (five points), a circle (centre, then the
// diameter in x) or a polygon (arcs cut into chords). kind gets the form.
std::vector<DsnPadPoint> DsnPlanePoints(DataPH* planePage, int16_t level, int32_t* kind);

// The pin number of a shape plane page's plane; -1 a plane of no pin.
int16_t DsnPlanePinNo(DataPH* planePage);
// A polygon as pads and keepouts write it: its first point moved to the end,
// then each point equal to the next one removed.
void DsnPolygonTidy(std::vector<DsnPadPoint>* pts);

// The usable flag of the first pin padstack with that number; 0 when absent.
int16_t DsnPinPadstackUsable(const DsnPadLists& lists, int32_t padstack);
