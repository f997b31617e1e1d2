// Insertion of figure lines, arcs, figure vias and texts: a free slot in a
// data page of the right kind (a new page when the newest is full), an
// element number from the member client, the copy, the count, and the
// registration reported to the member client.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/page_store.h"
#include "core/db/store/root_pages.h"
#include "core/qnt_api.h"

constexpr int32_t kFigShortPageBytes = 8192;
constexpr int32_t kFigShortPageCapacity = 134;

// The next free slot of the newest figure-line page of the level (a new page
// when there is none or it is full); *page gets its header. Null when no
// page can be appended (nothing is changed then).
QNT_API QNFigRec* PDL_AllocNewDataArea(int16_t level, DataPH** page);
QNT_API TextRec* PDT_AllocNewDataArea(int16_t level, DataPH** page);
QNT_API QNFigRec* PDV_AllocNewDataArea(DataPH** page);

// Insert the caller's record: it gets a new element number (written into the
// caller's record too), is copied into the slot, counted and reported as a
// registration whose payload is the stored bytes. The slot, or null when no
// page could be appended (then nothing is inserted, numbered or reported).
QNT_API QNFigRec* PDL_InsertNewData(int16_t level, QNFigRec* rec, DataPH** page);
// The same with the caller's element number.
QNT_API QNFigRec* PDL_InsertNewData_NoENo(int16_t level, QNFigRec* rec, DataPH** page, int32_t elementNo);
QNT_API TextRec* PDT_InsertNewData(int16_t level, TextRec* rec, DataPH** page);
QNT_API QNFigRec* PDV_InsertNewData(QNFigRec* rec, DataPH** page);
QNT_API QNFigRec* PDV_InsertNewData_NoENo(QNFigRec* rec, DataPH** page, int32_t elementNo);

// ---- Shared by the kinds ------------------------------------------------------

// The records a page holds: its count, bounded by 0 and by what its size holds.
QNT_API int32_t FigPageRecordCount(const DataPH* h, uint32_t recordBytes);
// The entries a level page lists (entries past its size read as empty).
int32_t FigLevelPageEntryCount(const LevelPage* lp);
