// The part-in dialog ("部品イン") and its log window ("部品インエラー表示")
// without their windows: the proposed list file and CHI folder, the file
// and folder choices, the run, and the log's lines.
#pragma once
#include <string>
#include <vector>

#include "editor/parts/part_in.h"

enum PartInControl : int {
  kPartInListPath = 1467, kPartInListBrowse = 1468, kPartInAllFromFolder = 1470, kPartInFromDesign = 1471,
  kPartInAlign = 1472, kPartInOk = 1473, kPartInFolderBrowse = 1474, kPartInFolder = 1610,
  kPartInLogList = 1474,
};

// The starting values: on the first opening in a run the list path is the
// design file's folder + "*.CMP", later the one proposed then; the CHI
// folder is the design's parts-library folder; both switches on.
PartInRun PartInDlg_Init();
// The file-open dialog for the list: 1 with the chosen path in run->listPath.
int PartInDlg_ChooseList(plat::Hwnd owner, PartInRun* run);
// The folder picker on the CHI folder: 1 with the chosen folder in
// run->chiFolder, also written back as the design's parts-library folder.
int PartInDlg_ChooseFolder(PartInRun* run);

// The log's lines (UTF-8), each without its last character (the CR). false
// with the message to show when the file cannot be opened or read.
bool PartInErrDlg_Lines(const std::string& logPath, std::vector<std::string>* lines, std::string* error);
