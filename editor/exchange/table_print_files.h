// What the table output and the tester data share: their file names, a
// formatted text, and an output file created anew that remembers why it
// failed.
#pragma once
#include <cstdio>
#include <string>

// printf into a string.
std::string TablePrint_Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The table file name: base and the kind's extension (kinds 0-11 as the
// table output lists them, 1000 ".TPW"); any other kind gives false and out
// untouched.
bool TableFileName(const std::string& base, std::string* out, int kind);
// The path cut at the first "." of its file-name part (after the last "\"
// or ":"); dots in folder names stay. CP932-aware.
std::string FileNameNoExt(const std::string& source);
// What follows the last "\" or ":" of the path, all of it without either.
std::string PathFileNamePart(const std::string& path);

// An output file at a stored (Windows-form) path, created anew on Open.
class TablePrintFile {
 public:
  explicit TablePrintFile(std::string storedPath) : path_(std::move(storedPath)) {}
  TablePrintFile(const TablePrintFile&) = delete;
  TablePrintFile& operator=(const TablePrintFile&) = delete;
  ~TablePrintFile();
  bool Open();
  // Writes every byte or fails.
  bool Write(const std::string& bytes);
  bool Close();
  // The system's text of the first failure.
  const std::string& ErrorText() const { return error_; }

 private:
  void Fail();
  std::string path_;
  std::FILE* f_ = nullptr;
  std::string error_;
};
