// The figure placement work list: one per process. A figure command collects
// its new lines, arcs and vias here, draws them as they come, takes back the
// last step on request and registers the whole list when confirmed.
//
// Only the command thread changes the list, inside a handler's call and under
// the work-list lock, which it never holds while it waits for the UI. The
// view's work-data repaint on the UI thread only tries the lock; when it is
// busy the view draws the list at its next repaint.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_element_list.h"
#include "platform/msgbox.h"
#include "platform/sync.h"

struct DDMContext;

// The process's work list and its lock.
PdlWorkList& PdlWorkGet();
plat::CriticalSection& PdlWorkLock();

// Both blocks, zeroed: 1, or 0 when either cannot be had (the first freed).
int PdlWorkAlloc(plat::Hwnd owner);
// Frees both blocks; active mode -1. 1; 0 when a block cannot be freed.
int PdlWorkFree(plat::Hwnd owner);
// An empty list: header initialised with key 0, next index and last position
// 0, active mode -1.
void PdlWorkReset();
// Status 0, key 1 = level, maximum 134, count 0, empty area.
void PdlWorkInitHeader(DataPH* page, int32_t level);

// Appends a record at the next slot with its link (class, level, group
// flag); the first element starts the list with the caller's mode. The slot,
// or -1 when the list refuses additions or is full (nothing changes). The
// count grows; the caller sets the last position, draws and raises the next
// index.
int32_t PdlWorkAppend(const QNFigRec& rec, int16_t elementClass, int16_t level, int32_t group, int32_t mode);

// A line from start to end on the level; group set: one step with the
// element before. 1 added; 0 refused (list full or refusing, shorter than the
// minimum line length).
int PdlWorkAddLine(int32_t mode, int16_t level, int32_t lineNo, int32_t attr1, int32_t attr2, FmtXY start,
                   FmtXY end, int32_t group);
// An arc by construction type (0 full circle about the centre, 1 centre and
// radius given from the first to the second point, 2 and 3 through the two
// points with the radius, the centre on either side, 4 through three points);
// the centre and radius are written back by the constructions that compute
// them. 1 added; 0 refused (full, impossible, outside the work area, shorter
// than the minimum line length along its own direction).
int PdlWorkAddArc(int32_t mode, int type, int16_t level, int32_t lineNo, int32_t attr1, int32_t attr2, FmtXY first,
                  FmtXY second, FmtXY third, FmtXY* centre, int32_t* radius);
// A via of the via number with the status bits, name and attribute word 1 at
// the centre (level word as given); the extra value becomes attribute word 2
// for via numbers of 1024 and above. 1 added; 0 refused.
int PdlWorkAddVia(int32_t mode, uint32_t status, FmtXY centre, int32_t viaNo, int32_t attr1, int16_t levelWord,
                  const char* name, int32_t extra);
// Takes back the last step: -1 nothing to take back; 1 the last element
// removed was a via (point: its centre); 0 a line or arc (point: its start).
int16_t PdlWorkRollback(FmtXY* point);
// Registers every element in link order, with element numbers taken in one
// request (each store reports its registration), then asks the other
// members to redraw when anything was stored. 1; 0 when an element could not
// be inserted (the others still are).
int PdlWorkCommit();
// The point lies on a work element (pick tolerance of the view): it moves
// onto the element's start or end, or a via's centre. False while another
// thread holds the list.
bool PdlWorkHitTest(int32_t p[2]);
// The level of the element just before the last position when it is a line;
// else 0.
int16_t PdlWorkPrevLineLevel();
// The make-up commit of the edit operations library on the work list.
int PdlWorkMakeupCommit(DDMContext* ctx, EditSink& sink, QNFigRec* rec, int direction, int32_t endX,
                        int32_t endY);
