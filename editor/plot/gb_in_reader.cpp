// The Gerber input's block reader (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The file is read through one 64 KB buffer, never a system call per
//     byte; a file that did not open reads as a failed read at once, without
//     touching a handle.
// (2) A longer end-of-block text that begins but does not complete keeps its
//     first character in the block and reads the others again, so every
//     later end-of-block text is still found.
// (3) Values are range-checked: a word that gives a number beyond the 32-bit
//     range of design units fails as an over-long word does, so no
//     conversion, inch factor or incremental sum can overflow. Codes of more
//     digits than an int16 holds saturate and match nothing.
// (4) A coordinate word that cannot be converted (too long, beyond range, or
//     broken by a letter no code starts with) ends the file with its own
//     result: keeping the earlier coordinate would draw to a point the file
//     never gave.
// (5) A byte that reads as NUL is not stored (it would end the block's text
//     early); a block that held one ends the file with its own result. NULs
//     after the last end-of-block text (padding) are lost with that tail.
// (6) The format and unit statements of a "%" section are handed to the
//     caller, which lets them override the settings: the file knows its own
//     format better than the dialog does.
#include "editor/plot/gb_in_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/text/text_values.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "platform/os_file.h"
#include "platform/paths.h"

namespace {

constexpr size_t kBufferBytes = 64 * 1024;
constexpr size_t kStatementMax = 256;  // longer "%" statements are no format statement
constexpr int kDigitsMax = 12;         // integer plus decimal digits of a word

constexpr int kNothing = -1;
constexpr int32_t kCodeMax = 32767;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int Ebcdic(uint8_t b) {
  if (b < 0x40) return kNothing;
  switch (b) {
    case 0x4B: return '.';
    case 0x4D: return '(';
    case 0x4E: return '+';
    case 0x50: return 0xD7;
    case 0x5B: return '$';
    case 0x5C: return '*';
    case 0x5D: return ')';
    case 0x60: return '-';
    case 0x61: return '/';
    case 0x6B: return ',';
    default: break;
  }
  if (b >= 0xC1 && b <= 0xC9) return 'A' + (b - 0xC1);
  if (b >= 0xD1 && b <= 0xD9) return 'J' + (b - 0xD1);
  if (b >= 0xE2 && b <= 0xE9) return 'S' + (b - 0xE2);
  if (b >= 0xF0 && b <= 0xF9) return '0' + (b - 0xF0);
  return kNothing;
}

// The block being cut: the converted characters of the file, with the
// characters of an unfinished end-of-block match read again first.
class BlockCutter {
 public:
  BlockCutter(GbInFile* file, const GbInEob* eob, int charCode, char* block, std::vector<std::string>* statements)
      : file_(file), eob_(eob), charCode_(charCode), block_(block), statements_(statements) {}

  int Run() {
    for (;;) {
      int c;
      const int got = Next(&c);
      if (got != kGbInBlockRead) return got;
      if (c == 0) {  // see note (5)
        sawNul_ = true;
        continue;
      }
      if (c == '%') {
        inSection_ = !inSection_;
        if (!inSection_) EndStatement();
        continue;
      }
      if (inSection_) {
        if (c == '*') EndStatement();
        else if (c != '\r' && c != '\n' && statement_.size() < kStatementMax) statement_ += static_cast<char>(c);
        continue;
      }
      if (eob_->length > 0 && c == static_cast<uint8_t>(eob_->text[0])) {
        const int match = MatchRest();
        if (match != kGbInBlockRead) return match;
        if (matched_) {
          block_[n_] = '\0';
          return sawNul_ ? kGbInBlockBadChar : kGbInBlockRead;
        }
      }
      if (c != '\r' && c != '\n') block_[n_++] = static_cast<char>(c);
      if (n_ >= kGbInBlockMax) {
        block_[kGbInBlockMax] = '\0';
        return kGbInBlockLong;
      }
    }
  }

 private:
  // The next character that gives something, from the queue or the file.
  int Next(int* c) {
    for (;;) {
      if (qHead_ < qTail_) {
        *c = queue_[qHead_++];
        return kGbInBlockRead;
      }
      const int b = file_->Next();
      if (b == -1) return kGbInBlockEnd;
      if (b < 0) {
        return kGbInBlockError;
      }
      *c = GbInConvChar(charCode_, static_cast<uint8_t>(b));
      if (*c != kNothing) return kGbInBlockRead;
    }
  }

  // Compares the next length - 1 bytes with the rest of the text; a byte
  // that gives nothing takes its place uncompared. On a difference the
  // characters read go back to the queue.
  int MatchRest() {
    matched_ = false;
    int read[64];
    int count = 0;
    bool equal = true;
    for (int k = 1; k < eob_->length; ++k) {
      int c;
      if (qHead_ < qTail_) {
        c = queue_[qHead_++];
      } else {
        const int b = file_->Next();
        if (b == -1) return kGbInBlockEnd;
        if (b < 0) {
          return kGbInBlockError;
        }
        c = GbInConvChar(charCode_, static_cast<uint8_t>(b));
        if (c == kNothing) continue;
        if (c == 0) {
          sawNul_ = true;
          continue;
        }
      }
      read[count++] = c;
      if (c != static_cast<uint8_t>(eob_->text[k])) equal = false;
    }
    if (equal) {
      matched_ = true;
      qHead_ = qTail_ = 0;
      return kGbInBlockRead;
    }
    // Unread: what is left of the queue stays behind the characters read.
    int rest[64];
    const int left = qTail_ - qHead_;
    std::memcpy(rest, queue_ + qHead_, sizeof(int) * static_cast<size_t>(left));
    std::memcpy(queue_, read, sizeof(int) * static_cast<size_t>(count));
    std::memcpy(queue_ + count, rest, sizeof(int) * static_cast<size_t>(left));
    qHead_ = 0;
    qTail_ = count + left;
    return kGbInBlockRead;
  }

  void EndStatement() {
    if (statements_ && !statement_.empty()) statements_->push_back(statement_);
    statement_.clear();
  }

  GbInFile* file_;
  const GbInEob* eob_;
  int charCode_;
  char* block_;
  std::vector<std::string>* statements_;
  std::string statement_;
  int n_ = 0;
  bool inSection_ = false;
  bool sawNul_ = false;
  bool matched_ = false;
  int queue_[128] = {};
  int qHead_ = 0, qTail_ = 0;
};

// The decimal digits at text[*i] as a code, saturated; *i moves past them.
int32_t Digits(const char* text, size_t* i) {
  int32_t v = 0;
  while (IsDigit(text[*i])) {
    v = v * 10 + (text[*i] - '0');
    if (v > kCodeMax) v = kCodeMax;
    ++*i;
  }
  return v;
}

bool IsCoordLetter(char c) { return c == 'X' || c == 'Y' || c == 'I' || c == 'J'; }
bool IsWordChar(char c) { return IsDigit(c) || c == '+' || c == '-'; }
bool IsStrayLetter(char c) {
  const char u = Upper(c);
  return u >= 'A' && u <= 'Z' && !IsCoordLetter(u) && u != 'D' && u != 'G' && u != 'M';
}

}  // namespace

void GbInFile::Open(plat::Hwnd owner, const char* path) {
  Close(owner);
  offset_ = 0;
  pos_ = len_ = 0;
  fd_ = plat::os::OpenRead(plat::NativePath(path ? path : ""));
  if (fd_ < 0) {
    ErrMsgFormat(owner, errno ? errno : ENOENT, EDT_LoadString(EDS_GBIN_CAPTION));
    return;
  }
  if (!buf_) buf_ = std::make_unique<uint8_t[]>(kBufferBytes);
}

void GbInFile::Close(plat::Hwnd owner) {
  if (fd_ >= 0) OutCloseReadFile(owner, fd_, 1);
  fd_ = -1;
}

int GbInFile::Refill() {
  if (fd_ < 0) return -2;
  const long long n = plat::os::ReadAt(fd_, offset_, buf_.get(), kBufferBytes);
  if (n < 0) return -2;
  if (n == 0) return -1;
  offset_ += static_cast<unsigned long long>(n);
  len_ = static_cast<size_t>(n);
  pos_ = 1;
  return buf_[0];
}

void GbInEob_Init(const GbInSet* s, GbInEob* eob) {
  std::string t;
  if (s->eobStar) t += '*';
  if (s->eobDollar) t += '$';
  if (s->eobOther) t.append(s->eobOtherText, strnlen(s->eobOtherText, sizeof s->eobOtherText));
  if (s->eobCR) t += '\r';
  if (s->eobLF) t += '\n';
  std::snprintf(eob->text, sizeof eob->text, "%s", t.c_str());
  eob->length = static_cast<int32_t>(std::strlen(eob->text));
}

int GbInConvChar(int charCode, uint8_t byte) {
  if (byte == 0x20) return kNothing;
  if (charCode == 0) return Ebcdic(byte);
  return byte & 0x7F;
}

int GbInReadBlock(GbInFile* file, const GbInEob* eob, int charCode, char* block,
                  std::vector<std::string>* statements) {
  block[0] = '\0';
  return BlockCutter(file, eob, charCode, block, statements).Run();
}

int GbInApplyStatement(GbInSet* s, const std::string& statement) {
  std::string t;
  for (const char c : statement) t += Upper(c);
  if (t == "MOMM" || t == "MOIN") {
    s->unit = t == "MOIN" ? 1 : 0;
    return 1;
  }
  // FS, zero omission (L, T or D: none), coordinates (A or I), then the
  // digits of X (those of Y are the same in every file we can read).
  if (t.size() < 4 || t.compare(0, 2, "FS") != 0) return 0;
  const size_t x = t.find('X', 2);
  if (x == std::string::npos || x + 2 >= t.size() || !IsDigit(t[x + 1]) || !IsDigit(t[x + 2])) return 0;
  const int whole = t[x + 1] - '0', decimals = t[x + 2] - '0';
  if (whole < 1 || decimals < 1 || whole + decimals > kDigitsMax) return 0;
  int16_t zeros = s->zeroSuppress, mode = s->coordMode;
  for (size_t i = 2; i < x; ++i) {
    const char c = t[i];
    if (c == 'L') zeros = 1;
    else if (c == 'T') zeros = 2;
    else if (c == 'D' && i == 2) zeros = 0;
    else if (c == 'A') mode = 0;
    else if (c == 'I') mode = 1;
  }
  s->zeroSuppress = zeros;
  s->coordMode = mode;
  s->intDigits = static_cast<int16_t>(whole);
  s->decDigits = static_cast<int16_t>(decimals);
  return 1;
}

const char* GbInLastBlock(const GbInRun& run) { return run.file.lastBlock.c_str(); }

int GbInParseBlock(GbInRun& run, GbInFile* file, GbInParam* param, const GbInEob* eob, GbInBlock* b, int creating) {
  b->gCode = b->dCode = 0;
  char block[kGbInBlockMax + 1];
  std::vector<std::string> statements;
  const int r = GbInReadBlock(file, eob, param->cur.charCode, block, &statements);
  for (const std::string& st : statements)
    if (GbInApplyStatement(&param->cur, st) && creating)
      OutSummaryAppend(
          run.out, OutFormat("ファイルのフォーマット指定[%s]に従って読み込みます。%s", st.c_str(), run.out.outEol), 0);
  // The run's step code of a block that ends the read.
  if (r == kGbInBlockLong) run.out.gbError = 1;
  if (r == kGbInBlockError) run.out.gbError = 2;
  if (r == kGbInBlockLong) return kGbInTooLong;
  if (r == kGbInBlockError) return kGbInReadFail;
  if (r == kGbInBlockBadChar) {
    run.file.lastBlock = block;
    return kGbInBadChar;
  }
  if (r == kGbInBlockEnd) std::strcpy(block, "M00");
  return GbInParseText(run, block, param, b, creating);
}

int GbInParseText(GbInRun& run, const char* text, GbInParam* param, GbInBlock* b, int creating) {
  b->gCode = b->dCode = 0;
  bool xy = false, ij = false, m = false;
  for (size_t i = 0; text[i];) {
    const char c = Upper(text[i++]);
    if (c == 'D') {
      b->dCode = Digits(text, &i);
    } else if (c == 'G') {
      b->gCode = Digits(text, &i);
      if (b->gCode == 4) {
        if (creating) OutSummaryAppend(run.out, OutFormat("コメント[%s]%s", text, run.out.outEol), 0);
        break;
      }
    } else if (IsCoordLetter(c)) {
      (c == 'X' || c == 'Y' ? xy : ij) = true;
      while (IsWordChar(text[i])) ++i;
    } else if (c == 'M') {
      m = true;
      while (IsDigit(text[i])) ++i;
    }
  }
  if ((xy || ij) && !GbInReadCoords(&param->cur, b, text)) {  // see note (4)
    run.file.lastBlock = text;
    return kGbInBadWord;
  }
  if (ij) return kGbInIJ;
  if (xy) return kGbInXY;
  return m ? kGbInMcode : kGbInNoWord;
}

int GbInReadCoords(const GbInSet* s, GbInBlock* b, const char* text) {
  b->prevX = b->curX;
  b->prevY = b->curY;
  b->arcI = b->arcJ = 0;
  for (size_t i = 0; text[i];) {
    const char c = Upper(text[i++]);
    if (!IsCoordLetter(c)) continue;
    const size_t start = i;
    while (IsWordChar(text[i])) ++i;
    // A letter no block code starts with, right after a coordinate letter or
    // its digits, is a damaged word: its digits alone would be a point the
    // file never gave.
    if (IsStrayLetter(text[i])) return 0;
    if (i == start) continue;
    // A word longer than any valid one fails without being copied.
    char word[24];
    if (i - start >= sizeof word) return 0;
    std::memcpy(word, text + start, i - start);
    word[i - start] = '\0';
    int32_t v = 0;
    if (!GbInParseNumber(s, word, &v) || !GbInInchToMm(s->unit, &v)) return 0;
    if (c == 'X' || c == 'Y') {
      int32_t& axis = c == 'X' ? b->curX : b->curY;
      if (!GbInAddPrev(s->coordMode, c == 'X' ? b->prevX : b->prevY, &v)) return 0;
      axis = v;
    } else {
      (c == 'I' ? b->arcI : b->arcJ) = v;
    }
  }
  return 1;
}

int GbInParseNumber(const GbInSet* s, const char* word, int32_t* value) {
  const int n = s->intDigits;
  const int total = s->intDigits + s->decDigits;
  if (n < 0 || s->decDigits < 0 || total <= 0 || total > kDigitsMax) return 0;
  bool negative = false;
  if (*word == '-' || *word == '+') negative = *word++ == '-';
  const size_t len = std::strlen(word);
  if (len > static_cast<size_t>(total)) return 0;
  for (size_t k = 0; k < len; ++k)
    if (!IsDigit(word[k])) return 0;
  char field[kDigitsMax];
  std::memset(field, '0', sizeof field);
  const size_t at = s->zeroSuppress == 1 ? static_cast<size_t>(total) - len : 0;
  std::memcpy(field + at, word, len);
  char number[kDigitsMax + 4];
  std::snprintf(number, sizeof number, "%.*s.%.*s", n, field, total - n, field + n);
  double v = AtofRounded(number);
  if (negative) v = -v;
  v *= 100000.0;
  if (v >= 2147483648.0 || v <= -2147483648.0) return 0;
  *value = static_cast<int32_t>(v);
  return 1;
}

int GbInInchToMm(int unit, int32_t* value) {
  if (unit != 1) return 1;
  const double v = *value * 25.4;
  if (v >= 2147483648.0 || v <= -2147483648.0) return 0;
  *value = static_cast<int32_t>(v);
  return 1;
}

int GbInAddPrev(int coordMode, int32_t previous, int32_t* value) {
  if (coordMode != 1) return 1;
  // Symmetric range: a point must stay negatable by the mirror and rotation.
  const int64_t v = int64_t{*value} + previous;
  if (v > INT32_MAX || v < -INT32_MAX) return 0;
  *value = static_cast<int32_t>(v);
  return 1;
}
