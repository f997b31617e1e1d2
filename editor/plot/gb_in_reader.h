// The Gerber input's block reader: the file read through one buffer, bytes
// converted from ASCII or EBCDIC, blocks cut at the end-of-block text with
// "%" sections skipped, and a block's codes and fixed-digit coordinate words
// turned into design units by the file's settings.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/options/gb_in_param.h"
#include "editor/plot/gb_in_dcodes.h"
#include "platform/msgbox.h"

constexpr int kGbInBlockMax = 100;  // a block of this many characters is too long

// The end-of-block text of the file being read.
struct GbInEob {
  char text[64];
  int32_t length;
};

// An input file read through one buffer. A file that failed to open reads
// as a failed read at once.
class GbInFile {
 public:
  // Opens the existing file at the stored path; on failure the system's
  // text is shown with the caption "ガーバーイン" and the file stays closed.
  void Open(plat::Hwnd owner, const char* path);
  void Close(plat::Hwnd owner);
  bool IsOpen() const { return fd_ >= 0; }
  // The next byte 0..255, -1 at the end, -2 when the read failed.
  int Next() {
    if (pos_ < len_) return buf_[pos_++];
    return Refill();
  }

 private:
  int Refill();
  int fd_ = -1;
  unsigned long long offset_ = 0;
  std::unique_ptr<uint8_t[]> buf_;
  size_t pos_ = 0, len_ = 0;
};

// Results of GbInReadBlock.
// kGbInBlockBadChar: the block held a byte that reads as NUL.
enum : int { kGbInBlockRead = 0, kGbInBlockEnd = 1, kGbInBlockLong = 2, kGbInBlockError = 3, kGbInBlockBadChar = 4 };
// Results of GbInParseBlock.
enum : int {
  kGbInNoWord = 0,
  kGbInMcode = 200,
  kGbInXY = 1000,
  kGbInIJ = 1500,
  kGbInTooLong = 300,
  kGbInReadFail = 301,
  kGbInNoArcCode = 303,
  kGbInBadWord = 304,  // a coordinate word the format cannot convert
  kGbInBadChar = 305,  // a block holding a NUL byte
};

void GbInEob_Init(const GbInSet* set, GbInEob* eob);
// The character of the byte, or -1 when it gives nothing.
int GbInConvChar(int charCode, uint8_t byte);
// Reads one block into block (room for kGbInBlockMax + 1): a result above.
// The statements of the "%" sections passed on the way ("FSLAX34Y34",
// "MOMM"; each without its "*") go to statements when it is given.
int GbInReadBlock(GbInFile* file, const GbInEob* eob, int charCode, char* block,
                  std::vector<std::string>* statements = nullptr);
// Takes a format ("FS...") or unit ("MO...") statement of the file into the
// settings: 1 when it was one and could be read, else 0 (nothing changes).
int GbInApplyStatement(GbInSet* set, const std::string& statement);

// The codes and points of one block.
struct GbInBlock {
  int32_t gCode = 0, dCode = 0;
  int32_t prevX = 0, prevY = 0;
  int32_t curX = 0, curY = 0;
  int32_t arcI = 0, arcJ = 0;
};
// Reads and parses the next block; a result above. The comment of a G04
// block goes to the summary in the creation pass, and so does each format or
// unit statement of the file, which the settings take from there on. After
// kGbInBadWord or kGbInBadChar the block's text is in GbInLastBlock(run); a
// block too long or a failed read sets the run's step code (1, 2).
int GbInParseBlock(GbInRun& run, GbInFile* file, GbInParam* param, const GbInEob* eob, GbInBlock* b, int creating);
const char* GbInLastBlock(const GbInRun& run);
// Parses a block's text (used for the end of the file too).
int GbInParseText(GbInRun& run, const char* text, GbInParam* param, GbInBlock* b, int creating);
// 1, or 0 when a coordinate word cannot be converted (its value and those of
// the words after it stay).
int GbInReadCoords(const GbInSet* set, GbInBlock* b, const char* text);
// 1 with the value of the word in design units, or 0.
int GbInParseNumber(const GbInSet* set, const char* word, int32_t* value);
// The value in mm of a value in the unit; 0 when it leaves the 32-bit range.
int GbInInchToMm(int unit, int32_t* value);
// The value plus the previous one in incremental mode; 0 when out of range.
int GbInAddPrev(int coordMode, int32_t previous, int32_t* value);
