// Text files as a Windows C run-time's text mode reads and writes them (the
// stored text files keep that form).
//
// Reading: CR LF is read as LF (a lone CR stays), and the byte 0x1A ends the
// file. Writing: every LF is written as CR LF. Bytes are passed through
// unchanged otherwise (texts stay CP932).
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

class TextReader {
 public:
  TextReader() = default;
  ~TextReader() { Close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens a file by its native path: 0, or the errno of the failure.
  int Open(const std::string& native_path);
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

  // The next character as 0..255, or -1 at the end.
  int GetChar();
  // Like fgets: reads up to size - 1 characters, stopping after a '\n', and
  // terminates them; false when the end came before any character.
  bool GetLine(char* buf, size_t size);
  // The next line without its '\n'; false at the end. A last line without a
  // '\n' is still a line.
  bool ReadLine(std::string* line);

 private:
  std::FILE* file_ = nullptr;
  bool ended_ = false;
};

// Reads a whole file in text mode: 0, or the errno of the failure.
int ReadTextFile(const std::string& native_path, std::string* out);

// The text with every LF written as CR LF.
std::string ToCrLf(std::string_view text);

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter() { Close(); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates (or truncates, or with 'append' extends) the file: 0 or errno.
  int Open(const std::string& native_path, bool append = false);
  bool IsOpen() const { return file_ != nullptr; }
  // Writes the text, LF as CR LF; false when the write failed.
  bool Write(std::string_view text);
  // Closes the file: 0, or the errno of the first failed write or of the close.
  int Close();

 private:
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

}  // namespace plat
