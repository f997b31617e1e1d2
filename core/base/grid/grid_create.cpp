// The creation values of a new design's grid object: eight groups over five
// of sixteen input grids, and the sixteen display grids with their names.
#include <cstring>

#include "core/base/grid/grid_internal.h"

namespace {

// Only what differs between groups and can't be derived: the letter comes from the index and the
// origins stay zero.
struct GroupInit {
  int16_t absGroup;
  int16_t activeSlot;
  int16_t slots[kGrdSlots];
};

// activeSlot indexes slots, not the input grids: group 1 has slot 2 active, which holds input grid
// 4, pitch 31750. Groups 0 to 2 take their absolute origin from group 0, the others from
// themselves.
constexpr GroupInit kGroups[kGrdGroups] = {
    {0, 0, {0, 1, 3, -1, -1}}, {0, 2, {0, 2, 4, -1, -1}}, {0, 1, {5, 6, 7, -1, -1}}, {3, 4, {0, 1, 2, 3, 4}},
    {4, 2, {0, 1, 2, 3, 4}},   {5, 3, {0, 1, 2, 3, 4}},   {6, 2, {0, 1, 2, 3, 4}},   {7, 4, {0, 1, 2, 3, 4}},
};

constexpr int32_t kInpPitch[kGrdInpGrids] = {254000, 127000, 63500,  50800,  31750,  100000, 50000,  10000,
                                             254000, 254000, 254000, 254000, 254000, 254000, 254000, 254000};

struct DspInit {
  const char* name;  // CP932
  int32_t pitch;
  GrdSubPoint sub[kGrdSubPoints];
};

// "グリッド" in CP932.
#define GRID_KANA "\x83\x4F\x83\x8A\x83\x62\x83\x68"

// The order matters, as input grid n shows entry n. In entries 1 to 4 the sub-points are multiples
// of that input grid's pitch, such as 95250 = 3 * 31750 in entry 4.
const DspInit kDsp[kGrdDspGrids] = {
    {"2540A", 254000, {}},
    {"2540B", 254000, {{127000, 127000}}},
    {"2540D", 254000, {{63500, 127000}, {127000, 63500}, {127000, 127000}, {127000, 190500}, {190500, 127000}}},
    {"2540C", 254000, {{101600, 101600}, {152400, 101600}, {101600, 152400}, {152400, 152400}}},
    {"2540E", 254000, {{95250, 127000}, {127000, 95250}, {127000, 127000}, {158750, 127000}, {127000, 158750}}},
    {"1000", 100000, {}},
    {"500", 50000, {}},
    {"100", 10000, {}},
    {GRID_KANA "\x82\x58", 254000, {{127000, 127000}}},  // full-width 9
    {GRID_KANA "10", 254000, {{127000, 127000}}},
    {GRID_KANA "11", 254000, {{127000, 127000}}},
    {GRID_KANA "12", 254000, {{127000, 127000}}},
    {GRID_KANA "13", 254000, {{127000, 127000}}},
    {GRID_KANA "14", 254000, {{127000, 127000}}},
    {GRID_KANA "15", 254000, {{127000, 127000}}},
    {GRID_KANA "16", 254000, {{127000, 127000}}},
};

#undef GRID_KANA

}  // namespace

void GRD_InitObject(GrdObject* obj) {
  // Needed by the steps below: origins, unused sub-points and the last byte of each name get their
  // zeros only here. obj must not be null.
  std::memset(obj, 0, sizeof *obj);
  obj->size = kGrdObjectSize;
  obj->version = kGrdObjectVersion;
  obj->currentGroup = 0;
  for (int g = 0; g < kGrdGroups; ++g) {
    GrdGroup& grp = obj->groups[g];
    grp.letter = static_cast<int16_t>(g);
    grp.reserved = 1;
    grp.absGroup = kGroups[g].absGroup;
    grp.activeSlot = kGroups[g].activeSlot;
    std::memcpy(grp.slots, kGroups[g].slots, sizeof grp.slots);
  }
  for (int n = 0; n < kGrdInpGrids; ++n) {
    GrdInpGrid& inp = obj->inp[n];
    inp.number = static_cast<int16_t>(n);
    inp.pitchX = inp.pitchY = kInpPitch[n];
    inp.reserved = 1;
    inp.dspGrid = static_cast<int16_t>(n);
  }
  for (int n = 0; n < kGrdDspGrids; ++n) {
    GrdDspGrid& dsp = obj->dsp[n];
    dsp.pitchX = dsp.pitchY = kDsp[n].pitch;
    // A tens digit of 0, so GRD_GetCurrentDspAutoSub gives 0 for a new design.
    dsp.style = 1;
    std::memcpy(dsp.sub, kDsp[n].sub, sizeof dsp.sub);
    // Copies at most 15 bytes, so the zeroed 16th always ends the name.
    std::strncpy(dsp.name, kDsp[n].name, sizeof dsp.name - 1);
  }
}
