// The side menu's command groups: the frame (groups, title rows, ways into
// groups and rows that start nothing) is kept here; the commands' rows come
// from their definitions. Texts are the row captions as shown, blanks and full- and
// half-width forms included. A member of a concurrent design gets the same
// tree less what it cannot run, with the commands it runs with limits marked
// by colour.
#include "editor/shell/side_menu_tables.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/shell/command_def.h"

namespace {

// The groups in the order the tree lists them: key, parent.
struct SideMenuFrameGroup {
  int32_t key;
  int32_t parent;
};
// The order here is the order of the finished table, and so decides which group
// SIDEMENU_SelectCommand finds first. The parent only says where going up leads; the row that
// opens a group has to be entered in kFrameRows as well. A key of -1 is not possible, since it
// ends the table.
constexpr SideMenuFrameGroup kGroups[] = {
    {0, -1}, {1, 0}, {2, 0}, {30, 2}, {29, 2}, {3, 0}, {44, 3}, {45, 3}, {46, 3}, {49, 46}, {52, 46}, {53, 52},
    {55, 52}, {48, 3}, {57, 48}, {4, 44}, {6, 48}, {69, 48}, {38, 45}, {8, 0}, {25, 8}, {24, 8}, {28, 8}, {9, 0},
    {26, 9}, {27, 0}, {10, 0}, {11, 10}, {70, 10}, {59, 10}, {14, 0}, {43, 14}, {13, 0}, {15, 0}, {51, 15}, {31, 15},
    {32, 15}, {33, 15}, {50, 15}, {56, 15}, {16, 15}, {17, 15}, {39, 15}, {40, 39}, {41, 39}, {42, 39}, {64, 15},
    {18, 15}, {19, 18}, {20, 18}, {34, 18}, {21, 0}, {62, 21}, {65, 21}, {68, 21}, {22, 0}, {61, 22}, {35, 22},
    {23, 0}, {63, 0},
};

// The rows that are no command's: group, sort key among the group's rows
// (the commands' keys interleave), the row.
struct SideMenuFrameRow {
  int32_t group;
  // Lower keys come first, and the gaps leave room for commands. In group 2 the frame rows have
  // keys 10 and 120, so a command with key 50 lands between them.
  int32_t order;
  SideMenuItem item;
};
// Each group needs its title at key 0, because the pop-up menus skip the first row and the
// member's changes leave it alone. Captions that kMemberChanges names must be spelled the same in
// both places, blanks and character widths included, or the change silently stops applying.
constexpr SideMenuFrameRow kFrameRows[] = {
    {0, 0, {" TopMenu", kSideMenuTitleColor, 153, -1}},
    {0, 10, {" ファイル", 0, 0, 1}},
    {0, 20, {"  環  境", 0, 0, 2}},
    {0, 30, {"  信号線", 0, 0, 3}},
    {0, 40, {"  図形線", 0, 0, 8}},
    {0, 50, {" アｰトワｰク", 0, 0, 9}},
    {0, 60, {" 塗り込み", 0, 0, 27}},
    {0, 70, {" アナログ", 0, 0, 10}},
    {0, 80, {"  編  集", 0, 0, 15}},
    {0, 90, {" チャイルド", 0, 0, 21}},
    {0, 100, {"  部  品", 0, 0, 14}},
    {0, 110, {"  文  字", 0, 0, 13}},
    {0, 120, {" チェック", 0, 0, 22}},
    {0, 130, {"  入出力", 0, 0, 23}},
    {0, 140, {"  ＤＳＮ", 0, 0, 63}},
    {1, 0, {" ファイル", kSideMenuTitleColor, 153, -1}},
    {2, 0, {"  環  境", kSideMenuTitleColor, 153, -1}},
    {2, 10, {"  情  報", 0, 0, 30}},
    {2, 120, {"  拡張設定", 0, 0, 29}},
    {30, 0, {"  情  報", kSideMenuTitleColor, 153, -1}},
    {29, 0, {" 拡張設定", kSideMenuTitleColor, 153, -1}},
    {3, 0, {"  信号線", kSideMenuTitleColor, 153, -1}},
    {3, 10, {"  配  線", 0, 0, 44}},
    {3, 20, {"  ネット", 0, 0, 45}},
    {3, 30, {"  編  集", 0, 0, 46}},
    {3, 40, {" アナログ", 0, 0, 48}},
    {44, 0, {" 信号配線", kSideMenuTitleColor, 153, -1}},
    {44, 90, {" ｺｰﾅｰ編集", 0, 0, 4}},
    {45, 0, {"  信号ﾈｯﾄ", kSideMenuTitleColor, 153, -1}},
    {45, 10, {" ﾀﾞｲﾚｸﾄ編集", 0, 0, 38}},
    {46, 0, {" 信号編集", kSideMenuTitleColor, 153, -1}},
    {46, 60, {"  変  更", 0, 0, 49}},
    {46, 70, {"  更  新", 0, 0, 52}},
    {49, 0, {" 信号変更", kSideMenuTitleColor, 153, -1}},
    {52, 0, {" 信号更新", kSideMenuTitleColor, 153, -1}},
    {52, 10, {"ＶＩＡ番号", 0, 0, 53}},
    {52, 30, {"定義Ｖ番号", 0, 0, 55}},
    {53, 0, {"VIA番号更新", kSideMenuTitleColor, 153, -1}},
    {55, 0, {"定義Ｖ番号", kSideMenuTitleColor, 153, -1}},
    {48, 0, {" 信号ｱﾅﾛｸﾞ", kSideMenuTitleColor, 153, -1}},
    {48, 10, {" ＡＣﾃｰﾊﾟｰ", 0, 0, 6}},
    {48, 20, {" テーパー", 0, 0, 57}},
    {48, 30, {" SMDﾃｰﾊﾟｰ", 0, 0, 69}},
    {57, 0, {" 信号ﾃｰﾊﾟｰ", kSideMenuTitleColor, 153, -1}},
    {4, 0, {"信号Ｃ編集", kSideMenuTitleColor, 153, -1}},
    {6, 0, {"信号ACﾃｰﾊﾟｰ", kSideMenuTitleColor, 153, -1}},
    {69, 0, {"信号SMDﾃｰﾊﾟｰ", kSideMenuTitleColor, 153, -1}},
    {38, 0, {" ﾀﾞｲﾚｸﾄ編集", kSideMenuTitleColor, 153, -1}},
    {8, 0, {"  図形線", kSideMenuTitleColor, 153, -1}},
    {8, 20, {"  単  線", 0, 0, 25}},
    {8, 70, {"  Ｃ編集", 0, 0, 24}},
    {8, 110, {"  Ｖ編集", 0, 0, 28}},
    {25, 0, {"  単  線", kSideMenuTitleColor, 153, -1}},
    {24, 0, {" 図形Ｃ編集", kSideMenuTitleColor, 153, -1}},
    {28, 0, {" 図形Ｖ編集", kSideMenuTitleColor, 153, -1}},
    {9, 0, {"  ｱｰﾄﾜｰｸ", kSideMenuTitleColor, 153, -1}},
    {9, 10, {"  円  弧", 0, 0, 26}},
    {26, 0, {"  円  弧", kSideMenuTitleColor, 153, -1}},
    {27, 0, {" 塗り込み", kSideMenuTitleColor, 153, -1}},
    {10, 0, {" アナログ", kSideMenuTitleColor, 153, -1}},
    {10, 30, {" ＡＣﾃｰﾊﾟｰ", 0, 0, 11}},
    {10, 40, {" テーパー", 0, 0, 59}},
    {10, 50, {" SMDﾃｰﾊﾟｰ", 0, 0, 70}},
    {11, 0, {"図形ACﾃｰﾊﾟｰ", kSideMenuTitleColor, 153, -1}},
    {70, 0, {"図形SMDﾃｰﾊﾟｰ", kSideMenuTitleColor, 153, -1}},
    {59, 0, {" 図形ﾃｰﾊﾟｰ", kSideMenuTitleColor, 153, -1}},
    {14, 0, {"  部  品", kSideMenuTitleColor, 153, -1}},
    {14, 80, {" 整列配置", 0, 0, 43}},
    {43, 0, {" 整列配置", kSideMenuTitleColor, 153, -1}},
    {13, 0, {"  文  字", kSideMenuTitleColor, 153, -1}},
    {15, 0, {"  編  集", kSideMenuTitleColor, 153, -1}},
    {15, 50, {"  変  更", 0, 0, 16}},
    {15, 60, {"  更  新", 0, 0, 39}},
    {15, 70, {"  束  線", 0, 0, 56}},
    {15, 90, {" 引き出し線", 0, 0, 51}},
    {15, 100, {"  ｼﾙｸｶｯﾄ", 0, 0, 18}},
    {15, 110, {"  ロック", 0, 0, 64}},
    {51, 0, {" 引き出し線", kSideMenuTitleColor, 153, -1}},
    {31, 0, {"  移  動", kSideMenuTitleColor, 153, -1}},
    {32, 0, {"  削  除", kSideMenuTitleColor, 153, -1}},
    {33, 0, {"  複  写", kSideMenuTitleColor, 153, -1}},
    {50, 0, {"  扇複写", kSideMenuTitleColor, 153, -1}},
    {56, 0, {"  束  線", kSideMenuTitleColor, 153, -1}},
    {16, 0, {"  変  更", kSideMenuTitleColor, 153, -1}},
    {17, 0, {"  表  示", kSideMenuTitleColor, 153, -1}},
    {39, 0, {"  更  新", kSideMenuTitleColor, 153, -1}},
    {39, 10, {" ＶＩＡ番号", 0, 0, 40}},
    {39, 20, {" ライン番号", 0, 0, 41}},
    {39, 40, {"  文  字", 0, 0, 42}},
    {40, 0, {"VIA番号更新", kSideMenuTitleColor, 153, -1}},
    {41, 0, {"図形ﾗｲﾝ更新", kSideMenuTitleColor, 153, -1}},
    {42, 0, {" 文字更新", kSideMenuTitleColor, 153, -1}},
    {64, 0, {"  ロック", kSideMenuTitleColor, 153, -1}},
    {18, 0, {"  ｼﾙｸｶｯﾄ", kSideMenuTitleColor, 153, -1}},
    {18, 10, {"  展　開", 0, 0, 19}},
    {18, 20, {"  切　断", 0, 0, 20}},
    {18, 30, {"  ＳＭＤ", 0, 0, 34}},
    {19, 0, {"  展　開", kSideMenuTitleColor, 153, -1}},
    {20, 0, {"  切　断", kSideMenuTitleColor, 153, -1}},
    {34, 0, {"切断/SMD", kSideMenuTitleColor, 153, -1}},
    {21, 0, {" チャイルド", kSideMenuTitleColor, 153, -1}},
    {21, 60, {" 読込ＰＣＢ", 0, 0, 62}},
    {21, 90, {" 部品自動作", 0, 40118, 65}},
    {21, 100, {" 部品展開", 0, 0, 68}},
    {62, 0, {" 読込ＰＣＢ", kSideMenuTitleColor, 153, -1}},
    {65, 0, {" 部品自動作", kSideMenuTitleColor, 153, -1}},
    {68, 0, {" 部品展開", kSideMenuTitleColor, 153, -1}},
    {22, 0, {" チェック", kSideMenuTitleColor, 153, -1}},
    {22, 10, {"  ＤＲＣ", 0, 0, 35}},
    {22, 40, {" 文字検査", 0, 0, 61}},
    {61, 0, {" 文字検査", kSideMenuTitleColor, 153, -1}},
    {35, 0, {"  ＤＲＣ", kSideMenuTitleColor, 153, -1}},
    {23, 0, {"  入出力", kSideMenuTitleColor, 153, -1}},
    {63, 0, {"  ＤＳＮ", kSideMenuTitleColor, 153, -1}},
};

// How the member's tree differs from the single designer's beyond what the
// commands' definitions say of their own rows.
struct RowChange {
  int32_t key;
  const char* text;  // null: every row of the group but its title
  enum What { DROP, NO_COMMAND, NO_GROUP, COLOUR } what;
  plat::ColorRef color = 0;
};

// Leaving out a group does not remove the row that opens it. Group 68 is dropped here, and its row
// in group 21 by the first entry of kMemberChanges.
constexpr int32_t kMemberDroppedGroups[] = {31, 32, 33, 50, 68};

// Every matching entry is applied, in this order, so a later colour replaces an earlier one. The
// row in group 21 with command 40118 and group 65 matches two entries: it loses the group, keeps
// the command and turns dim.
constexpr RowChange kMemberChanges[] = {
    {21, " 部品展開", RowChange::DROP},
    {21, " 部品自動作", RowChange::NO_GROUP},
    {22, " 文字検査", RowChange::NO_GROUP},
    {69, nullptr, RowChange::NO_COMMAND},
    {48, " SMDﾃｰﾊﾟｰ", RowChange::COLOUR, kSideMenuDimColor},
    {69, nullptr, RowChange::COLOUR, kSideMenuDimColor},
    {14, " 整列配置", RowChange::COLOUR, kSideMenuDimColor},
    {21, " 部品自動作", RowChange::COLOUR, kSideMenuDimColor},
    {65, nullptr, RowChange::COLOUR, kSideMenuDimColor},
    {22, " 文字検査", RowChange::COLOUR, kSideMenuDimColor},
    {61, nullptr, RowChange::COLOUR, kSideMenuDimColor},
    {63, nullptr, RowChange::COLOUR, kSideMenuDimColor},
    {38, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {28, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {26, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {70, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {59, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {43, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {51, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {56, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {64, nullptr, RowChange::COLOUR, kSideMenuMarkColor},
    {10, " SMDﾃｰﾊﾟｰ", RowChange::COLOUR, kSideMenuMarkColor},
};

bool Dropped(int32_t key) {
  for (int32_t k : kMemberDroppedGroups)
    if (k == key) return true;
  return false;
}

bool Matches(const RowChange& c, int32_t key, const SideMenuItem& row) {
  // Compares the characters, not the pointers. A null text would match the title row too, but
  // SIDEMENU_Build never passes that row on.
  return c.key == key && (!c.text || std::strcmp(c.text, row.text) == 0);
}

// A row of a group as it is being built: its sort key and, for a command's
// row, how a member sees it.
struct Placed {
  int32_t order;
  SideMenuItem item;
  const SideMenuSpot* spot;  // null for a frame row
};

// Collects one group's rows from both sources and puts them in display order. The result holds
// pointers to the spots in defs, so it must not outlive them.
std::vector<Placed> RowsOf(int32_t key, std::span<const CommandDef> defs) {
  std::vector<Placed> rows;
  for (const SideMenuFrameRow& r : kFrameRows)
    if (r.group == key) rows.push_back({r.order, r.item, nullptr});
  // A command may have several spots and then gets a row in each of those groups. Its row never
  // opens a group and starts out black.
  for (const CommandDef& s : defs)
    for (const SideMenuSpot& spot : s.side)
      if (spot.group == key) rows.push_back({spot.order, {spot.text, 0, s.menuId, -1}, &spot});
  // The sort must be stable: on equal keys frame rows stay ahead of commands, and commands keep
  // the order of defs. This also keeps the title first should a command use key 0.
  std::stable_sort(rows.begin(), rows.end(), [](const Placed& a, const Placed& b) { return a.order < b.order; });
  return rows;
}

// A member's view of a row; false when the row is left out.
bool AsMember(int32_t key, const Placed& p, SideMenuItem* row) {
  bool keep = true;
  // On entry row is a copy of p.item, so the changes do not touch p. The matching uses the single
  // designer's caption, because the member's text is only put in after this loop.
  for (const RowChange& c : kMemberChanges) {
    if (!Matches(c, key, *row)) continue;
    if (c.what == RowChange::DROP) keep = false;
    if (c.what == RowChange::NO_COMMAND) row->menuId = 0;
    if (c.what == RowChange::NO_GROUP) row->subGroup = -1;
    if (c.what == RowChange::COLOUR) row->color = c.color;
  }
  // A frame row has no definition to consult, so kMemberChanges alone decides about it.
  if (!p.spot) return keep;
  const uint8_t look = p.spot->member;
  if (p.spot->memberText) row->text = p.spot->memberText;
  // The row stays visible but starts nothing: with neither command nor group, a click on it merely
  // clears the selection.
  if (look & MEMBER_NO_COMMAND) row->menuId = 0;
  if (look & MEMBER_DIM) row->color = kSideMenuDimColor;
  // Comes after the dim test, so a spot with both flags ends up marked. Either flag also replaces
  // a colour set from kMemberChanges.
  if (look & MEMBER_MARKED) row->color = kSideMenuMarkColor;
  // Either source can leave the row out; a keep from one does not override a drop from the other.
  return keep && !(look & MEMBER_DROPPED);
}

}  // namespace

std::vector<SideMenuGroup> SIDEMENU_Build(std::span<const CommandDef> defs, int concurrent) {
  std::vector<SideMenuGroup> out;
  for (const SideMenuFrameGroup& g : kGroups) {
    if (concurrent && Dropped(g.key)) continue;
    // The empty braces set every item's text to null, which is what later ends the group for
    // SIDEMENU_ItemCount.
    SideMenuGroup group{g.key, g.parent, {}};
    int n = 0;
    for (const Placed& p : RowsOf(g.key, defs)) {
      // Works on a copy that AsMember may alter. While n is 0 the row is the title and is taken
      // unchanged; a row left out for a member uses up no place, so the next one moves up.
      SideMenuItem row = p.item;
      // The title row stays as it is.
      if (concurrent && n > 0 && !AsMember(g.key, p, &row)) continue;
      // Rows beyond the twentieth are left out without notice. The array has 21 places, so even a
      // full group keeps a null text at its end. Only the caption pointers are copied, so the
      // texts must live as long as the table.
      if (n < kSideMenuMaxItems) group.items[n++] = row;
    }
    out.push_back(group);
  }
  // The searches have no size to go by and run until they meet this key, so the closing group must
  // stay last.
  out.push_back(SideMenuGroup{-1, -1, {}});
  return out;
}

const SideMenuGroup* SIDEMENU_Table(int concurrent) {
  // Both trees are made on the first call, whatever the mode, and never change afterwards.
  // Pointers to their rows therefore stay valid when the mode changes, which the side menu's row
  // list relies on. Definitions that change after that call have no effect here.
  static const std::vector<SideMenuGroup> single = COMMANDS_Editor().SideMenu(0);
  static const std::vector<SideMenuGroup> member = COMMANDS_Editor().SideMenu(1);
  return concurrent ? member.data() : single.data();
}

const SideMenuGroup* SIDEMENU_FindGroup(const SideMenuGroup* table, int32_t key) {
  // The end is tested before the key is compared, so asking for -1 gives null. Callers use that
  // for rows that open no group and for the time before a group is shown. The table itself must
  // not be null.
  for (const SideMenuGroup* g = table; g->key != -1; ++g)
    if (g->key == key) return g;
  return nullptr;
}

int SIDEMENU_ItemCount(const SideMenuGroup* group) {
  // Counts up to the first null text and never past 20, so the spare last place is not read. The
  // closing group gives 0. A null group is not allowed, so callers check the result of a search
  // first.
  int n = 0;
  while (n < kSideMenuMaxItems && group->items[n].text) ++n;
  return n;
}
