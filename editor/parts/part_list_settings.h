// The parts list settings: the parameter dialog of the output (170: sort
// direction, side, list kind, with the captions of the sort keys and the
// columns) and the two letter dialogs (168 sort keys, 169 columns), each with
// seven radio groups of letters, one per position, and "none".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PdpClass;

// The captions of the letters joined by "：" (UTF-8); columns name R and K
// "角度１" and "角度２", sort keys both "角度".
std::string PartList_LetterCaption(const char* letters, bool columns);

struct PartListLetterItem {
  int id;
  char letter;  // 0: none
  const char* caption;
};

class PartListLetterModel {
 public:
  static constexpr int kGroups = 7;
  // Edits the seven letters (a zero byte ends them) in place: 169 when
  // 'columns', else 168.
  PartListLetterModel(bool columns, char* letters);

  bool columns() const { return columns_; }
  const std::vector<PartListLetterItem>& items() const { return items_; }
  const std::vector<PartListLetterItem>& Items(int group) const { return groups_[size_t(group)]; }
  // The checked item of a group (an index into Items), its state.
  int Checked(int group) const { return checked_[size_t(group)]; }
  bool GroupEnabled(int group) const { return groupOn_[size_t(group)]; }
  bool ItemEnabled(int group, int item) const { return itemOn_[size_t(group)][size_t(item)]; }
  // Clicking an item of a group.
  void Click(int group, int item);
  // "初期化" (columns only): "ABSZRMH".
  void Init();
  // The caption text (1162 or 1163).
  std::string Caption() const { return PartList_LetterCaption(letters_, columns_); }
  const char* letters() const { return letters_; }

 private:
  int ItemOf(char letter) const;
  bool UsedElsewhere(char letter, int group) const;
  void EnablingRule();

  bool columns_;
  char* letters_;
  std::vector<PartListLetterItem> items_;
  std::array<std::vector<PartListLetterItem>, kGroups> groups_;
  std::array<int, kGroups> checked_{};
  std::array<bool, kGroups> groupOn_{};
  std::array<std::vector<bool>, kGroups> itemOn_;
};

// The parameter dialog: the sort direction (0 none, 1 ascending,
// 2 descending) and the side (0 all, 1 component, 2 solder), the letters
// kept in the part class.
class PartListParamModel {
 public:
  explicit PartListParamModel(PdpClass* cls);
  int direction = 1;
  int side = 0;
  std::string KeyCaption() const;
  std::string ColumnCaption() const;
  // Before a letter dialog: keeps the letters; after it, restores them on
  // cancel (result 0).
  void BeginEdit(bool columns);
  void EndEdit(bool columns, int result);
  char* Letters(bool columns);
  // "ＣＭＰ出力" or "ＭＯ出力": stores the direction, gives the kind (1-6).
  int Finish(bool mounter);

 private:
  PdpClass* cls_;
  char kept_[8] = {};
};
