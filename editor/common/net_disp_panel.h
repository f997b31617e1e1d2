// The logical-net display panel (78): the net name field, the net-name
// choice, the continue and auto-scale switches; and the net name at the
// view's top left. The switches are words the panel and the command share
// (relaxed atomics: the panel writes them on the UI thread while the command
// waits).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "editor/shell/panel_proc.h"

inline constexpr int kNetDispPanelNo = 78;
inline constexpr int kNetDispTemplate = 294;

enum : int {
  kNetDispName = 1729,
  kNetDispPick = 1730,
  kNetDispContinue = 1761,
  kNetDispAutoScale = 1762,
};

// The net's text as the net-name fields show it (Shift-JIS), read from the
// work store; empty for a number below 1.
std::string NetDispPanel_NetText(int32_t netNo);
// Shows the net's text in the panel's field and at the view's top left; a
// number below 1 empties the field and erases the line. Any thread.
void NetDispPanel_SetNetName(int32_t netNo);
// The field's text (Shift-JIS).
std::string NetDispPanel_NetName();

// The net-name button of this panel and of the defined-via placement panel:
// the focus to the name field, the net-name dialog over the logical nets,
// and the chosen name's net number; 0 when cancelled, or after the message
// when no net has the name. UI thread.
int32_t NetDispPanel_PickNet(PanelControls& c);
// The answer data of a net-name button: a pointer to the chosen net's number
// that stays valid until the next choice. UI thread.
int32_t* NetDispPanel_ChosenNet(int32_t net);

// The continue switch (the highlight stays after the command) and the
// auto-scale switch the panel shows.
int32_t NetDispPanel_Continue();
void NetDispPanel_SetContinue(int32_t on);
int32_t NetDispPanel_AutoScale();
void NetDispPanel_SetAutoScale(int32_t on);

std::unique_ptr<PanelProc> NetDispPanelProc();
void NetDispPanelWindow_Register();
