// The settings the signal commands' option panels share: one record per main
// window, written by the panels on the UI thread and read by the commands on
// the command thread. Several values are also kept in the design's common
// settings page, so a panel made for a design shows what was chosen last.
//
// Every field is read and written as a relaxed atomic (SigLoad, SigStore);
// a command reads one snapshot per handler call. The record is plain data,
// so the panel part of the main window can be cleared as a whole.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/editops/taper_panel_values.h"
#include "core/qnt_api.h"

struct SigRouteSettings {
  int32_t routeLevelCount;  // levels selected in the routing panel's list
  int32_t delMode;          // signal delete: 0 chain, 1 box, 2 net, 6 polygon
  int32_t ratsPickMode;     // ratsnest display: 0 pin or line, 1 part, 2 net name
  int32_t ratsKeep;
  int32_t ratsAdd;
  int32_t autoScale;
  int32_t routeMode;  // bit 0 finish makes a hold line; 2048 or more: real-time check
  int32_t contrast;
  int32_t angleLock;
  int32_t rubberClr;     // rubber band widened by the clearance
  double rubberClrMm;    // that clearance, mm
  int32_t ratsGenerate;  // finishing a continuous route adds a rats line
  int16_t swapLevel;
  int16_t netRatsLevel;
  int32_t netRatsLineNo;
  int32_t freeTszIndex;
  int32_t contRatsLineNo;
  int32_t cornerMode;  // 0 single, 1 box
  double filletMm;
  double chamferMm;
  int32_t cornerFlagA, cornerFlagB;
  int32_t cornerDrc, cornerContrast;
  int32_t parallelMulti;  // parallel move: 0 single, 1 multiple
  // 64-byte net names of the net list and the terminating zero.
  char ratsNetName[65];
  int32_t pairClearance;  // 1/100000 mm
  // The signal taper panels' seven words, as the design's common settings
  // page keeps them.
  PanelValues taper;
};
static_assert(sizeof(SigRouteSettings) == 208);
static_assert(offsetof(SigRouteSettings, autoScale) == 20);
static_assert(offsetof(SigRouteSettings, routeMode) == 24);
static_assert(offsetof(SigRouteSettings, rubberClr) == 36);
static_assert(offsetof(SigRouteSettings, rubberClrMm) == 40);
static_assert(offsetof(SigRouteSettings, ratsGenerate) == 48);
static_assert(offsetof(SigRouteSettings, swapLevel) == 52);
static_assert(offsetof(SigRouteSettings, netRatsLevel) == 54);
static_assert(offsetof(SigRouteSettings, contRatsLineNo) == 64);
static_assert(offsetof(SigRouteSettings, filletMm) == 72);
static_assert(offsetof(SigRouteSettings, parallelMulti) == 104);
static_assert(offsetof(SigRouteSettings, ratsNetName) == 108);
static_assert(offsetof(SigRouteSettings, pairClearance) == 176);
static_assert(offsetof(SigRouteSettings, taper) == 180);

// The mode word's real-time check switch and its finish-mode bit.
inline constexpr int32_t kSigRouteModeDrc = 2048;
inline constexpr int32_t kSigRouteModeHold = 1;

template <typename T>
T SigLoad(const T& field) {
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
template <typename T>
void SigStore(T& field, T value) {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

// The taper words, each read or written once.
inline PanelValues SigTaperSnapshot(const PanelValues& t) {
  return {SigLoad(t.smooth), SigLoad(t.taperLength), SigLoad(t.numberingKind), SigLoad(t.viaNo),
          SigLoad(t.defViaNo), SigLoad(t.lineNo),      SigLoad(t.boxMode)};
}
inline void SigTaperStore(PanelValues& t, const PanelValues& v) {
  SigStore(t.smooth, v.smooth);
  SigStore(t.taperLength, v.taperLength);
  SigStore(t.numberingKind, v.numberingKind);
  SigStore(t.viaNo, v.viaNo);
  SigStore(t.defViaNo, v.defViaNo);
  SigStore(t.lineNo, v.lineNo);
  SigStore(t.boxMode, v.boxMode);
}

// A copy of every field, each read once.
QNT_API SigRouteSettings SigRouteSnapshot(const SigRouteSettings& s);

// The values the design's common settings page keeps.
enum class SigRoutePds { kClearanceOn, kClearanceMm, kAutoScale, kMode, kContrast, kAngleLock, kPairClearance };

// The page's values into the record (page: the common settings page's
// header; nothing without it).
QNT_API void SigRoutePdsLoad(const DataPH* page, SigRouteSettings* s);
// One value of the record into the page.
QNT_API void SigRoutePdsSave(DataPH* page, const SigRouteSettings& s, SigRoutePds which);
