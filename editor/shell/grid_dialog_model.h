// The grid dialogs without their windows: a working copy of the grid block
// that the settings dialog and its sub-dialogs edit, written back only when
// the settings dialog is confirmed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/base/grid/grid_object.h"

// The keyboard boxes a field opens; each returns 1 when a value was entered.
struct GridBoxes {
  std::function<int(int32_t* x, int32_t* y, int32_t min, int32_t max)> point;
  std::function<int(char* text, int max_bytes)> text;
  std::function<int(double* value, double min, double max)> real;
};

inline constexpr int32_t kGridOriginLimit = 150000000;
inline constexpr int32_t kGridPitchMin = 100;
inline constexpr int32_t kGridPitchMax = 5000000;
// The name field holds 15 bytes and its terminator.
inline constexpr int kGridNameBytes = 15;

// The settings dialog's state.
struct GridSettings {
  GrdObject work;             // the working copy
  double pendingMain = 0, pendingSub = 0;
  bool limited = false;       // other members joined: only the group and hide values
};
void GRIDDLG_Init(GridSettings* s, const GrdObject& grid, double main_limit, double sub_limit, bool limited);
// OK: the copy's groups, input and display grids and current group go back
// into grid; the hide values into main_limit and sub_limit.
void GRIDDLG_Ok(const GridSettings& s, GrdObject* grid, double* main_limit, double* sub_limit);

// One group under edit.
struct GroupEdit {
  GrdObject* work = nullptr;
  int group = 0;
  GrdGroup copy{};
  bool changed = false;
};
void GROUPEDIT_Init(GroupEdit* e, GrdObject* work, int group);
// Slot list k chose row s (0 "（設定なし）", else input grid s - 1): 0, or the
// string id of the refusal (the list then goes back to the slot's grid).
int GROUPEDIT_ChooseSlot(GroupEdit* e, int k, int s);
// The radio of slot k: 0, or the refusal's string id (the radios then show
// the active slot).
int GROUPEDIT_ChooseActive(GroupEdit* e, int k);
void GROUPEDIT_EditOrigin(GroupEdit* e, const GridBoxes& boxes);
void GROUPEDIT_ChooseAbsGroup(GroupEdit* e, int g);
// OK: 1 when something changed (copied back into the working copy).
int GROUPEDIT_Ok(GroupEdit* e);

// One input grid under edit.
struct InpGridEdit {
  GrdObject* work = nullptr;
  int index = 0;
  GrdInpGrid copy{};
  bool changed = false;
  bool autoSub = false;  // the check box: automatic sub-grid of the chosen display grid
};
void INPEDIT_Init(InpGridEdit* e, GrdObject* work, int index);
void INPEDIT_EditPitch(InpGridEdit* e, const GridBoxes& boxes);
void INPEDIT_ChooseDsp(InpGridEdit* e, int dsp);
// OK: the copy goes back when changed; the chosen display grid's flags
// become 11 or 1 by the check box either way. 1 when changed.
int INPEDIT_Ok(InpGridEdit* e);

// A sub-grid point of display grid d: the box opens again while x is
// neither 0 nor at least min. 1 when a point was stored.
int DSPGRID_EditSubPoint(GrdObject* work, int d, int point, int32_t min, int32_t max, const GridBoxes& boxes);

// One display grid under edit (name and main pitch).
struct GridEdit {
  GrdObject* work = nullptr;
  int index = 0;
  GrdDspGrid copy{};
  bool changed = false;
};
void GRIDEDIT_Init(GridEdit* e, GrdObject* work, int index);
void GRIDEDIT_EditName(GridEdit* e, const GridBoxes& boxes);
void GRIDEDIT_EditPitch(GridEdit* e, int32_t min, int32_t max, const GridBoxes& boxes);
int GRIDEDIT_Ok(GridEdit* e);

// A hide value (1 to 7) from the real box; 1 when entered.
int GRIDHIDE_Edit(double* value, const GridBoxes& boxes);

// Texts of the dialogs' rows and fields (UTF-8).
std::string GRIDDLG_PitchText(int32_t x, int32_t y);     // "x,y" each "%.6lf" cut by one character
std::string GRIDDLG_OriginText(int32_t x, int32_t y);    // "(%.3lf,%.3lf)"
std::string GRIDDLG_SlotText(const GrdObject& g, int group, int slot);  // a group row's slot cell
std::string GRIDDLG_InpGridChoice(const GrdObject& g, int n);           // "%d(%s)" of the slot lists
