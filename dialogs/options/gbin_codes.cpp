// The Gerber input dialog's hidden code groups: their table, and their
// buttons and edit boxes composing the code strings as the output dialog's
// code page does.
#include "dialogs/options/gbin_model.h"

#include <cstring>

#include "dialogs/options/gb_code_words.h"
#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Longest text an edit box takes; EnterCodeEdit's buffer adds two bytes to it.
constexpr int kEditMax = 3;
// Indexes into GbInCodeGroups(), so they must follow the order of its rows.
constexpr int kAperture = 0, kFlash = 1, kLineOpen = 2, kLineClose = 3;

}  // namespace

// Each row ties an "OFF" box and a text control to the settings field its buttons append to.
const std::vector<GbInCodeGroup>& GbInCodeGroups() {
  static const std::vector<GbInCodeGroup> groups = {
      {kGbInCodeApertureOff, kGbInCodeApertureText, &GbInSet::apertureCode},
      {kGbInCodeApertureOff + 1, kGbInCodeFlashText, &GbInSet::flashCode},
      {kGbInCodeApertureOff + 2, kGbInCodeLineOpenText, &GbInSet::lineOpenCode},
      {kGbInCodeApertureOff + 3, kGbInCodeLineCloseText, &GbInSet::lineCloseCode}};
  return groups;
}

// A Word button's caption is also the text it appends, so "G54" and even the quotes of "No" go
// into the code; Interpolation, Eob and Up take their words from elsewhere.
const std::vector<GbInCodeButton>& GbInCodeButtons() {
  using K = GbInCodeKind;
  static const std::vector<GbInCodeButton> buttons = {
      {1573, kAperture, K::Word, "G54"},      {1574, kAperture, K::Word, "D"},
      {1578, kAperture, K::Word, "\"No\""},   {1575, kAperture, K::Eob, "EOB"},
      {1576, kAperture, K::Up, "▲"},           {1577, kAperture, K::Edit, ""},
      {1580, kFlash, K::Word, "D03"},         {1581, kFlash, K::Word, "X"},
      {1585, kFlash, K::Word, "Y"},           {1586, kFlash, K::Interpolation, "補間"},
      {1582, kFlash, K::Eob, "EOB"},           {1583, kFlash, K::Up, "▲"},
      {1584, kFlash, K::Edit, ""},             {1587, kLineOpen, K::Word, "D01"},
      {1588, kLineOpen, K::Word, "X"},        {1592, kLineOpen, K::Word, "Y"},
      {1593, kLineOpen, K::Interpolation, "補間"}, {1589, kLineOpen, K::Eob, "EOB"},
      {1590, kLineOpen, K::Up, "▲"},           {1591, kLineOpen, K::Edit, ""},
      {1594, kLineClose, K::Word, "D02"},     {1595, kLineClose, K::Word, "X"},
      {1596, kLineClose, K::Word, "Y"},       {1579, kLineClose, K::Interpolation, "補間"},
      {1597, kLineClose, K::Eob, "EOB"},       {1598, kLineClose, K::Up, "▲"},
      {1599, kLineClose, K::Edit, ""}};
  return buttons;
}

const GbInCodeButton* GbInCodeButtonOf(int id) {
  for (const GbInCodeButton& b : GbInCodeButtons())
    if (b.id == id) return &b;
  return nullptr;
}

// Works out the word for the button's kind, then appends it to the group's field of the working
// settings. Changed() runs only when the append succeeds; an unknown id or an edit box does
// nothing.
void GbInModel::PressCode(int id) {
  const GbInCodeButton* b = GbInCodeButtonOf(id);
  if (!b || b->kind == GbInCodeKind::Edit) return;
  const GbInCodeGroup& g = GbInCodeGroups()[size_t(b->group)];
  if (Checked(g.off)) return;  // the "OFF" box holds the group's buttons
  GbInSet& s = working_;
  std::string word;
  switch (b->kind) {
    case GbInCodeKind::Word: word = plat::ToSjis(b->caption); break;
    case GbInCodeKind::Interpolation:
      if (s.lineCodeSel == 1) return;  // "無し": not offered
      // 2 selects the user's own text; any remaining value, such as 0, gives G01.
      word = s.lineCodeSel == 2 ? std::string(s.lineCodeText, strnlen(s.lineCodeText, sizeof s.lineCodeText)) : "G01";
      break;
    case GbInCodeKind::Eob:
      word = GbCodeEob(s.eobStar, s.eobDollar, s.eobOther,
                        std::string(s.eobOtherText, strnlen(s.eobOtherText, sizeof s.eobOtherText)), s.eobCR, s.eobLF);
      break;
    case GbInCodeKind::Up: {
      const GbInCodeButton* edit = nullptr;
      // The button takes what EnterCodeEdit stored for its own group's edit box; with nothing
      // stored yet the word is empty.
      for (const GbInCodeButton& e : GbInCodeButtons())
        if (e.group == b->group && e.kind == GbInCodeKind::Edit) edit = &e;
      const auto it = edit ? texts_.find(edit->id) : texts_.end();
      word = it == texts_.end() ? std::string() : plat::ToSjis(it->second);
      break;
    }
    case GbInCodeKind::Edit: return;
  }
  // sizeof gives the field's full 64 bytes here, as g.field points to an array member.
  if (GbCodeAppend(s.*(g.field), sizeof(s.*(g.field)), word)) Changed();
}

// Returns true only when a text was accepted and stored, even if the filter left it empty;
// otherwise the box keeps its former text.
bool GbInModel::EnterCodeEdit(int id, plat::Hwnd owner) {
  const GbInCodeButton* b = GbInCodeButtonOf(id);
  if (!b || b->kind != GbInCodeKind::Edit) return false;
  char buf[kEditMax + 2] = {};
  if (QuilletString(owner, buf, kEditMax, 0, 1) != 1) return false;
  bool removed = false;
  // Typing "D10" stores "10" and shows the message.
  const std::string kept = GbCodeFilter(buf, "XYD", &removed);
  if (removed) ZevMessage(kMsgCannotEnter, "'X', 'Y', 'D'");
  texts_[id] = plat::FromSjis(kept);
  return true;
}

}  // namespace zev
