// The part update dialog without its window: the request it builds, the rows
// of its lists, the four modes, the pickers' results, the checks of "実行"
// and its question, and the refill after a run.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "editor/parts/sym_update.h"

struct DDMContext;
struct PlbRow;

inline constexpr char kPartUpdateCaption[] = "部品更新";

// Reset values: mode 0, sort by part name, no names, rats level 25, line 1.
void PartUpdate_Reset(SymUpdateReq* req);
// The ratsnest levels (number, name) of the design, in level order.
std::vector<std::pair<int16_t, std::string>> PartUpdate_RatsLevels(DDMContext* ctx);
// The request's level when it is one of 'levels', else the first of them
// (which the request takes), -1 without any.
int16_t PartUpdate_PickRatsLevel(SymUpdateReq* req, const std::vector<std::pair<int16_t, std::string>>& levels);
// A list row: part name, symbol name, count (CP932).
std::string PartUpdate_Row(const SymUpdateEntry& e);
// The collection again with the request's sort; the names emptied.
void PartUpdate_Refill(DDMContext* ctx, plat::Hwnd owner, SymUpdateReq* req);

// A row chosen: its old names copied; in mode 2 the new part name follows.
void PartUpdate_Choose(SymUpdateReq* req, int32_t row);
void PartUpdate_SetMode(SymUpdateReq* req, int32_t mode);
// Which new-name boxes a mode enables.
bool PartUpdate_NewPartEnabled(const SymUpdateReq* req);
bool PartUpdate_NewSymbolEnabled(const SymUpdateReq* req);
// Whether a mode shows the old part name.
bool PartUpdate_ShowsOldPart(const SymUpdateReq* req);
// A part file chosen as the new symbol (its name, CP932): the name without
// extension and trailing blanks; null, or the refusal when it is the old
// symbol's (letter case ignored).
const char* PartUpdate_SymbolChosen(SymUpdateReq* req, const std::string& fileName);
// A part table row picked as the new part: null, or the refusal.
const char* PartUpdate_PartPicked(SymUpdateReq* req, const PlbRow& row);
// The refusal of "実行" for missing names, or null.
const char* PartUpdate_Check(const SymUpdateReq* req);
// The question before a run of n parts (UTF-8).
std::string PartUpdate_Question(const SymUpdateReq* req, int n);
// The description of the mode (UTF-8).
const char* PartUpdate_Description(int32_t mode);
