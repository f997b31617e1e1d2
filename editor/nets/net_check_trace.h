// The net check's gathering: from one start pad or line, pass after pass,
// every pad and line whose copper touches something already gathered, with
// the contact tests of the clearance check. It works on a snapshot of the
// candidates (pads with their apertures per level, line segments) that the
// command builds from the design, so it can be tested without one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/check/drc_records.h"
#include "core/db/store/page_store.h"
#include "editor/common/net_check_pads.h"

inline constexpr int32_t kNetCheckMaxPads = 5000;
inline constexpr int32_t kNetCheckMaxLines = 30000;
inline constexpr int16_t kNetCheckPadKind = 1328;

// Bits of the check's option word that steer the contact classes.
inline constexpr uint16_t kNetCheckOptPadLineCrossNoJoin = 0x1;
inline constexpr uint16_t kNetCheckOptSamePadNoJoin = 0x4;

// Connection tolerances, in the order the check parameters keep them.
enum NetCheckTol { kTolViaVia, kTolViaLine, kTolViaFill, kTolViaPin, kTolLineLine, kTolLineFill, kTolLinePin,
                   kTolFillFill, kTolFillPin, kTolPinPin, kTolCount };

// An aperture as the contact tests see it: its shape code and half sizes.
struct NetCheckAperture {
  int32_t number = 0;  // 0: none
  uint16_t shape = 0;
  int32_t halfW = 0, halfH = 0;
};

enum class NetCheckPadSource : int8_t { kFigVia, kSigVia, kPin };

// A pad candidate: a figure VIA, a signal VIA or a part pin.
struct NetCheckPad {
  NetCheckPadSource source;
  const QNFigRec* record;  // what the pad list names (for a signal VIA, its list entry)
  const DataPH* pinPage;   // the part-pin page of a pin
  int32_t x, y;
  // Index: level; number 0 where it has none. Pads of one via row share it.
  std::shared_ptr<const std::vector<NetCheckAperture>> byLevel;
};

// A line candidate: one check segment with its level and the record it
// stands for.
struct NetCheckLine {
  DRCLA seg;
  int16_t kind;       // 1297 line, 1313 / 1314 arcs
  const void* record;
  bool signal;
  uint32_t layerCode;  // the via-layer data code of its level
  bool fill = false;   // an edge of a fill (record: its page)
};

struct NetCheckLineEntry {
  int16_t kind;
  const void* record;
  int16_t level;
  int16_t signal;
};

// Everything the gathering may reach, and the rules it checks with.
struct NetCheckWorld {
  std::vector<NetCheckPad> pads;    // figure VIAs, signal VIAs, then pins
  std::vector<NetCheckLine> lines;  // figure segments, then signal segments
  std::vector<char> padLevel;       // index: level; 1 where pads may join on it
  uint16_t options = 0;
  int32_t tolerance[kTolCount] = {};
  // Required clearance on a level between two item codes (18 pads, 32
  // lines); a negative answer counts as 100. Null: 100.
  std::function<int32_t(int16_t level, int32_t a, int32_t b)> clearance;
};

struct NetCheckStart {
  enum Kind { kNone, kPad, kLine } kind = kNone;
  int32_t index = -1;  // into the world's pads or lines
};

struct NetCheckResult {
  std::vector<NetCheckPadEntry> pads;
  std::vector<NetCheckLineEntry> lines;
  std::vector<int32_t> padIndex, lineIndex;  // into the world, per entry
  bool overflow = false;
};

// A box of design units, inclusive.
struct NetCheckBox {
  int64_t x1, y1, x2, y2;
};

// Whether a search inside the box can find the candidate: a pad by its
// centre, a segment by its box grown by its half width. Every search of the
// gathering finds only such candidates of its own area.
bool NetCheck_PadIn(const NetCheckPad& p, const NetCheckBox& b);
bool NetCheck_LineIn(const DRCLA& s, const NetCheckBox& b);
// The box around the areas the gathering searched from the entries of a
// result (a start searches from there too).
NetCheckBox NetCheck_SearchReach(const NetCheckWorld& world, const NetCheckResult& r);
// The same around one point or segment end to end.
NetCheckBox NetCheck_PointReach(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Gathers from the start; overflow when the pads reach 5,000 or the lines
// 30,000 (what was gathered up to then is kept for taking it down).
NetCheckResult NetCheck_Trace(const NetCheckWorld& world, NetCheckStart start);

// The contact classes (0 when the pair does not touch at all).
int NetCheck_PadPad(const NetCheckWorld& w, const NetCheckPad& a, const NetCheckPad& b, int16_t level, int tol);
int NetCheck_PadLine(const NetCheckWorld& w, const NetCheckPad& a, const NetCheckLine& b, int tol);
int NetCheck_LineLine(const NetCheckWorld& w, const NetCheckLine& a, const NetCheckLine& b);

// Total length (whole design units, arcs along their curve) and the box
// around the pad centres and line ends of a result.
struct NetCheckSpan {
  int32_t length = 0;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};
NetCheckSpan NetCheck_LengthAndBox(const NetCheckWorld& world, const NetCheckResult& r);
