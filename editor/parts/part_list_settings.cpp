// The parts list settings dialogs' models. The letter dialogs edit the
// letters in place; a group after one holding "none" is disabled, and a
// letter used at one position cannot be chosen at another.
#include "editor/parts/part_list_settings.h"

#include <cstring>

#include "core/db/parts/part_records.h"

namespace {

// Holds the state behind the parts list settings dialogs: which letter each of seven groups has
// chosen and which items may be clicked. PartListLetterModel works directly on the caller's
// letters; its constructor and Click update the choices and open groups first and then call
// EnablingRule, which derives the item states from them. PartListParamModel supplies those letters
// from the part class, keeps a copy so that an edit can be cancelled, and stores the sort
// direction in Finish.
constexpr int kKeyIds[7][8] = {
    {1122, 1123, 1124, 1125, 1126, 1127, 1897, 1182}, {1128, 1129, 1130, 1131, 1132, 1133, 1898, 1186},
    {1134, 1138, 1142, 1146, 1150, 1154, 1899, 1158}, {1135, 1139, 1143, 1147, 1151, 1155, 1900, 1159},
    {1136, 1140, 1144, 1148, 1152, 1156, 1901, 1160}, {1137, 1141, 1145, 1149, 1153, 1157, 1902, 1161},
    {212, 211, 210, 209, 208, 207, 1903, 206}};
// One id more per group than above, for the K item that the key dialog lacks.
constexpr int kColumnIds[7][9] = {
    {1165, 1166, 1167, 1168, 1164, 1183, 1169, 1220, 1170}, {1171, 1172, 1173, 1174, 1175, 1184, 1176, 1221, 1177},
    {1178, 1182, 1192, 1196, 1200, 1185, 1204, 1222, 1208}, {1179, 1186, 1193, 1197, 1201, 1187, 1205, 1223, 1209},
    {1180, 1190, 1194, 1198, 1202, 1188, 1206, 1224, 1210}, {1181, 1191, 1195, 1199, 1203, 1189, 1207, 1225, 1211},
    {1212, 1213, 1214, 1215, 1216, 1217, 1218, 1226, 1219}};
// Position i here belongs to position i in each row of kKeyIds, as kColumnLetters does to
// kColumnIds, so both must be reordered together. The zero is the "none" item.
constexpr char kKeyLetters[] = {'B', 'S', 'A', 'Z', 'R', 'M', 'H', 0};
constexpr char kColumnLetters[] = {'B', 'S', 'A', 'Z', 'R', 'K', 'M', 'H', 0};

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Keys know a single angle, so R and K read the same there; as columns they need numbers to tell
// them apart.
const char* CaptionOf(char letter, bool columns) {
  switch (Upper(letter)) {
    case 'A': return "ｱｻｲﾝ名";
    case 'B': return "部品名";
    case 'S': return "ｼﾝﾎﾞﾙ名";
    case 'Z': return "座標";
    case 'R': return columns ? "角度１" : "角度";
    case 'K': return columns ? "角度２" : "角度";
    case 'M': return "反射";
    case 'H': return "配置";
    default: return "";
  }
}

// The zero of the "none" item gets a text here, whereas CaptionOf gives an empty one.
const char* ItemCaption(char letter) {
  switch (letter) {
    case 'R': return "角度１";
    case 'K': return "角度２";
    case 0: return "なし";
    default: return CaptionOf(letter, true);
  }
}

// The letter a key dialog shows for a stored letter: K has no item there.
char Shown(char letter, bool columns) {
  const char c = Upper(letter);
  // A stored K stays K in the letters and is only treated as R, for the checked item as well as
  // for the test of double use.
  return !columns && c == 'K' ? 'R' : c;
}

}  // namespace

// Ends at the first zero or after seven letters, so a full field needs no zero byte. Letters "AZ"
// as columns give "ｱｻｲﾝ名：座標".
std::string PartList_LetterCaption(const char* letters, bool columns) {
  std::string text;
  for (size_t i = 0; i < 7 && letters[i]; ++i) {
    if (i) text += "：";
    text += CaptionOf(letters[i], columns);
  }
  return text;
}

// Keeps the pointer without owning it: the seven letters must outlive the model, and the
// constructor itself may already change them.
PartListLetterModel::PartListLetterModel(bool columns, char* letters) : columns_(columns), letters_(letters) {
  const size_t n = columns ? 9 : 8;
  for (int g = 0; g < kGroups; ++g) {
    for (size_t i = 0; i < n; ++i) {
      const char l = columns ? kColumnLetters[i] : kKeyLetters[i];
      groups_[size_t(g)].push_back({columns ? kColumnIds[g][i] : kKeyIds[g][i], l, ItemCaption(l)});
    }
    itemOn_[size_t(g)].assign(n, false);
  }
  // ItemOf searches this list, so it has to be filled before the loop below. Group 0 can stand for
  // all groups because only the ids differ between them.
  items_ = groups_[0];
  // The first group holding none stays enabled, the ones after it not.
  bool ended = false;
  for (int g = 0; g < kGroups; ++g) {
    // An unknown letter ends the list just as a zero does. "AB?S" keeps A and B, sets the third
    // group to none but leaves it enabled, then clears the S and disables the groups from the
    // fourth on.
    const int item = ended || !letters_[g] ? -1 : ItemOf(Shown(letters_[g], columns_));
    if (item < 0) {
      checked_[size_t(g)] = ItemOf(0);
      letters_[g] = 0;
      groupOn_[size_t(g)] = !ended;
      ended = true;
    } else {
      checked_[size_t(g)] = item;
      groupOn_[size_t(g)] = true;
    }
  }
  EnablingRule();
}

int PartListLetterModel::ItemOf(char letter) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].letter == letter) return int(i);
  return -1;
}

// Expects the letter in its shown form. The search can stop at the first zero, since the model
// keeps no letters behind one, and the group itself is skipped so that its own choice stays
// enabled.
bool PartListLetterModel::UsedElsewhere(char letter, int group) const {
  for (int g = 0; g < kGroups && letters_[g]; ++g)
    if (g != group && Shown(letters_[g], columns_) == letter) return true;
  return false;
}

// Needs groupOn_ and the letters up to date. In an enabled group "none" can be chosen whatever the
// other groups hold.
void PartListLetterModel::EnablingRule() {
  for (int g = 0; g < kGroups; ++g) {
    for (size_t i = 0; i < items_.size(); ++i)
      itemOn_[size_t(g)][i] = groupOn_[size_t(g)] && (items_[i].letter == 0 || !UsedElsewhere(items_[i].letter, g));
  }
}

void PartListLetterModel::Click(int group, int item) {
  if (group < 0 || group >= kGroups || item < 0 || size_t(item) >= items_.size() || !ItemEnabled(group, item)) return;
  checked_[size_t(group)] = item;
  letters_[group] = items_[size_t(item)].letter;
  bool none = false;
  // Only this group and later ones can change. With "ABS", none in the second group leaves "A" and
  // disables the groups from the third on; a letter chosen in the first empty group enables the
  // next one.
  for (int g = group; g < kGroups; ++g) {
    groupOn_[size_t(g)] = !none;
    if (none) {
      checked_[size_t(g)] = ItemOf(0);
      letters_[g] = 0;
    }
    if (items_[size_t(checked_[size_t(g)])].letter == 0) none = true;
  }
  EnablingRule();
}

void PartListLetterModel::Init() {
  if (!columns_) return;
  // Fills all seven places and writes no zero byte behind them.
  std::memcpy(letters_, "ABSZRMH", 7);
  for (int g = 0; g < kGroups; ++g) {
    groupOn_[size_t(g)] = true;
    checked_[size_t(g)] = ItemOf(letters_[g]);
    for (size_t i = 0; i < items_.size(); ++i)
      itemOn_[size_t(g)][i] = items_[i].letter == 0 || int(i) == checked_[size_t(g)];
  }
}

PartListParamModel::PartListParamModel(PdpClass* cls) : cls_(cls) {
  // A stored order outside 0 to 2 becomes 1, ascending. Without a class the member keeps its
  // initial value.
  if (cls_) direction = cls_->sortOrder >= 0 && cls_->sortOrder <= 2 ? cls_->sortOrder : 1;
}

char* PartListParamModel::Letters(bool columns) {
  // Stands in when there is no class, so callers get a writable buffer instead of null; edits to
  // it do not reach the design.
  static char none[8];
  if (!cls_) return none;
  return columns ? cls_->partListColumns : cls_->placedListColumns;
}

std::string PartListParamModel::KeyCaption() const {
  return cls_ ? PartList_LetterCaption(cls_->placedListColumns, false) : "";
}

std::string PartListParamModel::ColumnCaption() const {
  return cls_ ? PartList_LetterCaption(cls_->partListColumns, true) : "";
}

// Call before the letters are edited, as the edit works in place. There is one copy only, so one
// edit must end before the next begins.
void PartListParamModel::BeginEdit(bool columns) { std::memcpy(kept_, Letters(columns), 7); }

void PartListParamModel::EndEdit(bool columns, int result) {
  // Result 0 means cancelled and puts the letters back; columns must be the same as in BeginEdit,
  // or the copy lands in the other field.
  if (!result) std::memcpy(Letters(columns), kept_, 7);
}

int PartListParamModel::Finish(bool mounter) {
  if (cls_) cls_->sortOrder = direction;
  // Gives the output kind: side 2 is 3 for a parts list (.cmb) and 6 for a mounter list (.mob).
  return (mounter ? 4 : 1) + side;
}
