// The combination names editor's working names.
#include "dialogs/tables/level_names_model.h"

#include <algorithm>
#include <cstring>

#include "dialogs/tables/level_table_model.h"
#include "platform/sjis.h"

namespace zev {

// Loads the names from the level table copy as UTF-8, changes them on check box and edit events,
// and converts them back to Shift-JIS when Write is called.
std::string LevelNameCheckLabel(int n) { return (n + 1 < 10 ? "　" : " ") + FullWidthNumber(n + 1); }

LevelNamesModel::LevelNamesModel(LevelCopyHead* copy, AskName ask) : copy_(copy), ask_(std::move(ask)) {
  for (int n = 0; n < kLevelPresets; ++n) {
    const char* name = copy_ ? copy_->presets[n].name : "";
    // A null copy gives empty names, and so checked boxes.
    names_[n] = plat::FromSjis(std::string_view(name, copy_ ? strnlen(name, kLevelNameBytes) : 0));
    checked_[n] = names_[n].empty();
  }
}

void LevelNamesModel::CheckClicked(int n, bool nowChecked) {
  if (n < 0 || n >= kLevelPresets) return;
  if (nowChecked) {
    names_[n].clear();
    checked_[n] = true;
    return;
  }
  std::string text;
  if (!ask_ || !ask_(text, true)) {
    checked_[n] = true;  // cancelled: the box is set again
    return;
  }
  names_[n] = text;
  checked_[n] = false;
}

void LevelNamesModel::EditFocused(int n) {
  // The range test must come before checked_[n] is read. A checked combination has no name to
  // edit, so its focus is ignored.
  if (n < 0 || n >= kLevelPresets || checked_[n] || !ask_) return;
  std::string text = names_[n];
  if (ask_(text, true)) names_[n] = text;
}

void LevelNamesModel::Write() {
  if (!copy_) return;
  for (int n = 0; n < kLevelPresets; ++n) {
    char* dst = copy_->presets[n].name;
    const std::string sjis = plat::ToSjis(names_[n]);
    // Clearing the field first keeps the tail of a longer old name from showing behind a shorter
    // new one.
    std::memset(dst, 0, sizeof copy_->presets[n].name);
    std::memcpy(dst, sjis.data(), std::min<size_t>(sjis.size(), kLevelNameBytes));
  }
}

}  // namespace zev
