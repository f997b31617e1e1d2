/*
 * Writes the signal-line settings table to a CSV file and reads such a file back, with the dialogs
 * and messages around both. Output asks for a path, builds the complete text in memory and writes
 * it in one go. Input opens the CSV and then a log beside it, and hands SLN_CsvRead two callbacks,
 * one pulling pieces of the CSV and one pushing log lines, so the table changes while the file is
 * still being read. Failures are carried as errno values and shown once the files are closed.
 */
#include "core/nets/sig_lin_csv.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/sig_lin_csv_internal.h"
#include "core/nets/sig_lin_strings.h"
#include "core/nets/sig_lin_table.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

using sln_csv::kCrLf;
using sln_csv::Printf;
using sln_csv::RowName;

constexpr char kCsvName[] = "signal-tbl.csv";
constexpr char kLogName[] = "signal-tbl.log";

std::string Utf8(int id) { return QNT_LoadString(id); }
std::string Sjis(int id) { return plat::ToSjis(QNT_LoadString(id)); }

EnvironTable* Env(DDMContext* ctx) { return ctx ? DDM_Open_EnvironTable(ctx) : nullptr; }

plat::FileDialogCall CsvDialog(DDMContext* ctx, plat::Hwnd owner, plat::FileDialogKind kind, int titleId) {
  plat::FileDialogCall call;
  call.kind = kind;
  call.owner = owner;
  call.title = Utf8(titleId);
  call.filters = {{Utf8(kStrSlnCsvFilter), "*.csv"}};
  call.defaultExt = "csv";
  // Without an environment table or path file the folder stays as FileDialogCall sets it.
  if (EnvPathFile* pf = ENV_GetPCBpathfile(Env(ctx))) call.folder = pf->folder;
  call.name = kCsvName;
  return call;
}

// The folder part of a stored path, with its backslash.
std::string FolderOf(const std::string& path) {
  // "C:\work\a.csv" gives "C:\work\"; a path with no backslash gives an empty string, which leaves
  // the log name without a folder.
  const size_t at = path.rfind('\\');
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// Writes and closes; the errno of the first failure, or 0.
int WriteAndClose(std::FILE* f, const std::string& bytes) {
  int error = 0;
  // EIO stands in when errno is 0, so a failure can never be returned as 0, which means success.
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = errno ? errno : EIO;
  // The close runs even after a failed write, to release the file, and is checked because buffered
  // bytes may only reach the disk here.
  if (std::fclose(f) != 0 && !error) error = errno ? errno : EIO;
  return error;
}

// A name as a field: quoted where "," or "$" would end it early or a leading
// quote would be taken for quoting, else as it is.
std::string NameField(const std::string& name) {
  // Searching byte by byte is enough in CP932, whose second bytes start at 0x40, above all three
  // characters. A quote further inside a name needs no quoting, since the reader treats only a
  // leading one as special: A"B stays as it is, while A,B becomes "A,B".
  if (name.find_first_of(",$") == std::string::npos && (name.empty() || name[0] != '"')) return name;
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// The log file written a line at a time; the errno of the first failure, or 0.
struct LogFile {
  // The first error sticks: later lines are dropped, yet the reading that produces them goes on.
  // Close must be called exactly once, as it also releases the file.
  std::FILE* f;
  int error = 0;
  void Write(std::string_view line) {
    if (!error && std::fwrite(line.data(), 1, line.size(), f) != line.size()) error = errno ? errno : EIO;
  }
  int Close() {
    if (std::fclose(f) != 0 && !error) error = errno ? errno : EIO;
    return error;
  }
};

}  // namespace

std::string SLN_CsvBytes(const SigLinDlgTable* table, const char* designName, const std::tm& when) {
  std::string out = Sjis(kStrSlnCsvHead1) + kCrLf;
  // The format comes from the string table, so its specifiers must match one string followed by
  // six ints.
  out += Printf(Sjis(kStrSlnCsvHead2), designName ? designName : "", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  // The first of these ends the second head line; the other two are the empty third and fourth.
  out += kCrLf;
  out += kCrLf;
  out += kCrLf;
  out += Sjis(kStrSlnCsvHead5) + kCrLf;
  for (int32_t i = 0; table && i < table->count; ++i) {
    const SigLinDlgRow& r = table->rows[i];
    // The column order must match the reader's field numbers 0 to 6. The comma after the colour is
    // needed too, because the reader stores a field only on reaching its comma: GND,3,2,5,1,0,7,$
    // is a whole row.
    out += Printf(std::string("%s,%d,%d,%d,%d,%d,%d,"), NameField(RowName(r)).c_str(), int(r.ratsLevel), r.ratsLineNo,
                  r.routeLineNo, r.ruleNo, r.lock, int(r.colour));
    out += "$";
    out += kCrLf;
  }
  return out;
}

int SLN_CsvOutput(DDMContext* ctx, plat::Hwnd owner, const SigLinDlgTable* table) {
  plat::FileDialogCall call = CsvDialog(ctx, owner, plat::FileDialogKind::Save, kStrSlnOutTitle);
  const std::string path = plat::RunFileDialog(call);
  if (path.empty()) return 0;
  // Binary mode keeps the CR LF pairs as built. Opening empties an existing file, so a write that
  // fails later does not bring the old contents back.
  std::FILE* f = std::fopen(plat::NativePath(path).c_str(), "wb");
  if (!f) {
    ErrMsgFormat(owner, errno, Utf8(kStrSlnSaveCaption).c_str());
    return 0;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const char* name = ENV_GetPCBfilename(Env(ctx));
  if (const int error = WriteAndClose(f, SLN_CsvBytes(table, name, local))) {
    ErrMsgFormat(owner, error, Utf8(kStrSlnSaveCaption).c_str());
    return 0;
  }
  plat::MessageBox(owner, Utf8(kStrSlnCsvWritten), Utf8(kStrSlnCaption), plat::MB_OK);
  return 1;
}

int SLN_CsvInput(DDMContext* ctx, plat::Hwnd owner, SigLinDlgTable* table) {
  plat::FileDialogCall call = CsvDialog(ctx, owner, plat::FileDialogKind::Open, kStrSlnInTitle);
  const std::string path = plat::RunFileDialog(call);
  if (path.empty()) return 0;
  std::FILE* csv = std::fopen(plat::NativePath(path).c_str(), "rb");
  if (!csv) {
    ErrMsgFormat(owner, errno, Utf8(kStrSlnReadCaption).c_str());
    return 0;
  }
  const std::string logPath = FolderOf(path) + kLogName;
  // The log is opened after the CSV, so a CSV that cannot be opened leaves an earlier log
  // untouched.
  LogFile log{std::fopen(plat::NativePath(logPath).c_str(), "wb")};
  if (!log.f) {
    ErrMsgFormat(owner, errno, Utf8(kStrSlnLogCaption).c_str());
    std::fclose(csv);
    return 0;
  }
  SlnCsvLimits limits;
  limits.lineRows = SLN_LineRowsInUse(ctx);
  limits.rules = SLN_RulesInUse(ctx);
  limits.isRatsLevel = [ctx](int16_t k) { return SLN_IsRatsLevel(ctx, k); };
  const SlnCsvRead read = SLN_CsvRead(
      table, [csv](char* into, size_t room) { return std::fread(into, 1, room, csv); }, limits,
      [&log](std::string_view line) { log.Write(line); });
  // This has to be asked before the close. The reader takes a count of 0 as the end of input, so a
  // read error looks like a normal end to it.
  const bool readFailed = std::ferror(csv) != 0;
  std::fclose(csv);
  if (const int closeError = log.Close())
    ErrMsgFormat(owner, closeError, Utf8(read.aborted ? kStrSlnErrorLogCaption : kStrSlnDataCaption).c_str());
  // An abort still returns 1, as rows before the over-long field may already have changed.
  if (read.aborted) {
    plat::MessageBox(owner, Printf(Utf8(kStrSlnAborted), read.abortLine), Utf8(kStrSlnCaption), plat::MB_OK);
    return 1;
  }
  // Rows read before the failure keep their values, as after an abort.
  if (readFailed) {
    ErrMsgFormat(owner, EIO, Utf8(kStrSlnReadCaption).c_str());
    return 1;
  }
  plat::MessageBox(owner, Utf8(kStrSlnCsvRead), Utf8(kStrSlnDataCaption), plat::MB_OK);
  if (read.logged)
    plat::MessageBox(owner, Printf(Utf8(kStrSlnSeeLog), plat::DisplayPath(logPath).c_str()), Utf8(kStrSlnCsvReadCaption),
                     plat::MB_OK);
  return 1;
}
