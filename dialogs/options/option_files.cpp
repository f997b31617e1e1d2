// The option dialogs' parameter files.
#include "dialogs/options/option_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>

#include "core/db/pages/file_exist.h"
#include "dialogs/tables/zev_message.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "platform/text_file.h"

namespace zev {

std::string OptionTimeLine(const char* pattern) {
  const std::tm now = plat::ClockLocalTime();
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, pattern, &now);
  return std::string(buf, n);
}

int32_t OptionNumber(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  int64_t v = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    v = v * 10 + (line[i] - '0');
    if (v > int64_t{INT32_MAX} + 1) v = int64_t{INT32_MAX} + 1;  // saturated; more digits change nothing
  }
  if (negative) return static_cast<int32_t>(-v);
  return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

void OptionCopyText(char* field, size_t size, std::string_view text) {
  if (size == 0) return;
  size_t n = 0;
  while (n < text.size()) {
    const size_t len = plat::SjisIsLeadByte(static_cast<unsigned char>(text[n])) ? 2 : 1;
    if (n + len > size - 1 || n + len > text.size()) break;
    n += len;
  }
  text.copy(field, n);
  std::fill(field + n, field + size, '\0');
}

void OptionFileWriter::Line(std::string_view text) {
  text_.append(text);
  text_.push_back('\n');
}

void OptionFileWriter::Number(int32_t value) { Line(std::to_string(value)); }

OptionFileWriter::Result OptionFileWriter::Save(std::string_view storedPath) const {
  const std::string stored(storedPath);
  const std::string shown = plat::DisplayPath(stored);
  if (FIL_IsFileExist(stored.c_str(), "", "") && ZevMessage(kMsgOverwrite, shown) != plat::IDYES) return kDeclined;
  const std::string native = plat::ResolveExisting(plat::NativePath(stored));
  // The parameter files' default folder (the template folder) does not exist
  // on a fresh install: registering into it makes it rather than failing.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(native).parent_path();
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
  std::string tmp;
  const int fd = plat::os::CreateTempBeside(native, &tmp);
  if (fd < 0) {
    ZevMessage(kMsgOpenWrite, shown);
    return kFailed;
  }
  const std::string bytes = plat::ToCrLf(text_);
  const bool written = plat::os::Write(fd, bytes.data(), bytes.size()) == static_cast<long long>(bytes.size());
  if (!plat::os::SyncAndClose(fd) || !written || !plat::os::RenameOver(tmp, native)) {
    plat::os::Unlink(tmp);
    ZevMessage(kMsgWriteError, shown);
    return kFailed;
  }
  return kSaved;
}

int OptionFileReader::Open(std::string_view storedPath, bool quiet) {
  const std::string stored(storedPath);
  path_ = plat::DisplayPath(stored);
  text_.clear();
  pos_ = 0;
  atEnd_ = readFailed_ = false;
  const std::string native = plat::ResolveExisting(plat::NativePath(stored));
  const int fd = plat::os::OpenRead(native);
  if (fd < 0) {
    if (!quiet) ZevMessage(kMsgOpenRead, path_);
    return 1;
  }
  plat::os::CloseFile(fd);
  // The text-mode reader does not tell a read error from the end of the file,
  // so the raw read decides that first. Opened but not readable (a folder, an
  // I/O error): every line reads empty and the first check reports the error.
  std::string raw;
  if (!plat::os::ReadWholeFile(native, &raw) || plat::ReadTextFile(native, &text_) != 0) {
    text_.clear();
    readFailed_ = true;
  }
  return 0;
}

std::string OptionFileReader::Line() {
  if (readFailed_ || pos_ >= text_.size()) {
    atEnd_ = true;
    return {};
  }
  const size_t lf = text_.find('\n', pos_);
  if (lf == std::string::npos) {
    // A last line without its line end counts as the end of the file.
    pos_ = text_.size();
    atEnd_ = true;
    return {};
  }
  std::string line = text_.substr(pos_, lf - pos_);
  pos_ = lf + 1;
  if (const size_t cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
  return line;
}

int OptionFileReader::CheckSection() const {
  if (readFailed_) {
    ZevMessage(kMsgReadError, path_);
    return -1;
  }
  if (atEnd_) {
    ReportBadFormat();
    return -1;
  }
  return 0;
}

void OptionFileReader::ReportBadFormat() const { ZevMessage(kMsgBadFormat, path_); }

}  // namespace zev
