// Giving signal vias, part pins and figure vias another defined-via number:
// the via rows are derived again for the new defined via and every member is
// told how, so that each derives the same generated row from its own copy.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"

// A list of figure vias as the figure-via commands build it: the head, then
// count entries.
struct QnViaListEntry {
  QNFigRec* via;
  int32_t spare;
};
struct QnViaList {
  int32_t count;
  int32_t spare;
};
inline QnViaListEntry* QnViaListEntries(QnViaList* list) { return reinterpret_cast<QnViaListEntry*>(list + 1); }

// Derives each via's row for defined via d (on a copy when apply is 0) and
// tells the sink the derivation (added, 0x2060) and the via (changed); then
// the members' redraw request. The trial tells the same. The number
// of vias for which a row was derived.
QNT_API int32_t DDM_SigDataUpdateDefViaNo_Via(DDMContext* ctx, EditSink& sink, int apply, const SelectObj* sel,
                                              int32_t d);
// One pin: d = -1 puts back the via number of the part's shape pin (low 16
// bits); else its row is derived for d (a trial on a copy only tells the
// derivation; for -1 a trial only looks for the shape pin). After a change
// the pin is told changed, marked 0x2000000 and its part pin takes the
// number. 1 done, 0 not.
QNT_API int DDM_SigDataUpdateDefViaNo_PinSingle(DDMContext* ctx, EditSink& sink, int apply, int32_t d,
                                                void* pinFigurePage, QNFigRec* pin);
// The single-pin update for every pin whose status shares a bit with the
// mask; *failed counts those that gave 0. The number of such pins.
QNT_API int32_t DDM_SigDataUpdateDefViaNo_PinBox(DDMContext* ctx, EditSink& sink, int apply, uint32_t mask,
                                                 int32_t d, int32_t* failed);
// Drops from group 0 every entry whose via row is missing or, for d above 0,
// belongs to another defined via; the kept entries move up in order. sel.
QNT_API SelectObj* DDM_SigDataUpdateDefViaNo_Select(DDMContext* ctx, int32_t d, SelectObj* sel);
// Each figure via of the list takes defined via d and is told changed. The
// count.
QNT_API int32_t DDM_SigDataUpdateDefViaNo_QnVia(DDMContext* ctx, EditSink& sink, QnViaList* list, int32_t d);
// Sets or clears the selected (0x40000000) and highlighted (0x20000000) bits
// of each figure via of the list; reports nothing. The count.
QNT_API int32_t DDM_QnViaDataInuse_Single(DDMContext* ctx, QnViaList* list, int selected, int highlighted);
