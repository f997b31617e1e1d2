// The assign edit's rules (see the header).
//
// NOTES ON THE DESIGN
// (1) Names are compared letter case aside and with trailing blanks cut
//     wherever parts are matched; the prefix list itself keeps prefixes
//     that differ only in case apart (R and r are two lines), and a lookup
//     takes the first line that matches.
// (2) Every rename goes through DDM_ChangeSym_Assign, which reports it. The
//     dialog's buttons run on the user-interface thread while the command
//     thread waits with the design open; the context is the command's.
#include "editor/nets/assign_edit_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_records.h"
#include "core/editops/assign_support.h"
#include "core/nets/part_change.h"
#include "core/select/select_obj.h"
#include "editor/nets/assign_log.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "アサイン編集";

int Info(plat::Hwnd owner, const std::string& utf8) {
  return plat::MessageBox(owner, utf8, kCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
}
bool Ask(plat::Hwnd owner, const std::string& utf8) {
  return plat::MessageBox(owner, utf8, kCaption, plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK;
}
// Names are Shift-JIS while the message texts are UTF-8, so a name is converted before it is
// joined to a message.
std::string Shown(const std::string& sjis) { return plat::FromSjis(sjis); }

// Plain ASCII digits, independent of the locale and fit for negative char values, which the bytes
// of Shift-JIS text can have.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a pointer into s.prefixes, valid until that list is refilled, or null when no line has
// the name's prefix.
const AssignPrefixEntry* EntryFor(const AssignEditSettings& s, const std::string& name) {
  const std::string prefix = AssignPrefixOf(name, s.provisional);
  for (const AssignPrefixEntry& e : s.prefixes)
    if (AssignSameName(e.prefix, prefix)) return &e;
  return nullptr;
}

// False for an empty list too, so callers test for emptiness separately before they say that
// everything is OFF.
bool AnyOn(const AssignEditSettings& s) {
  return std::any_of(s.prefixes.begin(), s.prefixes.end(), [](const AssignPrefixEntry& e) { return e.on; });
}

// Each name that occurs more than once, once, in order of first appearance.
std::vector<std::string> Duplicates(const std::vector<std::string>& names) {
  // For R1, r1, R2, R1 the result is just R1: the first entry finds a match after it, r1 and the
  // last R1 were seen before, and R2 has no partner.
  std::vector<std::string> out;
  for (size_t i = 0; i < names.size(); ++i) {
    bool seenBefore = false;
    for (size_t k = 0; k < i && !seenBefore; ++k) seenBefore = AssignSameName(names[k], names[i]);
    if (seenBefore) continue;
    for (size_t k = i + 1; k < names.size(); ++k)
      if (AssignSameName(names[k], names[i])) {
        out.push_back(names[i]);
        break;
      }
  }
  return out;
}

}  // namespace

std::string AssignTrimmed(const std::string& name) {
  // Cuts at the first NUL inside the string, then takes the blanks off the end. A name of blanks
  // becomes empty, which the callers treat as a part without an assign.
  std::string s = name.substr(0, strnlen(name.c_str(), name.size()));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// "R1 " and "r1" are the same name. Two empty names are also equal, so callers that must skip
// unassigned parts test for that themselves.
bool AssignSameName(const std::string& a, const std::string& b) {
  return plat::SjisCompareNoCase(AssignTrimmed(a).c_str(), AssignTrimmed(b).c_str()) == 0;
}

std::string AssignPrefixOf(const std::string& name, const std::string& provisional) {
  // Names longer than a record's field are no assign: cut as the record would.
  char in[kSymAssignBytes] = {};
  std::snprintf(in, sizeof in, "%s", name.c_str());
  char out[kSymAssignBytes] = {};
  // Just the first byte of the provisional string is handed on, and a NUL when there is none.
  DDM_ChangeAssGetAlph(in, out, provisional.empty() ? '\0' : provisional[0]);
  return out;
}

// The part of a name that survives a change of prefix. If the name does not start with a digit,
// its digits are gathered from every position: "R12A3" gives "123" and "R12#" gives "12". If it
// starts with a digit, a trailing provisional character is all that is kept: "74#" gives "#" and
// "74" gives nothing.
std::string AssignNumberPart(const std::string& name, const std::string& provisional) {
  if (name.empty()) return "";
  if (!IsDigit(name[0])) {
    std::string digits;
    for (size_t i = 0; i < name.size(); ++i) {
      // Both bytes of a double-byte character are stepped over together. The second byte can have
      // the value of a lead byte, and taking it for one would swallow a digit that follows.
      if (plat::SjisIsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
        ++i;
        continue;
      }
      if (IsDigit(name[i])) digits += name[i];
    }
    return digits;
  }
  const std::string t = AssignTrimmed(name);
  if (!t.empty() && !provisional.empty() && t.back() == provisional[0]) return t.substr(t.size() - 1);
  return "";
}

// The callback gets the page itself, so it must not rename: collect first and rename afterwards,
// as ForEachRename does. With a null context, or when no condition can be made, the callback is
// not called and counts stay 0.
void AssignEdit_ForEachPart(DDMContext* ctx, const std::function<void(DataPH* page, const std::string& assign)>& fn) {
  if (!ctx) return;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return;
  while (SelectObj* sel = DDM_GetNextSymbolData(ctx, cond)) {
    DataPH* page = DDM_GetSelectQnSymAdr(ctx, sel);
    // Each selection object is given back as soon as its page is known; the condition lives until
    // the walk ends.
    DDM_SelectObjFree(ctx, sel);
    const auto* part = page ? static_cast<const SymbolRec*>(DAM_GetPageData(page)) : nullptr;
    // The length is bounded by the field size because a full field may have no terminator.
    if (part) fn(page, std::string(part->assignName, strnlen(part->assignName, sizeof part->assignName)));
  }
  DDM_DelSelCondition(ctx, cond);
}

namespace {

// The parts 'newNameOf' gives a new name, collected first because a rename
// may move the part page the walk stands on; then each one still there is
// handed to 'rename' with its assign as it is now and its new name.
void ForEachRename(DDMContext* ctx, const std::function<std::optional<std::string>(const std::string&)>& newNameOf,
                   const std::function<void(DataPH*& page, const std::string& present, const std::string& neu)>& rename) {
  // Holds page numbers, since an address taken during the walk may be stale after the first
  // rename.
  std::vector<std::pair<DAMPageNo, std::string>> renames;
  AssignEdit_ForEachPart(ctx, [&](DataPH* page, const std::string& assign) {
    // An empty optional leaves the part out.
    if (std::optional<std::string> neu = newNameOf(assign))
      renames.emplace_back(DAM_GetHeaderPageNo(ctx->dam, page), std::move(*neu));
  });
  for (const auto& [no, neu] : renames) {
    DataPH* page = dAM_GetPage(ctx->dam, no);
    if (!page) continue;
    const auto* part = static_cast<const SymbolRec*>(DAM_GetPageData(page));
    rename(page, std::string(part->assignName, strnlen(part->assignName, sizeof part->assignName)), neu);
  }
}

}  // namespace

// Counts letter case aside. A part that already has the name counts as well, so callers ask before
// renaming. An empty name would count the parts without an assign.
int AssignNameCount(DDMContext* ctx, const std::string& name) {
  int n = 0;
  AssignEdit_ForEachPart(ctx, [&](DataPH*, const std::string& assign) { n += AssignSameName(assign, name); });
  return n;
}

// These three rules decide which headings and log fields the dialog enables; the first two also
// guard the cells in AssignEdit_ClickCell.
bool AssignEdit_NewPrefixEditable(int mode) { return mode == kAssignModeNamed || mode == kAssignModeCountUp; }
bool AssignEdit_NumberEditable(int mode) { return mode == kAssignModeCountUp; }
bool AssignEdit_LogEnabled(int mode) { return mode == kAssignModeNamed || mode == kAssignModeCountUp; }

bool AssignEdit_SetMode(AssignEditSettings* s, DDMContext* ctx, int mode) {
  // A mode outside the range changes nothing and just reports whether the list has lines.
  if (mode < kAssignModeMark || mode > kAssignModeUnmark) return !s->prefixes.empty();
  // Set before the fill, which reads the mode to decide on unassigned parts and starting values.
  s->mode = mode;
  return AssignPrefixListFill(s, ctx);
}

// One line for each distinct prefix, in the order the walk meets them. Earlier lines and their
// edits are discarded.
bool AssignPrefixListFill(AssignEditSettings* s, DDMContext* ctx) {
  s->prefixes.clear();
  // Stands in as the prefix of parts without an assign. The count-up command looks such parts up
  // by the same text, so the two must stay equal.
  const std::string none = plat::ToSjis("ｱｻｲﾝ無し");
  AssignEdit_ForEachPart(ctx, [&](DataPH*, const std::string& assign) {
    const std::string name = AssignTrimmed(assign);
    std::string prefix;
    if (name.empty()) {
      // Marks and renames by prefix need an existing name; the count-up can also give one to a
      // part that has none.
      if (s->mode != kAssignModeCountUp) return;
      prefix = none;
    } else {
      prefix = AssignPrefixOf(name, s->provisional);
    }
    if (prefix.empty()) return;
    for (const AssignPrefixEntry& e : s->prefixes)
      if (e.prefix == prefix) return;
    AssignPrefixEntry e;
    e.prefix = prefix;
    if (s->mode == kAssignModeCountUp) {
      // The line for unassigned parts starts without a new prefix, so AssignEdit_BuildCountUp
      // leaves it out until one is entered.
      e.newPrefix = name.empty() ? "" : prefix;
      e.number = "1";
    }
    // Removing marks starts with every line ON. In the other modes nothing is renamed until a line
    // is switched on.
    e.on = s->mode == kAssignModeUnmark;
    s->prefixes.push_back(e);
  });
  s->clickedColumn = 3;
  return !s->prefixes.empty();
}

// Cell edges lie at 15, 30, 39 and 44 character widths, and an edge belongs to the cell on its
// left. With a width of 8, x = 120 is column 0, 121 is column 1, 352 is still column 3 and 353
// gives -1.
int AssignEdit_ColumnAt(int x, int charWidth) {
  if (charWidth <= 0 || x < 0 || x > 44 * charWidth) return -1;
  if (x > 39 * charWidth) return 3;
  if (x > 30 * charWidth) return 2;
  if (x > 15 * charWidth) return 1;
  return 0;
}

// Edits the new prefix (column 1) or the number (column 2) where the mode allows it, or flips the
// ON switch (column 3) in any mode. A line outside the list is ignored.
void AssignEdit_ClickCell(AssignEditSettings* s, plat::Hwnd owner, int line, int column) {
  if (line < 0 || line >= int(s->prefixes.size())) return;
  AssignPrefixEntry& e = s->prefixes[size_t(line)];
  s->clickedColumn = column;
  if (column == 1 && AssignEdit_NewPrefixEditable(s->mode)) {
    char buf[kAssignNewNameMax + 1] = {};
    std::snprintf(buf, sizeof buf, "%s", e.newPrefix.c_str());
    const int r = QuilletString(owner, buf, int(kAssignNewNameMax), 1, 0);
    if (r == 1) {
      // A prefix that fills the whole length is refused with a beep, as a complete new name has
      // the same limit and there would be no room for a digit.
      if (std::strlen(buf) >= kAssignNewNameMax) {
        plat::MessageBeep(plat::MB_OK);
      } else {
        e.newPrefix = buf;
        // In the named mode an entered prefix switches its line on; in the count-up mode the user
        // has to do that.
        if (s->mode == kAssignModeNamed) e.on = true;
      }
    } else if (r == 2) {
      // The switch stays as it was, but a line without a new prefix renames nothing.
      e.newPrefix.clear();
    }
  } else if (column == 2 && AssignEdit_NumberEditable(s->mode)) {
    // The number is kept as text for the list and read back as a value here and in
    // AssignEdit_BuildCountUp.
    int32_t v = std::atoi(e.number.c_str());
    if (QuilletInteger(owner, &v, 1, kAssignCounterMax, 1, 1) == 1) e.number = std::to_string(v);
  } else if (column == 3) {
    e.on = !e.on;
  }
}

// False leaves the settings untouched, and the dialog refreshes its field just on true.
// AssignEdit_AskLogName works the same way.
bool AssignEdit_AskProvisional(AssignEditSettings* s, plat::Hwnd owner) {
  char buf[kAssignProvisionalMax + 1] = {};
  std::snprintf(buf, sizeof buf, "%s", s->provisional.c_str());
  if (QuilletString(owner, buf, int(kAssignProvisionalMax), 1, 0) != 1) return false;
  s->provisional = buf;
  return true;
}

bool AssignEdit_AskLogName(AssignEditSettings* s, plat::Hwnd owner) {
  char buf[260] = {};
  std::snprintf(buf, sizeof buf, "%s", s->logName.c_str());
  if (QuilletString(owner, buf, 259, 1, 0) != 1) return false;
  s->logName = buf;
  return true;
}

// False means the part stays out of the run: no line has its prefix, or the new name would be too
// long. True with an unchanged name means the part keeps its name but still takes part in the
// duplicate check, so callers compare old and new themselves.
bool AssignEditNewName(const AssignEditSettings& s, const std::string& oldName, std::string* newName) {
  *newName = oldName;
  const AssignPrefixEntry* e = EntryFor(s, oldName);
  if (!e) return false;
  if (!e->on) return true;
  switch (s.mode) {
    // With the provisional "#", "R1" becomes "R1#". Marked names have their own length limit.
    case kAssignModeMark:
      *newName = AssignTrimmed(oldName) + s.provisional;
      return newName->size() <= kAssignMarkedMax;
    case kAssignModeNamed:
      // No new prefix means the name is kept. Otherwise "R12" with the new prefix "C" becomes
      // "C12".
      if (e->newPrefix.empty() || e->newPrefix[0] == ' ') return true;
      *newName = e->newPrefix + AssignNumberPart(oldName, s.provisional);
      return newName->size() <= kAssignNewNameMax;
    case kAssignModeUnmark: {
      const std::string& p = s.provisional;
      // The mark goes only if something is left in front of it: "R1#" becomes "R1", while "#"
      // alone is kept. The test looks at the very end of the name, so the name has to come in
      // without trailing blanks.
      if (!p.empty() && oldName.size() > p.size() && oldName.compare(oldName.size() - p.size(), p.size(), p) == 0)
        newName->erase(oldName.size() - p.size());
      return true;
    }
    // The count-up takes its names from AssignCountUp_Next, not from here.
    default:
      return true;
  }
}

// Adds or removes marks in the whole design: work out the new names, check them, ask, then rename.
// Returns -1 when it stops before the first rename, otherwise the number of parts changed, which
// may be 0.
int AssignEdit_RunMarks(AssignEditSettings* s, DDMContext* ctx, plat::Hwnd owner) {
  const bool mark = s->mode == kAssignModeMark;
  // An empty list passes this test and ends below with the message that there is nothing to
  // update.
  if (!s->prefixes.empty() && !AnyOn(*s)) {
    Info(owner, "設定がすべてＯＦＦになっています。");
    return -1;
  }
  std::vector<std::string> names;
  int differing = 0;
  AssignEdit_ForEachPart(ctx, [&](DataPH*, const std::string& assign) {
    const std::string old = AssignTrimmed(assign);
    std::string neu;
    if (old.empty() || !AssignEditNewName(*s, old, &neu)) return;
    // Names that stay the same are collected too, so a clash between a new name and an unchanged
    // one shows up.
    names.push_back(neu);
    differing += !AssignSameName(neu, old);
  });
  // Adding marks is all or nothing: each clashing name is shown and nothing is renamed. For
  // removal, clashes are handled part by part during the renames.
  if (mark) {
    const std::vector<std::string> twice = Duplicates(names);
    for (const std::string& n : twice) Info(owner, "アサインが重複するため処理を中止します。 " + Shown(n));
    if (!twice.empty()) return -1;
  }
  if (differing == 0) {
    Info(owner, mark ? "更新対象のアサインがありません。" : "削除対象のアサインがありません。");
    return -1;
  }
  if (!Ask(owner, mark ? "変更を行ってもよろしいですか？" : "削除を行ってもよろしいですか？")) return -1;
  int changed = 0;
  ForEachRename(
      ctx,
      [&](const std::string& assign) -> std::optional<std::string> {
        const std::string old = AssignTrimmed(assign);
        std::string neu;
        // Works the name out again from the design and leaves out parts whose name would not
        // change.
        if (old.empty() || !AssignEditNewName(*s, old, &neu) || AssignSameName(neu, old)) return std::nullopt;
        return neu;
      },
      [&](DataPH*& page, const std::string& present, const std::string& neu) {
        // Tests against the design as it stands now, including the renames already made in this
        // run. With R1 and R1# both present, removing the mark from R1# is refused and the run
        // goes on.
        if (AssignNameCount(ctx, neu) > 0) {
          Info(owner, "アサインが重複するため処理できません。 " + Shown(present));
          return;
        }
        // The page goes in by address because the rename may replace it. A failed rename is not
        // counted.
        changed += DDM_ChangeSym_Assign(ctx, &page, neu.c_str()) != 0;
      });
  return changed;
}

// Takes in just the parts whose name would really change, each switched on.
void AssignUpdateDlgInit(AssignEditSettings* s, DDMContext* ctx) {
  s->updates.clear();
  AssignEdit_ForEachPart(ctx, [&](DataPH*, const std::string& assign) {
    std::string neu;
    if (AssignTrimmed(assign).empty() || !AssignEditNewName(*s, assign, &neu) || AssignSameName(neu, assign)) return;
    s->updates.push_back({assign, neu, true});
  });
  // Sorted by plain byte order, so R10 comes before R2 and capitals before small letters. Equal
  // names keep the order of the walk.
  std::stable_sort(s->updates.begin(), s->updates.end(),
                   [](const AssignUpdateEntry& a, const AssignUpdateEntry& b) { return a.oldName < b.oldName; });
}

void AssignUpdate_Toggle(AssignEditSettings* s, int line) {
  if (line >= 0 && line < int(s->updates.size())) s->updates[size_t(line)].on = !s->updates[size_t(line)].on;
}

std::string AssignUpdate_Line(const AssignUpdateEntry& e) {
  char buf[96];
  // Two columns of 16 and one of 4 with blanks between, 38 characters in all when the names fit; a
  // longer name widens its column.
  std::snprintf(buf, sizeof buf, "%-16s %-16s %4s", e.oldName.c_str(), e.newName.c_str(), e.on ? "ON" : "OFF");
  return buf;
}

// Renames the parts whose entries are on and logs each change. Returns 0 when it stops before the
// rename pass, and 1 once the pass has run, even if no rename succeeded.
int AssignUpdate_Continue(AssignEditSettings* s, DDMContext* ctx, plat::Hwnd owner) {
  // none_of is true for an empty list, so emptiness is ruled out first; that case ends at the
  // message for no match.
  if (!s->updates.empty() &&
      std::none_of(s->updates.begin(), s->updates.end(), [](const AssignUpdateEntry& e) { return e.on; })) {
    Info(owner, "設定がすべてＯＦＦになっています。");
    return 0;
  }
  // Finds switched-on entries alone, so a part whose entry is OFF is treated as keeping its name.
  auto entryOf = [&](const std::string& assign) -> const AssignUpdateEntry* {
    for (const AssignUpdateEntry& e : s->updates)
      if (e.on && AssignSameName(e.oldName, assign)) return &e;
    return nullptr;
  };
  std::vector<std::string> results;
  int matched = 0;
  AssignEdit_ForEachPart(ctx, [&](DataPH*, const std::string& assign) {
    std::string neu;
    if (AssignTrimmed(assign).empty() || !AssignEditNewName(*s, assign, &neu)) return;
    const AssignUpdateEntry* e = entryOf(assign);
    matched += e != nullptr;
    // Collects the name each part would have after the run. If R1 is to become C1 while a C1 keeps
    // its name, C1 appears twice and the whole run is refused.
    results.push_back(AssignTrimmed(e ? e->newName : assign));
  });
  const std::vector<std::string> twice = Duplicates(results);
  for (const std::string& n : twice) Info(owner, "アサインが重複するため処理を中止します。 " + Shown(n));
  if (!twice.empty()) return 0;
  if (matched == 0) {
    Info(owner, "更新対象のアサインがありません。");
    return 0;
  }
  if (!Ask(owner, "更新を行ってもよろしいですか？")) return 0;
  // Opened after the user agrees and before the first rename, so a log that cannot be opened
  // leaves the design unchanged.
  TextLog* log = AsnLog_Open(owner, s->logName, s->append);
  if (!log) return 0;
  int changed = 0;
  ForEachRename(
      ctx,
      [&](const std::string& assign) -> std::optional<std::string> {
        const AssignUpdateEntry* e = AssignTrimmed(assign).empty() ? nullptr : entryOf(assign);
        if (!e) return std::nullopt;
        return e->newName;
      },
      [&](DataPH*& page, const std::string& present, const std::string& neu) {
        // A failed rename is neither logged nor counted.
        if (!DDM_ChangeSym_Assign(ctx, &page, neu.c_str())) return;
        // The head goes in ahead of the first successful rename, so a run without changes writes
        // neither head nor lines.
        if (changed++ == 0) AsnLog_WriteHead(log, ctx);
        AsnLog_WriteLine(log, AssignTrimmed(present).c_str(), neu.c_str());
      });
  AclLog_Close(log);
  char text[64];
  std::snprintf(text, sizeof text, "更新個数 = %d", changed);
  Info(owner, text);
  return 1;
}

// Turns the prefix lines into the counters of a count-up run. False leaves the list empty, after
// telling the user why.
bool AssignEdit_BuildCountUp(AssignEditSettings* s, plat::Hwnd owner) {
  s->countUp.clear();
  for (const AssignPrefixEntry& e : s->prefixes) {
    // A line needs both its switch on and a new prefix that does not begin with a blank.
    if (!e.on || e.newPrefix.empty() || e.newPrefix[0] == ' ') continue;
    s->countUp.push_back({e.prefix, e.newPrefix, std::atoi(e.number.c_str())});
  }
  if (!s->countUp.empty()) return true;
  // The OFF message is for a list that has lines but none switched on. A line that is on but has
  // no new prefix, or an empty list, counts as nothing to update.
  Info(owner, AnyOn(*s) || s->prefixes.empty() ? "更新対象のアサインがありません。" : "設定がすべてＯＦＦになっています。");
  return false;
}

// "C" with counter 7 gives "C7". The counter is not advanced here; the command does that itself
// after a rename succeeds.
std::string AssignCountUp_Next(const AssignCountUpEntry& e) { return e.newPrefix + std::to_string(e.counter); }
