/*
 * Writes text to the net-input log, telling the user when that fails, and looks up a netlist
 * file's rats level with a bounds check.
 */
#include "core/nets/netin_log.h"

#include <cstring>

#include "core/base/res/string_table.h"
#include "platform/os_file.h"

int PDS_Netin_WriteLogData(plat::Hwnd owner, int logFd, const char* text) {
  if (logFd < 0 || !text) return 1;
  const size_t n = std::strlen(text);
  // A partial write counts as a failure, because the result must equal the full length.
  if (plat::os::Write(logFd, text, n) == static_cast<long long>(n)) return 1;
  plat::MessageBeep(plat::MB_ICONSTOP);
  plat::MessageBox(owner, QNT_LoadString(kStrNetinLogWriteError), "", plat::MB_OK | plat::MB_ICONSTOP);
  return 0;
}

int16_t NetinFileRatsLevel(const NetInParam* param, int32_t fileIdx) {
  if (!param || fileIdx < 0 || fileIdx >= kNetinFileSlots) return 0;
  return param->ratsLevel[fileIdx];
}
