// The code page of the Gerber output dialog.
#include "dialogs/options/gbout_codes.h"

#include <cstring>

#include "dialogs/options/gb_code_words.h"
#include "dialogs/options/gbout_model.h"
#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Builds six code strings of the shown setting from button presses and short typed pieces. A
// control id is turned into a group number, and that number selects the table row, the OFF flag,
// the edit text and the field that is written. Press and EnterEdit change the model or the setting
// directly; the OFF flags and edit texts live only in the model, so Show must run when another
// setting becomes the shown one. The end-of-block switches and the arc mode are separate from the
// groups, and the former decide what an end-of-block button appends.
constexpr const char* kApertureChoices[] = {"-1", "2", "3", "4"};
// Counted in bytes without the terminator; EnterEdit's buffer is one byte larger.
constexpr int kEditMax = 3;

}  // namespace

// The position in this list is the group number used for off_ and edit_, so the order matters: the
// aperture code must stay at index 1, where GroupOf places its combo box. The list is built on the
// first call and then shared.
const std::vector<GbCodeGroup>& GbCodeGroups() {
  static const std::vector<GbCodeGroup> groups = {
      {1066, 1139, 1013, 1017, 1097, {{1014, "G17"}, {kGbCoordButton, ""}, {kGbUnitButton, ""}}, "", "",
       &GbOutSet::controlCode},
      {1064, 1137, 1001, 1003, 1093, {{1002, "G54"}, {kGbApertureD, "D"}}, "D", "'D'", &GbOutSet::apertureCode},
      {1082, 1164, 1051, 1055, 1130, {{1052, "M00"}, {1053, "M02"}, {1054, "M30"}}, "", "", &GbOutSet::stopCode},
      {1073, 1141, 1021, 1024, 1102, {{1022, "G01"}, {1023, "G55"}, {1020, "D03"}, {1025, "X"}, {1026, "Y"}}, "XY",
       "'X', 'Y'", &GbOutSet::flashCode},
      {1076, 1157, 1041, 1043, 1119, {{1042, "G01"}, {1039, "D01"}, {1040, "D02"}, {1044, "X"}, {1045, "Y"}}, "XY",
       "'X', 'Y'", &GbOutSet::lineOpenCode},
      {1065, 1138, 1006, 1008, 1096, {{1007, "G01"}, {1005, "D02"}, {1004, "D01"}, {1009, "X"}, {1010, "Y"}}, "XY",
       "'X', 'Y'", &GbOutSet::lineCloseCode},
  };
  return groups;
}

int GbCodesModel::GroupOf(int id) {
  const auto& groups = GbCodeGroups();
  for (size_t g = 0; g < groups.size(); ++g) {
    const GbCodeGroup& c = groups[g];
    if (id == c.off || id == c.display || id == c.eob || id == c.up || id == c.edit) return static_cast<int>(g);
    for (const GbCodeToken& token : c.tokens)
      if (token.id == id) return static_cast<int>(g);
  }
  // The aperture combo box is in no row of the table, so it is assigned by hand.
  if (id == kGbApertureCombo) return 1;
  return -1;
}

// Points into the shown setting, so writing through it changes the setting. The group must be 0 to
// 5; the -1 of GroupOf has to be caught before.
char* GbCodesModel::Field(int group) const { return host_.Shown().*GbCodeGroups()[group].field; }

std::string GbCodesModel::Code(int group) const {
  const char* f = Field(group);
  // The length is bounded by the field, so a field filled to its last byte is not read past its
  // end.
  return std::string(f, strnlen(f, sizeof GbOutSet::controlCode));
}

// A group counts as off when its string is empty. The edit texts are not part of the setting and
// start empty.
void GbCodesModel::Show() {
  for (int g = 0; g < 6; ++g) {
    off_[g] = Field(g)[0] == '\0';
    edit_[g].clear();
  }
}

void GbCodesModel::SetOff(int group, bool on) {
  off_[group] = on;
  // Clears the whole field, not just its first byte. Switching the group on again does not bring
  // the old code back; it starts from an empty string.
  if (on) std::memset(Field(group), 0, sizeof GbOutSet::controlCode);
}

// The two buttons tied to the basic page take their captions from members, since the table holds
// "" for them. Press appends this same text, so caption and code can't differ.
std::string GbCodesModel::Caption(int id) const {
  if (id == kGbCoordButton) return coordLabel_;
  if (id == kGbUnitButton) return unitLabel_;
  for (const GbCodeGroup& g : GbCodeGroups())
    for (const GbCodeToken& token : g.tokens)
      if (token.id == id) return token.text;
  return {};
}

std::string GbCodesModel::Eob() const {
  const GbOutSet& s = host_.Shown();
  return GbCodeEob(s.eobStar, s.eobDollar, s.eobOther, OtherEob(), s.eobCR, s.eobLF);
}

std::string GbCodesModel::OtherEob() const {
  const GbOutSet& s = host_.Shown();
  return std::string(s.eobOtherText, strnlen(s.eobOtherText, sizeof s.eobOtherText));
}

void GbCodesModel::Append(int group, const std::string& token) {
  GbCodeAppend(Field(group), sizeof GbOutSet::controlCode, token);
}

void GbCodesModel::Press(int id) {
  const int g = GroupOf(id);
  // Presses in a group that is off are ignored, so its string stays empty.
  if (g < 0 || off_[g]) return;
  const GbCodeGroup& c = GbCodeGroups()[g];
  if (id == c.eob) return Append(g, Eob());
  if (id == c.up) return Append(g, edit_[g]);
  // The mask keeps the index inside the four choices. Index 0 appends "D-1", index 1 appends "D2".
  if (id == kGbApertureD) return Append(g, std::string("D") + kApertureChoices[apertureIndex_ & 3]);
  Append(g, Caption(id));
}

bool GbCodesModel::EnterEdit(int id, plat::Hwnd owner) {
  // Here -1 stands for the free end-of-block text as well as for "no group", so the next test
  // looks at the id again to tell them apart.
  const int g = id == kGbEobOtherText ? -1 : GroupOf(id);
  if (id != kGbEobOtherText && (g < 0 || GbCodeGroups()[g].edit != id)) return false;
  // The buffer starts as zeros, so the result is terminated even at the full three bytes.
  char buf[kEditMax + 1] = {};
  if (QuilletString(owner, buf, kEditMax, 0, 1) != 1) return false;
  const char* refused = g < 0 ? "XYD" : GbCodeGroups()[g].refused;
  bool removed = false;
  const std::string kept = GbCodeFilter(buf, refused, &removed);
  // The message only informs: the letters that were not refused are still stored below.
  if (removed) ZevMessage(kMsgCannotEnter, g < 0 ? "'X', 'Y', 'D'" : GbCodeGroups()[g].refusedText);
  if (g < 0) {
    GbOutSet& s = host_.Shown();
    // std::string::copy writes no terminator, so the field is cleared first and its last byte left
    // untouched.
    std::memset(s.eobOtherText, 0, sizeof s.eobOtherText);
    kept.copy(s.eobOtherText, sizeof s.eobOtherText - 1);
  } else {
    edit_[g] = kept;
  }
  return true;
}

bool GbCodesModel::Checked(int id) const {
  const GbOutSet& s = host_.Shown();
  switch (id) {
    case kGbEobStar: return s.eobStar != 0;
    case kGbEobDollar: return s.eobDollar != 0;
    case kGbEobCr: return s.eobCR != 0;
    case kGbEobLf: return s.eobLF != 0;
    case kGbEobOther: return s.eobOther != 0;
    // The three arc ids are consecutive, so arcMode is 0, 1 or 2 in the order G02, G03, OFF.
    case kGbArcG02: case kGbArcG03: case kGbArcOff: return s.arcMode == id - kGbArcG02;
    default: break;
  }
  const int g = GroupOf(id);
  return g >= 0 && GbCodeGroups()[g].off == id && off_[g];
}

void GbCodesModel::Click(int id, bool on) {
  GbOutSet& s = host_.Shown();
  const int16_t v = on ? 1 : 0;
  switch (id) {
    case kGbEobStar: s.eobStar = v; return;
    case kGbEobDollar: s.eobDollar = v; return;
    case kGbEobCr: s.eobCR = v; return;
    case kGbEobLf: s.eobLF = v; return;
    case kGbEobOther: s.eobOther = v; return;
    // 'on' is not looked at here: a click on an arc radio selects it.
    case kGbArcG02: case kGbArcG03: case kGbArcOff: s.arcMode = static_cast<int16_t>(id - kGbArcG02); return;
    default: break;
  }
  const int g = GroupOf(id);
  if (g >= 0 && GbCodeGroups()[g].off == id) SetOff(g, on);
}

bool GbCodesModel::Enabled(int id) const {
  if (id == kGbEobOtherText) return host_.Shown().eobOther != 0;
  // These two are disabled whatever the setting holds, which leaves G03 as the only arc choice to
  // click.
  if (id == kGbArcG02 || id == kGbArcOff) return false;
  const int g = GroupOf(id);
  // The OFF box itself stays enabled, otherwise a group that is off could not be switched on
  // again.
  if (g < 0 || GbCodeGroups()[g].off == id) return true;
  return !off_[g];
}

}  // namespace zev
