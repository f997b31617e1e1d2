// The silk and resist levels of the layer under check in the silk-and-resist
// group: the DRC-on levels of the layer of data type 5 (silk) and of data
// type 3 (resist), in level order. The run fills both lists before it
// converts a layer of the group and empties them with the layer's tables;
// the silk, resist and silk-text passes read them.
//
// The lists grow as needed (the first designs of the check stopped at 30
// levels a list).
#pragma once
#include <cstdint>
#include <vector>

struct DrcSilkLevels {
  std::vector<int16_t> silk;
  std::vector<int16_t> resist;
};

// The run's lists (DrcRun_State().silkLevels).
DrcSilkLevels& DrcSilk_Levels();
// Replaces both lists.
void DrcSilk_SetLevels(std::vector<int16_t> silk, std::vector<int16_t> resist);
// Empties both lists and gives their memory back.
void DrcSilk_ClearLevels();

// Whether the level is in the silk (resist) level list.
bool DrcSilk_IsSilk(int32_t level);
bool DrcSilk_IsResist(int32_t level);
// The first entry of the silk (resist) level list; 0 when the list is empty.
int16_t DrcSilk_FirstSilk();
int16_t DrcSilk_FirstResist();
