// The checked line-by-line text log (see the header). A log keeps its file,
// its write position and whether an error was shown: after the first failure
// the log stays silent, so a full disk gives one message and not one per line.
#include "editor/nets/text_log.h"

#include <cerrno>
#include <cstdint>

#include "core/base/heap/heap.h"
#include "core/db/pages/file_exist.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"

struct TextLog {
  int fd = -1;
  uint64_t at = 0;
  bool failed = false;
  plat::Hwnd owner = nullptr;
  std::string caption;
};

namespace {

void Fail(TextLog* log, int error) {
  if (log->failed) return;
  log->failed = true;
  ErrMsgFormat(log->owner, error != 0 ? error : EIO, log->caption.c_str());
}

}  // namespace

TextLog* TextLog_Open(plat::Hwnd owner, const std::string& storedPath, bool append, const char* caption) {
  const bool exists = FIL_IsFileExist(nullptr, storedPath.c_str(), nullptr) != 0;
  if (!exists) {
    const std::string question =
        "ログファイル(" + plat::DisplayPath(storedPath) + ")の新規作成を行いますか？\n（キャンセル＝処理中断）";
    if (plat::MessageBox(owner, question, caption, plat::MB_OKCANCEL) != plat::IDOK) return nullptr;
  }
  const std::string native = plat::NativePath(storedPath);
  const std::string path = exists ? plat::ResolveExisting(native) : native;
  errno = 0;
  const int fd = plat::os::OpenReadWrite(path, !(exists && append));
  if (fd < 0) {
    ErrMsgFormat(owner, errno != 0 ? errno : EIO, caption);
    return nullptr;
  }
  auto* log = new TextLog;
  log->fd = fd;
  log->owner = owner;
  log->caption = caption;
  if (exists && append) {
    const long long end = plat::os::FileSize(fd);
    if (end < 0) Fail(log, errno);
    else log->at = uint64_t(end);
  }
  return log;
}

bool TextLog_WriteLine(TextLog* log, std::string_view line) {
  if (!log || log->failed) return false;
  std::string text(line);
  text += "\r\n";
  errno = 0;
  const long long n = plat::os::WriteAt(log->fd, log->at, text.data(), text.size());
  if (n != (long long)text.size()) {
    Fail(log, errno != 0 ? errno : ENOSPC);
    return false;
  }
  log->at += text.size();
  return true;
}

void TextLog_Close(TextLog* log) {
  if (!log) return;
  errno = 0;
  if (!plat::os::CloseFile(log->fd)) Fail(log, errno);
  delete log;
}
