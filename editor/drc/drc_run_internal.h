// What the run driver's files share: the run's values, the level queries
// and the check groups.
#pragma once
#include <cstdint>
#include <string>

#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_state.h"
#include "platform/msgbox.h"

struct DRCParam;

namespace drc_run {

// How a group ended.
enum class GroupEnd {
  kDone,     // every layer checked
  kAbort,    // the error array is full: the run goes on at the floating-pattern step
  kFatal,    // a conversion or a pass stopped: phase 16 or 17 is written
  kFailed,   // a report line could not be written: the run returns 0
};

struct Run {
  // The run's state, made by the driver's scope and handed to the groups.
  DrcRunState* state = nullptr;
  DDMContext* ctx = nullptr;
  plat::Hwnd view = nullptr;
  const DRCParam* param = nullptr;
  std::string report;  // the report path (stored form)
  DataPH* levels = nullptr;
  int32_t n = 0;  // levels in use
  int32_t* figureLineWarning = nullptr;
  int32_t* outlineError = nullptr;
  DDMLHead* sigVias = nullptr;
  int32_t maxHole = 0;
  int groups = 0;         // enabled groups (g)
  int sigState = 0;       // 1 arcs in wired lines, 2 corner check failed
  int fillResult = 0;     // fill-check errors
  int hatchResult = 0;    // hatching problems
  int definedVia = 0;     // the defined-via result 0..3
  int32_t netChanges = 0; // pins and signal VIAs whose nets the run changed
  uint32_t Flags() const;
  bool NetCompare() const;
  const char* Report() const { return report.c_str(); }
  DrcShapeTables& Shapes() const { return state->shapes; }
  ProgressPort* Window() const { return state->progress; }
};

// Level queries on the run's level table.
int DataType(const Run& r, int16_t k);
int16_t LayerOf(const Run& r, int16_t k);
bool DrcOn(const Run& r, int16_t k);
bool Conductor(const Run& r, int16_t k);

// Writes a phase line; false when it could not be written.
bool Phase(const Run& r, DrcPhase phase, int16_t value = 0);
// The "ViaLayer設定に異常がありました" box (no owner).
void ViaLayerBox();

// The four check groups.
GroupEnd Group_Wiring(Run& r);
GroupEnd Group_SilkResist(Run& r);
GroupEnd Group_Areas(Run& r);
GroupEnd Group_Continuity(Run& r);

// Frees the run's layer tables and unnumbered-part log.
void FreeLayer(DrcRunState& run);

}  // namespace drc_run
