// The trace of a net's rats rebuild: from a pin it follows the net's rats,
// strings and vias, labelling every pin it reaches. The same trace runs over
// indexes of the net's records (large nets) or over every record in turn
// (small nets, and the reference the tests hold the indexes to); both meet
// the records in the same order, so both give the same labels.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/tables/via_level_apertures.h"
#include "core/nets/near_index_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"

enum class RatsTraceMode { kAuto, kLiteral, kIndexed };
// How rebuilds look records up from now on (tests; kAuto by default: the
// indexes above a few dozen records).
void RatsTraceSetMode(RatsTraceMode mode);
RatsTraceMode RatsTraceGetMode();

// Pin figure head word: reached by the trace (note 1 of rats_trace.cpp).
inline constexpr uint32_t kRatsPinVisited = 0x2;

using RatsLevelTable = std::array<int32_t, kAptNoTblEntries>;

class RatsTrace {
 public:
  // Finds the group's live rats, strings and vias (the trace only marks
  // records, so none moves while it runs) and indexes them when worth it.
  RatsTrace(DDMContext* ctx, const NetGrpData* grp, std::vector<QNFigRec*>& pins);

  int32_t UsedLevels() const { return used_; }
  const RatsLevelTable& PinPads(const QNFigRec* p);
  // Labels every pin reached from (x, y) with label, starting on the levels
  // the table has on. With 'reached', every point the trace went to and
  // every pin and via it found there are listed.
  void Run(int32_t x, int32_t y, int32_t label, RatsLevelTable table, std::vector<FmtXY>* reached = nullptr);
  // Clears the followed marks of the strings' points and sets those of the
  // rats when 'skipRats' (a trace then follows copper only) or clears them.
  void ResetMarks(bool skipRats);
  // Whether the net's strings and vias, not its rats, lead from (x1, y1) to
  // a pin, via or string point nearer than 100 to (x2, y2); starting on the
  // pads of the pin or via at (x1, y1), or on every level when none is
  // there. Leaves the rats marked followed (ResetMarks clears them).
  bool CopperJoins(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

 private:
  struct Point {
    int kind;  // 1 reached along a rats, 0 along a string
    int16_t level;
    int32_t x, y;
  };
  struct StringPoint {
    SigStringData* string;
    int32_t index;
  };

  const RatsLevelTable& Pads(int mirrored, int32_t viaNo);
  bool On(const RatsLevelTable& t, int32_t level) const;
  // The ids of the records of one list near (x, y), ascending: all of them
  // without an index.
  const std::vector<int32_t>& Candidates(const NearIndex* index, size_t count, int32_t x, int32_t y, int32_t reach);
  void Collect(int32_t x, int32_t y, const RatsLevelTable& table, std::vector<Point>& next);
  QNFigRec* PinNear(const Point& f);
  SigVia* ViaNear(const Point& f);

  DDMContext* ctx_;
  int32_t used_;  // levels in use
  std::vector<QNFigRec*>& pins_;
  std::vector<Rats*> rats_;
  std::vector<StringPoint> points_;
  std::vector<SigVia*> vias_;
  bool indexed_ = false;
  NearIndex ratsIndex_, pointIndex_, pinIndex_, viaIndex_;
  std::vector<int32_t> ids_;
  // The level tables of the via rows met: tables do not change while the
  // trace runs, and a row's table costs a lookup per level.
  std::map<std::pair<int, int32_t>, RatsLevelTable> pads_;
};
