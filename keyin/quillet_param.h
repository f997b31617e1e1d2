// The parameter block of the keyboard box: one page of every design.
//
// The core library owns the page (it is saved and loaded with the design) and
// hands it to the value-input library by pointer; the library reads and writes
// it in place. The layout is the stored one, byte for byte. The character check
// word at 36136 held a 32-bit function address in files; here it is always
// written as 0 and never read: the check itself is handed to QuilletInitialize.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quillet {

inline constexpr uint16_t kQuilletParamPageCode = 0x20E0;
inline constexpr size_t kQuilletParamPageSize = 0x9000;  // bytes of the page
inline constexpr size_t kHistoryBytes = 10240;
inline constexpr int kListEntries = 50;
inline constexpr size_t kListEntryBytes = 256;
inline constexpr size_t kTemplateBytes = 256;

// Display flags.
inline constexpr uint32_t kShowLists = 0x1;
inline constexpr uint32_t kShowSymbols = 0x2;

// Key layouts.
inline constexpr int32_t kLayoutAlphabetical = 0;
inline constexpr int32_t kLayoutQwerty = 1;

}  // namespace quillet

#pragma pack(push, 1)
struct QuilletParam {
  int32_t historyCount;                                         // strings in the history
  char history[quillet::kHistoryBytes];                         // NUL-separated, newest first, ends with ""
  int32_t listCount[2];                                         // registered lists 1 and 2
  char list[2][quillet::kListEntries][quillet::kListEntryBytes];  // newest first
  int32_t memoX;                                                // last coordinate, design units
  int32_t memoY;
  char numberingTemplate[quillet::kTemplateBytes];              // one '*' marks the counter
  int32_t numberingCounter;
  uint32_t displayFlags;                                        // kShowLists, kShowSymbols
  int32_t keyLayout;                                            // kLayoutAlphabetical / kLayoutQwerty
  int32_t posX;                                                 // box position, screen pixels
  int32_t posY;
  uint32_t charCheckWord;                                       // stored 0, never read
};
#pragma pack(pop)

static_assert(offsetof(QuilletParam, historyCount) == 0);
static_assert(offsetof(QuilletParam, history) == 4);
static_assert(offsetof(QuilletParam, listCount) == 10244);
static_assert(offsetof(QuilletParam, listCount) + 4 == 10248);
static_assert(offsetof(QuilletParam, list) == 10252);
static_assert(offsetof(QuilletParam, list) + sizeof(QuilletParam::list[0]) == 23052);
static_assert(offsetof(QuilletParam, memoX) == 35852);
static_assert(offsetof(QuilletParam, memoY) == 35856);
static_assert(offsetof(QuilletParam, numberingTemplate) == 35860);
static_assert(offsetof(QuilletParam, numberingCounter) == 36116);
static_assert(offsetof(QuilletParam, displayFlags) == 36120);
static_assert(offsetof(QuilletParam, keyLayout) == 36124);
static_assert(offsetof(QuilletParam, posX) == 36128);
static_assert(offsetof(QuilletParam, posY) == 36132);
static_assert(offsetof(QuilletParam, charCheckWord) == 36136);
static_assert(sizeof(QuilletParam) == 36140);
static_assert(sizeof(QuilletParam) <= quillet::kQuilletParamPageSize);
