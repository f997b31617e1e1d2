// The netlist edit log (see the header).
#include "editor/nets/net_edit_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/file_exist.h"
#include "core/nets/netlist_edit_names.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Collects netlist edits in one growing heap block and writes the applied ones to a text file.
// Callers add entries with NetEdit_AddEntry and hand the list to NetEdit_SaveLog, which sorts it,
// builds header and lines, and writes them. The sort must come before the lines are built, because
// only neighbouring entries of the same net and kind share a line.
constexpr char kCaption[] = "NetEditLog";

// A deleted net has no prefix here and gives null; NetEdit_LogLines writes that kind itself before
// it gets this far.
const char* LinePrefix(int32_t kind) {
  switch (kind) {
    case kNetEditAddNet: return "ADDNET: ";
    case kNetEditDeleteTerminal: return "DELTRM: ";
    case kNetEditAddTerminal: return "ADDTRM: ";
    case kNetEditChangeTerminal: return "CHGTRM: ";
    default: return nullptr;
  }
}

// The range test relies on the kinds being numbered without a gap from kNetEditDeleteNet to
// kNetEditChangeTerminal.
bool Written(const NetEditLogEntry& e) { return e.applied != 0 && e.kind >= kNetEditDeleteNet && e.kind <= kNetEditChangeTerminal; }

bool SameRun(const NetEditLogEntry& a, const NetEditLogEntry& b) {
  return a.kind == b.kind && DDM_EdtNetList_StrCmp(a.netName, b.netName) == 0;
}

// The lengths are bounded by the field sizes, so a field filled to its last byte is read
// correctly. A change gives old and new terminal, such as "U1-3>U1-4".
std::string Item(const NetEditLogEntry& e) {
  std::string item(e.terminal, strnlen(e.terminal, sizeof e.terminal));
  if (e.kind == kNetEditChangeTerminal) item += ">" + std::string(e.newTerminal, strnlen(e.newTerminal, sizeof e.newTerminal));
  return item;
}

}  // namespace

// The block can move when it grows, so the caller must go on with the returned pointer. Names too
// long for their field are cut. The applied mark is not set here beyond its default, and an entry
// is logged only while that mark is nonzero.
NetEditList* NetEdit_AddEntry(NetEditList* list, int32_t kind, const char* net, const char* terminal,
                              const char* newTerminal) {
  const int32_t n = list ? list->count : 0;
  const size_t bytes = sizeof(NetEditList) + sizeof(NetEditLogEntry) * size_t(n + 1);
  auto* grown = static_cast<NetEditList*>(list ? MemReAlloc(nullptr, list, bytes, kCaption)
                                               : MemAlloc(nullptr, bytes, kCaption));
  if (!grown) return nullptr;
  NetEditLogEntry& e = NetEditEntries(grown)[n];
  e = NetEditLogEntry{};
  e.kind = kind;
  std::snprintf(e.netName, sizeof e.netName, "%s", net ? net : "");
  std::snprintf(e.terminal, sizeof e.terminal, "%s", terminal ? terminal : "");
  std::snprintf(e.newTerminal, sizeof e.newTerminal, "%s", newTerminal ? newTerminal : "");
  grown->count = n + 1;
  return grown;
}

void NetEdit_FreeList(NetEditList* list) {
  if (list) MemFree(nullptr, list, kCaption);
}

// Orders by net name alone, so different kinds within one net may alternate, and each change of
// kind then starts a new log line.
void NetEdit_SortEntries(NetEditList* list) {
  if (!list || list->count < 2) return;
  NetEdit_CombSort(NetEditEntries(list), list->count, [](const NetEditLogEntry& a, const NetEditLogEntry& b) {
    return DDM_EdtNetList_StrCmp(a.netName, b.netName) > 0;
  });
}

std::string NetEdit_LogHeader(DDMContext* ctx) {
  EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  const char* design = env ? ENV_GetPCBfilename(env) : nullptr;
  const std::tm now = plat::ClockLocalTime();
  char stamp[32];
  // When strftime returns 0 the buffer's content is undefined, so it is made an empty string.
  if (std::strftime(stamp, sizeof stamp, "%Y/%m/%d   %H:%M:%S", &now) == 0) stamp[0] = '\0';
  return "#" + plat::ToSjis("ネットリスト編集") + "\r\n#" + std::string(design ? design : "") + "\r\n#" + stamp + "\r\n";
}

std::string NetEdit_LogLines(NetEditList* list) {
  std::string out;
  if (!list) return out;
  NetEditLogEntry* e = NetEditEntries(list);
  std::string line;
  const NetEditLogEntry* previous = nullptr;
  for (int32_t i = 0; i < list->count; ++i) {
    if (!Written(e[i])) continue;
    if (e[i].kind == kNetEditDeleteNet) {
      out += "DELNET: " + std::string(e[i].netName, strnlen(e[i].netName, sizeof e[i].netName)) + "\r\n";
      previous = &e[i];
      continue;
    }
    // Within a run the line begun by an earlier entry is carried on. Adding U1-1 and U2-7 to GND
    // gives "ADDTRM: GND[U1-1,U2-7]".
    if (!previous || !SameRun(*previous, e[i]))
      line = LinePrefix(e[i].kind) + std::string(e[i].netName, strnlen(e[i].netName, sizeof e[i].netName)) + "[";
    line += Item(e[i]);
    // The next entry that is written decides whether the line goes on.
    const NetEditLogEntry* next = nullptr;
    // Looking past entries that are not written keeps them from breaking a run or leaving a comma
    // before the closing bracket.
    for (int32_t k = i + 1; k < list->count && !next; ++k)
      if (Written(e[k])) next = &e[k];
    if (next && SameRun(e[i], *next)) {
      line += ",";
    } else {
      out += line + "]\r\n";
      line.clear();
    }
    previous = &e[i];
  }
  return out;
}

// Returns 1 only when the whole text was written; an empty list, a declined question and a failure
// all give 0.
int NetEdit_SaveLog(plat::Hwnd owner, DDMContext* ctx, const std::string& storedPath, bool append, NetEditList* list) {
  if (!list || list->count == 0) return 0;
  const std::string native = plat::NativePath(storedPath);
  const bool exists = FIL_IsFileExist(nullptr, storedPath.c_str(), nullptr) != 0;
  if (!exists) {
    const std::string question = "ログファイル(" + plat::DisplayPath(storedPath) + ")の新規作成を行いますか？\n（キャンセル＝処理中断）";
    if (plat::MessageBox(owner, question, "ネットリスト編集", plat::MB_OKCANCEL) != plat::IDOK) return 0;
  }
  const std::string path = exists ? plat::ResolveExisting(native) : native;
  errno = 0;
  const int fd = plat::os::OpenReadWrite(path, !append);
  if (fd < 0) {
    // The number was cleared before the call, so a zero here means the failure set none, and EIO
    // is reported instead.
    ErrMsgFormat(owner, errno != 0 ? errno : EIO, "ネットリスト編集");
    return 0;
  }
  NetEdit_SortEntries(list);
  const std::string text = NetEdit_LogHeader(ctx) + NetEdit_LogLines(list);
  // Appending starts at the current file size; a negative size counts as a failure below and
  // nothing is written.
  const long long end = append ? plat::os::FileSize(fd) : 0;
  errno = 0;
  const bool ok = end >= 0 && plat::os::WriteAt(fd, uint64_t(end), text.data(), text.size()) == (long long)text.size();
  // A short write may set no error number, and a full disk is then reported. The number is saved
  // before closing, which could change it.
  const int error = errno != 0 ? errno : ENOSPC;
  plat::os::CloseFile(fd);
  if (!ok) ErrMsgFormat(owner, error, "ネットリスト編集");
  return ok ? 1 : 0;
}

// The name loses its trailing spaces and everything from its last dot: "A.B.PCB" gives "A.B". If
// nothing remains, or there is no design, "NETLIST" is used. The folder is put in front as it
// stands, with no separator added.
std::string NetEdit_DefaultLogPath(DDMContext* ctx, const char* extension) {
  EnvPathFile design{};
  if (const EnvPathFile* p = ctx ? ENV_GetPCBpathfile(DDM_Open_EnvironTable(ctx)) : nullptr) design = *p;
  auto field = [](const char* text, size_t bytes) {
    std::string s(text, strnlen(text, bytes));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::string name = field(design.file, sizeof design.file);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return field(design.folder, sizeof design.folder) + (name.empty() ? "NETLIST" : name) + extension;
}

// Mode 1 asks for a file to open and any other value for one to save; title and filter are the
// same for both.
std::string NelFileDialog(plat::Hwnd owner, int mode, const std::string& folder) {
  plat::FileDialogCall call;
  call.kind = mode == 1 ? plat::FileDialogKind::Open : plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = "開く！！";
  call.filters = {{"ファイル(*.NEL)", "*.NEL"}};
  call.folder = folder;
  return plat::RunFileDialog(call);
}
