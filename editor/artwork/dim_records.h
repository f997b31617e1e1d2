// The figure records of one dimension, kept as {page number, index}: the
// placeholders inserted deleted (numbered and registered), filled in place
// once the geometry is known, and shown (told as updates with the record)
// or deleted again through an edit batch, which repaints them and asks the
// other members to redraw.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;

struct DimRef {
  int16_t page = 0;  // page number; 0: empty entry
  int32_t index = -1;
  bool Empty() const { return page == 0 || index < 0; }
};

inline constexpr int kDimLineSlots = 8;

struct DimRecords {
  std::array<DimRef, kDimLineSlots> lines{};
  DimRef text;
};

// Inserts n line placeholders and, with withText, one text placeholder on
// the level; false when a page could not be had (what was inserted stays
// deleted).
bool DimInsertPlaceholders(int16_t level, int n, DimRecords* out, bool withText = true);

// What new records take: the active level, line-table row and text-line row.
int16_t DimActiveLevel(DDMContext* ctx);
int32_t DimActiveLineNo(DDMContext* ctx);
int32_t DimActiveTextLine(DDMContext* ctx);

QNFigRec* DimLineAt(const DimRef& r, DataPH** page = nullptr);
TextRec* DimTextAt(const DimRef& r, DataPH** page = nullptr);

// Fills a placeholder with a line (or an arc about centre) of the line-table
// row and makes it live; the batch that shows it tells and repaints it.
void DimFillLine(const DimRef& r, int32_t tableNo, FmtXY a, FmtXY b);
void DimFillArc(const DimRef& r, int32_t tableNo, FmtXY start, FmtXY end, FmtXY centre, int32_t radius);
// Fills the text placeholder (Shift-JIS text); told as it is shown.
void DimFillText(DDMContext* ctx, const DimRef& r, const std::string& sjis, FmtXY at, int32_t textLineNo,
                 int32_t angle, int32_t height);

// The live records (the lines up to the first empty entry, then the text),
// filled by this run, committed in one edit batch as records the run stored
// and filled (FilledKind): each told updated with its record and level in
// that order, repainted where they lie, the other members asked to redraw.
void DimShowRecords(DDMContext* ctx, plat::Hwnd view, const DimRecords& recs);
// The live records deleted in one edit batch, each reported deleted (the
// lines, then the text), repainted where they lay, the other members asked
// to redraw. Nobody holds them: none is marked or locked.
void DimEraseRecords(DDMContext* ctx, plat::Hwnd view, const DimRecords& recs);
