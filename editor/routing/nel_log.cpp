// The direct netlist edit log (see the header).
//
// NOTES ON THE DESIGN
// (1) The log's folder and name come from the design file the editor
//     itself opened or saved, never from the design's environment page: a
//     design file can carry any path there.
// (2) A run empties the file at most once, so an edit of many pins (a part
//     delete) keeps the lines of every pin.
#include "editor/routing/nel_log.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_table.h"
#include "core/db/pages/file_exist.h"
#include "editor/shell/main_command.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "ダイレクト編集";

std::string Field(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

// The name without a design extension (".tpw" or ".pcb", any case).
std::string BaseName(std::string name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "tpw" || ext == "pcb" ? name.substr(0, dot) : name;
}

}  // namespace

std::string NelLogPath() {
  const EnvPathFile* p = ROUTE_DesignPath();
  const std::string file = p ? BaseName(Field(p->file, sizeof p->file)) : "";
  if (file.empty()) return "";
  return Field(p->folder, sizeof p->folder) + file + ".NEL";
}

std::string NelDesignName() {
  const EnvPathFile* p = ROUTE_DesignPath();
  return p ? Field(p->file, sizeof p->file) : "";
}

NelOpen NelOpenLog(plat::Hwnd owner, const std::string& storedPath, bool append, NelRun* run, NelFile* file) {
  *file = NelFile{};
  const std::string native = plat::NativePath(storedPath);
  const bool exists = !storedPath.empty() && FIL_IsFileExist(nullptr, storedPath.c_str(), nullptr) != 0;
  if (!storedPath.empty() && !exists) {
    const std::string question =
        "ログファイル(" + plat::DisplayPath(storedPath) + ")の新規作成を行いますか？\n（キャンセル＝処理中断）";
    if (plat::MessageBox(owner, question, kCaption, plat::MB_OKCANCEL) != plat::IDOK) return NelOpen::Declined;
  }
  const bool fresh = !append && !run->emptied;
  const int fd = storedPath.empty() ? -1 : plat::os::OpenReadWrite(exists ? plat::ResolveExisting(native) : native, fresh);
  if (fd < 0) {
    ErrMsgFormat(owner, storedPath.empty() ? ENOENT : errno, kCaption);
    return NelOpen::Failed;
  }
  if (fresh) run->emptied = true;
  file->fd = fd;
  file->end = plat::os::FileSize(fd);
  if (file->end < 0) file->end = 0;
  return NelOpen::Opened;
}

bool NelCloseLog(NelFile* file) {
  if (file->fd >= 0) plat::os::CloseFile(file->fd);
  file->fd = -1;
  return file->ok;
}

void NelWriteLine(NelFile* file, const std::string& text) {
  if (file->fd < 0) return;
  const std::string line = text + "\r\n";
  const long long n = plat::os::WriteAt(file->fd, uint64_t(file->end), line.data(), line.size());
  if (n != static_cast<long long>(line.size())) file->ok = false;
  if (n > 0) file->end += n;
}

void NelWriteHeader(NelFile* file, const std::string& designName) {
  const std::tm now = plat::ClockLocalTime();
  char stamp[32];
  if (std::strftime(stamp, sizeof stamp, "%Y/%m/%d   %H:%M:%S", &now) == 0) stamp[0] = '\0';
  NelWriteLine(file, "#" + plat::ToSjis("ダイレクト編集"));
  NelWriteLine(file, "#" + designName);
  NelWriteLine(file, std::string("#") + stamp);
}

void NelWriteTerm(NelFile* file, int kind, const std::string& net, const std::string& pin) {
  NelWriteLine(file, (kind == 1 ? "ADDTRM: " : "DELTRM: ") + net + "[" + pin + "]");
}

void NelWriteNetDelete(NelFile* file, const std::string& net, const std::string& pin, const std::string& partner) {
  NelWriteLine(file, "DELTRM: " + net + "[" + pin + "] [" + partner + "] ");
  NelWriteLine(file, "DELNET: " + net);
}
