// The part-file choosers without windows: what the facts panel shows for a
// selected path, and how the read-HD chooser takes a chosen file.
#pragma once
#include <string>
#include <vector>

#include "editor/info/chi_facts.h"
#include "platform/msgbox.h"

inline constexpr int kChiFolderBytes = 260;

// The panel of a selection: a part file read (six fields and the square
// drawn), or cleared (blank fields, black square) with the message text.
struct ChiPanel {
  bool shown = false;
  std::vector<std::string> fields;  // six; " " each when cleared
  std::string message = " ";
  std::string folder;  // stored form ending in '\' (when shown)
  std::string name;    // without ".chi" (when shown)
  ChiFileFacts facts;
};
ChiPanel ChiPreview_Select(const std::string& storedPath, const ChiWidthLookup& widths);

// The read-HD result kept for the run: folder and name, 260 bytes each.
struct ReadHdResult {
  char folder[kChiFolderBytes];
  char name[kChiFolderBytes];
};
// Takes a chosen path: a part file whose path has no blank (else a beep, and
// for the blank "ファイル名エラー ：半角スペース" captioned "読込HD"); a path
// without extension keeps the previous choice of the run. On success folder
// and name go into *out, the folder becomes the part-library folder: 1; else 0.
int ReadHd_Accept(plat::Hwnd owner, const std::string& storedPath, ReadHdResult* out);
// Tests: forget the previous choice.
void ReadHd_Reset();
