// The selection engine's vocabulary (the engine is editor/edit/sel_mark.h):
// the kinds it marks, its two status marks, the counts per kind and the edit
// option record the commands fill from their option panel.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

enum SelKind : int { kSelVia = 0, kSelLine, kSelText, kSelPlane, kSelPart, kSelKinds };

inline constexpr uint32_t kSelMark = 2;      // in the current selection
inline constexpr uint32_t kSelNewMark = 1;   // made by the last edit step

struct SelKindCounts {
  int32_t count[kSelKinds];
};

// Edit types of the copy, move and delete commands.
enum EditType : int32_t {
  kEditCopyAll = 3, kEditCopyKind = 4, kEditMoveAll = 5, kEditMoveKind = 6, kEditDeleteAll = 7, kEditDeleteKind = 8,
};

// Selection methods of the option panels.
enum SelPanelMode : int32_t { kSelSingle = 1, kSelBox = 2, kSelChain = 3, kSelPolygon = 4 };

// The edit option record the commands fill from their option panel.
struct SelKindFilter {
  int32_t editType;
  int32_t kinds[kSelKinds];  // 1: the kind takes part
  plat::Hwnd panelWindow;
  int32_t addSelect;         // additional selection
  int32_t method;            // SelPanelMode
  int32_t levelEdit;         // copy and move by kind only
  int32_t copyCount;         // copy types only
};
