// The names editor of the 40 saved level-display combinations without its
// window: the working names, the check boxes (set: no name, the button shows
// its number), and OK writing the names into the level table edit copy.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "core/tables/level_table.h"

namespace zev {

inline constexpr int kLevelNamesDialogId = 306;
inline constexpr int kLevelNameBytes = 32;  // characters of a working name

// The control ids of combination n (0-based): its name edit and check box.
struct LevelNameIds {
  int edit, check;
};
extern const LevelNameIds kLevelNameIds[kLevelPresets];
// The check box's label: "　１" … "　９", " １０" … " ４０".
std::string LevelNameCheckLabel(int n);

class LevelNamesModel {
 public:
  // Asks a name (UTF-8 in and out); false when cancelled.
  using AskName = std::function<bool(std::string& text, bool showInitial)>;
  LevelNamesModel(LevelCopyHead* copy, AskName ask);

  const std::string& Name(int n) const { return names_[n]; }  // UTF-8
  bool Checked(int n) const { return checked_[n]; }
  // Check box n clicked, its new state given.
  void CheckClicked(int n, bool nowChecked);
  // Name edit n got the focus.
  void EditFocused(int n);
  // OK: the names into the copy.
  void Write();

 private:
  LevelCopyHead* copy_;
  AskName ask_;
  std::array<std::string, kLevelPresets> names_;
  std::array<bool, kLevelPresets> checked_{};
};

}  // namespace zev
