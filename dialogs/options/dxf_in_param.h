// The DXF input's parameter record, which the command owns and the DXF input
// dialog edits in place: fifteen file entries, A to O.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dialogs/zevdlg_api.h"

struct DDMContext;

// One file of the DXF output or input (the output uses ten, the input
// fifteen). The record stays in memory, so the design context is a pointer.
struct DxfFileEntry {
  char fileName[262];     // Shift-JIS path, zero-ended; empty: entry not used
  int16_t levels[8];      // the input uses levels[0]: 0 = entry not used
  DDMContext* context;    // the design context (entry A only)
  int32_t lineNo;         // input: line number of the file's figures, from 1
  char paramPath[262];    // output's parameter file; not used by the input
};
static_assert(offsetof(DxfFileEntry, levels) == 262);

inline constexpr int kDxfInFiles = 15;

struct DxfInParam {
  DxfFileEntry files[kDxfInFiles];
};

// The DXF input dialog over the record: 1 when the user starts the import,
// else 0; 0 at once for a null record or an empty first file name.
ZEVDLG_API int DLG_DXFIN(DxfInParam* param);

// Tests: while set, DLG_DXFIN asks the hook instead of a window; the hook
// edits the entries as the user would and gives the dialog's answer. The
// design context is in entry A. Null removes it.
using DxfInDialogHook = int (*)(DxfInParam* param);
ZEVDLG_API void DLG_DXFINSetTestHook(DxfInDialogHook hook);
