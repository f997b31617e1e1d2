// The font check of a loaded design.
#include "editor/files/font_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/font/font.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/text_font_check.h"
#include "core/db/pages/env_paths.h"
#include "editor/parts/log_file.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {


// Checks the work store's design for texts with codes the stroke font lacks. PdtFontCheckLog opens
// the design and the log in its folder, then passes this record through the figure search to
// LogText, which writes one line per call. The record lives on the caller's stack, so it is valid
// only during that search. The warning depends on the number found and not on the log, so it comes
// even when the log could not be opened.
struct Log {
  std::FILE* file;
  std::string format;  // the line's format, Shift-JIS as the file is
};

void LogText(const TextRec& t, int code, void* user) {
  auto* log = static_cast<Log*>(user);
  // Room for two bytes per code and the closing zero.
  char text[2 * kTextMaxCodes + 1];
  // The stored count is held to 0..kTextMaxCodes, so -1 converts nothing and a count past the
  // limit cannot overrun text.
  Short2Char(text, t.codes, t.count < 0 ? 0 : t.count > kTextMaxCodes ? kTextMaxCodes : t.count);
  char line[512];
  // The format comes from the string table and has to take these arguments in this order: code,
  // text, x and y in millimetres, line end. A line over 511 bytes is cut.
  std::snprintf(line, sizeof line, log->format.c_str(), code, text, t.x / kUnitsPerMm, t.y / kUnitsPerMm, "\r\n");
  LogFile_Append(SHELL_Port().ViewWindow(), log->file, line);
}

}  // namespace

int PdtFontCheckLog() {
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  // With no design open there is nothing to check or close, and the answer is still 1.
  if (!ctx) return 1;
  const EnvPathFile* path = ENV_GetPCBpathfile(DDM_Open_EnvironTable(ctx));
  // The folder field may be full without a closing zero, so its length is bounded by its size.
  const std::string folder = path ? std::string(path->folder, strnlen(path->folder, sizeof path->folder)) : "";
  // "r+b" opens an existing file without emptying it and never makes one, so the load's earlier
  // lines stay.
  Log log{std::fopen(plat::ResolveExisting(plat::NativePath(folder + "read_err.log")).c_str(), "r+b"),
          plat::ToSjis(EDT_LoadString(EDS_FONT_LOG_LINE))};
  if (!log.file) ErrMsgFormat(SHELL_Port().ViewWindow(), errno, EDT_LoadString(EDS_FONT_OPEN_CAPTION));
  if (FIG_TextsWithMissingGlyph(ctx, LogText, &log) > 0)
    SHELL_Port().MessageBox(SHELL_Port().MainWindow(), EDT_LoadString(EDS_FONT_MISSING),
                            EDT_LoadString(EDS_FONT_CAPTION), plat::MB_OK | plat::MB_ICONWARNING);
  if (log.file) std::fclose(log.file);
  DDM_Close(ctx);
  return 1;
}
