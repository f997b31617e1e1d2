// Changing one signal-string segment or one signal via from the change
// dialogs: the picked segment or via copied into a work record in figure
// record form, the segment given a new line-table number and level by
// cutting it out of its string, and the via's number written back.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// The work record of a change dialog. In 'fig': status 0; kind 0 (a line
// while painting); tableNo the line-table or via number; u.ends.x1, y1 the
// segment's first point or the via centre, x2, y2 the segment's second
// point; phNet and lgNet the physical and logical net numbers; work the
// string's level (-1 for a rats). The picked string is named by its page and
// index.
struct EdtChnWorkRec {
  QNFigRec fig;
  DAMPageNo stringPage;
  int32_t stringIndex;
};

// Fills *out from entry 0 of the picked segment (a string segment or a
// rats). Returns out, or null when the entry's page is missing.
QNT_API EdtChnWorkRec* DDM_EdtChnSigLin(DDMContext* ctx, const SelectObj* sel, EdtChnWorkRec* out);
// Gives the picked segment the work record's line-table number, level and
// ends: the segment's two end tapers are taken off, the points behind it
// become a new string (when at least two), the string is cut to the points
// before it, and the segment is stored as a string of its own (repainted)
// with its tapers re-made for the new width (dropped when they no longer
// fit). Every change is told to the sink. The work record, or null when the net,
// the string or a new record cannot be had (what was done before stays).
QNT_API EdtChnWorkRec* DDM_EdtChnSigLin_UpDate(DDMContext* ctx, EditSink& sink, plat::Hwnd owner,
                                               const SelectObj* sel, EdtChnWorkRec* work);
// Cuts the picked string at point 'first' and, when 'second' is first + 1,
// also at 'second' (second below 0: one cut): the points from 'second' on
// become a new string of the same net when at least two (told added), the
// string keeps its points up to 'first' and is told changed, or deleted
// when fewer than two remain. 1; 0 for a missing string or net, cuts out of
// order or range, or a new string that cannot be stored.
QNT_API int DDM_EdtChnSigLin_Split(DDMContext* ctx, EditSink& sink, const SelectObj* sel, int32_t first,
                                   int32_t second);
// Fills *out from entry 0 of the picked via: centre, via number and logical
// net number. Returns out, or null when the via is missing.
QNT_API EdtChnWorkRec* DDM_EdtChnSigVia(DDMContext* ctx, const SelectObj* sel, EdtChnWorkRec* out);
// Writes the work record's via number into the picked via; nothing is
// repainted or reported. Returns the work record, or null when the via is
// missing.
QNT_API EdtChnWorkRec* DDM_EdtChnSigVia_ViaNoWrite(DDMContext* ctx, const SelectObj* sel, EdtChnWorkRec* work);
// Sets (erase non-zero) or clears the picked via's erase mark (0x2) and
// repaints it through its net. 1, or 0 when the via is missing.
QNT_API int DDM_ViaDelete(DDMContext* ctx, plat::Hwnd owner, const SelectObj* sel, int erase);
