// Placed-part pins for the change and update commands: the in-use marks of
// the marked pins with their reports (their searches and box marks are
// pin_search.h). A pin is a via record in its part's pin page.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/pin_search.h"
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

// Selected and highlighted bits of every pin holding the mask; a lock when
// highlighted, else an unlock.
void PdpPinSetEditFlags(uint32_t mask, int select, int highlight);
// Repaints every pin holding any bit of the mask in its current state (mode
// 1: with the context's raster operation, 0: copied); the count painted.
int32_t PdpPinPaintMarked(DDMContext* ctx, plat::Hwnd view, uint32_t mask, int mode = 1);
// Clears the bits on every pin.
void PdpPinClearStatus(uint32_t bits);

// A figure via under the point (kind 1), else a pin (kind 2), else null (the
// kind is then not written).
inline constexpr int kFoundVia = 1, kFoundPin = 2;
QNFigRec* ViaOrPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page, int* kind);
