// The part choice list: the candidates a pick found under the cursor, one
// line each, and the choice that replaces the candidates by the chosen one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

inline constexpr int kPickChoiceList = 1707;
inline constexpr int kPickChoiceMaxRows = 16;

// What the chooser is given: where to appear (view pixels) and the
// candidates; after a choice 'list' is a new list of the chosen one.
struct PickChoiceParam {
  int32_t x, y;
  ElemPickList* list;
};

// One line per candidate: its part's assign name without trailing blanks,
// or the no-assign text for an empty one (UTF-8).
std::vector<std::string> PickChoiceLines(const ElemPickList& list);
// The list's size in pixels for the candidates: item size and borders.
void PickChoiceListSize(int itemWidth, int itemHeight, int border, int32_t count, int* width, int* height);
// Row chosen: the list is replaced by a new one-entry list of that row (the
// old one freed) and 1 answered; row -1 or out of range: nothing, 0.
int PickChoiceChoose(PickChoiceParam* param, int row);
