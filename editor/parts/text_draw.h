// Texts in the drawing view while they are edited: the display record of a
// text, drawing or erasing one text at once, the pending texts of the running
// command for the view's repaint of its work data, the view area of a text,
// and the stroke-font rubber bands that follow the cursor.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/base/rubber/rubber_list.h"
#include "core/db/figures/text_record.h"
#include "core/display/display_list.h"
#include "editor/parts/elem_pick_list.h"

struct DDMContext;

// The colour of the highlight (palette index) and of the background.
inline constexpr int32_t kPdtColourHighlight = 2;
inline constexpr int32_t kPdtColourBackground = 0;

// A new display record of the text (the page's key 1 is its level): colour
// 2 with highlight, else the palette index of its text line's colour on the
// level. Its codes are a copy: the record and the codes are two heap blocks
// ("PztDispDataCreate") the drawer frees, as the work-data repaint does, so a
// record handed to another thread never points into a list that changes.
DspDat* PdtDispDataCreate(DDMContext* ctx, const DataPH* page, const TextRec* text, int highlight);
// Frees a display record and its codes.
void PdtDispDataFree(DspDat* rec);

// Whether the level is hidden in the view (no level table: shown).
bool PdtLevelHidden(DDMContext* ctx, int16_t level);

// Draws the text at once into the view. Mode 0: a deleted or in-use text is
// painted out with the background, any other is merged in its colour; any
// other mode: copied in its colour, or in the highlight when held. Nothing
// for a text on a hidden level, or without a page.
void PdtDraw(const DataPH* page, const TextRec* text, int mode);

// The pending list of the running command. It is guarded by one lock: the
// command thread changes a list and the current pointer under it, and the
// view's repaint reads it under it (PdtTempDispFirst/Next copy what they
// give). A command that re-fills a pending record in place holds the lock
// for that (PdtTempLock).
ElemPickList* PdtTempSetList(ElemPickList* list);
ElemPickList* PdtTempGetList();
std::unique_lock<std::mutex> PdtTempLock();
// PdtTempSetList for a caller that holds the lock (a block it re-sizes or
// frees is switched in the same hold).
void PdtTempSetListLocked(ElemPickList* list);
// Display records (normal colour) of the pending texts that are shown: not on
// a hidden level, not deleted, not in use. First starts at the first entry,
// Next goes on after the last one given; null at the end, and Next stays null
// until First. ctx: the design for the levels and colours (null: the work
// file's).
DspDat* PdtTempDispFirst(DDMContext* ctx = nullptr);
DspDat* PdtTempDispNext(DDMContext* ctx = nullptr);


// The strokes of the list's last text relative to (x, y) (steps 401/402), or
// of every text of the list where it stands (273/274); null when there is no
// stroke.
RubberList* PztMakeRubber(DDMContext* ctx, const ElemPickList* list, int32_t x, int32_t y);
RubberList* PztMakeChangeRubber(DDMContext* ctx, const ElemPickList* list);
