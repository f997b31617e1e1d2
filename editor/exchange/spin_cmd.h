// The routed-result import command (menu 40129): the file choice on the UI
// thread, then CMD_SpectraIn (exchange_commands.h) waits for the confirming
// click under the import panel and runs the import.
#pragma once
#include <string>

#include "core/db/store/design_context.h"
#include "editor/exchange/spin_reader.h"
#include "platform/msgbox.h"

// The record the file choice fills: the chosen path (stored form) in the
// first 260 bytes, its file title in the next 260.
inline constexpr int kSpinPathBytes = 260;
struct SpinFileRecord {
  char path[kSpinPathBytes];
  char title[kSpinPathBytes];
};

// The file-open dialog "ＳＰＷファイルの選択": 1 when a file was chosen (rec
// filled), 0 when cancelled.
int SpIn_SelectSpwFile(plat::Hwnd owner, void* rec);

// The error display the import opens on "SpIn.sum" (the window registers it).
using SpinErrorWindow = int (*)(plat::Hwnd owner, const char* path);
void SpIn_SetErrorWindow(SpinErrorWindow window);

// The import of one file (stored path) into the design with the settings,
// as the confirming click runs it: the summary beside the file, the tables,
// the reading, the registration and the error display. The run's state stays
// for the caller to look at.
void SpIn_Import(DDMContext* ctx, plat::Hwnd owner, const std::string& path, SpinRun* run);
