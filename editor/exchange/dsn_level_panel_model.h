// The output-level panel of the routing-tool export (panel 27, template
// 218): which levels go out in which role. The panel builds the export's
// level list when it is made, shows the levels that suit the kind chosen
// with its radios, and marks the selected ones chosen for that kind; its
// "DB変換" box switches the list to the levels' DB-conversion numbers and
// answers the waiting export with a panel change.
//
// The list is kept here, behind a lock: the panel edits it on the UI thread
// and the export copies it on the command thread at the confirming click.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/exchange/dsn_levels.h"
#include "editor/shell/panel_proc.h"

struct DataPH;

inline constexpr int kSpectraLevelPanelNo = 27;
inline constexpr int kSpectraLevelTemplate = 218;

// Controls of the panel.
enum : int {
  kSpectraLevelList = 1417,
  kSpectraSignalRadio = 1435,
  kSpectraPowerRadio = 1437,
  kSpectraViaKeepoutRadio = 1421,
  kSpectraWiringKeepoutRadio = 1422,
  kSpectraWiringOutlineRadio = 1420,
  kSpectraBoardOutlineRadio = 1441,
  kSpectraLayerCount = 1453,
  kSpectraDbConvBox = 1456,
};

// The radio of an entry kind (1-6) and back (0 for anything else).
int SpectraKindRadio(int kind);
int SpectraRadioKind(int id);

// A new list from the level table: one unchosen Signal entry per level in
// use, in row order; the DB-conversion flag set when a level's layer lies
// above the layers in use (layer 128 excepted).
DsnLevelList SpectraLevelListBuild(DataPH* levels);
// True when some level's layer lies above the layers in use (not 128).
bool SpectraLevelsNeedDbConv(DataPH* levels);

// The lines the list box shows for a kind: the levels that suit it, each as
// "%3ld %-32s" (number, name; CP932), selected when its entry has the kind
// and is chosen.
struct SpectraLevelRows {
  std::vector<int16_t> levels;
  std::vector<std::string> lines;
  std::vector<bool> selected;
};
SpectraLevelRows SpectraLevelRowsFor(DataPH* levels, const DsnLevelList& list, int kind);
// The user's selection of those lines: a selected level's entry takes the
// kind and is chosen; an unselected one of that kind is no longer chosen.
void SpectraLevelSelect(DsnLevelList& list, const SpectraLevelRows& rows, const std::vector<bool>& selected,
                        int kind);

// The list the panel keeps (what the export copies), its current kind, and
// a change of it under the lock.
DsnLevelList SpectraLevels_Copy();
void SpectraLevels_Set(const DsnLevelList& list);
void SpectraLevels_Edit(const std::function<void(DsnLevelList&)>& edit);
int SpectraLevels_Kind();

// Enables or disables the panel's list, radios and box (any thread).
void DsnPanelEnable(plat::Hwnd panel, int on);
// The same for the three radios the board simulator's export leaves out.
void DsnPanelEnableSimKinds(plat::Hwnd panel, int on);

// The panel's procedure.
std::unique_ptr<PanelProc> SpectraLevelPanelProc(PanelRecord* record);
