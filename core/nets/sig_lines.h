// Line lists from signal data: strings (all nets of a selection, one page,
// one string, one point), vias, rats and signal tapers (the fan of lines that
// fills a teardrop). See core/db/figures/line_list.h for the list itself.
//
// Builders taking a list pointer append to it (null: a new list of 10) and
// return it, possibly moved; point converters fill a caller's block and set
// its capacity and count to the records written.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

struct SelectObj;
struct SigTaper;

// Every string page of every net group the selection's first group names
// (level key 0: every level; zeroFlags: bits 0-15 left 0). Null when nothing
// was found. _NotLock passes over locked net groups.
QNT_API DDMLHead* DDM_SigToDDML(DDMContext* ctx, SelectObj* sel, int16_t level, int zeroFlags);
QNT_API DDMLHead* DDM_SigToDDML_NotLock(DDMContext* ctx, SelectObj* sel, int16_t level, int zeroFlags);
// DDM_SigToDDML of each of count levels from one walk of the nets: lists[i]
// is the list of levels[i].
QNT_API void DDM_SigToDDMLLevels(DDMContext* ctx, SelectObj* sel, const int16_t* levels, int count, int zeroFlags,
                                 DDMLHead** lists);
// One string page (page data). With skip, segments whose start point has mark
// 0x2 are left out. _Filtered: skip set, point flags kept.
QNT_API DDMLHead* DDM_SigPageToDDML(DDMContext* ctx, int16_t level, DDMLHead* list, const NetGrpData* grp, void* page,
                                    int zeroFlags);
QNT_API DDMLHead* DDM_SigPageToDDML_Sub(DDMContext* ctx, int16_t level, DDMLHead* list, const NetGrpData* grp,
                                        void* page, int zeroFlags, int skip);
QNT_API DDMLHead* DDM_SigStrToDDML_Filtered(DDMContext* ctx, int16_t level, DDMLHead* list, const NetGrpData* grp,
                                            void* page);
// The page for the conversion into figure lines: as DDM_SigPageToDDML with
// no taper page on the records; each line's signal tapers leave their points
// (told deleted to the sink) and become figure tapers of the record (its
// taper page names their page). Without a group the tapers stay.
QNT_API DDMLHead* DDM_FigPageToDDML(DDMContext* ctx, EditSink& sink, int16_t level, DDMLHead* list,
                                    NetGrpData* grp, void* page);
// One string for the edits: no taper or pending bits, no page or element.
// _Taper ORs the string's bits 0x2 and 0x4 into every record (and with skip
// leaves out segments whose start marks or string bits have 0x2); _Taper2
// stores the index of the segment's start point in the status word instead.
QNT_API DDMLHead* DDM_SigStrToDDML_Taper(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* string, int skip);
QNT_API DDMLHead* DDM_SigStrToDDML_Taper2(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* string, int skip);

// The drawn piece at point index: for a first or line point the line to the
// next point (1 record); for a fillet corner the line into it, its arc and the
// line out of it (3). _Prev draws chains piece by piece (see the .cpp). 1, or
// 0 when a fillet cannot be computed; other kinds leave the block untouched.
QNT_API int DDM_SigPointToDDML(DDMContext* ctx, const void* string, int32_t index, DDMLBlock<3>* out,
                               int32_t lgNet);
QNT_API int DDM_SigPointToDDML_Prev(DDMContext* ctx, const void* string, int32_t index, DDMLBlock<3>* out,
                                    int32_t lgNet);

// Vias into via records (status 0; DDM_SigToDDMV2 copies the via's status).
QNT_API DDMLHead* DDM_SigToDDMV(DDMContext* ctx, SelectObj* sel);
QNT_API DDMLHead* DDM_SigToDDMV_NotLock(DDMContext* ctx, SelectObj* sel);
QNT_API DDMLHead* DDM_SigToDDMV2(DDMContext* ctx, SelectObj* sel);
QNT_API DDMLHead* DDM_SigViaPageToDDMV(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* page);
// One via with its status, nets -1 and no source.
QNT_API int DDM_SigViaToDDMV_Rec(DDMContext* ctx, const void* via, DDMLBlock<1>* out);
// Every rats of a rats page into a line flagged 0x8000000, physical net -1.
QNT_API DDMLHead* DDM_SigPageToDDML_Lines(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* page);

// The fan of a signal taper; a taper that gives no fan adds nothing.
QNT_API DDMLHead* DDM_SigTaper2ddml(DDMContext* ctx, const SigTaper* taper, DDMLHead* list);
QNT_API DDMLHead* DDM_SigTaper2ddml_withLgnet(DDMContext* ctx, const SigTaper* taper, DDMLHead* list,
                                              int32_t lgNet);
QNT_API DDMLHead* DDM_SigTaperPage2ddml(DDMContext* ctx, void* taperPage);
// One fan line from (x, y) to the tip; 1 when added, 0 when the fan stops
// (no tip), 2 when the line is too short to keep.
QNT_API int DDM_SigTaper2ddml_LineSet(DDMContext* ctx, const SigTaper* taper, int32_t x, int32_t y,
                                      DDMLHead** list, int32_t lgNet);
