// The level designation panels of the make-up (72) and continuous-line (73)
// commands: a list of the signal levels in which the designer picks the
// levels a chain may change to at its vias, the automatic scale and lock
// switches and the clearance ring of the cursor.
//
// The designation lives in the level table: bit 31 of a level's status marks
// it listed, its low 16 bits hold its list position (from 1) while it is
// designated. The values live in the figure values record (FigPanelValues,
// fig_panel_records.h), four of them mirrored in the figure-line class page.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/panel_proc.h"

struct DDMContext;
struct DataPH;

inline constexpr int kMakeupLevelPanelNo = 72, kChainLevelPanelNo = 73;
inline constexpr int kMakeupLevelTemplate = 285, kChainLevelTemplate = 286;

// Controls (the continuous-line panel has the list, the lock and the
// clearance pair only).
enum : int {
  kLevelDesignList = 1705,
  kLevelHoldButton = 1706,
  kLevelAsButton = 1707,
  kLevelAutoScale = 1726,
  kLevelAutoLock = 1727,
  kLevelClearanceValue = 1734,
  kLevelClearanceOn = 1735,
};

// Level status marks of the designation.
inline constexpr uint32_t kLevelListed = 0x80000000u;
inline constexpr uint32_t kLevelListPosition = 0xFFFFu;
// The data types of the levels a chain may change to (signal levels).
inline bool LevelDesignSignalType(uint32_t dataType) { return dataType == 2 || dataType == 15; }

// The list the panels show: lines "%3ld %-32s" (level number, name; CP932)
// and which of them are designated.
struct LevelDesignList {
  std::vector<std::string> lines;
  std::vector<bool> selected;
};

// The signal levels (a layer, data type 2 or 15) in level order, each marked
// listed; a level that was designated keeps its designation under its new
// list position. A level that no longer qualifies loses both marks. The
// designated count goes to the record.
LevelDesignList LevelDesignListFill(DDMContext* ctx, PanelRecord* record);
// A new selection of the list's lines: each selected line designates its
// level with its position, the others lose theirs; the first selected level
// becomes the active level. The count goes to the record and the button
// bar's level list is filled again.
void LevelDesignListApply(DDMContext* ctx, const std::vector<bool>& selected, PanelRecord* record);

// The clearance ring, automatic scale and lock as the figure-line class page
// keeps them (0 without a page).
int32_t PdlGetClearanceOn(const DataPH* cls);
void PdlSetClearanceOn(DataPH* cls, int32_t on);
double PdlGetClearance(const DataPH* cls);
void PdlSetClearance(DataPH* cls, double mm);
int32_t PdlGetAutoScale(const DataPH* cls);
void PdlSetAutoScale(DataPH* cls, int32_t on);
int32_t PdlGetAutoLock(const DataPH* cls);
void PdlSetAutoLock(DataPH* cls, int32_t on);

// Shows panel 72 or 73 from the command thread with its list filled from
// the command's design first: the panel's own show cannot reach the design
// while the command works. 1, or 0 when the panel has no window.
int LevelDesignPanel_Show(DDMContext* ctx, int panelNo);

// The procedure of panel 72 or 73 on the figure values record (the two
// differ only in the controls their templates have).
std::unique_ptr<PanelProc> LevelDesignPanelProc(PanelRecord* record);
