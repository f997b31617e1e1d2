// The small text parameter files of the option dialogs: Shift-JIS, one value a
// line, a header line with the time of writing, numbered sections and an end
// marker (each dialog gives its own texts). Lines end in CR LF; a file is
// replaced whole, so a failed save leaves the old one as it was.
//
// Messages: question 2001 before overwriting, 2101 (cannot create), 2102
// (write failed), 2103 (cannot open for reading), 2104 (read failed) and
// 2105 (file ends before its end marker), each with the file's path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zev {

// A header line: 'pattern' (strftime's %Y %m %d %H %M, "%%" for a '%') filled
// with the clock's local time, e.g. "// %Y/%m/%d %H:%M".
std::string OptionTimeLine(const char* pattern);

// The number at the start of a line as the C library reads it (blanks, an
// optional sign, digits up to the first other character; none give 0),
// saturated to the 32-bit range the files' values have.
int32_t OptionNumber(std::string_view line);
// A 16-bit field keeps the low 16 bits of the number.
inline int16_t OptionLow16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Copies a Shift-JIS text into a zero-ended field of 'size' bytes: cut to at
// most size - 1 bytes without splitting a double-byte character, the rest of
// the field zeroed.
void OptionCopyText(char* field, size_t size, std::string_view text);

class OptionFileWriter {
 public:
  enum Result { kSaved, kDeclined, kFailed };

  // Appends one line (Shift-JIS text, no line end).
  void Line(std::string_view text);
  // Appends a value in plain signed decimal.
  void Number(int32_t value);
  // The file's text so far, lines ended by LF.
  const std::string& Text() const { return text_; }

  // Writes the file at a stored path (Shift-JIS, Windows form). An existing
  // file is replaced only after Yes to 2001 (No: kDeclined, nothing shown or
  // written); 2101 or 2102 with the path on failure (kFailed).
  Result Save(std::string_view storedPath) const;

 private:
  std::string text_;
};

class OptionFileReader {
 public:
  // Reads the file at a stored path: 0, or 1 when it cannot be opened (2103
  // with the path is shown unless 'quiet').
  int Open(std::string_view storedPath, bool quiet = false);

  // The next whole line without its line end (cut at a CR). At the end of the
  // file, after a read error, and for a last line without a line end, the
  // line reads empty and AtEnd() turns true.
  std::string Line();
  // The next line as a number (OptionNumber).
  int32_t Number() { return OptionNumber(Line()); }

  bool AtEnd() const { return atEnd_; }
  bool ReadFailed() const { return readFailed_; }
  // The check after a section: 0 when reading may go on; else 2104 (read
  // error) or 2105 (end reached) with the path is shown and -1 given.
  int CheckSection() const;
  // 2105 with the path: the file does not have the form its reader expects.
  void ReportBadFormat() const;

 private:
  std::string path_;  // as shown in messages
  std::string text_;
  size_t pos_ = 0;
  bool atEnd_ = false;
  bool readFailed_ = false;
};

}  // namespace zev
