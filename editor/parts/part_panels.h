// The part option panels: the placing, reading, move, box-move,
// registration and assign-edit panels (on PartSettings) and the expansion
// and silk-cut panels (on SilkSettings), the rotation step of their arrows,
// the rats-level list kept in the level table's list marks, and the two
// services the move commands call.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/db/parts/part_pages.h"
#include "editor/shell/panel_proc.h"
#include "platform/msgbox.h"

struct DDMContext;

// Panel numbers and templates.
inline constexpr int kPartPlacePanelNo = 75, kPartReadPanelNo = 4, kPartMovePanelNo = 64, kPartBoxMovePanelNo = 69,
                     kPartRegistPanelNo = 99, kAssignEditPanelNo = 102, kSilkExpandPanelNo = 20,
                     kSilkCutPanelNo = 21, kSilkCutSmdPanelNo = 26;
inline constexpr int kPartPlaceTemplate = 149, kPartReadTemplate = 288, kPartMoveTemplate = 275,
                     kPartBoxMoveTemplate = 282, kPartRegistTemplate = 424, kAssignEditTemplate = 428,
                     kSilkExpandTemplate = 180, kSilkCutTemplate = 200, kSilkCutSmdTemplate = 217;

// Written by the panels on the UI thread, read by the commands on theirs:
// every field relaxed.
struct PartSettings {
  // The placement of placing (and reading) and of the single move.
  std::atomic<double> placeAngle{0.0};
  std::atomic<int32_t> placeMirror{0}, placeFlag2{0};
  std::atomic<double> moveAngle{0.0};
  std::atomic<int32_t> moveMirror{0}, moveFlag2{0};
  std::atomic<int32_t> moveAngleMode{0}, moveMirrorMode{0};  // 0 as picked, 1 fixed
  std::atomic<double> boxAngle{0.0};
  std::atomic<int16_t> boxFigLines{1}, moveFigLines{1};
  std::atomic<int32_t> boxPlanes{1}, boxTexts{1};
  std::atomic<int16_t> boxWholePart{0}, boxSelectMode{1};  // 1 box, 2 polygon
  std::atomic<int32_t> ratsOpti{0}, ratsLevelCount{0};
  std::atomic<int32_t> defViaConv{0};
  std::atomic<int32_t> partHeight{0};  // 1/100000 mm
  // The placing and the move panels show partHeight only while the part
  // being placed or the picked part is known, dashes otherwise.
  std::atomic<int32_t> placeHeightKnown{0}, moveHeightKnown{0};
  std::atomic<int32_t> realShape{0};   // the band shows the part's real shape
};
struct SilkSettings {
  std::atomic<int32_t> lines{1}, texts{0}, planes{0};
  std::atomic<int32_t> viaPin{1}, cutTexts{0};
  std::atomic<int32_t> smdMode{1};  // 0 the VIA/pin cut, 1 the SMD-pin cut
  std::atomic<double> clearance{0.0}, smdClearance{0.0};  // mm
};

PartSettings& PART_Settings();
SilkSettings& SILK_Settings();
// The placing and the move placements as the core's placement records.
PdpPlacement PartSettings_Place();
PdpPlacement PartSettings_Move();

// The rotation arrows: the number the field's text begins with (0 for none)
// plus or minus 90, kept in 0..360.
double PartPanel_RotationStep(const std::string& fieldText, bool up);
// A value as the panels write it: "%3.3lf", "%3.4lf", "%7.3lf".
std::string PartPanel_Format(const char* format, double v);

// The rats-level list of the move panels: lines "%3ld %-32s" of the levels
// with a layer and data type 14, each marked listed in the level table,
// the chosen ones (list position in the low 16 bits) selected; with ratsOpti
// on and none chosen, every one is chosen.
struct RatsLevelList {
  std::vector<std::string> lines;  // CP932
  std::vector<bool> selected;
};
RatsLevelList RatsLevelListFill(DDMContext* ctx);
// A new selection of the list's lines: the chosen levels get their list
// position, the others none; ratsLevelCount follows.
void RatsLevelListSelect(DDMContext* ctx, const std::vector<bool>& selected);

// The chosen rats levels in level order, at most ratsLevelCount of them, as
// a new array (MemFree it; null with count 0 when none).
int16_t* PartRatsOptiLevels(plat::Hwnd panel, int32_t* count);
// The box-move panel's selection controls on or off together.
void PartBoxMovePanel_Enable(plat::Hwnd panel, int on);
// The assign edit panel: the next assign it shows (UTF-8; shown at its next
// refresh) and its four controls on or off together.
void AssignPanel_SetNext(const std::string& utf8);
void AssignPanel_Enable(plat::Hwnd panel, int on);

// The procedure of a part panel template.
std::unique_ptr<PanelProc> PartPanelProc(int templateId);
// The list a move panel shows (its last fill or selection).
RatsLevelList PartPanel_RatsList(int templateId);
// A selection change in a move panel's rats-level list.
void PartPanel_RatsSelect(int templateId, const std::vector<bool>& selected);
void PartPanelWindows_Register();
