// The design rule check's report file as the error pick reads it: its name
// from the check parameters, opening it for reading, reading it line by line
// or entry by entry, closing it, and the text of one error mark. The line
// reader also serves the error-file list.
#pragma once
#include <cstdint>

#include "editor/shell/byte_lines.h"
#include "platform/msgbox.h"

struct QNFigRec;

// A file opened for reading (fd) and where reading stands.
struct DrcErrFile : ByteLines {};

// The name of a file to open: folder and name joined (stored, CP932 form),
// the desired access and the creation disposition of the stored record.
struct DrcErrFileDef {
  char folder[260];
  char name[260];
  int32_t access;
  int32_t disposition;
};

// The longest entry the mark lookup reads; its text buffer holds one more.
inline constexpr int kDrcErrEntryChars = 255;

// Error mark classes: the status bits under the mark bit.
enum : uint32_t {
  kDrcMarkListed = 0x80000u,
  kDrcMarkBroken = 0x82000u,
  kDrcMarkUnconnected = 0x84000u,
  kDrcMarkSection = 0x86000u,
};

// The report's name: folder empty, name the path of the check parameters'
// first output slot (empty without parameters). The access fields are
// cleared, left to the caller.
void DrcErrFile_Name(DrcErrFileDef* def);
// Opens the folder + name for reading, an existing file only: nothing is
// ever created or written whatever access the record asks. Null after the
// system's text of the failure.
DrcErrFile* DrcErrFile_Open(plat::Hwnd owner, DrcErrFileDef def);
// Closes and frees the file: 1, 0 after the system's text of a failing
// close. A null file gives 1.
int DrcErrFile_Close(plat::Hwnd owner, DrcErrFile* file);
// Back to the start of the file.
void DrcErrFile_Rewind(DrcErrFile* file);

// Reads one line into buffer (room for maxLength + 1 bytes): a line feed ends
// it and is not kept; at maxLength characters the line ends there. The count
// stored; -1 at the end of the file (what was read of an unterminated last
// line stays in the buffer); -2 after the system's text of a read error.
int DrcErrFile_ReadLine(plat::Hwnd owner, DrcErrFile* file, int maxLength, char* buffer);
// The same with ";" also ending the field (and not kept).
int DrcErrFile_ReadField(plat::Hwnd owner, DrcErrFile* file, int maxLength, char* buffer);

// The number of an entry: its first five characters, leading blanks
// skipped, the digits up to the first other character; 0 without digits.
int32_t DrcErrEntryNumber(const char* entry);

// The text of the mark (a record whose status carries the mark bit) into
// text (room for 256 bytes, CP932 like the report): the fixed texts of the
// unconnected and broken classes; for the listed classes the report's entry
// whose number equals the mark's error number (offset 38), read from the
// start of the file, entries of the marked class counting only after the
// "@h" entry. The length in bytes;
// 0 for a class without text; -1 when the file ended first (the last entry
// read stays in text); -2 on a read error.
int DrcErrMarkText(plat::Hwnd owner, DrcErrFile* file, const QNFigRec& mark, char* text);
