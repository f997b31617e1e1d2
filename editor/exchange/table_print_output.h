// The table output's driver: one file per chosen table beside the design,
// its frame (banner, title line, banner, "*End of Table") around the body of
// table_layouts.h.
#pragma once
#include <string>

#include "editor/exchange/table_print_model.h"

// The title line of a table file: the frame with the title at byte 10, the
// design file's name part at 24 (clipped at a character boundary so the
// closing "＊" and the line end stay) and the time text at 40 (CP932).
std::string TablePrint_TitleLine(const std::string& title, const std::string& namePart, const std::string& time);
// The whole file of one kind (CP932).
std::string TablePrint_File(const TablePrintRec& r, DDMContext* dc, int kind, const std::string& time);
// Writes every chosen table's file in kind order. A file that cannot be
// created or written stops the output with the system's text (caption
// "表出力"); the files written so far stay. true when all were written.
bool TablePrintOutput(const TablePrintRec& r, DDMContext* dc, plat::Hwnd owner);
