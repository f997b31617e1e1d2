// Part heights without windows: the placed shapes with their part counts and
// heights, the list cells and CSV body, the heights written back into the
// shape records, and the part-library files written with those heights.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct DDMContext;

struct PartHeightRow {
  std::string name;        // the shape record's name, Shift-JIS
  int32_t height = 0;      // design units; -1 or 0: not set
  int32_t count = 0;       // placed parts
  int32_t shapeKey = 0;    // the first shape of that name
};

// The output folder and switch of the part-file output dialog.
struct ChiOutOptions {
  char folder[260];
  int32_t noOverwrite;  // 1: an existing file is left as it is
};

// Rows by name (byte order), one per shape name; shapes of equal names share
// the first one's row. The placed parts' names lose their trailing blanks in
// the records; the walk's edit batch tells each record so changed when it
// ends. Empty without parts.
std::vector<PartHeightRow> PartHeight_Build();
// " %-40.40s", "%ld   ", "%3.2lf " in mm or "0 " (UTF-8).
std::vector<std::string> PartHeight_Cells(const PartHeightRow& row);
// The CSV body after the head lines (UTF-8).
std::string PartHeight_CsvBody(const std::vector<PartHeightRow>& rows);
// A typed height in mm as design units, halves away from zero.
int32_t PartHeight_FromMm(double mm);
// Each row's height into its shape record; the store's edit batch tells
// every record whose height changed. The number of records changed.
int PartHeight_Store(const std::vector<PartHeightRow>& rows);
// "CHI-COUNT-HEIGHT.CSV" through the CSV chooser, then the closing message
// captioned "部品高さ編集". 1 written, 0 cancelled or failed.
int PartHeight_WriteCsv(plat::Hwnd owner, const std::vector<PartHeightRow>& rows);
// The part-library files of the selected rows (indices into rows), from the
// last to the first, each with its row's height. A file that exists stays
// under noOverwrite. A file that cannot be made (or a name that would leave
// the folder) shows "CHIファイル作成エラー" and stops: 0; else 1.
int PartHeight_ChiOut(DDMContext* ctx, plat::Hwnd owner, const std::vector<PartHeightRow>& rows,
                      const std::vector<int>& selected, const ChiOutOptions& options);
// The options the output dialog opens with: the part-library folder when it
// names an existing folder, else "C:\Tolva\Parts"; noOverwrite on.
ChiOutOptions PartHeight_DefaultChiOptions();
