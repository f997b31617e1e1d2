// The design folder (dialog 260 "フォルダの指定"): each design lives in a
// folder of its own, in which everything made from it is written. Qt-free:
// the proposal, the folder browse and what OK does with the text.
#pragma once
#include <cstdint>
#include <string>

#include "platform/msgbox.h"

struct EnvPathFile;

enum FolderDlgMode : int32_t {
  FOLDER_SAVE_AS = 1,       // after "名前を付けて登録"'s save dialog
  FOLDER_BOARD_IMPORT = 2,  // after a board of the earlier product was read
  FOLDER_CHANGE = 3,        // the folder-change command
};

struct FolderDlgParam {
  int32_t mode;
  EnvPathFile* block;  // in: the design's folder and name; out: the chosen folder
};

// The proposed folder of a design: its folder, then its name up to the
// first "." and a backslash ("d:\pcb\" with "board.pcb": "d:\pcb\board\").
std::string FolderFromDesignName(const EnvPathFile& block);
// The box's first text: the block's folder when changing it, else the proposal.
std::string FolderDlg_FirstText(const FolderDlgParam& p);
// A folder typed into the box (CP932) in the stored form: the box shows
// native paths, so one typed as such ("/home/u/pcb/") is turned into the
// stored form; a stored form typed as it is stays.
std::string FolderDlg_Typed(const std::string& typed);
// Button OK with the box's text: 1 when the folder is taken (it exists, or
// was made after the user agreed) and is written into the block and made the
// process's current folder; 0 when the dialog stays open (the reason shown).
int FolderDlg_Ok(plat::Hwnd owner, const FolderDlgParam& p, const std::string& text);
// A folder chosen from start: 1 and the folder with its trailing backslash
// in out (at least 260 bytes), 0 when cancelled.
int FolderBrowse(plat::Hwnd owner, const char* start, char* out);
