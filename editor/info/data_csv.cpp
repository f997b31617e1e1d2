/*
 * Writes a list's CSV body to a file the user picks, below two head lines that carry the design's
 * name and the local time. DataCsv_Write copies the design's path record out of the work store,
 * runs the save chooser in that folder, joins head and body in UTF-8 and converts the whole to
 * Shift-JIS just before the file is replaced. The clock is shared by the whole process behind a
 * mutex, so a fixed time can stand in for the real one.
 */
#include "editor/info/data_csv.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "editor/info/elem_frame.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

std::mutex& ClockLock() {
  static std::mutex m;
  return m;
}
std::function<std::tm()>& Clock() {
  static std::function<std::tm()> c;
  return c;
}

std::tm Now() {
  {
    // The lock is held while the set clock runs, so that clock must not call DataCsv_SetClock
    // itself.
    std::lock_guard<std::mutex> g(ClockLock());
    if (Clock()) return Clock()();
  }
  const std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

// strnlen stops at the field's size, so a name that fills its array without a closing zero is
// still read within bounds.
std::string Field(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }

}  // namespace

void DataCsv_SetClock(std::function<std::tm()> clock) {
  std::lock_guard<std::mutex> g(ClockLock());
  Clock() = std::move(clock);
}

std::string DataCsv_HeadLines(const std::string& designNameUtf8, const std::tm& when) {
  // tm counts years from 1900 and months from 0, and %d pads nothing: tm_year 124, tm_mon 0,
  // tm_mday 5 at 09:03:07 gives "2024/1/5:9:3:7".
  return ElemFormat("%s.TPW,%d/%d/%d:%d:%d:%d,,,,,\n", designNameUtf8.c_str(), when.tm_year + 1900, when.tm_mon + 1,
                    when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec) +
         ",,,,,\n";
}

std::string InfoCsvFileDlg(plat::Hwnd owner, const std::string& folder, const std::string& defaultName) {
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = EDT_LoadString(EDS_ELST_CSV_TITLE);
  call.filters = {{EDT_LoadString(EDS_ELST_CSV_FILTER), "*.csv"}, {EDT_LoadString(EDS_ELST_ALL_FILTER), "*.*"}};
  call.defaultExt = "CSV";
  call.folder = folder;
  call.name = defaultName;
  call.unstorableText = EDT_LoadString(EDS_ELST_UNSTORABLE);
  return plat::RunFileDialog(call);
}

int DataCsv_Write(plat::Hwnd owner, const std::string& defaultName, const std::string& body) {
  EnvPathFile design{};
  // Zeroed, so without a store, context or path record the folder and name are empty and the
  // chooser still opens. The record is copied because the context is closed before it is used.
  if (WPSHandle store = ENGENV_WorkStore())
    if (DDMContext* ctx = DDM_Open(store)) {
      if (EnvironTable* env = DDM_Open_EnvironTable(ctx))
        if (const EnvPathFile* p = ENV_GetPCBpathfile(env)) design = *p;
      DDM_Close(ctx);
    }
  const std::string folder = Field(design.folder, sizeof design.folder);
  const std::string path = InfoCsvFileDlg(owner, folder, defaultName);
  if (path.empty()) return 0;
  const std::string text = DataCsv_HeadLines(plat::FromSjis(Field(design.file, sizeof design.file)), Now()) + body;
  if (!plat::os::ReplaceFileContent(plat::NativePath(path), plat::ToSjis(text))) {
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_ELST_SAVE_CAPTION));
    return 0;
  }
  plat::MessageBox(owner, EDT_LoadString(EDS_ELST_CSV_DONE), EDT_LoadString(EDS_ELST_INFO_CAPTION), plat::MB_OK);
  return 1;
}
