// Moving one placed part with its connections: the part's own records (its
// symbol record, part page, pin figure records and part pins), then the
// connected ends of figure lines, rats and signal strings with the tapers on
// the dragged segments. Every changed record is told to the edit's sink.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/design_context.h"
#include "core/nets/part_connect.h"
#include "platform/msgbox.h"
#include "core/qnt_api.h"

struct SelectObj;

// The connection lists of a move; each list may be absent.
struct PartMoveLinks {
  int32_t figCount;
  ConnectFigLineEntry* figs;
  int32_t ratsCount;
  ConnectRatsEntry* rats;
  int32_t lineCount;
  ConnectLineEntry* lines;
};

// The move vector is new point - old point; the two placements give the old
// and the new placement word. Each changed record is told changed to the
// sink, in the order it is moved: the symbol record, the part page, the pin
// figures, the part pins, then the figure lines with their tapers, the rats
// and the strings (a string's move told with the move's parameters). 1; 0
// when no part page carries the symbol record's number (nothing changes
// then).
QNT_API int DDM_MoveSymbol(DDMContext* ctx, EditSink& sink, int32_t oldX, int32_t oldY, int32_t newX,
                           int32_t newY, const PdpPlacement* oldPlace, const PdpPlacement* newPlace, DataPH* symPage,
                           const PartMoveLinks* links);

// The part move without connections from the symbol record's own origin and
// placement word to the given ones. 1; 0 when the part page is missing.
QNT_API int DDM_ChangeSym_place(DDMContext* ctx, DataPH** symPage, int32_t newX, int32_t newY, PlaceFlags newWord);

// The string-move report's parameters: four blocks, tags 1 to 4, of the old
// origin, the move vector, the old and the new placement word.
struct MemBlocks;
QNT_API MemBlocks* DDM_MoveSymbol_MoveParams(int32_t ox, int32_t oy, int32_t dx, int32_t dy, PlaceFlags from,
                                             PlaceFlags to);

// A signal string by its page and the byte offset of its record in the
// page's data (the entries of the clean-up's new-strings list).
struct SigStringRef {
  DAMPageNo page;
  int32_t offset;
};

// After a move (restore 0): figure lines and rats shorter than the minimum
// line length are marked deleted, and every listed string is replaced by a
// rebuilt one without short segments (a string listed twice is rebuilt once;
// one left with fewer than two points stays deleted); the new strings are
// listed in *newStrings (a heap block the caller frees; its count reset
// first). Restore 1 takes all of it back. Each record it deletes, restores
// or stores is told to the sink. 0.
QNT_API int DDM_SymMove_0LengthLinDel(DDMContext* ctx, EditSink& sink, int restore,
                                      const PartMoveLinks* links, int32_t* newCount, SigStringRef** newStrings);

// The taper check before a move (same arguments as DDM_MoveSymbol): 1 when
// every taper on a dragged string segment would still be drawn whole after
// the move; 0 when one would not or no part page carries the symbol record's
// number. Nothing changes.
QNT_API int DDM_MoveSymbol_TaperCheck(DDMContext* ctx, SelectObj* reserved, int32_t oldX, int32_t oldY, int32_t newX,
                                      int32_t newY, const PdpPlacement* oldPlace, const PdpPlacement* newPlace,
                                      DataPH* symPage, const PartMoveLinks* links);

struct RatsHit;
struct RatsHitList;

// Deletes (deleteFlag 1) or restores the listed rats whose mark word (the
// end-flags work word) has a bit of the mask, every one for mask 0; each is
// told to the sink and, with redraw, painted as a temporary line (message
// 1124). 1.
QNT_API int DDM_MoveSym_RatsDel(DDMContext* ctx, EditSink& sink, plat::Hwnd window, int32_t count,
                                const RatsHit* entries, int deleteFlag, uint32_t mask, int redraw);
// Rebuilds the rats of every net of the moved parts' pins whose busiest rats
// level is one of the given levels; the rats it deletes and adds are appended
// to *deleted and *added (made when null; the caller frees them). 1 (also
// for no levels); 0 when a moved part has no pin page or pins, no pin has a
// net, or the heap gives nothing.
QNT_API int DDM_MoveSymbol_RatsOpti(DDMContext* ctx, plat::Hwnd window, const PdpObjList* moved,
                                    RatsHitList** added, RatsHitList** deleted, const int16_t* levels,
                                    int32_t levelCount);
// The entries of a rats list and their count; null and 0 without a list.
QNT_API RatsHit* DDM_SymMoveGetAddRatsData(RatsHitList* list, int32_t* count);
