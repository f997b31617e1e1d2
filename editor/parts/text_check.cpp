// The three passes of the text check. Pass 3 marks the texts it has written
// in their link words, which keep the marks after the check.
#include "editor/parts/text_check.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick.h"
#include "platform/file_dialog.h"

namespace {

// Compares the texts on the levels that are not excluded with the placed symbols and writes one
// line per finding to a log. TextCheck_Run first checks the levels and the file name, opens the
// log, then runs TextsVsParts, PartsWithoutText and, when switched on, Duplicates. The passes
// share one TextCheckSettings: they write through its log handle and add to its count, so both
// must be set before the first pass.
constexpr const char* kCaption = "文字チェック出力";
// Indexed by TextCheckLabel, so the order must follow that enum: kCheckFar = 2 picks "$O   ".
constexpr const char* kLabels[] = {"$S   ", "$D   ", "$O   ", "$I   ", "$M   "};

void Write(TextCheckSettings& s, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), s.log);
  ++s.count;
}

void ReportText(TextCheckSettings& s, int label, int16_t level, const TextRec& t) {
  Write(s, std::string(kLabels[label]) + ":   " + TextReport_Values(t, level, true) + "\n");
}

void ReportPart(TextCheckSettings& s, int label, const SymbolRec& p) {
  Write(s, std::string(kLabels[label]) + ":   " + std::string(p.assignName, strnlen(p.assignName, sizeof p.assignName)) +
               " \n");
}

// The range test must come before the index: a page key outside 1 to kTextLevelFlags would read
// past the flags, and counts as not chosen.
bool Chosen(const TextCheckSettings& s, int16_t level) {
  return level >= 1 && level <= kTextLevelFlags && !s.excluded[level];
}

void TextsVsParts(TextCheckSettings& s) {
  for (const TextOnLevel& e : TextReport_Collect(s.excluded)) {
    const TextRec& t = *e.text;
    // The list belongs to this loop and is freed at its end. Only its first entry is compared,
    // even if several parts carry the name.
    ElemPickList* found = PdpSymFindByAssign(TextReport_String(t).c_str(), 0);
    const SymbolRec* part = found && found->count ? PdpSymRecord(found->entries[0].part) : nullptr;
    if (!part) {
      ReportText(s, kCheckNoPart, e.level, t);
    } else {
      // Only bit 0 counts: flags 3 and placement 1 agree, flags 2 and placement 1 are reported.
      // The same text can also get a distance finding below.
      if ((t.flags & 1u) != (part->placement & 1u)) ReportPart(s, kCheckMirror, *part);
      // The limit is in mm and is scaled to coordinate units; a text exactly at the limit passes.
      if (s.distanceOn && Distance_Pnt_to_Pnt(t.x, t.y, part->x, part->y) > s.distance * kUnitsPerMm)
        ReportText(s, kCheckFar, e.level, t);
    }
    if (found) MemFree(nullptr, found, nullptr);
  }
}

void PartsWithoutText(TextCheckSettings& s) {
  std::set<std::string> strings;
  // Only chosen levels are collected, so a part whose name stands solely on an excluded level is
  // reported as having no text.
  for (const TextOnLevel& e : TextReport_Collect(s.excluded)) strings.insert(TextReport_String(*e.text));
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& part = *PdpSymRecord(p);
    const std::string name(part.assignName, strnlen(part.assignName, sizeof part.assignName));
    if ((part.head & kPdpDeleted) || name.empty()) continue;
    if (!strings.count(name)) ReportPart(s, kCheckNoText, part);
  }
}

// Every group of equal strings, in the order of its first member, members in
// order: what the pairwise walk writes.
void Duplicates(TextCheckSettings& s) {
  std::vector<TextOnLevel> all;
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    const int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
    if (!Chosen(s, level)) continue;
    auto* recs = static_cast<TextRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i)
      if (!(recs[i].status & kTextDeleted)) {
        // Clears marks left by an earlier check, but only on chosen levels; texts elsewhere keep
        // theirs.
        recs[i].work = 0;
        all.push_back({level, &recs[i]});
      }
  }
  std::map<std::string, std::vector<size_t>> groups;
  // The map sorts by string, so this list keeps the order of first appearance: texts B, A, B, A
  // are written as B, B, A, A.
  std::vector<std::string> order;
  for (size_t i = 0; i < all.size(); ++i) {
    auto& g = groups[TextReport_String(*all[i].text)];
    if (g.empty()) order.push_back(TextReport_String(*all[i].text));
    g.push_back(i);
  }
  for (const std::string& key : order) {
    const auto& g = groups[key];
    if (g.size() < 2) continue;
    for (size_t i : g) {
      all[i].text->work = 1;
      ReportText(s, kCheckDuplicate, all[i].level, *all[i].text);
    }
  }
}

}  // namespace

TextCheckSettings& TextCheck_Settings() {
  static TextCheckSettings s;
  return s;
}

void TextCheck_Reset(TextCheckSettings& s) {
  const plat::Hwnd owner = s.owner;
  s = TextCheckSettings{};
  // The owner survives the reset because the dialog sets it before it calls TextCheckDlg_OnInit.
  s.owner = owner;
}

void TextCheckDlg_OnInit(TextCheckSettings& s) {
  TextCheck_Reset(s);
  s.logName = TextReport_ProposedName(".log");
}

std::string TextCheck_DistanceText(double mm) {
  char b[64];
  // Pads to eight characters: 2.5 gives two blanks and "2.5000".
  std::snprintf(b, sizeof b, "%8.4f", mm);
  return b;
}

namespace {

// Starts in the design's folder (the folder that "the current folder" is here).
std::string FileDialog(int mode, plat::Hwnd owner, const char* what, const char* ext) {
  plat::FileDialogCall call;
  call.kind = mode == 1 ? plat::FileDialogKind::Open : plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = "開く！！";
  call.filters = {{std::string(what) + "(*." + ext + ")", std::string("*.") + ext}, {"全てのファイル(*.*)", "*.*"}};
  call.defaultExt = ext;
  call.folder = TextReport_DesignFolder();
  return plat::RunFileDialog(call);
}

}  // namespace

std::string TextCheck_FileDialog(int mode, plat::Hwnd owner) { return FileDialog(mode, owner, "ｌｏｇファイル", "log"); }
std::string TextList_FileDialog(int mode, plat::Hwnd owner) { return FileDialog(mode, owner, "ｔｅｓファイル", "tes"); }

void TextCheck_Run(TextCheckSettings& s) {
  if (!TextReport_AnyLevel(s.excluded)) {
    plat::MessageBox(s.owner, "層指定がありません。", kCaption, plat::MB_OK);
    return;
  }
  if (s.logName.empty()) {
    plat::MessageBox(s.owner, "ログファイル名が設定されていません。", kCaption, plat::MB_OK);
    return;
  }
  if (TextReport_Exists(s.logName) &&
      plat::MessageBox(s.owner, "上書きしてもよろしいですか？", kCaption, plat::MB_OKCANCEL) != plat::IDOK)
    return;
  s.log = TextReport_Create(s.logName);
  if (!s.log) {
    // errno is read straight after the failed create, before another call can change it.
    ErrMsgFormat(s.owner, errno, kCaption);
    return;
  }
  // The settings outlive a run, so a second run from the same dialog must start from zero.
  s.count = 0;
  TextsVsParts(s);
  PartsWithoutText(s);
  if (s.duplicatesOn) Duplicates(s);
  // Closed before the final message, so the buffered lines are written out by the time the user
  // reads the count.
  std::fclose(s.log);
  s.log = nullptr;
  char done[128];
  std::snprintf(done, sizeof done, "処理が終了しました。\n(エラー個数 = %d)", int(s.count));
  plat::MessageBox(s.owner, done, kCaption, plat::MB_OK);
}
