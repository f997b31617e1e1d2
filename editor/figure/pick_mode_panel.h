// The pick-mode option panel (93) of the figure corner delete: three radios
// choosing how lines are picked (single, chain, box). The mode is word 0 of
// the panel's own record in the main-window state; a change answers the
// waiting request with a panel change (7) and value 0.
#pragma once
#include <cstdint>
#include <memory>

#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"

inline constexpr int kPickModePanelNo = 93;
inline constexpr int kPickModeTemplate = 394;

// The radios.
enum : int { kPickModeSingleRadio = 1651, kPickModeChainRadio = 1838, kPickModeBoxRadio = 1652 };
// The modes.
enum : int32_t { kPickModeSingle = 0, kPickModeChain = 1, kPickModeBox = 2 };

// The mode in the record (relaxed: the panel writes it on the UI thread).
int32_t PickModeGet(const PanelRecord* record);
void PickModeSet(PanelRecord* record, int32_t mode);
// The mode of the main-window state's panel 93 record (single without one).
int32_t PickModeOf(MainWndState* st);

// Enables or disables the three radios of the shown panel (any thread; the
// change is made on the UI thread): the corner delete holds the mode while a
// chain is being picked.
void CornerDeletePanel_EnableModes(int on);

// The panel's procedure on its record: shown, the radio of the mode is set
// and the others cleared (a mode outside 0-2 leaves them as they are); a
// click on a radio stores its mode, sets it alone and answers 7, 0.
std::unique_ptr<PanelProc> PickModePanelProc(PanelRecord* record);
