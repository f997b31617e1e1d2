/*
 * Turns the candidates of a pick into the lines and pixel size of a chooser, then narrows them to
 * the row the user takes. The dialog asks for the lines first, measures them for the size, and
 * passes each row change to PickChoiceChoose. Line i stands for entry i, so the row number can
 * index the candidates directly.
 */
#include "editor/parts/pick_choice_model.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

std::vector<std::string> PickChoiceLines(const ElemPickList& list) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < list.count; ++i) {
    const SymbolRec* s = PdpSymRecord(list.entries[i].part);
    // The name field may fill its whole array without a terminator, so the length is bounded by
    // the field size.
    std::string name(s->assignName, strnlen(s->assignName, sizeof s->assignName));
    // For a name of blanks only, find_last_not_of gives npos; adding 1 wraps to 0 and the whole
    // name is erased, which leads to the no-assign text below.
    name.erase(name.find_last_not_of(' ') + 1);
    // Trimming comes before the conversion and works on bytes: a blank is never the second byte of
    // a Shift-JIS character, so no character is cut.
    lines.push_back(name.empty() ? EDT_LoadString(EDS_PICK_NO_ASSIGN) : plat::FromSjis(name));
  }
  return lines;
}

// The height stops growing at kPickChoiceMaxRows: 20 candidates of height 18 with border 1 give 18
// * 16 + 2 = 290.
void PickChoiceListSize(int itemWidth, int itemHeight, int border, int32_t count, int* width, int* height) {
  *width = itemWidth + 2 * border;
  *height = itemHeight * std::min<int32_t>(count, kPickChoiceMaxRows) + 2 * border;
}

int PickChoiceChoose(PickChoiceParam* param, int row) {
  if (!param || !param->list || row < 0 || row >= param->list->count) return 0;
  // The new list is allocated before the old one is touched, so a failed allocation leaves the
  // caller's candidates as they were.
  auto* one = static_cast<ElemPickList*>(MemAlloc(nullptr, sizeof(ElemPickList), "PickChoice"));
  if (!one) return 0;
  one->count = 1;
  // The entry must be copied before the free below, since it lies inside the old list.
  std::memcpy(&one->entries[0], &param->list->entries[row], sizeof(ElemPickEntry));
  MemFree(nullptr, param->list, "PickChoice");
  param->list = one;
  return 1;
}
