// In-use marking of figure records with their tapers: the record's select
// and highlight bits, its tapers' bits, the repaint and the lock or unlock
// report to the other members; and the repaint of a line's tapers.
#pragma once
#include <cstdint>

#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "core/concurrent/edit_sink.h"
#include "core/qnt_api.h"

// Sets (flag non-zero) or clears the record's in-use bit from 'select' and
// its held bit from 'highlight'; a line or arc's tapers (withTapers) follow
// with bits 0x2 and 0x4. Repaints when asked, then reports a lock (highlight)
// or an unlock. Returns 1.
QNT_API int DDM_SingleQNDataInuse(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, int withTapers,
                                  const DataPH* page, QNFigRec* rec, int select, int highlight, int repaint);
// The same for each element of the list, in order.
QNT_API int DDM_PluralQNDataInuse(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, int withTapers, int32_t count,
                                  const PdlElement* list, int select, int highlight, int ignored, int repaint);
// 0 when a listed record is an arc, else 1.
QNT_API int DDM_PluralQNDataArcCheck(DDMContext* ctx, int32_t count, const PdlElement* list);
// Repaints each taper of the line; a deleted line's tapers are painted in
// use (bit 0x2) and get their status back afterwards. Returns 1.
QNT_API int DDM_CripFigTaperDispUpdate(DDMContext* ctx, plat::Hwnd view, const QNFigRec* line);
// Repaints one figure taper with the mode digit (0xA50E0 + mode).
QNT_API void DDM_FigTaperRepaint(DDMContext* ctx, plat::Hwnd view, const FigTaperRec* taper, int mode);
// What the taper covers: its points grown by half its pad's width.
QNT_API EditBox FigTaperBox(const FigTaperRec& t);
// The taper is to be shown as it is now (the mode as for the repaint): the
// sink repaints its box, or draws it at once.
QNT_API void FigTaperShown(DDMContext* ctx, EditSink& sink, const FigTaperRec* taper, int mode);
// The same for n tapers together: one box, drawn in one list.
QNT_API void FigTapersShown(DDMContext* ctx, EditSink& sink, const FigTaperRec* tapers, int32_t n, int mode);
