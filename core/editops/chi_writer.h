// Writing part-library files (.chi): a part made of picked VIAs, figure lines
// and arcs (with their tapers), texts and planes, relative to an origin, in
// the one format of chi_format.h that chi_reader.h reads back.
//
// Writing marks the design's pin data as it goes (a named VIA and a line,
// arc or plane with a positive pin number become pin data; an unnamed VIA
// loses its pin number) and reports every record whose marks changed.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/chi_format.h"
#include "core/editops/part_regist_data.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct DDMContext;

// Progress of a section: its label, the records done scaled to 'scale'.
using ChiProgressFn = void (*)(const char* label, int value, int scale);

inline constexpr int32_t kChiPinNameChars = 32;

// The pins of one written file, one entry per VIA in list order.
struct ChiPinEntry {
  int16_t pinNo;
  char name[kChiPinNameChars + 1];  // trailing blanks cut; empty for an unnamed VIA
  int16_t sequence;                 // 1, 2, 3 ... for named VIAs; -1 unnamed
};
struct ChiPinTable {
  int32_t count;
  ChiPinEntry* entries;
};

// Fills the table (room for one entry per VIA) from the VIA list. 1.
QNT_API int ChiPinTableMake(const PartRegistList* vias, ChiPinTable* table);
// The sequence of the first entry with the pin number (and the name when one
// is given), or -1; *name gets the entry's name when asked.
QNT_API int16_t ChiPinTableFind(const ChiPinTable* table, int16_t pinNo, const char* name, const char** entryName);

// The record of a figure VIA under numbering mode 0, 1 or 2 (marks the VIA). 1.
QNT_API int ChiViaRecMake(int mode, QNFigRec* via, int32_t ox, int32_t oy, const ChiPinTable* table, ChiViaRec* out);
// The record of a figure line or arc on the level (marks it): 1; 0 and nothing
// written for any other kind.
QNT_API int ChiLinRecMake(QNFigRec* line, int16_t level, int32_t ox, int32_t oy, const ChiPinTable* table,
                          ChiLinRec* out);
// The same for a taper outline line: no mark, pin sequence -1.
QNT_API int ChiTaperLinRecMake(const QNFigRec* line, int16_t level, int32_t ox, int32_t oy, ChiLinRec* out);
// The record of a text on the level; at most 16 codes are written. 1.
QNT_API int ChiTxtRecMake(const TextRec* text, int16_t level, int32_t ox, int32_t oy, ChiTxtRec* out);
// The head and point records of a plane page (marks it): the number of point
// records written into 'points' (room for one per record of the page).
QNT_API int32_t ChiPlnRecMake(DDMContext* ctx, DataPH* page, int16_t planeNo, int16_t level, int32_t ox, int32_t oy,
                              const ChiPinTable* table, ChiPlnHead* head, ChiLinRec* points);

// Writes the part into the open file 'fd' from its current position. 0 when
// the pin table cannot be allocated, a count does not fit the header, or the
// header, a record or a taper cannot be written (after its message, with the
// caption; the file is then incomplete); else 1. With taperFlag each line's
// tapers follow it; with splitFlag the split texts stand for the texts.
QNT_API int ChiPartWrite(DDMContext* ctx, plat::Hwnd owner, int fd, int32_t ox, int32_t oy, const PartRegistData* data,
                         int taperFlag, const char* caption, int splitFlag, ChiProgressFn progress);

// Creates the part file folder + name (a Windows-form path) and fills it: the
// content goes to a temporary file beside it and replaces the target only when
// complete, so a failure leaves any old file whole. 1, or 0 after a message.
QNT_API int ChiPartRegister(DDMContext* ctx, plat::Hwnd owner, const char* folder, const char* name, int32_t ox,
                            int32_t oy, const PartRegistData* data, int taperFlag, const char* caption, int splitFlag,
                            ChiProgressFn progress);

// Cuts the last text of the list into pieces of at most 13 bytes (14 when a
// double-byte character ends at the 14th), each placed where the previous one
// ends, as 200-byte text records: a heap block (MemFree) and its count, or
// null (count 0) for no text.
QNT_API TextRec* ChiTextSplit(DDMContext* ctx, const PartRegistList* texts, int32_t* count);
