// File names of the table output, and its output file.
#include "editor/exchange/table_print_files.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Builds and splits the stored paths of the output and wraps the C file calls. NameStart alone
// decides where a file name begins, and both path functions rely on it. A TablePrintFile goes
// through Open, Write and Close in that order, and keeps the text of its first failure.
const char* const kExtensions[12] = {".LVL", ".HLL", ".KSL", ".VAL", ".DVL", ".VLL",
                                     ".LLL", ".PLL", ".TLL", ".HL2", ".KS2", ".VA2"};

// The byte after the last "\" or ":" of the path, skipping trail bytes.
size_t NameStart(const std::string& s) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // In CP932 a trail byte can equal "\": 表 is 95 5C. Stepping over both bytes keeps it from
    // ending a folder.
    if (plat::SjisIsLeadByte(c) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == ':') start = i + 1;
  }
  return start;
}

}  // namespace

std::string TablePrint_Format(const char* format, ...) {
  va_list a;
  va_start(a, format);
  // The measuring pass uses up its argument list, so the writing pass needs a copy.
  va_list b;
  va_copy(b, a);
  const int n = std::vsnprintf(nullptr, 0, format, a);
  va_end(a);
  std::string out(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, b);
  va_end(b);
  return out;
}

bool TableFileName(const std::string& base, std::string* out, int kind) {
  if (kind == 1000) {
    *out = base + ".TPW";
    return true;
  }
  if (kind < 0 || kind > 11) return false;
  *out = base + kExtensions[kind];
  return true;
}

std::string FileNameNoExt(const std::string& source) {
  // "C:\my.dir\board.v2.brd" becomes "C:\my.dir\board".
  const size_t dot = source.find('.', NameStart(source));
  // A trail byte is never '.', so the first '.' byte is a dot.
  return dot == std::string::npos ? source : source.substr(0, dot);
}

std::string PathFileNamePart(const std::string& path) { return path.substr(NameStart(path)); }

TablePrintFile::~TablePrintFile() {
  if (f_) std::fclose(f_);
}

void TablePrintFile::Fail() {
  // With errno still 0, EIO stands in, so the text names an error.
  if (error_.empty()) error_ = std::strerror(errno ? errno : EIO);
}

bool TablePrintFile::Open() {
  errno = 0;
  f_ = std::fopen(plat::NativePath(path_).c_str(), "wb");
  if (!f_) Fail();
  return f_ != nullptr;
}

bool TablePrintFile::Write(const std::string& bytes) {
  errno = 0;
  if (!f_) return false;
  // Flushing makes a full disk show up here and not first in Close.
  if (std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size() && std::fflush(f_) == 0) return true;
  Fail();
  return false;
}

bool TablePrintFile::Close() {
  if (!f_) return error_.empty();
  errno = 0;
  const bool ok = std::fclose(f_) == 0;
  // Cleared so the destructor does not close it again.
  f_ = nullptr;
  if (!ok) Fail();
  return ok && error_.empty();
}
