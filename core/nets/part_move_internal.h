// The steps of a part move that the move, the placement change, the taper
// check and the part update share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/store/design_context.h"
#include "core/nets/part_connect_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sym_place.h"

// A symbol record is reported as its page header and record together.
inline constexpr int32_t kSymbolReportBytes = 290;

// Update reports of a symbol record and of a part page (data code 0x64090),
// told changed to the sink. A part page is reported with 'bytes' bytes (4 x
// capacity + 200 when negative), zero-padded beyond the page.
void ReportSymbolRecord(EditSink& sink, const DataPH* symPage, int32_t subMode, int32_t v1);
void ReportPartPage(EditSink& sink, const SymPlace* place, int32_t subMode, int32_t v1, int32_t bytes = -1);
// The same told to the member client at once (callers without a batch).
void ReportSymbolRecord(const DataPH* symPage, int32_t subMode, int32_t v1);
void ReportPartPage(const SymPlace* place, int32_t subMode, int32_t v1, int32_t bytes = -1);
// The part page whose symbol number is key 4 of the record page, or null.
SymPlace* PartPageOfSymbol(DDMContext* ctx, const DataPH* symPage);

// Moves the symbol record, the part page, its pin figure records and part
// pins, each told changed to the sink; xf's origin is taken from the part
// page (the transform used is stored in *used). 0 when there is no part page.
int MovePartRecords(DDMContext* ctx, EditSink& sink, DataPH* symPage, const PartMoveXf& xf, PartMoveXf* used);
void MoveConnectedString(DDMContext* ctx, EditSink& sink, const ConnectLineEntry& e, const PartMoveXf& xf);
void MoveConnectedFigLine(DDMContext* ctx, EditSink& sink, const ConnectFigLineEntry& e, const PartMoveXf& xf);

// Figure tapers sit at a line's first point (position mask 0x8000000) or its
// second point (0x4000000).
inline constexpr uint32_t kTaperAtLineStart = 0x8000000;
inline constexpr uint32_t kTaperAtLineEnd = 0x4000000;
// Length, dx and dy of a line from its two ends.
void SetFigLineEnds(QNFigRec& line);
// A figure taper following its line: the end away from the pad becomes the
// line's other end; when the pad end moved, its segment end on the pad too
// (the pad centre is the caller's).
void FitFigTaper(FigTaperRec& t, bool atStart, const QNFigRec& line, bool padEndMoved);
// Update reports of a dragged figure line (element 0, value 1) and of a
// figure taper (update, or delete when gone), told to the sink or, without
// one, to the member client at once.
void ReportFigLine(EditSink& sink, const QNFigRec& line);
void ReportFigTaper(EditSink& sink, int op, const FigTaperRec& t);
void ReportFigLine(const QNFigRec& line);
void ReportFigTaper(int op, const FigTaperRec& t);

// A name field with its trailing blanks cut, read within room bytes.
std::string CutNameField(const char* field, size_t room);
// Moves the end of a taper that a dragged point carries: the end on the pad
// with the pad centre, or the end away from it.
void MoveTaperEnd(SigTaper& t, bool padEnd, const PartMoveXf& xf);

// fn(taper, padEnd) for the up to four tapers on the two segments that meet
// at point k: the taper of k-1 at its first point and of k at its second
// (when k > 0), of k at its first point and of k+1 at its second (when k is
// not the last point). padEnd: the taper's pad end is at point k.
template <typename Fn>
void ForEachDraggedTaper(DDMContext* ctx, SigStringData* s, int32_t k, Fn fn) {
  auto visit = [&](int32_t i, uint32_t mask, bool padEnd) {
    if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, i), mask)) fn(*t, padEnd);
  };
  if (k > 0) {
    visit(k - 1, kTaperStsAtFirst, false);
    visit(k, kTaperStsAtSecond, true);
  }
  if (k < s->used - 1) {
    visit(k, kTaperStsAtFirst, true);
    visit(k + 1, kTaperStsAtSecond, false);
  }
}
