// The part-in dialog's logic; its windows are part_in_dialog.cpp.
#include "editor/parts/part_in_dialog_model.h"

#include <cstdio>
#include <cstring>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/tools/tools_dialogs.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// The list path proposed on the first opening in this run of the program.
bool g_opened = false;
// Set once by PartInDlg_Init. A file picked later changes only that dialog's run, so the next
// opening proposes this value again.
std::string g_proposed;

// Keeps what stands before the first blank; without a blank, find gives npos and the whole text
// stays. Null gives an empty string.
std::string CutAtBlank(const char* s) {
  std::string t = s ? s : "";
  return t.substr(0, t.find(' '));
}

// Unlike CutAtBlank it keeps inner blanks: "MAIN BOARD  " becomes "MAIN BOARD".
std::string CutTrailing(const char* s) {
  std::string t = s ? s : "";
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

PartInRun PartInDlg_Init() {
  PartInRun run;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!g_opened) {
    g_opened = true;
    // A folder "D:\PCB\" gives "D:\PCB\*.CMP"; without an environment table the proposal is just
    // "*.CMP".
    g_proposed = CutAtBlank(env ? ENV_GetPCBpathname(env) : nullptr) + "*.CMP";
  }
  run.listPath = g_proposed;
  const EnvPathFile* plb = env ? ENV_GetPLBpathfile(env) : nullptr;
  // The length is bounded by the array, so a folder filling it without a zero byte is still read
  // correctly.
  if (plb) run.chiFolder.assign(plb->folder, strnlen(plb->folder, sizeof plb->folder));
  return run;
}

int PartInDlg_ChooseList(plat::Hwnd owner, PartInRun* run) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.owner = owner;
  call.title = "部品イン";
  call.filters = {{"部品リスト(*.cmp)", "*.CMP"}, {"全てのファイル(*.*)", "*.*"}};
  call.defaultExt = "cmp";
  call.folder = CutAtBlank(env ? ENV_GetPCBpathname(env) : nullptr);
  const std::string base = CutTrailing(env ? ENV_GetPCBfilename(env) : nullptr);
  // A design without a file name proposes "*.cmp", otherwise its own name with that extension.
  call.name = (base.empty() ? "*" : base) + ".cmp";
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty()) return 0;
  run->listPath = chosen;
  return 1;
}

int PartInDlg_ChooseFolder(PartInRun* run) {
  // The zeroed buffer and the copy of one byte less than its size guarantee a final zero byte,
  // even when the folder is too long and gets cut.
  char folder[kEnvFolderBytes] = {};
  std::strncpy(folder, run->chiFolder.c_str(), sizeof folder - 1);
  if (!DLG_SelFolder(folder, sizeof folder)) return 0;
  run->chiFolder.assign(folder, strnlen(folder, sizeof folder));
  // The design's folder changes as soon as the choice is made; cancelling the part-in dialog
  // afterwards does not take it back.
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetPLBpathname(env, folder);
  return 1;
}

// The lines are emptied first, so a failed call leaves no lines of an earlier log behind.
bool PartInErrDlg_Lines(const std::string& logPath, std::vector<std::string>* lines, std::string* error) {
  lines->clear();
  std::FILE* f = std::fopen(plat::ResolveExisting(plat::NativePath(logPath)).c_str(), "rb");
  if (!f) {
    *error = "ファイルがオープンできません。";
    return false;
  }
  std::string bytes;
  char buf[4096];
  // The whole file is gathered before it is split, so lines and double-byte characters may cross
  // the 4096-byte blocks.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  // A read of 0 bytes means either the end or an error; ferror tells them apart and must be asked
  // before the stream is closed.
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) {
    *error = "ファイルが読み込みエラーです。";
    return false;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    // A last line without a line feed runs to the end of the bytes. "A\r\nB\r\n" gives "A" and "B"
    // with no empty third line, because the loop ends once at reaches the size.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty()) line.pop_back();  // the CR
    // Converted only after splitting; a line feed byte cannot be the second byte of a Shift-JIS
    // character, so the split cuts no character.
    lines->push_back(plat::FromSjis(line));
    at = end + 1;
  }
  return true;
}
