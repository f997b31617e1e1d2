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
#include "core/nets/sig_lin_strings.h"
#include "core/nets/sig_lin_table.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr size_t kFieldBufferBytes = 2006;
constexpr size_t kNameMaxBytes = 2000;
constexpr size_t kNumberMaxBytes = 4;
constexpr size_t kLockMaxBytes = 2;
constexpr size_t kColourMaxBytes = 3;
constexpr char kCsvName[] = "signal-tbl.csv";
constexpr char kLogName[] = "signal-tbl.log";

std::string Utf8(int id) { return QNT_LoadString(id); }
std::string Sjis(int id) { return plat::ToSjis(QNT_LoadString(id)); }

// printf into a string of the length the text needs.
template <typename... Args>
std::string Printf(const std::string& fmt, Args... args) {
  const int n = std::snprintf(nullptr, 0, fmt.c_str(), args...);
  if (n <= 0) return {};
  std::string out(size_t(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt.c_str(), args...);
  out.resize(size_t(n));
  return out;
}

std::string RowName(const SigLinDlgRow& r) { return std::string(r.netName, strnlen(r.netName, sizeof r.netName)); }

class Reader {
 public:
  Reader(SigLinDlgTable* t, const SlnCsvLimits& limits) : table_(t), limits_(limits) {}

  SlnCsvRead Run(std::string_view bytes) {
    for (const char b : bytes) {
      if (b == '\r' || b == '\n' || b == '$') {
        buf_.clear();
        field_ = 0;
        row_ = nullptr;
      } else if (b == ',') {
        Field();
        if (out_.aborted) break;
        buf_.clear();
        ++field_;
      } else {
        buf_.push_back(b);
        if (buf_.size() >= kFieldBufferBytes) Abort();
      }
      if (out_.aborted) break;
    }
    return std::move(out_);
  }

 private:
  void Abort() {
    out_.aborted = true;
    out_.abortLine = line_;
    out_.log += Printf(Sjis(kStrSlnAborted), line_);
  }
  void Log(int id, const std::string& name) {
    out_.log += Printf(Sjis(id), name.c_str(), kCrLf);
    out_.logged = true;
  }
  bool TooLong(size_t max) {
    if (buf_.size() <= max) return false;
    Abort();
    return true;
  }
  SigLinDlgRow* Find(const std::string& name) {
    for (int32_t i = 0; table_ && i < table_->count; ++i)
      if (RowName(table_->rows[i]) == name) return &table_->rows[i];
    return nullptr;
  }
  // A value within 1..max is stored, 0 ignored, any other logged.
  void Ranged(int32_t* into, int32_t max, int logId) {
    if (TooLong(kNumberMaxBytes)) return;
    const int32_t v = std::atoi(buf_.c_str());
    if (v >= 1 && v <= max) *into = v;
    else if (v != 0) Log(logId, RowName(*row_));
  }
  void Field() {
    if (field_ == 0) ++line_;  // lines are counted by their first comma
    if (buf_.empty() || buf_[0] == '\0') return;
    if (field_ == 0) return Name();
    if (!row_) return;
    switch (field_) {
      case 1: {
        if (TooLong(kNumberMaxBytes)) return;
        const int32_t v = std::atoi(buf_.c_str());
        if (v < 1) return;
        if (limits_.isRatsLevel && limits_.isRatsLevel(int16_t(v))) row_->ratsLevel = int16_t(v);
        else Log(kStrSlnLogNotRats, RowName(*row_));
        return;
      }
      case 2: return Ranged(&row_->ratsLineNo, limits_.lineRows, kStrSlnLogRatsLine);
      case 3: return Ranged(&row_->routeLineNo, limits_.lineRows, kStrSlnLogRouteLine);
      case 4: return Ranged(&row_->ruleNo, limits_.rules, kStrSlnLogRule);
      case 5:
        if (!TooLong(kLockMaxBytes)) row_->lock = std::atoi(buf_.c_str());
        return;
      case 6:
        if (!TooLong(kColourMaxBytes)) row_->colour = uint16_t(std::atoi(buf_.c_str()));
        row_ = nullptr;
        return;
      default: return;
    }
  }
  void Name() {
    if (buf_[0] == '#') return;
    if (TooLong(kNameMaxBytes)) return;
    row_ = Find(buf_);
    if (!row_) Log(kStrSlnLogUnknownNet, buf_);
  }

  SigLinDlgTable* table_;
  const SlnCsvLimits& limits_;
  SlnCsvRead out_;
  std::string buf_;
  int field_ = 0;
  int32_t line_ = 0;
  SigLinDlgRow* row_ = nullptr;
};

EnvironTable* Env(DDMContext* ctx) { return ctx ? DDM_Open_EnvironTable(ctx) : nullptr; }

plat::FileDialogCall CsvDialog(DDMContext* ctx, plat::Hwnd owner, plat::FileDialogKind kind, int titleId) {
  plat::FileDialogCall call;
  call.kind = kind;
  call.owner = owner;
  call.title = Utf8(titleId);
  call.filters = {{Utf8(kStrSlnCsvFilter), "*.csv"}};
  call.defaultExt = "csv";
  if (EnvPathFile* pf = ENV_GetPCBpathfile(Env(ctx))) call.folder = pf->folder;
  call.name = kCsvName;
  return call;
}

// The folder part of a stored path, with its backslash.
std::string FolderOf(const std::string& path) {
  const size_t at = path.rfind('\\');
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

bool ReadAll(const std::string& path, std::string* out, int* error) {
  std::FILE* f = std::fopen(plat::NativePath(path).c_str(), "rb");
  if (!f) {
    *error = errno;
    return false;
  }
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out->append(chunk, n);
  const bool failed = std::ferror(f) != 0;
  *error = failed ? EIO : 0;
  std::fclose(f);
  return !failed;
}

// Writes and closes; the errno of the first failure, or 0.
int WriteAndClose(std::FILE* f, const std::string& bytes) {
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = errno ? errno : EIO;
  if (std::fclose(f) != 0 && !error) error = errno ? errno : EIO;
  return error;
}

}  // namespace

std::string SLN_CsvBytes(const SigLinDlgTable* table, const char* designName, const std::tm& when) {
  std::string out = Sjis(kStrSlnCsvHead1) + kCrLf;
  out += Printf(Sjis(kStrSlnCsvHead2), designName ? designName : "", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  out += kCrLf;
  out += kCrLf;
  out += kCrLf;
  out += Sjis(kStrSlnCsvHead5) + kCrLf;
  for (int32_t i = 0; table && i < table->count; ++i) {
    const SigLinDlgRow& r = table->rows[i];
    out += Printf(std::string("%s,%d,%d,%d,%d,%d,%d,"), RowName(r).c_str(), int(r.ratsLevel), r.ratsLineNo,
                  r.routeLineNo, r.ruleNo, r.lock, int(r.colour));
    out += "$";
    out += kCrLf;
  }
  return out;
}

SlnCsvRead SLN_CsvRead(SigLinDlgTable* table, std::string_view bytes, const SlnCsvLimits& limits) {
  return Reader(table, limits).Run(bytes);
}

int SLN_CsvOutput(DDMContext* ctx, plat::Hwnd owner, const SigLinDlgTable* table) {
  plat::FileDialogCall call = CsvDialog(ctx, owner, plat::FileDialogKind::Save, kStrSlnOutTitle);
  const std::string path = plat::RunFileDialog(call);
  if (path.empty()) return 0;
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
  std::string bytes;
  int error = 0;
  if (!ReadAll(path, &bytes, &error)) {
    ErrMsgFormat(owner, error, Utf8(kStrSlnReadCaption).c_str());
    return 0;
  }
  const std::string logPath = FolderOf(path) + kLogName;
  std::FILE* log = std::fopen(plat::NativePath(logPath).c_str(), "wb");
  if (!log) {
    ErrMsgFormat(owner, errno, Utf8(kStrSlnLogCaption).c_str());
    return 0;
  }
  SlnCsvLimits limits;
  limits.lineRows = SLN_LineRowsInUse();
  limits.rules = SLN_RulesInUse(ctx);
  limits.isRatsLevel = [ctx](int16_t k) { return SLN_IsRatsLevel(ctx, k); };
  const SlnCsvRead read = SLN_CsvRead(table, bytes, limits);
  if (const int closeError = WriteAndClose(log, read.log))
    ErrMsgFormat(owner, closeError, Utf8(read.aborted ? kStrSlnErrorLogCaption : kStrSlnDataCaption).c_str());
  if (read.aborted) {
    plat::MessageBox(owner, Printf(Utf8(kStrSlnAborted), read.abortLine), Utf8(kStrSlnCaption), plat::MB_OK);
    return 1;
  }
  plat::MessageBox(owner, Utf8(kStrSlnCsvRead), Utf8(kStrSlnDataCaption), plat::MB_OK);
  if (read.logged)
    plat::MessageBox(owner, Printf(Utf8(kStrSlnSeeLog), plat::DisplayPath(logPath).c_str()), Utf8(kStrSlnCsvReadCaption),
                     plat::MB_OK);
  return 1;
}
