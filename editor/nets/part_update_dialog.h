// The part update dialog ("部品更新"): modal on the UI thread over the
// program's request. Controls carry their ids as object names.
#pragma once
#include "platform/msgbox.h"

enum PartUpdateControl : int {
  kPuModeSame = 1490, kPuModeSymToSym = 1494, kPuModePartSym = 1491, kPuModePartToPart = 1492,
  kPuSortPart = 1713, kPuSortSymbol = 1714, kPuList = 1489,
  kPuOldPart = 1496, kPuOldSymbol = 1495, kPuNewPart = 1498, kPuNewSymbol = 1497,
  kPuDescription = 1499, kPuRatsLevel = 1511, kPuRatsLine = 1513,
};

// 0 without a ratsnest level (after its message); else 1, with the dialog
// run when the design has placed parts.
int PartUpdate_Open(plat::Hwnd owner);
