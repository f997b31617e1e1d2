// The VIA and pin pass of a plot file: every figure VIA, every pin of the
// placed parts, every signal VIA and every special text that stands for a
// VIA on the file's VIA level is plotted pen by pen with the mark or pad of
// its base size, counted for the summary, and what is left out (no pen,
// dummy VIAs), what the Gerber output will miss (no D-code) and where pads
// lie on one point is reported in the summary. HpViaOut itself is declared
// with the other steps in hp_draw.h.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/tables/via_table.h"
#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_commands.h"

// An element the pass plots: a figure VIA, a pin or a special text.
struct HpViaEntry {
  // 0 figure VIA, 1 pin, 2 pin of a mirrored part; for special texts 0 a
  // figure text, 1 a part's text, 2 a mirrored part's text.
  int16_t side;
  int32_t viaNo;
  int32_t x, y;
  int32_t pen;      // 0 once plotted or left out by the overlap check
  int32_t viaKind;  // 0 VIA, 1 defined VIA of pad kind A, 2 of pad kind B
};
using HpViaList = std::vector<HpViaEntry>;

// Pins of VIA numbers from here up take the VIA level itself, mirrored or
// not.
constexpr int32_t kHpOwnLevelViaFrom = 1024;

// The base sizes of VIAs and defined VIAs on the levels of the current file.
class HpViaSizes {
 public:
  HpViaSizes(HpRunState& run, const PlotParam* p, DDMContext* ctx);

  int16_t ViaLevel() const { return viaLevel_; }
  // The level's VIA-layer index (0: no VIA layer).
  int32_t LayerOf(int16_t level) const;
  int16_t SwapOf(int16_t level) const;
  // The defined-VIA layer of the level's VIA layer; 0 when the design has
  // no defined VIA.
  int32_t DefLayerOf(int16_t level) const;
  bool Negative(int16_t level) const;
  // The base size of number n of the VIA kind (0 VIA, 1 and 2 defined VIA
  // pad kinds A and B) on the level; 0 for none, and for a number beyond the
  // rows in use.
  int32_t BaseSize(int32_t n, int32_t viaKind, int16_t level) const;
  bool Dummy(int32_t viaNo) const;
  // The row of a base size (a blank row for a number outside the table).
  const PlotSizeRow& Size(int32_t sizeNo) const;
  // The pen a pad of the base size is plotted with: its flash pen, or, when
  // it has none and the size is marked for lines only (such a size takes no
  // flash pen), its line pen; 0 when the size has neither.
  int32_t PadPen(int32_t sizeNo) const;

 private:
  const PlotParam* p_;
  int16_t viaLevel_;
  void* defVias_ = nullptr;  // null when the design has no defined VIA
  ViaLayerRec* layers_ = nullptr;
};

// Tests of the run: while set, the VIA and pin pass answers the hook's
// result instead of plotting the design (the hook may write and warn as the
// pass does).
void HpViaOutTest_SetHook(std::function<int(HpRunState&, PlotParam*, PlotCountTbl*)> hook);
