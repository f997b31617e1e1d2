// The few functions of later areas that commands of earlier ones call,
// reached through one table that the top of the editor fills
// (editor/area_entries.cpp), so that no area includes a later one. Each
// entry bears the name of the function it holds, so that a search for the
// function (and the tree tests' reading of who calls what) finds its callers.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

struct DDMContext;

struct AreaEntries {
  // The shown states of the marked elements (the selection engine,
  // editor/edit/sel_mark.h): the manual void releases its selection.
  void (*SelMarkSetAll)(DDMContext* ctx, plat::Hwnd view, int mode);
  // The page numbers of the planes meeting a box
  // (editor/planes/plane_box_list.h): the SMD pin pattern takes its fills.
  std::vector<int16_t> (*PzbGetListInBox)(FmtXY a, FmtXY b);
};

extern const AreaEntries kAreaEntries;
