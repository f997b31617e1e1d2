// The rule table editor's model.
//
// NOTES ON THE DESIGN
//
// (1) The dialog offers the rows the copy holds, at most 128 (the matrix's
//     room): the number list, the spin range and the copy source all stop
//     there, so no position past the copy or the matrix is ever addressed.
//     Rows past 128 keep their items untouched on OK.
// (2) Showing a rule clears, in the matrix only, the values its mode does not
//     use; they disappear on OK without marking the rule modified.
// (3) Names and modes are edited in the copy's rows at once, so a cancelled
//     run leaves them in the context's copy; only OK writes the table.
#include "dialogs/options/rule_table_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/heap/heap.h"
#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace zev {
namespace {

struct CellRow {
  int page, row;
  std::vector<std::pair<int, int32_t>> cells;  // id, code (0: none; negative: disabled in the template)
};

constexpr int32_t C(int a, int b) { return RuleCode(a, b); }
constexpr int32_t Dis(int a, int b) { return -RuleCode(a, b); }

std::vector<RuleCell> BuildCells() {
  const CellRow rows[] = {
      {0, 0, {{1385, C(0x12, 0x12)}, {1386, 0}, {1305, 0}, {1389, C(0x12, 0x11)}, {1374, C(0x12, 0x13)},
              {1308, C(0x12, 0x40)}, {1393, C(0x12, 0x80)}, {1396, Dis(0x12, 0x60)}}},
      {0, 1, {{1311, C(0x20, 0x12)}, {1387, C(0x20, 0x20)}, {1388, 0}, {1390, C(0x20, 0x11)}, {1315, C(0x20, 0x13)},
              {1378, C(0x20, 0x40)}, {1394, C(0x20, 0x80)}, {1318, Dis(0x20, 0x60)}}},
      {0, 2, {{1319, C(0x30, 0x12)}, {1376, C(0x30, 0x20)}, {1377, C(0x30, 0x30)}, {1391, C(0x30, 0x11)},
              {1323, C(0x30, 0x13)}, {1392, C(0x30, 0x40)}, {1395, C(0x30, 0x80)}, {1326, Dis(0x30, 0x60)}}},
      {1, 0, {{1406, C(0x11, 0x11)}, {1408, 0}, {1293, C(0x11, 0x90)}, {1294, 0}, {1295, 0}, {1296, 0},
              {1297, C(0x11, 0x80)}}},
      {1, 1, {{1298, C(0x13, 0x11)}, {1409, C(0x13, 0x13)}, {1300, C(0x13, 0x50)}, {1301, C(0x13, 0x90)},
              {1303, 0}, {1304, 0}, {1417, C(0x13, 0x80)}}},
      {2, 0, {{1300, C(0x41, 0x41)}, {1301, 0}, {1305, 0}, {1306, C(0x41, 0x71)}, {1307, C(0x41, 0x72)},
              {1308, C(0x41, 0x73)}, {1309, C(0x41, 0x74)}, {1310, C(0x41, 0x75)}, {1311, Dis(0x41, 0x76)}}},
      {2, 1, {{1312, C(0x21, 0x41)}, {1313, C(0x21, 0x21)}, {1314, 0}, {1315, C(0x21, 0x71)}, {1316, C(0x21, 0x72)},
              {1317, C(0x21, 0x73)}, {1318, C(0x21, 0x74)}, {1319, C(0x21, 0x75)}, {1320, Dis(0x21, 0x76)}}},
      {2, 2, {{1321, C(0x33, 0x41)}, {1322, C(0x33, 0x21)}, {1323, C(0x33, 0x33)}, {1324, C(0x33, 0x71)},
              {1325, C(0x33, 0x72)}, {1326, C(0x33, 0x73)}, {1327, C(0x33, 0x74)}, {1328, C(0x33, 0x75)},
              {1329, Dis(0x33, 0x76)}}},
  };
  std::vector<RuleCell> out;
  for (const CellRow& r : rows) {
    int column = 0;
    for (auto [id, code] : r.cells) out.push_back({r.page, id, r.row, column++, code < 0 ? -code : code, code < 0});
  }
  return out;
}

// Cells whose -1 turns off the hole checks (text 2113), and the hole cells
// with the cells they depend on (text 2114).
struct CellRef {
  int page, id;
};
constexpr CellRef kMinusOneWarned[] = {{0, 1385}, {0, 1389}, {0, 1311}, {0, 1390}, {0, 1319}, {0, 1391}, {1, 1406},
                                       {2, 1306}, {2, 1307}, {2, 1315}, {2, 1316}, {2, 1324}, {2, 1325}};
struct HoleDeps {
  CellRef hole;
  std::vector<CellRef> on;
};
const HoleDeps kHoleDeps[] = {
    {{0, 1374}, {{0, 1385}, {0, 1389}}}, {{0, 1315}, {{0, 1311}, {0, 1390}}},
    {{0, 1323}, {{0, 1319}, {0, 1391}}}, {{1, 1298}, {{1, 1406}}},
    {{1, 1409}, {{0, 1385}, {0, 1389}, {1, 1406}}}, {{2, 1308}, {{2, 1306}, {2, 1307}}},
    {{2, 1317}, {{2, 1315}, {2, 1316}}}, {{2, 1326}, {{2, 1324}, {2, 1325}}},
};

constexpr int32_t kKeepOut[] = {C(0x12, 0x80), C(0x20, 0x80), C(0x30, 0x80)};
bool IsKeepOut(int32_t code) { return std::find(std::begin(kKeepOut), std::end(kKeepOut), code) != std::end(kKeepOut); }

constexpr int kRoutingIds[] = {kRuleWidth, kRuleWireGrid, kRuleViaGrid};
constexpr int32_t kRoutingCodes[] = {kRuleCodeWidth, kRuleCodeWireGrid, kRuleCodeViaGrid};
int32_t RoutingCode(int id) {
  for (int k = 0; k < 3; ++k)
    if (kRoutingIds[k] == id) return kRoutingCodes[k];
  return 0;
}

// Rows the copy really holds (its count, bounded by its block).
int CopyRows(void* copy) {
  if (!copy) return 0;
  const int64_t held = (int64_t(MemSize(copy)) - int64_t(kRuleCopyHeadBytes)) / kRuleRowBytes;
  return int(std::clamp<int64_t>(std::min<int64_t>(static_cast<RuleCopyHead*>(copy)->useNum, held), 0, INT32_MAX));
}

// The keyboard box for one value in millimetres, -1 to 999.
bool AskMm(plat::Hwnd owner, int32_t* value) {
  double mm = 0;
  if (QuilletFloat(owner, &mm, -1, 999, 1, 0) != 1) return false;
  *value = RuleValueFromMm(mm);
  return true;
}

}  // namespace

const std::vector<RuleCell> kRuleCells = BuildCells();

const RuleCell* FindRuleCell(int page, int id) {
  for (const RuleCell& c : kRuleCells)
    if (c.page == page && c.id == id) return &c;
  return nullptr;
}

RuleTableModel::RuleTableModel(DDMContext* ctx, int limit)
    : state_(ctx, limit), copy_(ctx ? DDM_OpenRuleTable(ctx) : nullptr), matrix_(CopyRows(copy_)) {}

RuleRec* RuleTableModel::Row(int rule) const {
  return reinterpret_cast<RuleRec*>(static_cast<char*>(copy_) + kRuleCopyHeadBytes) + (rule - 1);
}

std::string RuleTableModel::Entry(int rule) const {
  const RuleRec* r = Row(rule);
  char name[sizeof r->name + 1] = {};
  std::memcpy(name, r->name, sizeof r->name);
  return std::to_string(rule) + " " + plat::FromSjis(name);
}

std::string RuleTableModel::Name() const {
  const RuleRec* r = Row(current_);
  return plat::FromSjis(std::string(r->name, strnlen(r->name, sizeof r->name)));
}

int RuleTableModel::Mode() const { return Rules() > 0 ? Row(current_)->kind : 1; }

std::string RuleTableModel::CellText(int page, int id) const {
  const RuleCell* c = FindRuleCell(page, id);
  return c && IsItemCell(*c) ? RuleValueText(Cell(c->code)) : std::string();
}

bool RuleTableModel::CellEnabled(int page, int id) const {
  const RuleCell* c = FindRuleCell(page, id);
  if (!c || !IsItemCell(*c)) return false;
  const bool normal = Mode() == 1;
  return page == 0 && IsKeepOut(c->code) ? !normal : normal;
}

std::string RuleTableModel::ValueText(int32_t code) const { return RuleValueText(Cell(code)); }

int RuleTableModel::DirectionButton() const {
  switch (Cell(kRuleCodeDirection)) {
    case 1: return kRuleDirX;
    case 2: return kRuleDirY;
    case 0: return kRuleDirFree;
    default: return 0;
  }
}

void RuleTableModel::Init(int first) {
  for (int p = 0; p < Rules(); ++p) matrix_.Load(p, *Row(p + 1));
  current_ = std::clamp(first, 1, std::max(Rules(), 1));
  if (Rules() > 0) Show();
  UpdateCopyEnabled();
}

void RuleTableModel::Show() {
  const int p = current_ - 1;
  if (Mode() == 1) {
    matrix_.SetCode(kRuleCodePartHeight, p, -1);
    for (int32_t code : kKeepOut) matrix_.SetCode(code, p, -1);
  } else {
    for (const RuleCell& c : kRuleCells)
      if (IsItemCell(c) && !(c.page == 0 && IsKeepOut(c.code))) matrix_.SetCode(c.code, p, -1);
  }
}

void RuleTableModel::UpdateCopyEnabled() {
  copyEnabled_ = !Limited() && copySource_ >= 0 && copySource_ + 1 != current_;
}

void RuleTableModel::SelectRule(int rule) {
  if (Rules() == 0) return;
  current_ = std::clamp(rule, 1, Rules());
  Show();
  UpdateCopyEnabled();
}

void RuleTableModel::SetCopySource(int index) {
  copySource_ = index >= 0 && index < Rules() ? index : -1;
  UpdateCopyEnabled();
}

bool RuleTableModel::Warn(int page, int id, int32_t value) const {
  auto is = [&](const CellRef& r) { return r.page == page && r.id == id; };
  if (value == -1) {
    for (const CellRef& r : kMinusOneWarned)
      if (is(r)) {
        plat::MessageBeep(0xFFFFFFFF);
        ZevMessage(kMsgHoleClearanceMinus1);
        return true;
      }
    return false;
  }
  for (const HoleDeps& h : kHoleDeps) {
    if (!is(h.hole)) continue;
    for (const CellRef& r : h.on)
      if (CellText(r.page, r.id) == "-1") {
        plat::MessageBeep(0xFFFFFFFF);
        ZevMessage(kMsgNoHoleClearance);
        return true;
      }
  }
  return false;
}

bool RuleTableModel::EnterCell(plat::Hwnd owner, int page, int id) {
  int32_t v = 0;
  if (!AskMm(owner, &v)) return false;
  Warn(page, id, v);  // a warning only: the value is stored in any case
  StoreCell(page, id, v);
  return true;
}

void RuleTableModel::StoreCell(int page, int id, int32_t value) {
  const RuleCell* c = FindRuleCell(page, id);
  if (!c || !IsItemCell(*c) || Cell(c->code) == value) return;
  SetCell(c->code, value);
  state_.MarkModified();
}

bool RuleTableModel::EnterRouting(plat::Hwnd owner, int id) {
  int32_t v = 0;
  if (!RoutingCode(id) || !AskMm(owner, &v)) return false;
  StoreRouting(id, v);
  return true;
}

void RuleTableModel::StoreRouting(int id, int32_t value) {
  const int32_t code = RoutingCode(id);
  if (!code || Cell(code) == value) return;
  SetCell(code, value);
  state_.MarkModified();
}

bool RuleTableModel::EnterAll(plat::Hwnd owner, int page) {
  int32_t v = 0;
  if (!AskMm(owner, &v)) return false;
  all_[page] = RuleValueText(v);
  return true;
}

bool RuleTableModel::EnterPartHeight(plat::Hwnd owner) {
  int32_t v = 0;
  if (!AskMm(owner, &v)) return false;
  StorePartHeight(v);
  return true;
}

void RuleTableModel::StorePartHeight(int32_t value) {
  if (Cell(kRuleCodePartHeight) == value) return;
  SetCell(kRuleCodePartHeight, value);
  state_.MarkModified();
}

bool RuleTableModel::EnterName(plat::Hwnd owner) {
  char buf[16] = {};
  std::memcpy(buf, Row(current_)->name, 15);
  if (QuilletString(owner, buf, 15, 1, 0) != 1) return false;
  StoreName(plat::FromSjis(buf));
  return true;
}

void RuleTableModel::StoreName(const std::string& utf8) {
  std::string sjis = plat::ToSjis(utf8);
  if (sjis.size() > 15) return;  // the box refuses longer names; the row holds 15 bytes and the end
  RuleRec* r = Row(current_);
  if (sjis == std::string(r->name, strnlen(r->name, sizeof r->name))) return;
  std::memset(r->name, 0, sizeof r->name);
  std::memcpy(r->name, sjis.data(), sjis.size());
  state_.MarkModified();
}

void RuleTableModel::SetDirection(int value) {
  if (Cell(kRuleCodeDirection) == value) return;
  SetCell(kRuleCodeDirection, value);
  state_.MarkModified();
}

bool RuleTableModel::SwitchMode(int mode) {
  RuleRec* r = Row(current_);
  const bool toKeepOut = mode == 0;
  if (toKeepOut ? r->kind == 0 : r->kind == 1) return false;
  if (ZevMessage(toKeepOut ? kMsgClearNormalRules : kMsgClearAreaRules) != plat::IDYES) return false;
  r->kind = static_cast<int16_t>(toKeepOut ? 0 : 1);  // not a change for Cancel's question
  Show();
  return true;
}

void RuleTableModel::ApplyAll(int page) {
  if (all_[page].empty()) return;
  const int32_t v = RuleValueFromMm(std::atof(all_[page].c_str()));
  for (const RuleCell& c : kRuleCells)
    if (c.page == page && IsItemCell(c)) StoreCell(page, c.id, v);
  Show();
  all_[page].clear();
}

void RuleTableModel::Copy() {
  if (!copyEnabled_) return;
  const RuleRec* from = Row(copySource_ + 1);
  RuleRec* to = Row(current_);
  std::memcpy(to->name, from->name, sizeof to->name);
  to->kind = from->kind;
  matrix_.CopyRule(copySource_, current_ - 1);
  Show();
  state_.MarkModified();
}

void RuleTableModel::Clear() {
  if (ZevMessage(kMsgClearDrcErrors) == plat::IDNO) return;
  RuleRec* r = Row(current_);
  const int p = current_ - 1;
  const bool changed = r->name[0] != '\0' || r->kind != 1 || !matrix_.IsDefault(p);
  std::memset(r->name, 0, sizeof r->name);
  r->kind = 1;
  matrix_.ResetRule(p);
  if (!changed) return;
  Show();
  state_.MarkModified();
}

bool RuleTableModel::Cancel() { return state_.ConfirmCancel(); }

void RuleTableModel::Ok() {
  for (int p = 0; p < Rules(); ++p) matrix_.Pack(p, *Row(p + 1));
  DDM_UpdateRuleTable(state_.Context(), copy_);  // not tested: OK always ends the dialog
}

}  // namespace zev
