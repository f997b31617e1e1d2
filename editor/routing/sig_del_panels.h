// The option panels of signal delete (31, also the picks of route change),
// ratsnest display (32) and layer swap (33), and the never-shown twin of the
// delete panel (template 398). They keep their settings in the shared signal
// record (SigRouteSettings); a change a running command must see is answered
// to its request (kind 7).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/editops/sig_route_settings.h"
#include "editor/shell/panel_proc.h"

struct DDMContext;

inline constexpr int kSigDelPanelNo = 31, kRatsDispPanelNo = 32, kLayerSwapPanelNo = 33;
inline constexpr int kSigDelTemplate = 212, kRatsDispTemplate = 213, kLayerSwapTemplate = 230,
                     kSigDelTwinTemplate = 398;

enum : int {
  // delete modes: 0 chain, 1 BOX, 2 net, 3-5 unused (hidden), 6 polygon
  kSigDelBox = 1380,
  kSigDelChain = 1381,
  kSigDelNet = 1382,
  kSigDelPolygon = 1383,
  kSigDelMode4 = 1384,
  kSigDelMode5 = 1385,
  kSigDelMode3 = 1836,
  kSigDelOption1 = 1478,  // option boxes of panels that have them
  kSigDelOption2 = 1479,
  // ratsnest display pick modes: 0 pin or line, 1 part, 2 net name, 3 unused
  kRatsDispPoint = 1387,
  kRatsDispPart = 1388,
  kRatsDispMode3 = 1390,
  kRatsDispKeep = 1391,
  kRatsDispAdd = 1392,
  kRatsDispNetName = 1759,
  // layer swap
  kSwapLevelList = 1481,
  kSwapLevelFixed = 1944,
};

// The delete modes.
inline constexpr int32_t kSigDelModeChain = 0, kSigDelModeBox = 1, kSigDelModeNet = 2, kSigDelModePolygon = 6;

// The control of a delete mode (0-6), or 0.
int SigDelPanel_ModeControl(int32_t mode);

// Operations of the delete panel, callable from the command thread (panelNo:
// 31, or the number of another panel with the same controls). The mode
// controls on or off; in concurrent design BOX, polygon and net stay off.
void SigDelPanel_EnableModes(int panelNo, int on);
// The option boxes (1478, 1479, auto-scale, contrast) on or off; the checks
// of 1394 and 1399 set to the same value.
void SigDelPanel_EnableOptions(int panelNo, int on);
// The check of mode 0-6's control set or cleared; other modes do nothing.
void SigDelPanel_CheckMode(int panelNo, int32_t mode, int check);
// The net-name field (CP932; empty clears it), without the tip.
void SigDelPanel_SetNetText(int panelNo, const char* sjis);
// length / 100000 as "%.4lf" in the length field.
void SigDelPanel_ShowLength(int panelNo, int32_t length);

// The layer swap panel's level list: the used levels with a layer, of data
// type 2 or 15 and not plane levels, as "%4d  %-s " (CP932), the target
// level selected. A target not listed becomes -1 in the record.
struct SwapLevelList {
  std::vector<std::string> lines;
  std::vector<bool> selected;
};
SwapLevelList SwapLevelListFill(DDMContext* ctx, SigRouteSettings* s);
// The environment's level-fixed switch (0 without a design).
int32_t LayerSwap_LevelFixed();
// Shows the layer swap panel from the command thread (hidden first when
// again), its list filled from the command's design.
void LayerSwapPanel_Show(DDMContext* ctx, bool again);

std::unique_ptr<PanelProc> SigDelPanelProc(int number);
std::unique_ptr<PanelProc> RatsDispPanelProc(int number);
std::unique_ptr<PanelProc> LayerSwapPanelProc();
