// The design information dialog's working record: loaded from the design,
// changed by the dialog's controls, written back on OK. Qt-free.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct DDMContext;

struct PcbInfoRecord {
  char boardName[16];
  char drawingNo[16];
  char createDate[16];
  char designer[16];
  char comment[16];
  int16_t layerCount;
  int16_t pinPinLines;
  char templateName[32];
  double minLineLen;  // mm
  int32_t defViaUse;
  int32_t planeOffset;
  int32_t planeDisp;
  int32_t lineDisp;
  int32_t viaDisp;
  int32_t holeDisp;
  int32_t pinNameDisp;
  double assignNameHeight;  // mm
  double pinNameHeight;     // mm
  int32_t hdChanged;
  int32_t hdManual;
  int32_t hdSize;
  int32_t hdTime;
  int32_t thermalDisp;
  int32_t thermalAlways;
  int32_t planeCheck;
  int32_t planeShortCheck;
  double popUpTime;  // seconds
  int32_t viewMode;
  int32_t cursorJump;
  int32_t viaSymFixed;
  int16_t viaSymLevel;
  int32_t haichiIchiran;
  int32_t lockCopy;
  int32_t sigToFig;
  int32_t planeEndNoCatch;
  int32_t levelColourKeep;
  int32_t netNames;
  uint32_t netColourFlags;
  int32_t drcConfirm;  // "DRC実行前に設定確認を表示": the inverse of the design's value
};

// Controls of dialog 157 the model reacts to.
enum PcbInfoControl : int {
  PCBINFO_THERMAL_ALWAYS = 1581,
  PCBINFO_PLANE_OFFSET = 1568,
  PCBINFO_LEVEL_COLOURS = 1894,
  PCBINFO_NET_NAMES = 1934,
  PCBINFO_NET_COLOUR_VIAS = 1935,
  PCBINFO_DRC_CONFIRM = 1584,
  PCBINFO_CURSOR_JUMP = 1774,
  PCBINFO_PLACEMENT_LIST = 1775,
  PCBINFO_LOCK_COPY = 1826,
  PCBINFO_SIG_TO_FIG = 1833,
  PCBINFO_PLANE_END = 1881,
  PCBINFO_HD_AUTO = 1695,
  PCBINFO_HD_MANUAL = 1696,
  PCBINFO_PLANE_SHORT = 1748,
  PCBINFO_PLANE_CHECK = 1749,
  PCBINFO_AREA_DEFAULT = 1779,
  PCBINFO_AREA_VIA = 1780,
  PCBINFO_AREA_LEVEL = 1781,
  PCBINFO_HINT_LAYERS = 1790,
  PCBINFO_HINT_WORK_FILE = 1791,
  PCBINFO_THERMAL_SHAPE = 1582,
  PCBINFO_DEF_VIA = 1569,
  PCBINFO_EXT_PINS = 1570,
  PCBINFO_TEMPLATE = 1115,
  PCBINFO_TABLE_MAX_FIRST = 1106,  // 1106-1114: row maxima of nine tables
  PCBINFO_WORK_FILE = 1778,
};

// A radio button and the value it stores into its field.
struct PcbInfoRadio {
  int id;
  int32_t PcbInfoRecord::*field;
  int32_t value;
};
// Every radio button of the dialog, group by group.
const std::vector<PcbInfoRadio>& PcbInfo_Radios();
// The controls a joined designer may not change.
const std::vector<int>& PcbInfo_LimitedControls();
// Row maxima of the level, base-size, hole, VIA, defined-VIA, rule, line,
// plane-line and text-line tables, for 1106-1114.
std::vector<int32_t> PcbInfo_TableMaxima(DDMContext* ctx);
// The work file's size line: total and used megabytes.
std::string PcbInfo_WorkFileLine(DDMContext* ctx);
// The via-symbol area's level choices " %4d  %-s " for levels 1 to the
// number in use.
std::vector<std::string> PcbInfo_LevelEntries(DDMContext* ctx);
// 1 when the design holds external-pin records (live pin references).
int PcbInfo_HasExternalPins(DDMContext* ctx);
// When the base sizes cannot show thermal shapes, the design's thermal
// display becomes the cross mark at once; false then.
bool PcbInfo_ThermalShapable(DDMContext* ctx);

// Fills the record from the design. A pop-up time outside (0, 5] becomes 1.75.
void PcbInfo_Load(DDMContext* ctx, PcbInfoRecord* rec);
// A click on a check box or radio button; checked is the box's new state.
// limited: another designer is joined (the capacity check is then kept).
void PcbInfo_Click(PcbInfoRecord* rec, int id, int checked, bool limited);
// The caption, with " : 操作制限中" while another designer is joined.
std::string PcbInfo_Caption(const std::string& caption, bool limited);
// Writes the record back in the dialog's order; step (when given) is told
// each field's name as it is written. A changed capacity check restarts the
// auto-backup timer of main_window (concurrent design only).
void PcbInfo_Save(DDMContext* ctx, const PcbInfoRecord& rec, plat::Hwnd main_window,
                  const std::function<void(const char*)>& step = {});
