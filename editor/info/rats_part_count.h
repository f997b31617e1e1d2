// The rats and part data lists without windows: rats lines per level and
// rats line number, placed parts per part name; their cells and CSV bodies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RatsCountRow {
  int16_t level = 0;
  int32_t mark = 0;  // not shown; 2 in the placeholder row
  int32_t lineNo = 0;
  int32_t count = 0;
};
// Rows sorted by level; one placeholder row (level 0, mark 2) when the
// design has no rats.
std::vector<RatsCountRow> RatsCount_Build();
// "レベル", "ﾗｲﾝ番号", "数" (blanks for 0 level and line number).
std::vector<std::string> RatsCount_Cells(const RatsCountRow& row);
std::string RatsCount_CsvBody(const std::vector<RatsCountRow>& rows);

struct PartCountRow {
  std::string name;  // Shift-JIS, trailing blanks cut
  int32_t count = 0;
};
// Rows by name (byte order), then the total row " 合 計" with the number of
// placed parts; empty when no part is placed. The names in the part records
// lose their trailing blanks; the walk's edit batch tells each record so
// changed when it ends.
std::vector<PartCountRow> PartCount_Build();
// "部品名", "数" (UTF-8).
std::vector<std::string> PartCount_Cells(const PartCountRow& row);
std::string PartCount_CsvBody(const std::vector<PartCountRow>& rows);
