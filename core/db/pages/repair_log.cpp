/*
 * Keeps an append-only text log behind one descriptor, with -1 meaning not open. Failures are
 * shown to the user at once and returned as false. Writing to or closing an unopened log counts as
 * success, so callers can carry on after a failed open.
 */
#include "core/db/pages/repair_log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

bool RepairLogOpen(RepairLog* log, const char* storedPath, bool fresh, plat::Hwnd owner) {
  log->fd = storedPath ? plat::os::OpenReadWrite(plat::NativePath(storedPath), fresh) : -1;
  if (log->fd >= 0) return true;
  // A null path makes no system call that would set errno, so ENOENT is passed instead.
  ErrMsgFormat(owner, storedPath ? errno : ENOENT, QNT_LoadString(kStrLogOpenCaption));
  return false;
}

bool RepairLogWrite(RepairLog* log, const std::string& line, plat::Hwnd owner) {
  if (!log || log->fd < 0) return true;
  const std::string bytes = plat::ToSjis(line);
  // The end is looked up again for each line; a negative size skips the write and reports the
  // error.
  const long long end = plat::os::FileSize(log->fd);
  if (end >= 0 &&
      plat::os::WriteAt(log->fd, static_cast<uint64_t>(end), bytes.data(), bytes.size()) ==
          static_cast<long long>(bytes.size()))
    return true;
  plat::MessageBeep(plat::MB_ICONERROR);
  plat::MessageBox(owner, QNT_LoadString(kStrLogWriteError), "", plat::MB_OK | plat::MB_ICONERROR);
  return false;
}

bool RepairLogClose(RepairLog* log, plat::Hwnd owner) {
  const int fd = log->fd;
  // Cleared before closing, so a repeated close does nothing, even after a failure.
  log->fd = -1;
  if (fd < 0 || plat::os::CloseFile(fd)) return true;
  ErrMsgFormat(owner, errno, QNT_LoadString(kStrLogCloseCaption));
  return false;
}

std::string RepairLogFormat(int stringId, ...) {
  const char* format = QNT_LoadString(stringId);
  va_list args;
  va_start(args, stringId);
  // Measuring uses up args, so the second pass needs its own copy.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  return text.data();
}
