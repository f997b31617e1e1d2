// The plane edit work: the editor's one editable copy of one plane, with the
// vertex link table that orders its records, the figure and vertex being
// edited and the last reversible edit. Every plane command takes the work
// when it begins and frees it when it ends; the state is process-wide and
// belongs to the running command (command thread only).
//
// Terms. A figure is a start record (0x2100 the outline, record 0; 0x2200 a
// void) followed by its point records. Its ring in link order: the closing
// record (kind 274 at the first vertex's place; kind 0 while the figure is
// being drawn), the first vertex (273), the further vertices; arc centres
// (305 clockwise, 306 counterclockwise) stand between the two vertices of
// their arc. A line vertex's arc parameter (the record's length word) is the
// side length to its successor; an arc centre's is the radius. The successor
// of a figure's last vertex is its closing record.
//
// The chain runs over the whole plane: record 0, its ring, then each void's
// start record and ring. Every walk is bounded by a count (the header's cnt,
// a figure's point count); the tail's next link is never followed.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

// Record slots of the copy (the edit limit) and entries of the link table.
inline constexpr int32_t kPzbEditRecords = 8000;
inline constexpr int32_t kPzbEditLinks = 8192;

// Link-table marks: a record taken out of the ring, and the two display
// marks (a marked run starts with 0x0100 and goes on with 0x0200).
inline constexpr uint16_t kPzbLinkDead = 0x8000;
inline constexpr uint16_t kPzbMarkRunStart = 0x0100;
inline constexpr uint16_t kPzbMarkRun = 0x0200;

// Select and highlight bits of a plane page's status.
inline constexpr uint32_t kPzbEditHeldBits = 0x6000;

#pragma pack(push, 1)
struct PzbEditLink {
  uint16_t marks;
  int32_t prev;
  int32_t next;
};
#pragma pack(pop)
static_assert(sizeof(PzbEditLink) == 10);

// The last reversible edit; code 0 none.
struct PzbEditUndoRec {
  int32_t code = 0;
  int32_t page = 0;    // plane the edit was made on
  int32_t figure = 0;  // figure start (run delete)
  int32_t vertex = 0;  // where the reverse operation starts
  int32_t previous = 0, next = 0;         // links to restore
  int32_t beforeLast = 0, afterLast = 0;  // the second pair of links
  FmtXY position{0, 0};                   // a delta or an absolute position
  int32_t first = 0, last = 0;            // new records, a deleted void, or new pages
  std::vector<int16_t> pages;             // the pages a repeat copy made, in order
};

struct PzbEditWork {
  DataPH* copy = nullptr;  // page header image and kPzbEditRecords records
  PzbEditLink* links = nullptr;
  int32_t page = -1;  // -1 none, 0 new and not registered, else the page number
  int32_t figure = 0;
  int32_t vertex = 0;  // 0: no vertex
  int32_t tail = 0;
  int32_t highest = 0;
  int32_t lineNo = 0;  // plane-line number of new records
  DataPH target{};     // header of the plane last registered or looked up
  void* checkImage = nullptr;
  PzbEditUndoRec undo;
};

// The work of the plane command running (the top-most run holding one), or
// outside any command's run the one shared there.
PzbEditWork& PzbEditGet();
// The copy's records (null before the allocation).
PzbRec* PzbEditRecs();

// Takes a zeroed link table and a zeroed copy into a work in the run of the
// command on top of the stack, freed with that run (blocks left from an
// earlier take in the run freed first): page -1, no undo. 0 when either
// cannot be had (nothing stays allocated).
int PzbEditWorkAlloc(plat::Hwnd owner);
// The same take, giving the run's work to the command to hand on (null when
// it could not be had).
PzbEditWork* PzbEditWorkTake(plat::Hwnd owner);
// The records of a work's copy (null before the allocation).
PzbRec* PzbEditRecsOf(const PzbEditWork& w);
// Releases a plane under edit (with a repaint), frees the blocks; the pointers are cleared in any case. 1, or 0 when a step failed.
int PzbEditWorkFree(plat::Hwnd owner, const char* caption);
// Ends the editing of a plane: page -1, the select and highlight bits off in
// the copy and in the design page; with redraw the page's area is repainted.
// A page number of 0 or below only clears the work. 0 when the number names
// no page. Sends nothing to the member client.
int PzbEditRelease(int32_t page, int redraw);

// Starts a new plane (releasing one under edit): an empty outline start
// record at index 0, its vertex to come at 1, page 0.
void PzbEditNew();
// Starts a void after the figures drawn so far. 0 when the copy is full.
int PzbEditNewVoid();

// Loads a design plane page into the copy and marks the design page selected
// and highlighted; figures with a zero record or point count are dropped.
// 0 (with a beep, nothing written) for a page of more records than the copy
// holds or of counts that run past the page.
int PzbEditLoad(int32_t page, DataPH* header);
// Writes the copy into the page image in chain order (status, max, cnt and
// area from the copy; data code and keys of the image kept). 0 when the
// image is too small or the chain is broken (the image then partly written).
int PzbEditStore(DataPH* header);

// Recomputes the copy's area from its vertices and arcs; with reset the
// status becomes 0, key 1 the active level and key 3 -1 first.
void PzbEditRecalcArea(int reset);
// The hatching angle of every start record.
void PzbEditSetHatchAngle(int32_t angle);

// A point record (arc parameter 0) or an arc-centre record (the radius) at
// the absolute point, relative to the current figure's origin, on the work's
// plane-line number.
void PzbEditMakePointRec(uint16_t kind, PzbRec* rec, FmtXY point);
void PzbEditMakeArcRec(uint16_t kind, PzbRec* rec, FmtXY point, int32_t radius);

// The side from the current vertex's predecessor to it, stored in the
// predecessor unless that is an arc centre (it keeps its radius); -1 when
// the current vertex is no vertex of its figure.
int32_t PzbEditSideLenBefore();
// The side from the current vertex to its successor, stored in it; an arc
// centre is left alone (0).
int32_t PzbEditSideLen();
// The figure's last vertex (0 when it has no points); also the result.
int32_t PzbEditLastVertex(int32_t figure, int32_t* out);
// The arc parameter of a record of the copy (0 outside the copy).
int32_t PzbEditGetVertex(int32_t index);

// The successor of a vertex within its figure (the closing record after the
// figure's last vertex).
int32_t PzbEditRingNext(int32_t figure, int32_t vertex);
// The absolute position of a record of the figure.
FmtXY PzbEditAbs(int32_t figure, int32_t index);
// Room for n more records at highest + 1.
bool PzbEditRoomFor(int32_t n);
// Half the plane-line width plus one unit (the growth of a repainted area).
int32_t PzbEditGrowth(int32_t lineNo);
// Invalidates the area grown by PzbEditGrowth of the work's line number.
void PzbEditInvalidate(const int32_t area[4], int erase, int now);

// Plane settings of the class page.
int32_t PzbGetPlaneSerial(DataPH* cls);
DataPH* PzbSetPlaneSerial(DataPH* cls, int32_t v);
int32_t PzbGetChamferSize(DataPH* cls);
DataPH* PzbSetChamferSize(DataPH* cls, int32_t v);
int32_t PzbGetFilletR(DataPH* cls);
DataPH* PzbSetFilletR(DataPH* cls, int32_t v);
int32_t PzbGetHatchAngle(DataPH* cls);
DataPH* PzbSetHatchAngle(DataPH* cls, int32_t v);
// The automatic-void settings inside the class page (their clearances first).
void* PzbGetAutoVoidParam(DataPH* cls);
