// The signal copy's option panel: the copy count (1 to 999, entered in the
// keyboard box), the source pick (chain, box, polygon) and the copy mode
// (into the target pins' nets, keeping the source's net, as figure lines).
// The three values live in the panel's record; the command reads them.
#pragma once
#include <cstdint>
#include <memory>

#include "editor/shell/panel_proc.h"

inline constexpr int kSigCopyPanelNo = 79, kSigCopyTemplate = 295;

enum : int {
  kSigCopyCountEdit = 1735,
  kSigCopyChainRadio = 1732,
  kSigCopyBoxRadio = 1733,
  kSigCopyPolygonRadio = 1734,
  kSigCopyCurNetRadio = 1831,
  kSigCopySameNetRadio = 1812,
  kSigCopyFigureRadio = 1832,
};

// Sub-modes (source picks).
inline constexpr int32_t kSigCopyByChain = 1, kSigCopyByBox = 2, kSigCopyByPolygon = 3;

struct SigCopySettings {
  int32_t count;     // 1 to 999
  int32_t subMode;   // kSigCopyByChain...
  int32_t copyMode;  // 0 current net, 1 same net, 2 figure lines
};

// The values as the panel left them (defaults without a panel record).
SigCopySettings SigCopyPanel_Settings();
int32_t SigCopyPanel_GetCount();
int32_t SigCopyPanel_GetSubMode();
// Stores and shows the count (clamped to 1..999); stores the sub-mode and
// checks its button.
void SigCopyPanel_SetCount(int32_t count);
void SigCopyPanel_SetSubMode(int32_t subMode);
// Enables or disables the panel's choices (box and polygon stay off in
// concurrent design); callable from the command thread.
void SigCopyPanel_Enable(int on);

// The procedure on the panel's record.
std::unique_ptr<PanelProc> SigCopyPanelProc(PanelRecord* record);
void SigCopyPanelWindow_Register();
