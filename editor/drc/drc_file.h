// The text-file services of the design rule check: the report ".drc", the
// fill logs, and the files of the DXF and IDF writers and the fill commands'
// plane check. A file is opened for one addition and closed again, so the file
// on disk is complete after every line even when a run stops later.
//
// Paths are stored-form (CP932, Windows form) and go through plat::NativePath.
// Every write goes to the end of the file, whatever the position, and writes
// the bytes as given (no line-end translation).
#pragma once
#include <cstddef>

#include "platform/msgbox.h"

// An open file; null is "no file".
struct DrcFileRec;
using DrcHandle = DrcFileRec*;

// Opens the file for writing, emptying it when 'fresh', else keeping its
// contents and creating it when missing. On failure shows the system's error
// text with the caption "ファイルオープンエラー" and gives null.
DrcHandle DrcFile_Open(plat::Hwnd owner, const char* path, bool fresh);
// Creates the file anew (an existing one is emptied); *out gets the handle or
// null. 1 when the file is open, 0 otherwise.
int DrcFile_Create(plat::Hwnd owner, DrcHandle* out, const char* path);
// Opens the file, creating it empty when missing; *out gets the handle or
// null. 1 when the file is open, 0 otherwise.
int DrcFile_OpenAlways(plat::Hwnd owner, DrcHandle* out, const char* path);
// Appends the text's bytes (without its terminator) at the end of the file.
// 1 when all of them were written ("" writes nothing and gives 1); otherwise
// "DRC File Write Error." is shown and 0 given; the file stays open.
int DrcFile_Write(plat::Hwnd owner, DrcHandle h, const char* text);
// Reads up to count bytes from where the last read ended (the start after
// opening): the number read, 0 at the end; -1 after the system's error text
// with the caption "ＤＲＣエラー出力".
long long DrcFile_Read(plat::Hwnd owner, DrcHandle h, void* buffer, size_t count);
// Closes the file; null gives 1. 0 after the system's error text with the
// caption "ＤＲＣエラー出力" when the close fails (the handle is gone either way).
int DrcFile_Close(plat::Hwnd owner, DrcHandle h);
// The local time from the platform clock as "%Y/%m/%d   %H:%M:%S" (three
// blanks) into buf; the length written (0 when it does not fit). Callers pass
// 24 bytes.
size_t DrcFile_TimeText(char* buf, size_t size);
// Removes the blanks (0x20 only) at the end of the text in place.
void DrcFile_TrimRight(char* text);
