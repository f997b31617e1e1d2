// The option panels of the update commands: via numbers (229, panel 37),
// line numbers (231, panel 38), text-line numbers and height (232, panel 39)
// and the pin name (233, panel 40). The records lie in the panels' words in
// the main window's state; the commands read them without a lock (each word
// relaxed), the pin name under its own small lock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"
#include "platform/msgbox.h"

inline constexpr int kViaNoPanelNo = 37, kLineNoPanelNo = 38, kTextLinePanelNo = 39, kPinNamePanelNo = 40;

struct NumberUpdatePanelRec {
  int32_t target;  // 1: only elements holding the old number
  int32_t oldNo;
  int32_t newNo;
};
struct TextLineUpdatePanelRec {
  int32_t target;
  int32_t oldNo;
  int32_t newFlag;  // 1: set the text-line number
  int32_t newNo;
  int32_t heightFlag;  // 1: set the height
  int32_t height;      // 1/100000 mm
};
struct PinNamePanelRec {
  char name[64];
  int16_t start;
  int16_t step;
  int32_t viaCount;
  int32_t lineCount;
  int32_t planeCount;
};

// The records of the panels in st (null: all zero).
NumberUpdatePanelRec UpdatePanel_Numbers(MainWndState* st, int panelNo);
TextLineUpdatePanelRec UpdatePanel_TextLine(MainWndState* st);
PinNamePanelRec UpdatePanel_PinName(MainWndState* st);
// The pin-name start kept by the command in the record.
void UpdatePanel_SetPinStart(MainWndState* st, int16_t start);

// The pin-name panel as its command drives it (panel: its window; null does
// nothing). The Show operations change the fields only; Reset the record too.
void PinNamePanel_Reset(plat::Hwnd panel);
void PinNamePanel_ShowName(plat::Hwnd panel, const char* name);
void PinNamePanel_ShowStart(plat::Hwnd panel, int32_t start);
void PinNamePanel_ShowStep(plat::Hwnd panel, int32_t step);
void PinNamePanel_ShowViaCount(plat::Hwnd panel, int32_t n);
void PinNamePanel_ShowLineCount(plat::Hwnd panel, int32_t n);
void PinNamePanel_ShowPlaneCount(plat::Hwnd panel, int32_t n);
// What a field of the pin-name panel shows (UTF-8).
std::string PinNamePanel_FieldText(int id);

// The rows in use of a table of the open design for a panel's value box;
// false while the command thread works on the design (the box then stays
// shut) or without a design.
enum class UpdateTable { kVia, kLine, kTextLine, kDefVia };
bool UpdatePanel_RowsInUse(UpdateTable table, int32_t* rows);

std::unique_ptr<PanelProc> NumberUpdatePanelProc(int templateId, PanelRecord* record);
std::unique_ptr<PanelProc> TextLineUpdatePanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> PinNamePanelProc(PanelRecord* record);
void UpdatePanelWindows_Register();
