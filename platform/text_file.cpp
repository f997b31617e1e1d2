// Text-mode reading and writing of files (CR LF line ends, 0x1A end mark).
#include "platform/text_file.h"

#include <cerrno>

namespace plat {

// Translates between stored CR LF text and LF in memory. Both line functions and ReadTextFile draw
// on GetChar, so line ends and the end mark are handled in one place; writing goes through ToCrLf.
int TextReader::Open(const std::string& native_path) {
  Close();
  file_ = std::fopen(native_path.c_str(), "rbe");
  ended_ = false;
  return file_ ? 0 : errno;
}

void TextReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int TextReader::GetChar() {
  if (!file_ || ended_) return -1;
  int c = std::getc(file_);
  // The end is remembered, so bytes after a 0x1A stay unread on later calls.
  if (c == EOF || c == 0x1A) {
    ended_ = true;
    return -1;
  }
  if (c == '\r') {
    int next = std::getc(file_);
    if (next == '\n') return '\n';
    // The byte after a lone CR goes back to be read next: CR CR LF comes out as CR, then LF.
    if (next != EOF) std::ungetc(next, file_);
  }
  return c;
}

bool TextReader::GetLine(char* buf, size_t size) {
  if (size == 0) return false;
  size_t n = 0;
  // One byte is kept for the terminator; a longer line continues in the next call.
  while (n + 1 < size) {
    int c = GetChar();
    if (c < 0) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return n > 0;
}

bool TextReader::ReadLine(std::string* line) {
  line->clear();
  int c = GetChar();
  if (c < 0) return false;
  while (c >= 0 && c != '\n') {
    *line += static_cast<char>(c);
    c = GetChar();
  }
  return true;
}

int ReadTextFile(const std::string& native_path, std::string* out) {
  TextReader r;
  if (int err = r.Open(native_path)) return err;
  out->clear();
  for (int c = r.GetChar(); c >= 0; c = r.GetChar()) *out += static_cast<char>(c);
  return 0;
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // A CR already in the text is kept, so CR LF becomes CR CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

int TextWriter::Open(const std::string& native_path, bool append) {
  Close();
  error_ = 0;
  file_ = std::fopen(native_path.c_str(), append ? "abe" : "wbe");
  return file_ ? 0 : errno;
}

bool TextWriter::Write(std::string_view text) {
  if (!file_) return false;
  std::string bytes = ToCrLf(text);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    if (!error_) error_ = errno ? errno : EIO;
    return false;
  }
  return true;
}

int TextWriter::Close() {
  if (!file_) return error_;
  // fclose flushes buffered bytes, so a full disk may show up only here.
  if (std::fclose(file_) != 0 && !error_) error_ = errno ? errno : EIO;
  file_ = nullptr;
  int err = error_;
  error_ = 0;
  return err;
}

}  // namespace plat
