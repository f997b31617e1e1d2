// The part update dialog's request and rules (see the header).
//
// NOTES ON THE DESIGN
// (1) The old part name lives in the request's partName: the workers take
//     their targets from it and from the chosen row.
#include "editor/nets/part_update_model.h"

#include <cstdio>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/tables/level_table.h"
#include "editor/parts/plb_table.h"
#include "platform/sjis.h"

namespace {

// Keeps the update request consistent while the dialog changes it: which names are filled in which
// mode, and when a run is refused. Refill replaces the collection, Choose copies a row's old names
// out of it, and SetMode, SymbolChosen and PartPicked fill or clear the new names. Names move
// between fixed fields through Cut, which needs no terminator in a full field and drops trailing
// blanks, and Set. A row index holds only until the collection is sorted or replaced. Refusals
// come back as text, with null for acceptance.
std::string Cut(const char* s, size_t room) {
  std::string t(s, strnlen(s, room));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Zeroes the whole field and copies at most 259 bytes, so a terminator always remains and a longer
// value is cut. The value is a separate string, so one field of the request can be set from
// another.
void Set(char (&field)[260], const std::string& value) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, value.data(), std::min(value.size(), sizeof field - 1));
}

void SetNew(SymUpdateReq* req, const std::string& part, const std::string& symbol) {
  Set(req->newPartName, part);
  Set(req->newSymbol, symbol);
}

}  // namespace

// Frees the collection before the assignment wipes its pointer, so the pointer must be null or a
// live heap block on entry.
void PartUpdate_Reset(SymUpdateReq* req) {
  if (req->collection) MemFree(nullptr, req->collection, "PartUpdate");
  *req = SymUpdateReq{};
  req->listSort = 1;
  req->ratsLevel = 25;
  req->ratsLine = 1;
  // Row 0 is a real row, hence -1 for none.
  req->chosen = -1;
}

// Tries each record number from 1 to 1024 and skips those that can't be read or are numbered 0. A
// null context gives an empty list.
std::vector<std::pair<int16_t, std::string>> PartUpdate_RatsLevels(DDMContext* ctx) {
  std::vector<std::pair<int16_t, std::string>> out;
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  for (int k = 1; t && k <= 1024; ++k) {
    LevelRec r{};
    if (!TLV_Get_LevTblRec(t, static_cast<int16_t>(k), &r) || r.number == 0) continue;
    // Only the low four bits are compared: 0x35 and 0x05 both count as type 5.
    if ((r.levelCode & 0xF) == kLevDataTypeRats) out.push_back({r.number, Cut(r.name, sizeof r.name)});
  }
  return out;
}

int16_t PartUpdate_PickRatsLevel(SymUpdateReq* req, const std::vector<std::pair<int16_t, std::string>>& levels) {
  for (const auto& l : levels)
    if (l.first == req->ratsLevel) return l.first;
  // With 25 requested and levels 10 and 30 present, the request becomes 10.
  req->ratsLevel = levels.empty() ? -1 : levels.front().first;
  return req->ratsLevel;
}

std::string PartUpdate_Row(const SymUpdateEntry& e) {
  char row[128];
  // The precision cuts longer names to 24 bytes, so the count column stays in place.
  std::snprintf(row, sizeof row, "%-24.24s%-24.24s%5ld", e.partName, e.shapeName, static_cast<long>(e.liveCount));
  return row;
}

// The row index and all four names belong to the old collection and go with it. Mode, sort key and
// ratsnest settings survive.
void PartUpdate_Refill(DDMContext* ctx, plat::Hwnd owner, SymUpdateReq* req) {
  if (req->collection) MemFree(nullptr, req->collection, "PartUpdate");
  req->collection = PDP_SymUpdateDataCollect(owner, ctx, req->listSort);
  // An empty collection becomes null, so callers need only one test for having no parts.
  if (req->collection && req->collection->count == 0) {
    MemFree(nullptr, req->collection, "PartUpdate");
    req->collection = nullptr;
  }
  req->chosen = -1;
  Set(req->partName, "");
  Set(req->oldSymbol, "");
  SetNew(req, "", "");
}

void PartUpdate_Choose(SymUpdateReq* req, int32_t row) {
  // Also absorbs the -1 that the list reports when no row is current.
  if (!req->collection || row < 0 || row >= req->collection->count) return;
  req->chosen = row;
  const SymUpdateEntry& e = req->collection->entries[row];
  Set(req->partName, Cut(e.partName, sizeof e.partName));
  Set(req->oldSymbol, Cut(e.shapeName, sizeof e.shapeName));
  // This mode changes the symbol and keeps the part, so the new part name equals the old one.
  if (req->mode == kSymUpdatePartSym) Set(req->newPartName, req->partName);
}

// Drops the new names that make no sense in the new mode; the old names are never touched.
void PartUpdate_SetMode(SymUpdateReq* req, int32_t mode) {
  req->mode = mode;
  switch (mode) {
    case kSymUpdateSameSymbol:
    case kSymUpdatePartToPart:
      SetNew(req, "", "");
      break;
    case kSymUpdateSymToSym:
      // A new symbol already picked stays, as this mode uses it.
      Set(req->newPartName, "");
      break;
    // Coming from mode 1 with old part R10, the new part name is empty and differs, so it becomes
    // R10 and the picked symbol is dropped. A second click finds R10 in both and keeps the symbol
    // picked since.
    case kSymUpdatePartSym:
      if (!req->partName[0]) {
        SetNew(req, "", "");
      } else if (std::strcmp(req->newPartName, req->partName) != 0) {
        SetNew(req, req->partName, "");
      }
      break;
    default:
      break;
  }
}

bool PartUpdate_NewPartEnabled(const SymUpdateReq* req) { return req->mode == kSymUpdatePartToPart; }
bool PartUpdate_NewSymbolEnabled(const SymUpdateReq* req) {
  return req->mode == kSymUpdateSymToSym || req->mode == kSymUpdatePartSym;
}
bool PartUpdate_ShowsOldPart(const SymUpdateReq* req) { return req->mode >= kSymUpdatePartSym; }

const char* PartUpdate_SymbolChosen(SymUpdateReq* req, const std::string& fileName) {
  std::string name = fileName;
  const size_t slash = name.find_last_of('\\');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // Cuts at the last dot only: A.B.CHI gives A.B.
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (plat::SjisCompareNoCase(name.c_str(), req->oldSymbol) == 0) return "更新前のシンボルと同じです。";
  Set(req->newSymbol, name);
  return nullptr;
}

// Takes part and symbol together from the row. A row with a blank symbol is accepted here, but
// PartUpdate_Check then refuses the run in mode 3.
const char* PartUpdate_PartPicked(SymUpdateReq* req, const PlbRow& row) {
  const std::string part = Cut(row.partName, sizeof row.partName);
  if (plat::SjisCompareNoCase(part.c_str(), req->partName) == 0) return "更新前の部品名と同じです。";
  SetNew(req, part, Cut(row.symbolName, sizeof row.symbolName));
  return nullptr;
}

// Both old names are needed in every mode. Mode 0 needs no more, since it reuses the old symbol
// name.
const char* PartUpdate_Check(const SymUpdateReq* req) {
  if (!req->partName[0] || !req->oldSymbol[0]) return "更新前の部品が指定されていません。";
  const bool symbolMissing = !req->newSymbol[0];
  if ((req->mode == kSymUpdateSymToSym || req->mode == kSymUpdatePartSym) && symbolMissing)
    return "更新後のシンボル名が指定されていません。";
  if (req->mode == kSymUpdatePartToPart) {
    if (!req->newPartName[0]) return "更新後の部品名が指定されていません。";
    if (symbolMissing) return "更新後のシンボル名が指定されていません。";
  }
  return nullptr;
}

std::string PartUpdate_Question(const SymUpdateReq* req, int n) {
  // The request holds Shift-JIS, so names are converted before they join the UTF-8 sentence.
  const std::string oldPart = plat::FromSjis(req->partName), oldSym = plat::FromSjis(req->oldSymbol);
  const std::string newPart = plat::FromSjis(req->newPartName), newSym = plat::FromSjis(req->newSymbol);
  const std::string count = std::to_string(n);
  switch (req->mode) {
    case kSymUpdateSameSymbol:
      return "シンボル［" + oldSym + "］を" + count + "個更新します。よろしいですか？";
    case kSymUpdateSymToSym:
      return "シンボル［" + oldSym + "］を［" + newSym + "］に\n" + count + "個更新します。よろしいですか？";
    case kSymUpdatePartSym:
      return "部品［" + oldPart + "］のシンボル［" + oldSym + "］を\n［" + newSym + "］に" + count +
             "個更新します。よろしいですか？";
    default:
      return "部品［" + oldPart + "］を\n部品［" + newPart + "］（シンボル［" + newSym + "］）に\n" + count +
             "個更新します。よろしいですか？";
  }
}

// The cases are plain mode numbers and must stay in step with the mode constants used elsewhere.
const char* PartUpdate_Description(int32_t mode) {
  switch (mode) {
    case 0:
      return "\r\n 配置済の部品をハードディスク内の同じ名前のシンボル（CHI）で更新します。\r\r\n "
             "シンボル名が同じであれば、部品名が異なる場合も全て置き換えます。";
    case 1:
      return "\r\n 配置済の部品をハードディスク内の異なる名前のシンボル（CHI）で更新します。\r\r\n "
             "シンボル名が同じであれば、部品名が異なる場合も全て置き換えます。";
    case 2:
      return "\r\n 選択した部品のみ、ハードディスク内の異なる名前のシンボル（CHI）で更新します。\r\r\n "
             "部品名を指定するためシンボルが同じでも部品名が異なる部品は対象になりません。";
    default:
      return "\r\n 配置済の部品を異なる部品に交換します。更新後の部品は部品表（PLB）から部品名で指定します。\r\r\n "
             "部品名で指定するのでシンボルが同じでも部品名が異なる部品は対象になりません。";
  }
}
