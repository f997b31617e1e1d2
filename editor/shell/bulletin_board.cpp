// The bulletin board's texts.
//
// Every copy into the block is bounded by its field: rows outside 1-1000 are
// skipped (the date's row excepted), cells keep their terminator, memo
// chunks stop at the memo's end.
#include "editor/shell/bulletin_board.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "dialogs/tools/map_init.h"
#include "dialogs/tools/tool_owner_port.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_widget.h"
#include "platform/clock.h"
#include "platform/ui_thread.h"

namespace {

// Moves the bulletin board between the design's level-0 texts and one memory block of fixed-size
// rows. Each text carries a row and a column number, and the column decides which field of the row
// it fills. BulletinBoardOpen collects the block and passes it to the board window together with
// BBS_Fin, which stores the window's placement, writes the block back when saving, and frees it.
// The environment keeps the placement between openings.
constexpr size_t kNumbersAt = 256;
constexpr size_t kMemoAt = 276;
// The memo's 1001 words run from byte 276 to 2277, so its last word lies on the note's first, at
// 2276.
constexpr size_t kNoteAt = 2276;
// Columns 9 to 25 give 17 chunks, or 1054 words, enough for the memo's 1001; 16 chunks would hold
// only 992.
constexpr int kMemoChunkWords = 62;
constexpr int kMemoFirstColumn = 9;
constexpr int kMemoLastColumn = 25;
constexpr int kNoteColumns[3] = {30, 31, 32};
// First word and word count of each chunk; together they cover the 128 words of the note.
constexpr int kNoteChunk[3][2] = {{0, 60}, {60, 60}, {120, 8}};
constexpr size_t kPlacementAt = 3110;  // x, y, width, height in the environment

// There is no range check here: callers must keep r within 0 to 1000.
unsigned char* Row(void* block, int r) { return static_cast<unsigned char*>(block) + size_t(r) * kBbsRowBytes; }
const unsigned char* Row(const void* block, int r) {
  return static_cast<const unsigned char*>(block) + size_t(r) * kBbsRowBytes;
}

// Calls f(text, level-0 page) for every live text on level 0.
template <class F>
void ForEachBoardText(F f) {
  for (DataPH* h = dam_NextPage(nullptr, kKindTexts, 1, 0); h; h = dam_NextPage(h, kKindTexts, 1, 0)) {
    auto* texts = static_cast<TextRec*>(DAM_GetPageData(h));
    const int32_t n = FigPageRecordCount(h, sizeof(TextRec));
    for (int32_t i = 0; i < n; ++i)
      if (!(texts[i].status & kTextDeleted)) f(texts[i]);
  }
}

// A code takes up to two bytes, hence the buffer size. The stored count is clamped so that a bad
// record cannot run past it.
std::string Bytes(const TextRec& t) {
  char bytes[2 * kTextMaxCodes + 1];
  Short2Char(bytes, t.codes, std::clamp<int>(t.count, 0, kTextMaxCodes));
  return bytes;
}

void CopyBounded(char* out, size_t bytes, const std::string& text) {
  SBAR_CopyBounded(out, bytes, text.c_str());
}

void CollectOne(void* block, char* date, bool* dated, const TextRec& t) {
  const int row = t.bbsLine, column = t.bbsField;
  const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
  // Tested before the row range, because the date is stored under row 5000, which the range check
  // would drop.
  if (column == kBbsDateColumn) {
    CopyBounded(date, kBbsDateBytes, Bytes(t));
    *dated = true;
    return;
  }
  if (row < 1 || row >= kBbsRows) return;
  if (column >= 0 && column <= 3) {
    CopyBounded(BBS_Cell(block, row, column), kBbsCellBytes, Bytes(t));
  } else if (column >= 4 && column <= 8) {
    // A text without leading digits gives 0.
    BBS_SetNumber(block, row, column, static_cast<int32_t>(std::strtol(Bytes(t).c_str(), nullptr, 10)));
  } else if (column >= 30 && column <= 32) {
    const int k = column - 30;
    // The whole chunk is copied whatever the text's count says.
    std::memcpy(BBS_Note(block, row) + kNoteChunk[k][0], t.codes, size_t(kNoteChunk[k][1]) * 2);
  } else if (column >= kMemoFirstColumn && column <= kMemoLastColumn) {
    const int from = (column - kMemoFirstColumn) * kMemoChunkWords;
    // The last column, 25, starts at word 16 * 62 = 992, so at most 9 words are taken from it.
    const int n = std::min(count, kBbsMemoWords - from);
    if (n > 0) std::memcpy(BBS_Memo(block, row) + from, t.codes, size_t(n) * 2);
  }
}

void Insert(TextRec* rec, int row, int column) {
  // These two numbers are what CollectOne later sorts the text by.
  rec->bbsLine = static_cast<int16_t>(row);
  rec->bbsField = static_cast<int16_t>(column);
  DataPH* page = nullptr;
  PDT_InsertNewData(0, rec, &page);
}

void InsertText(DDMContext* ctx, const char* sjis, int row, int column) {
  TextRec rec{};
  PDT_SetNewData(ctx, &rec, sjis, 0, 0, 1, 0, 1);
  Insert(&rec, row, column);
}

// Takes a count instead of a terminator, so zero words inside a note or memo chunk survive.
void InsertCodes(DDMContext* ctx, const uint16_t* codes, int count, int row, int column) {
  TextRec rec{};
  BBS_FillTextCodes(ctx, &rec, codes, 0, 0, 1, 0, 1, count);
  Insert(&rec, row, column);
}

// Points into the environment itself, so writing through it changes the saved placement directly.
// Null when there is no environment.
int32_t* Placement() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? reinterpret_cast<int32_t*>(reinterpret_cast<char*>(env) + kPlacementAt) : nullptr;
}

// Static because the board window receives this buffer and can outlive the call that opened it.
char g_date[kBbsDateBytes];

// The board reaches the main window through its messages.
class MainOwnerPort final : public zev::ToolOwnerPort {
 public:
  void ShowArea(const ViewArea& a, bool noHistory) override {
    int32_t rect[4] = {a.x1, a.y1, a.x2, a.y2};
    MAIN_OnMessage(MAIN_MSG_ZOOM_TO_RECT, noHistory ? 1 : 0, reinterpret_cast<intptr_t>(rect));
  }
  ViewArea GetArea() override {
    int32_t rect[4] = {};
    // The handler fills rect during the call; if it leaves it alone, the area is all zeros.
    MAIN_OnMessage(MAIN_MSG_GET_VIEW_AREA, 0, reinterpret_cast<intptr_t>(rect));
    return ViewArea{rect[0], rect[1], rect[2], rect[3]};
  }
  void PostCloseWindow(plat::Hwnd window) override {
    // The board may have closed itself before the message is handled.
    plat::PostToUiThread([window] {
      if (window && window == BBS_GetWindow())
        MAIN_OnMessage(MAIN_MSG_DESTROY_MODELESS, 0, reinterpret_cast<intptr_t>(window));
    });
  }
};

MainOwnerPort g_owner_port;

}  // namespace

char* BBS_Cell(void* block, int r, int column) { return reinterpret_cast<char*>(Row(block, r)) + column * kBbsCellBytes; }

int32_t BBS_Number(const void* block, int r, int column) {
  int32_t v;
  // Copied bytewise because the field may be unaligned: row 1 has its numbers at 2542 + 256 =
  // 2798, which is not a multiple of 4.
  std::memcpy(&v, Row(block, r) + kNumbersAt + 4 * size_t(column - 4), 4);
  return v;
}

void BBS_SetNumber(void* block, int r, int column, int32_t v) {
  std::memcpy(Row(block, r) + kNumbersAt + 4 * size_t(column - 4), &v, 4);
}

uint16_t* BBS_Memo(void* block, int r) { return reinterpret_cast<uint16_t*>(Row(block, r) + kMemoAt); }
uint16_t* BBS_Note(void* block, int r) { return reinterpret_cast<uint16_t*>(Row(block, r) + kNoteAt); }

void* CollectBBSData(plat::Hwnd owner, char* date) {
  void* block = MemAlloc(owner, kBbsBlockBytes, "CollectBBSData");
  if (!block) return nullptr;
  // A field with no text in the design therefore reads as an empty cell, a zero number or a memo
  // of length 0.
  std::memset(block, 0, kBbsBlockBytes);
  bool dated = false;
  ForEachBoardText([&](const TextRec& t) { CollectOne(block, date, &dated, t); });
  if (!dated) date[0] = 0;
  return block;
}

void BBS_FillTextCodes(DDMContext* ctx, TextRec* rec, const uint16_t* codes, int32_t x, int32_t y, int32_t text_line,
                       uint32_t angle, int32_t scale, int count) {
  count = std::clamp(count, 0, static_cast<int>(kTextMaxCodes));
  // Clears the words after count, which a reader of whole chunks would otherwise pick up.
  std::memset(rec->codes, 0, sizeof rec->codes);
  std::memcpy(rec->codes, codes, size_t(count) * 2);
  rec->status = 0;
  rec->kind = 0x3300;
  rec->textLineNo = text_line;
  rec->flags = angle;
  rec->x = x;
  rec->y = y;
  // Measures the codes just copied into the record, so it must come after the copy; the corners
  // below depend on the resulting size.
  const FmtXY size = FNT_CalcStrWidth(ctx, text_line, rec->codes, scale, count);
  rec->width = size.x;
  rec->height = size.y;
  FmtXY c[4];
  FNT_CalcArea(angle, x, y, rec->width, rec->height, &c[0], &c[1], &c[2], &c[3]);
  for (int i = 0; i < 4; ++i) rec->corner[i] = TextCorner{c[i].x, c[i].y};
  rec->count = static_cast<int16_t>(count);
}

void BBS_WriteBack(const void* block_in, const char* date) {
  const MainWndState* st = MAIN_GetState();
  DDMContext* ctx = st && st->workFile ? DDM_Open(st->workFile) : nullptr;
  // The block is only read; the cast is needed because the field accessors take non-const
  // pointers.
  void* block = const_cast<void*>(block_in);
  // The old texts are removed before any insertion, since this pass would also delete the new
  // ones. Texts with a row of 0 or less do not belong to the board and stay; the date's row 5000
  // goes too.
  ForEachBoardText([](const TextRec& t) {
    if (t.bbsLine <= 0) return;
    auto& live = const_cast<TextRec&>(t);
    live.status |= kTextDeleted;
    TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeTextPage, 0, 0, t.elementNo, 0, 0, 0, 0, nullptr);
  });
  if (date && date[0]) InsertText(ctx, date, kBbsDateRow, kBbsDateColumn);
  // Row slot 0 is not a board row: texts of row 0 would never be read back
  // nor deleted.
  for (int r = 1; r < kBbsRows; ++r) {
    for (int c = 0; c < 4; ++c) {
      char cell[kBbsCellBytes];
      // strnlen stops at the field's end in case the cell has no terminator; such a cell is cut to
      // fit.
      CopyBounded(cell, sizeof cell, std::string(BBS_Cell(block, r, c), strnlen(BBS_Cell(block, r, c), kBbsCellBytes)));
      if (cell[0]) InsertText(ctx, cell, r, c);
    }
    // Numbers, note and memo are stored only when columns 6 and 7 are both non-zero. With 10, 20,
    // 0, 5 in columns 4 to 7, none of them is written.
    if (BBS_Number(block, r, 6) != 0 && BBS_Number(block, r, 7) != 0) {
      for (int c = 4; c <= 7; ++c) {
        const std::string number = std::to_string(BBS_Number(block, r, c));
        InsertText(ctx, number.c_str(), r, c);
      }
      for (int k = 0; k < 3; ++k)
        InsertCodes(ctx, BBS_Note(block, r) + kNoteChunk[k][0], kNoteChunk[k][1], r, kNoteColumns[k]);
      // Capped at 1000 so that the length word plus the characters fit the 1001 words.
      const int length = std::min<int>(BBS_Memo(block, r)[0], kBbsMemoWords - 1);
      if (length != 0) {
        uint16_t memo[kBbsMemoWords];
        // The corrected length goes into a copy, leaving the caller's block unchanged.
        std::memcpy(memo, BBS_Memo(block, r), sizeof memo);
        memo[0] = static_cast<uint16_t>(length);
        // The bound is inclusive because length + 1 words are written. A length of 62 gives 62
        // words in column 9 and one more in column 10; a length of 1000 ends with 9 words in
        // column 25.
        for (int from = 0, c = kMemoFirstColumn; from <= length; from += kMemoChunkWords, ++c)
          InsertCodes(ctx, memo + from, std::min(kMemoChunkWords, length + 1 - from), r, c);
      }
    }
    // Independent of the numbers above. Values other than 1 are not stored and read back as 0.
    if (BBS_Number(block, r, 8) == 1) InsertText(ctx, "1", r, 8);
  }
  if (ctx) DDM_Close(ctx);
}

int BBS_Fin(plat::Hwnd, void* block, int32_t* placement, char* date, int save) {
  // The placement is kept even when the board closes without saving.
  if (int32_t* env = Placement(); env && placement) std::memcpy(env, placement, 4 * sizeof(int32_t));
  if (save && date) {
    const std::tm now = plat::ClockLocalTime();
    // The date is renewed before the write-back, which stores it as a text of its own.
    std::snprintf(date, kBbsDateBytes, "%d/%d/%d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    if (block) BBS_WriteBack(block, date);
  }
  ATRBAR_ShowBoardOpen(false);
  if (MainWndState* st = MAIN_GetState()) st->panels.bulletinBoard = nullptr;
  // Must stay after the write-back, which still reads the block.
  if (block) MemFree(nullptr, block, "BBS_Fin");
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) env->bulletin = 0;
  return 0;
}

void BBS_ForgetSavedWidth() {
  // A zero width makes the next BulletinBoardOpen skip the on-screen correction.
  if (int32_t* saved = Placement()) saved[2] = 0;
}

int BulletinBoardOpen() {
  MainWndState* st = MAIN_GetState();
  DDMContext* ctx = st && st->workFile ? DDM_Open(st->workFile) : nullptr;
  int32_t placement[4] = {};
  // Without an environment the placement stays all zeros, which counts as none saved.
  if (const int32_t* env = Placement()) std::memcpy(placement, env, sizeof placement);
  // Set before the window is made, so the board can reach the main window from the start.
  TOOLS_SetOwnerPort(&g_owner_port);
  // The board writes displays into the design through the work file the
  // tool windows hold; a design continued from the work file has not handed
  // it over yet.
  if (st && st->workFile) MAP_DlgInitialize(nullptr, st->workFile);
  void* block = CollectBBSData(VIEW_GetHwnd(), g_date);
  plat::Hwnd board = BBS_ButtonClick(VIEW_GetHwnd(), ctx, block, placement, BBS_Fin, VIEW_GetState(), g_date);
  if (st) st->panels.bulletinBoard = board;
  if (board && placement[2] != 0) WindowKeepOnScreen(board, false);
  // Without a window no finish call will come: the block is given back here.
  if (!board && block) MemFree(nullptr, block, "BBS_Fin");
  ATRBAR_ShowBoardOpen(board != nullptr);
  // The context serves only the opening; BBS_WriteBack opens the work file again for itself.
  if (ctx) DDM_Close(ctx);
  return 1;
}

void BulletinBoardClose() { BBS_DialogClose(VIEW_GetHwnd()); }
