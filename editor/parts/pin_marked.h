// Placed-part pins for the change and update commands: picks at a point and
// in a box, and the in-use marks of the marked pins with their reports. A
// pin is a via record in its part's pin page.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "editor/figure/by_flag_walk.h"
#include "platform/msgbox.h"

struct DDMContext;

// Data code of a pin's reports.
inline constexpr uint32_t kPageCodePinReport = 0x740A0;

struct PinKind {
  using Rec = QNFigRec;
  static constexpr int kKind = kKindPartPins;
  static constexpr uint32_t kCode = kPageCodePinReport;
  static constexpr uint32_t kDeleted = kFigDeleted;
  static constexpr bool kUpdateWhenSelected = false;
  static int16_t Level(const DataPH*) { return 0; }
};

// The first pin under the point on a shown via layer (deleted, in-use and
// held pins skipped); its page goes to *page. Null when there is none.
QNFigRec* PdpPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page);
// Marks every such pin inside the box (clear: the mark off every pin
// first); their number.
int32_t PdpPinBoxMark(DDMContext* ctx, int clear, const MinMaxRect& box, uint32_t mark);
// Selected and highlighted bits of every pin holding the mask; a lock when
// highlighted, else an unlock.
void PdpPinSetEditFlags(uint32_t mask, int select, int highlight);
// Repaints every pin holding the mask in its current state.
void PdpPinPaintMarked(DDMContext* ctx, plat::Hwnd view, uint32_t mask);
// Clears the bits on every pin.
void PdpPinClearStatus(uint32_t bits);

// A figure via under the point (kind 1), else a pin (kind 2), else null (the
// kind is then not written).
inline constexpr int kFoundVia = 1, kFoundPin = 2;
QNFigRec* ViaOrPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page, int* kind);
