// The bulletin board's data: collected from the design's level-0 texts into
// one block for the board window, and written back as texts when the board
// is saved.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/msgbox.h"

struct DDMContext;
struct TextRec;

inline constexpr int kBbsRows = 1001;  // slots 0..1000; the board uses 1..1000
inline constexpr size_t kBbsRowBytes = 2542;
inline constexpr size_t kBbsBlockBytes = kBbsRows * kBbsRowBytes;
inline constexpr int kBbsCellBytes = 64;
inline constexpr int kBbsMemoWords = 1001;  // the length word and 1000 characters
inline constexpr int kBbsNoteWords = 128;
inline constexpr int kBbsDateBytes = 64;
inline constexpr int kBbsDateRow = 5000;
inline constexpr int kBbsDateColumn = 40;

// Fields of row slot r of a block.
char* BBS_Cell(void* block, int r, int column);         // columns 0-3, 64 bytes
int32_t BBS_Number(const void* block, int r, int column);  // columns 4-8
void BBS_SetNumber(void* block, int r, int column, int32_t v);
uint16_t* BBS_Memo(void* block, int r);   // word 0 the length
uint16_t* BBS_Note(void* block, int r);   // overlaps the memo's last word

// The block from the design (the caller frees it with MemFree); date gets
// the date of the last save, or "" when there is none. Null without memory.
void* CollectBBSData(plat::Hwnd owner, char* date);
// Replaces the design's board texts by the block's.
void BBS_WriteBack(const void* block, const char* date);
// A text record from 16-bit codes.
void BBS_FillTextCodes(DDMContext* ctx, TextRec* rec, const uint16_t* codes, int32_t x, int32_t y, int32_t text_line,
                       uint32_t angle, int32_t scale, int count);

// The board: opened for the attribute bar's button, closed by the board or
// before the design is replaced.
int BulletinBoardOpen();
void BulletinBoardClose();
// Forgets the board's saved width (the third of its four saved words), so
// that it next opens where it likes.
void BBS_ForgetSavedWidth();
// The board closed: placement kept, the block written back when save is set.
int BBS_Fin(plat::Hwnd owner, void* block, int32_t* placement, char* date, int save);
