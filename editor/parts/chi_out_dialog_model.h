// The part-library output dialog ("ＣＨＩ出力") without its window: the
// proposed folder, the no-overwrite switch, the folder picker and the run
// of the output with its end message.
#pragma once
#include <string>

#include "editor/parts/chi_out_all.h"

struct DDMContext;

enum ChiOutControl : int { kChiOutFolder = 1521, kChiOutBrowse = 1522, kChiOutNoOverwrite = 1523 };

// The folder proposed when the parts folder does not exist.
inline constexpr const char* kChiOutDefaultFolder = "C:\\Tolva\\Parts";

// The starting values: the parts folder (stored form) when it is an existing
// folder, else the default one; no-overwrite on.
void ChiOutDlg_Init(ChiOutParam* p, const char* partsFolder);
// The folder copied into the parameters (cut to fit, never inside a
// double-byte character).
void ChiOutDlg_SetFolder(ChiOutParam* p, const char* folder);
// The check box's state as the no-overwrite flag.
void ChiOutDlg_GetOverwrite(bool checked, ChiOutParam* p);
// The folder picker on the parameters' folder: 1 when one was chosen.
int ChiOutDlg_Browse(ChiOutParam* p);

// What OK ends with: the message the dialog shows.
struct ChiOutEnd {
  std::string text;  // UTF-8
  std::string caption;
  unsigned style;
};
// Writes every shape and gives the end message; shapes skipped for their
// names are listed in it.
ChiOutEnd ChiOutDlg_Ok(DDMContext* ctx, plat::Hwnd owner, const ChiOutParam& p);
