// Physical nets of the design rule check: the table of copper groups that the
// copper recorders connect while they find touching shapes, read afterwards by
// the error collection, the report and the net number assignment.
//
// Every number names an entry {state, group, logical net}; two numbers are one
// physical net when their groups are equal. The numbers 0..DrcNet_PinNetMax()
// are the pins numbered at the start of a run; later numbers are made during
// the check. A negative number means "no net" to every operation.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/check/drc_records.h"

struct DrcFlashRec;
struct DrcFillPiece;

// States of a group.
inline constexpr uint16_t kDrcNetNoPin = 1;        // no numbered pin in the net
inline constexpr uint16_t kDrcNetOnePin = 2;       // one numbered pin and nothing else
inline constexpr uint16_t kDrcNetPinCopper = 4;    // one numbered pin with further copper
inline constexpr uint16_t kDrcNetPins = 8;         // two or more numbered pins joined
inline constexpr uint16_t kDrcNetNumbered = 0x10;  // given its final number for the net files

struct DrcPhysNetEntry {
  uint16_t state;
  int32_t group;       // the lowest number of the group
  int32_t logicalNet;  // the netlist net of the pin that started it, -1 for numbers made by the check
};

// The run's table. While merges go on, 'group' of an entry is a link toward
// the lowest number of its group and only that lowest entry holds the group's
// state; DrcNet_Flatten makes every entry hold both directly.
struct DrcPhysNetTbl {
  std::vector<DrcPhysNetEntry> entries;  // index = number; size = DrcPhysNetCount + 1
  int32_t pinNetMax = -1;                 // DrcPinNetMax
  bool flat = true;                       // every entry holds its group and state
};

// The run-wide table (one run at a time, on the command thread).
DrcPhysNetTbl& DrcNet_Table();
// Empties the table: no numbers in use.
void DrcNet_Reset();
// Initial numbering of one pin: appends {state 1 for a negative pin number,
// else 2; its own group; the logical net}, makes it the highest pin net and
// returns its number.
int32_t DrcNet_AddPin(int16_t pinNo, int32_t logicalNet);

// DrcPhysNetCount: the highest number in use, -1 when none.
int32_t DrcNet_Count();
// DrcPinNetMax: the highest number of the initial pin numbering, -1 when none.
int32_t DrcNet_PinNetMax();

// 1 when 0 <= n <= DrcPinNetMax, else 0.
int DrcNet_IsPinNet(int32_t n);
// 1 when either number is no net; 0 when they are equal or in one group; 2
// otherwise.
int DrcNet_Compare(int32_t a, int32_t b);
// Makes the next number with 'state', its own group and no logical net.
int32_t DrcNet_New(uint16_t state);
// A lone numbered pin (state 2) that met further copper becomes state 4.
void DrcNet_Touch(int32_t n);
// Connects the nets of two shapes: both without a net get one new net; one
// without takes the other's number; two numbers are merged. May change
// either number.
void DrcNet_Connect(int32_t* a, int32_t* b);
// Merges the groups of two set numbers: the lower group survives with the
// combined state, and the number on the side of the higher group takes the
// other side's number. Nothing changes when they are already one group.
void DrcNet_Merge(int32_t* a, int32_t* b);

// Group and state of a number (-1 and 0 for no net), wherever the table
// stands.
int32_t DrcNet_Group(int32_t n);
uint16_t DrcNet_State(int32_t n);
// Writes every entry's group and state into the entry itself; call before
// reading or changing entries directly.
void DrcNet_Flatten();

// Write-back after a copper append reported a merge: a side whose shape
// carried no pin net (-1, or a number made during the check) takes 'n', the
// number DrcNet_Connect left on its side of the pair record; a shape with a
// pin net keeps it (its group carries the merge). 'kind' is the side's
// element kind. A pad writes its source record's net too, except a part pin
// (kind 5); a line its figure record's, only for a figure line (kind 2); a
// fill its first outline primitive and its plane's net, except a part fill
// (kind 6).
void DrcNet_WriteBackPad(DrcFlashRec* pad, int16_t kind, int32_t n);
void DrcNet_WriteBackLine(DRCLA* line, int16_t kind, int32_t n);
void DrcNet_WriteBackFill(DrcFillPiece* fill, int16_t kind, int32_t n);
