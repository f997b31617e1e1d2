// Reading a routed result back (see the header).
//
// NOTES ON THE DESIGN
// (1) The whole file is in memory; lines are views into it. A line longer
//     than a chunk is still one line: chunks only count for the line counter,
//     so a line of exactly a chunk's length never reads its line feed as an
//     empty line that would end the data.
// (2) The net check and the reader share SpinParseComment, so both see the
//     same name: the second word of a "# net" line, without its line end.
// (3) Every run starts from scratch: factor, current net, tables, lists. A
//     file without a usable resolution takes the export's own 1/10000 mm and
//     says so in the summary, with the error flag, so the user decides before
//     anything is registered.
// (4) Statements, words and names over the file's limits end the data with a
//     problem line; what was read before is offered under the error question.
// (5) Duplicate checks look places up in hash sets of the design's lines (by
//     level and both ends, either direction) and vias, built once per run.
#include "editor/exchange/spin_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_sig_stored.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"
#include "core/nets/net_group_query.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_renumber.h"
#include "core/tables/via_table.h"
#include "editor/exchange/all_nets.h"
#include "editor/shell/func_engine.h"
#include "platform/sjis.h"

namespace {

// Turns the text of a routed result into line segments and vias, registers them in the design and
// appends the counts to a summary. SpIn_BuildTables must run before SpIn_Read, because the parsers
// look up layers, via names and line widths in its tables, and SpIn_CollectDuplicates before it
// too if duplicates are to be noticed. SpIn_Read joins lines into statements and collects
// elements; SpIn_Register stores them. All steps share one SpinRun, which carries the factor,
// current net, collected elements, duplicate answer and error flag from step to step.
constexpr int32_t kWorkArea = 150000000;
constexpr int32_t kDefinedVias = 128;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// A CP932 line from a UTF-8 format and CP932 arguments.
template <typename... A>
std::string Fmt(const char* utf8, A... args) {
  const std::string f = plat::ToSjis(utf8);
  // The first call only measures, the second writes. Text arguments must already be CP932, because
  // only the format is converted; a formatting error gives an empty string.
  const int n = std::snprintf(nullptr, 0, f.c_str(), args...);
  std::string out(size_t(std::max(n, 0)), '\0');
  std::snprintf(out.data(), out.size() + 1, f.c_str(), args...);
  return out;
}

// The flag set here makes SpIn_Register ask before it stores anything, so even a line about a mere
// fallback leads to that question.
void Problem(SpinRun* run, const std::string& sjisLine) {
  run->summary += sjisLine;
  run->errorFlag = 1;
}

// The format must hold exactly one %d. It receives the running line count, which counts chunks and
// so can run ahead of the real line number after long lines.
void ProblemAt(SpinRun* run, const char* utf8) { Problem(run, Fmt(utf8, int(run->lineCount))); }

// Decimal integer of 32 bits, sign allowed; false for anything else.
bool ToInt(std::string_view w, int64_t* out) {
  size_t i = 0;
  bool negative = false;
  if (i < w.size() && (w[i] == '-' || w[i] == '+')) negative = w[i++] == '-';
  if (i == w.size()) return false;
  int64_t v = 0;
  for (; i < w.size(); ++i) {
    if (w[i] < '0' || w[i] > '9') return false;
    v = v * 10 + (w[i] - '0');
    // Leaving early keeps v from overflowing on any number of digits. 2147483648 is still let
    // through, because with a minus sign it is valid; the range test after the loop rejects it
    // when positive.
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  v = negative ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = v;
  return true;
}

// The words of a wire or via statement: ")" is a word of its own, "(" and
// blanks separate.
struct Words {
  std::vector<std::string_view> w;
  bool overLimit = false;
  static constexpr std::string_view kClose = ")";
};
// Example: "(path L1 200 0 0)" gives path, L1, 200, 0, 0 and ")". Closing brackets stay as words
// so that the parsers can tell where a list ends. The words are views into s, which must outlive
// them.
Words Split(std::string_view s) {
  Words out;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (IsBlank(c) || c == '(') {
      ++i;
      continue;
    }
    if (c == ')') {
      out.w.push_back(Words::kClose);
      ++i;
      continue;
    }
    size_t j = i;
    while (j < s.size() && !IsBlank(s[j]) && s[j] != '(' && s[j] != ')') ++j;
    out.w.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Index of the first word equal to 'word' (exact or ignoring case), or npos.
size_t Find(const Words& ws, std::string_view word, bool ignoreCase, size_t from = 0) {
  for (size_t i = from; i < ws.w.size(); ++i)
    if (ignoreCase ? IEquals(ws.w[i], word) : ws.w[i] == word) return i;
  return std::string_view::npos;
}

// The word right after "type" decides, as in "(type protect)"; both are compared with exact case.
bool Protected(const Words& ws) {
  const size_t t = Find(ws, "type", false);
  return t != std::string_view::npos && t + 1 < ws.w.size() && ws.w[t + 1] == "protect";
}

// The factor, taking the fallback (once noted) when the file gave none.
int32_t Factor(SpinRun* run) {
  // Any value below 1 counts as not set. The fallback is taken when a value is first scaled, or
  // when a resolution statement is unusable, and factorNoted limits its problem line to one per
  // run.
  if (run->factor < 1) {
    run->factor = kSpinDefaultFactor;
    if (!run->factorNoted) Problem(run, plat::ToSjis("resolution 未設定のため 1/10000 mm として読み込みます\n"));
    run->factorNoted = true;
  }
  return run->factor;
}

bool ToDesign(SpinRun* run, int64_t v, int32_t origin, int32_t* out) {
  // The product is formed in 64 bits: v fits 32 bits and a factor read from the file is at most
  // 100000, so it cannot overflow before the range test. With factor 100, value 2500 and origin
  // 500 the result is 250500. The output stays untouched when the test fails.
  const int64_t d = v * Factor(run) + origin;
  if (d < -kWorkArea || d > kWorkArea) return false;
  *out = static_cast<int32_t>(d);
  return true;
}

// The ends are put in order before the level is mixed in, so (0,0)-(100,0) and (100,0)-(0,0) give
// the same key. The casts to unsigned keep a negative y from spreading its sign over the x half.
SpinRun::Key LineKey(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int64_t a = (int64_t(uint32_t(x1)) << 32) | uint32_t(y1);
  int64_t b = (int64_t(uint32_t(x2)) << 32) | uint32_t(y2);
  if (b < a) std::swap(a, b);
  return {a ^ (int64_t(level) << 48), b};
}
// The level plays no part: two vias at the same point count as duplicates whatever their numbers.
SpinRun::Key ViaKey(int32_t x, int32_t y) { return {(int64_t(uint32_t(x)) << 32) | uint32_t(y), 0}; }

// A callback set in the run takes the place of the message box, so questions can be answered
// without a window.
int Ask(SpinRun* run, const char* text, const char* caption, unsigned style) {
  if (run->ask) return run->ask(text, caption, style);
  return VIEW_MessageBox(nullptr, text, caption, style);
}

// Whether the duplicate question lets the element in: 1 go on, 0 stop.
bool DuplicateAllowed(SpinRun* run, bool duplicate, const char* text) {
  // dupState is 0 while nothing was asked, 1 after Yes and -1 after No. One Yes covers all later
  // duplicates of the run, lines and vias alike. No throws away everything collected, and
  // SpIn_Register then returns at once on the -1.
  if (run->dupState != 0 || !duplicate) return true;
  if (Ask(run, text, "スペクトラ 確認", plat::MB_YESNO | plat::MB_DEFBUTTON2 | plat::MB_ICONQUESTION) == plat::IDYES) {
    run->dupState = 1;
    return true;
  }
  run->segments.clear();
  run->vias.clear();
  run->dupState = -1;
  return false;
}

int16_t LevelOf(SpinRun* run, std::string_view layer) {
  for (const SpinLayer& l : run->layers)
    if (IEquals(l.name, layer)) return l.level;
  Problem(run, plat::ToSjis("ラインの設定レベルが見つからないので論理層６４に出力します\n"));
  // Remembering the unknown name with the fallback level lets the next wire on that layer find it
  // in the loop above, so the problem is reported once per name and not once per wire.
  run->layers.push_back({kSpinFallbackLevel, std::string(layer)});
  return kSpinFallbackLevel;
}

int32_t LineNoOf(DDMContext* ctx, SpinRun* run, int64_t width) {
  void* t = TLL_Of(ctx);
  int32_t found = 0;
  // Rows are numbered from 1 and the first one with exactly this width wins. The width must
  // already be scaled to design units.
  for (int32_t k = 1; t && k <= run->lineRows; ++k)
    if (TLL_Get_ZLinWidth(ctx, t, k) == width) {
      found = k;
      break;
    }
  if (found == 0) {
    Problem(run, plat::ToSjis("該当するライン番号がありません ライン番号１に設定します\n"));
    // The fallback to line number 1 returns before the counting below, so lineUses holds only
    // segments whose width was found in the table.
    return 1;
  }
  auto use = std::find_if(run->lineUses.begin(), run->lineUses.end(),
                          [&](const SpinLineUse& u) { return u.lineNo == found; });
  if (use == run->lineUses.end())
    run->lineUses.push_back({found, 1});
  else
    ++use->count;
  return found;
}

// kGoOn also covers statements that were skipped. SpIn_Read tests for kStop and kEndData alone, so
// after kUnknownVia it goes on with the next statement just as after kGoOn.
enum ParseResult { kGoOn = 0, kStop = 1, kUnknownVia = 2, kEndData = 3 };

// Checks the words' lengths: a name (index 'name') at most 11, others 47.
bool WithinLimits(SpinRun* run, const Words& ws, size_t name) {
  for (size_t i = 0; i < ws.w.size(); ++i) {
    // The name sits at a different place in each statement: a wire passes the word after "path", a
    // via its first word. An index past the end matches no word, and all then get the wider limit.
    const size_t limit = i == name ? kSpinNameChars : kSpinFieldChars;
    if (ws.w[i].size() > limit) {
      ProblemAt(run, i == name ? "レイヤー名またはVIA名称が長すぎるため読み込みを終了します(%d行目)\n"
                               : "語が長すぎるため読み込みを終了します(%d行目)\n");
      return false;
    }
  }
  return true;
}

// Reads layer, width and coordinate pairs after "path" and makes one segment between each two
// neighbouring points. Before scaling, "path L1 200 0 0 1000 0 1000 500" gives (0,0)-(1000,0) and
// (1000,0)-(1000,500). All points are converted before the first segment is stored, so one bad
// number or an out-of-range point drops the whole wire instead of leaving half of it.
int ParseWire(DDMContext* ctx, SpinRun* run, const Words& ws) {
  if (Protected(ws) && !run->readProtected) return kGoOn;
  const size_t path = Find(ws, "path", true);
  if (path == std::string_view::npos) return kGoOn;
  if (!WithinLimits(run, ws, path + 1)) return kEndData;
  if (run->net <= 0) {
    ProblemAt(run, "ネットが指定されていない配線を読み飛ばしました(%d行目)\n");
    return kGoOn;
  }
  size_t i = path + 1;
  // Both a layer and a width word must be there before the two reads below advance the index. A
  // path too short for that is passed over without a problem line.
  if (i + 1 >= ws.w.size() || ws.w[i] == Words::kClose) return kGoOn;
  const std::string_view layer = ws.w[i++];
  int64_t width = 0;
  if (!ToInt(ws.w[i++], &width)) {
    ProblemAt(run, "数値が正しくないため読み飛ばしました(%d行目)\n");
    return kGoOn;
  }
  std::vector<FmtXY> points;
  std::vector<int64_t> pending;
  for (; i < ws.w.size(); ++i) {
    if (ws.w[i] == Words::kClose) {
      // The bracket ends the point list only between points. While an x waits for its y the
      // bracket is passed over and the next number completes the pair.
      if (pending.empty()) break;
      continue;
    }
    int64_t v = 0;
    if (!ToInt(ws.w[i], &v)) {
      ProblemAt(run, "数値が正しくないため読み飛ばしました(%d行目)\n");
      return kGoOn;
    }
    pending.push_back(v);
    if (pending.size() == 2) {
      FmtXY p{};
      if (!ToDesign(run, pending[0], run->origin.x, &p.x) || !ToDesign(run, pending[1], run->origin.y, &p.y)) {
        ProblemAt(run, "作業エリアの範囲外の座標のため読み飛ばしました(%d行目)\n");
        return kGoOn;
      }
      points.push_back(p);
      pending.clear();
    }
  }
  // This comes before the layer and width lookups, so a path with fewer than two points adds
  // neither problem lines nor use counts.
  if (points.size() < 2) return kGoOn;
  const int16_t level = LevelOf(run, layer);
  for (size_t k = 1; k < points.size(); ++k) {
    SpinSegment s{points[k - 1].x, points[k - 1].y, points[k].x, points[k].y, level, 0, run->net};
    // Looked up per segment and not per wire, so a wire of three points adds 2 to the use count of
    // its line number.
    s.lineNo = LineNoOf(ctx, run, width * Factor(run));
    // The check function returns 0 for a duplicate. It compares with the lines gathered by
    // SpIn_CollectDuplicates, so segments read earlier in this same run are not noticed.
    if (!DuplicateAllowed(run, SpIn_IsDuplicateLine(*run, s) == 0,
                          "ラインが重複しますが読み込みますか？\n  「いいえ」で処理を中断します"))
      return kStop;
    run->segments.push_back(s);
  }
  return kGoOn;
}

// Via number in normal mode with a contact layer: the first entry of the
// name whose row has a class-2 aperture on the contact level's via layer.
int32_t ContactViaNo(DDMContext* ctx, SpinRun* run, std::string_view name, std::string_view contact) {
  // Several table rows may share a via name when defined vias are off, and the contact layer
  // decides between them. If rows 3 and 7 are both named VIA2 and only row 7 has the class-2
  // aperture on the via layer, the result is 7 and its use is counted. 0 means that no row fits,
  // and the caller then falls back.
  DataPH* levels = TLV_Of(ctx);
  void* vias = TVT_Of(ctx);
  for (const SpinLayer& l : run->layers) {
    if (!IEquals(l.name, contact) || !levels || !vias) continue;
    const int32_t viaLayer = TLV_GetViaLayerIdx(levels, l.level);
    for (SpinViaName& v : run->viaNames) {
      if (v.name != name) continue;
      const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, v.number);
      if (row && TVT_Get_ViaClassification(ctx, row, viaLayer) == 2) {
        ++v.uses;
        return v.number;
      }
    }
  }
  return 0;
}

// Checks name, net and position first, then picks the via number in one of three ways: through the
// design's own numbering call when defined vias are on, by contact layer, or straight from the
// name table. The last two fall back to number 1 with a problem line. The via is stored only after
// the duplicate question.
int ParseVia(DDMContext* ctx, SpinRun* run, const Words& ws) {
  if (Protected(ws) && !run->readProtected) return kGoOn;
  const size_t contactAt = Find(ws, "contact", false);
  if (!WithinLimits(run, ws, 0)) return kEndData;
  // WithinLimits applied the wider word limit to the contact layer, so its name is measured again
  // against the limit for names.
  if (contactAt != std::string_view::npos && contactAt + 1 < ws.w.size() && ws.w[contactAt + 1].size() > kSpinNameChars) {
    ProblemAt(run, "レイヤー名またはVIA名称が長すぎるため読み込みを終了します(%d行目)\n");
    return kEndData;
  }
  if (ws.w.empty() || ws.w[0] == Words::kClose) return kGoOn;
  const std::string name(ws.w[0]);
  // Upper and lower case are ignored here, as this only decides whether the name is known at all.
  // An unknown name drops this via and reading goes on.
  auto known = std::find_if(run->viaNames.begin(), run->viaNames.end(),
                            [&](const SpinViaName& v) { return IEquals(v.name, name); });
  if (known == run->viaNames.end()) {
    Problem(run, Fmt("中継VIA名称［%s］が設定されていません\n", name.c_str()));
    return kUnknownVia;
  }
  if (run->net <= 0) {
    ProblemAt(run, "ネットが指定されていない配線を読み飛ばしました(%d行目)\n");
    return kGoOn;
  }
  int64_t fx = 0, fy = 0;
  if (ws.w.size() < 3 || !ToInt(ws.w[1], &fx) || !ToInt(ws.w[2], &fy)) {
    ProblemAt(run, "数値が正しくないため読み飛ばしました(%d行目)\n");
    return kGoOn;
  }
  SpinVia via{0, 0, 0, run->net};
  if (!ToDesign(run, fx, run->origin.x, &via.x) || !ToDesign(run, fy, run->origin.y, &via.y)) {
    ProblemAt(run, "作業エリアの範囲外の座標のため読み飛ばしました(%d行目)\n");
    return kGoOn;
  }
  const bool hasContact = contactAt != std::string_view::npos && contactAt + 1 < ws.w.size() &&
                          ws.w[contactAt + 1] != Words::kClose;
  const std::string contact = hasContact ? std::string(ws.w[contactAt + 1]) : std::string();
  // The number itself needs the exact spelling. With only VIA2 in the table, "via2" passes the
  // test above but finds no entry here, and without defined vias and a contact it takes number 1.
  auto exact = std::find_if(run->viaNames.begin(), run->viaNames.end(),
                            [&](const SpinViaName& v) { return v.name == name; });
  if (run->definedVias) {
    // A temporary record takes the position into the numbering call and brings the number back. It
    // starts zeroed, so the number stays 0 when neither call is made.
    SigVia work{};
    work.x = via.x;
    work.y = via.y;
    const int32_t d = exact == run->viaNames.end() ? 0 : exact->number;
    if (hasContact) {
      auto layer = std::find_if(run->layers.begin(), run->layers.end(),
                                [&](const SpinLayer& l) { return IEquals(l.name, contact); });
      if (layer != run->layers.end() && d > 0) dRC_SetViaNewViaNo(ctx, via.net, &work, d, 0, layer->level, 1, 0);
    } else if (d > 0) {
      DDM_SetViaNewViaNo(ctx, via.net, &work, d, 0, 0, 1, 0);
    }
    via.viaNo = work.viaNo;
  } else if (hasContact) {
    via.viaNo = ContactViaNo(ctx, run, name, contact);
    if (via.viaNo == 0) {
      Problem(run, Fmt("中継VIA［%s］にあてはまるフラッシュが見つかりません(%s) VIA番号を[1]にしました\n",
                       name.c_str(), contact.c_str()));
      via.viaNo = 1;
    }
  } else if (exact != run->viaNames.end()) {
    via.viaNo = exact->number;
    ++exact->uses;
  } else {
    // The last word of the statement, its closing brackets aside.
    auto word = std::find_if(ws.w.rbegin(), ws.w.rend(), [](std::string_view w) { return w != Words::kClose; });
    // The backward search finds at least the via name, which was checked above not to be a closing
    // bracket, so there is a word to read.
    const std::string last(*word);
    Problem(run, Fmt("中継VIA［%s］に該当するフラッシュが見つかりません(%s) VIA番号を%dにしました\n", name.c_str(),
                     last.c_str(), 1));
    via.viaNo = 1;
  }
  if (!DuplicateAllowed(run, SpIn_IsDuplicateVia(*run, via.x, via.y) == 0,
                        "Ｖｉａが重複しますが読み込みますか？\n  「いいえ」で処理を中断します"))
    return kStop;
  run->vias.push_back(via);
  return kGoOn;
}

// Owns a list returned by the design and frees it at the end of the scope, on early exits too. It
// must not be copied, since both copies would free the same list.
struct HeldList {
  DDMLHead* p;
  ~HeldList() { MemFree(nullptr, p, "SpIn"); }
};

// The signal vias with their numbers now, by record.
std::vector<std::pair<SigVia*, int32_t>> ViaNumbers(DDMContext* ctx) {
  // The pointers lead to the design's own records and not to copies. That is what lets
  // SpIn_Register compare the old number with the one the same record holds after renumbering.
  std::vector<std::pair<SigVia*, int32_t>> out;
  const AllNets nets(ctx);
  if (!nets.nets()) return out;
  const HeldList vias{DDM_SigToDDMV(ctx, nets.nets())};
  const DDMLRec* r = vias.p ? DDML_Records(vias.p) : nullptr;
  for (int32_t i = 0; r && i < vias.p->count; ++i)
    if (auto* v = static_cast<SigVia*>(const_cast<void*>(r[i].source))) out.emplace_back(v, v->viaNo);
  return out;
}

}  // namespace

// "a\nb" gives a and b, and a line feed at the very end adds no empty line after it. A carriage
// return stays in the line. The views point into the text, which must outlive them.
bool SpinLines::Next(std::string_view* line) {
  if (at_ >= bytes_.size()) return false;
  const size_t end = bytes_.find('\n', at_);
  const size_t stop = end == std::string_view::npos ? bytes_.size() : end;
  *line = bytes_.substr(at_, stop - at_);
  at_ = end == std::string_view::npos ? bytes_.size() : end + 1;
  return true;
}

// Rounds up: 250 characters in chunks of 100 count as 3, exactly 100 as 1, and an empty line still
// counts as 1.
int32_t SpinLines::Chunks(size_t length, size_t chunk) {
  return length == 0 ? 1 : int32_t(std::min<size_t>((length + chunk - 1) / chunk, INT32_MAX));
}

// The # must be the first character. "# net GND" gives kNet and the name GND, while "# net" alone
// gives kNet with an empty name. netName may be null and is written only for kNet.
SpinComment SpinParseComment(std::string_view line, std::string* netName) {
  if (line.empty() || line[0] != '#') return SpinComment::kNone;
  const Words ws = [&] {
    Words out;
    size_t i = 1;
    // Two words are enough, so a net name ends at its first blank and anything after it is
    // ignored.
    while (i < line.size() && out.w.size() < 2) {
      if (IsBlank(line[i])) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < line.size() && !IsBlank(line[j])) ++j;
      out.w.push_back(line.substr(i, j - i));
      i = j;
    }
    return out;
  }();
  if (ws.w.empty()) return SpinComment::kOther;
  if (IEquals(ws.w[0], "net")) {
    if (netName) *netName = ws.w.size() > 1 ? std::string(ws.w[1]) : std::string();
    return SpinComment::kNet;
  }
  // Only the first six characters count and their case must match, unlike "net", which is taken in
  // any case.
  if (ws.w[0].substr(0, 6) == "Wiring") return SpinComment::kWiring;
  return SpinComment::kOther;
}

// Clears what a run produces. The mapping, the protected and defined-via flags, the origin and the
// callbacks are left alone, so the caller's settings survive a reset.
void SpinRunReset(SpinRun* run) {
  run->factor = 0;
  run->factorNoted = false;
  run->net = 0;
  run->lineCount = 0;
  run->errorFlag = 0;
  run->dupState = 0;
  run->layers.clear();
  run->viaNames.clear();
  run->lineRows = 0;
  run->segments.clear();
  run->vias.clear();
  run->lineUses.clear();
  run->summary.clear();
  run->oldLines.clear();
  run->oldVias.clear();
  run->dupListsBuilt = false;
}

// Goes through the whole text before anything is imported and refuses it at the first net that is
// unnamed, too long or unknown to the design. The length is tested first, so an overlong name
// never reaches the lookup.
int SpIn_CheckNets(DDMContext* ctx, plat::Hwnd owner, std::string_view text) {
  SpinLines lines(text);
  std::string_view line;
  std::string name;
  while (lines.Next(&line)) {
    if (SpinParseComment(line, &name) != SpinComment::kNet) continue;
    if (!name.empty() && name.size() <= size_t(kNetNameBytes) && DDM_LogicalNetDisp_GetNetNo(ctx, name.c_str()) > 0)
      continue;
    plat::MessageBeep(0xFFFFFFFFu);
    VIEW_MessageBox(owner, "配線読み込み先ＴＰＷにネットが不足していますので処理を中止します ", "",
                    plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  return 1;
}

int SpIn_BuildTables(DDMContext* ctx, plat::Hwnd owner, SpinRun* run) {
  run->layers.clear();
  run->viaNames.clear();
  DataPH* levels = TLV_Of(ctx);
  const int32_t used = levels ? TLV_Get_Level_UseNum(levels) : 0;
  auto fail = [&](const char* text, bool beep) {
    if (beep) plat::MessageBeep(0xFFFFFFFFu);
    VIEW_MessageBox(owner, text, "", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  };
  for (int32_t k = 1; k <= used && k <= INT16_MAX; ++k) {
    const int16_t level = int16_t(k);
    if (run->mapping == 1) {
      const int32_t db = LevRec_GetDBcno(levels, k);
      // A number of 0 means the level has none and gets no name. Levels that share a number are
      // all entered, and LevelOf then takes the lowest, as it stops at the first match.
      if (db != 0) run->layers.push_back({level, "L" + std::to_string(db)});
      continue;
    }
    const int16_t layer = TLV_Get_Layer(levels, level);
    if (layer == 0) continue;
    bool shared = false;
    // Only the lowest level of a layer gets the name: if levels 1 and 3 both lie on layer 2, "L2"
    // stands for level 1 and level 3 is left out.
    for (int16_t lower = 1; lower < level && !shared; ++lower) shared = TLV_Get_Layer(levels, lower) == layer;
    if (!shared) run->layers.push_back({level, "L" + std::to_string(layer)});
  }
  if (run->mapping == 1 && run->layers.empty())
    return fail("レベル表にＤＢ変換番号の設定がありません\n処理を中断します", true);
  // Number 1 is written without its digit: 1 gives "VIA", 2 gives "VIA2".
  auto name = [](int32_t c) { return c == 1 ? std::string("VIA") : "VIA" + std::to_string(c); };
  if (run->definedVias) {
    void* defVias = DDM_Open_DefViaTable(ctx);
    for (int32_t n = 1; defVias && n <= kDefinedVias; ++n) {
      const DefViaTblRec* row = TDV_Get_DefViaTblRec(defVias, n);
      const int32_t c = row ? TDV_GetDBcno(row) : 0;
      if (c == 0) continue;
      const std::string v = name(c);
      // With defined vias a name has to lead to exactly one row, as no contact layer chooses
      // between rows there, so a repeated number refuses the import. The ordinary via table below
      // accepts repeats.
      for (const SpinViaName& e : run->viaNames)
        if (e.name == v) return fail("定義ＶＩＡ表のＤＢ番号が重複しています\n処理を中断します", false);
      run->viaNames.push_back({v, n, 0});
    }
    if (run->viaNames.empty()) return fail("定義ＶＩＡ表にＤＢ変換番号の設定がありません\n処理を中断します", true);
  } else {
    void* vias = DDM_Open_ViaTable(ctx);
    const int32_t rows = vias ? TVT_Get_ViaTbl_UseNum(vias) : 0;
    for (int32_t k = 1; k <= rows; ++k) {
      const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, k);
      const int32_t c = row ? ViaRec_GetField4(row) : 0;
      if (c != 0) run->viaNames.push_back({name(c), k, 0});
    }
    if (run->viaNames.empty()) return fail("ＶＩＡ表にＤＢ変換番号の設定がありません\n処理を中断します", true);
  }
  void* lineTable = TLL_Of(ctx);
  // Upper bound for the width search in LineNoOf. Without a line table it is 0, and every width
  // then falls back to line number 1.
  run->lineRows = lineTable ? TLL_Get_ZLinTbl_UseNum(lineTable) : 0;
  return 1;
}

void SpIn_CollectDuplicates(DDMContext* ctx, SpinRun* run) {
  run->oldLines.clear();
  run->oldVias.clear();
  {
    // First source: the lines and vias that belong to nets. The block ends before the page walks
    // below, so its lists are freed by then.
    const AllNets nets(ctx);
    if (nets.nets()) {
      const HeldList lines{DDM_SigToDDML(ctx, nets.nets(), 0, 0)};
      const DDMLRec* r = lines.p ? DDML_Records(lines.p) : nullptr;
      for (int32_t i = 0; r && i < lines.p->count; ++i) {
        const auto& e = r[i].fig.u.ends;
        run->oldLines.insert(LineKey(r[i].level, e.x1, e.y1, e.x2, e.y2));
      }
      const HeldList vias{DDM_SigToDDMV(ctx, nets.nets())};
      const DDMLRec* v = vias.p ? DDML_Records(vias.p) : nullptr;
      for (int32_t i = 0; v && i < vias.p->count; ++i) run->oldVias.insert(ViaKey(v[i].fig.p.pos.x, v[i].fig.p.pos.y));
    }
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0)) {
    // The level of these figures comes from the key of their page, so it is read once per page and
    // applies to all records on it.
    const int16_t level = int16_t(dam_Get_key_of_DataPH(p, 1));
    const int32_t n = FigPageRecordCount(p, sizeof(QNFigRec));
    const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < n; ++i)
      if (!FigIsDeleted(r[i]) && r[i].kind == kFigKindLine)
        run->oldLines.insert(LineKey(level, r[i].u.ends.x1, r[i].u.ends.y1, r[i].u.ends.x2, r[i].u.ends.y2));
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindFigVias, 0, 0); p; p = dam_NextPage(p, kKindFigVias, 0, 0)) {
    const int32_t n = FigPageRecordCount(p, sizeof(QNFigRec));
    const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < n; ++i)
      if (!FigIsDeleted(r[i])) run->oldVias.insert(ViaKey(r[i].p.pos.x, r[i].p.pos.y));
  }
  // Set last, when both sets are complete; SpinRunReset clears it together with them.
  run->dupListsBuilt = true;
}

// 0 means duplicate and 1 means free, the reverse of what the name suggests. With empty sets
// nothing is a duplicate.
int SpIn_IsDuplicateLine(const SpinRun& run, const SpinSegment& s) {
  return run.oldLines.count(LineKey(s.level, s.x1, s.y1, s.x2, s.y2)) ? 0 : 1;
}

// Same result as for lines: 0 when a via already sits at this point.
int SpIn_IsDuplicateVia(const SpinRun& run, int32_t x, int32_t y) { return run.oldVias.count(ViaKey(x, y)) ? 0 : 1; }

// Returns 1 when the user refuses a duplicate or a comment of an unexpected kind appears, else 0,
// also when the data ended early with a problem line. What was collected stays in the run, except
// after a refused duplicate, so callers must look at errorFlag as well as the result.
int SpIn_Read(DDMContext* ctx, plat::Hwnd, std::string_view text, SpinRun* run) {
  SpinLines lines(text);
  std::string_view line;
  std::string name;
  auto counted = [&](size_t length, size_t chunk) {
    run->lineCount += SpinLines::Chunks(length, chunk);
    if (run->progress) run->progress(run->lineCount);
  };
  // A text file never holds a NUL byte: one is a damaged file (a region
  // zero-filled by a crash, a binary file by another name).
  auto damaged = [&](std::string_view l) {
    if (l.find('\0') == std::string_view::npos) return false;
    ProblemAt(run, "ファイルが壊れているため読み込みを終了します(%d行目)\n");
    return true;
  };
  for (;;) {
    if (!lines.Next(&line)) {
      // The data ends at its closing line: a file that stops before it was
      // cut short, and what it holds is only part of the routing.
      if (!run->segments.empty() || !run->vias.empty())
        ProblemAt(run, "ファイルが途中で終わっているため読み込みを終了します(%d行目)\n");
      break;
    }
    counted(line.size(), kSpinFirstLineChars);
    if (damaged(line)) break;
    if (line.empty() || line[0] == ')') break;
    if (line[0] == '#') {
      const SpinComment c = SpinParseComment(line, &name);
      if (c == SpinComment::kWiring) continue;
      // A comment that is neither a net nor a wiring header stops the reading here; elements
      // collected so far are kept.
      if (c != SpinComment::kNet) return 1;
      const int32_t net = name.size() <= size_t(kNetNameBytes) ? SigLin_GetNetnoFromName(ctx, name.c_str()) : -1;
      // An unknown or overlong name sets the net to 0. Wires and vias after it are then skipped
      // with a problem line until the next net comment, and do not land on the previous net.
      run->net = net > 0 ? net : 0;
      continue;
    }
    size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size() || line[at] != '(') continue;
    if (line.size() > kSpinStatementChars) {
      ProblemAt(run, "ステートメントが長すぎるため読み込みを終了します(%d行目)\n");
      break;
    }
    size_t k0 = at;
    while (k0 < line.size() && (IsBlank(line[k0]) || line[k0] == '(')) ++k0;
    size_t k1 = k0;
    while (k1 < line.size() && !IsBlank(line[k1]) && line[k1] != '(') ++k1;
    // The keyword is the first word after the opening brackets: "(wire (path L1" gives "wire", and
    // k1 marks where its operands begin.
    const std::string_view keyword = line.substr(k0, k1 - k0);
    if (keyword.size() > kSpinWordChars) {
      ProblemAt(run, "語が長すぎるため読み込みを終了します(%d行目)\n");
      break;
    }
    // This test must come before the bracket counting below. The bracket opened here closes only
    // at the end of the data, so counting it would swallow all the wires as one statement.
    if (IEquals(keyword, "wiring")) continue;
    if (IEquals(keyword, "resolution")) {
      const Words ws = Split(line.substr(k1));
      int64_t value = 0;
      // The unit is read and not used.
      if (ws.w.size() >= 2 && ToInt(ws.w[1], &value) && value > 0 && 100000 / value >= 1) {
        // Integer division: "resolution um 10" gives 10000, and 3 gives 33333. A value above
        // 100000 would give 0 and is sent to the fallback by the condition above.
        run->factor = int32_t(100000 / value);
      } else {
        run->factor = 0;
        Factor(run);
      }
      continue;
    }
    // A statement may span lines, so it is gathered in a string of its own. Its first line is
    // copied whole, which keeps k1 valid as an offset into it.
    std::string statement(line);
    auto balance = [](std::string_view s) {
      int64_t b = 0;
      for (char c : s) b += c == '(' ? 1 : c == ')' ? -1 : 0;
      return b;
    };
    int64_t open = balance(statement);
    bool ended = false, tooLong = false;
    // Reads on until the brackets balance: "(wire (path L1 200" leaves 2 open, and the lines that
    // follow must close both.
    while (open > 0) {
      std::string_view more;
      if (!lines.Next(&more)) {
        ended = true;
        break;
      }
      counted(more.size(), kSpinNextLineChars);
      // Returning drops the unfinished statement; elements from earlier statements stay collected.
      if (damaged(more)) return 0;
      if (statement.size() + 1 + more.size() > kSpinStatementChars) {
        tooLong = true;
        break;
      }
      // The line feed counts as a blank in Split and keeps the last word of one line from running
      // into the first word of the next.
      statement += '\n';
      statement.append(more);
      open += balance(more);
    }
    if (tooLong) {
      ProblemAt(run, "ステートメントが長すぎるため読み込みを終了します(%d行目)\n");
      break;
    }
    if (ended) {
      ProblemAt(run, "ステートメントが閉じていないため読み込みを終了します(%d行目)\n");
      break;
    }
    const bool wire = IEquals(keyword, "wire");
    // Other statements are skipped only here, after their closing bracket was found, so their
    // inner lines are not mistaken for statements.
    if (!wire && !IEquals(keyword, "via")) continue;
    const Words ws = Split(std::string_view(statement).substr(k1));
    const int r = wire ? ParseWire(ctx, run, ws) : ParseVia(ctx, run, ws);
    if (r == kStop) return 1;
    if (r == kEndData) break;
  }
  return 0;
}

// Returns 0 with nothing stored when a duplicate was refused or the user declines after problems,
// else 1. Lines go in first, then vias, and with defined vias on a renumbering of the design's
// vias and pins follows.
int SpIn_Register(DDMContext* ctx, plat::Hwnd, SpinRun* run) {
  if (run->dupState == -1) return 0;
  if (run->errorFlag &&
      Ask(run, "エラーがありました。データを登録しますか？", "スペクトラ 確認",
          plat::MB_YESNO | plat::MB_DEFBUTTON2 | plat::MB_ICONQUESTION) != plat::IDYES)
    return 0;
  // The duplicate sets are done with once reading has ended. Anything that checks for duplicates
  // after this point must collect them again.
  run->oldLines.clear();
  run->oldVias.clear();
  // Sized for a line of two points and used again for each segment, as a segment has exactly two
  // ends.
  std::vector<char> buf(size_t(SigStringBytes(2)));
  for (const SpinSegment& s : run->segments) {
    const FmtXY pts[2] = {{s.x1, s.y1}, {s.x2, s.y2}};
    DDM_MakeFmtSigLine(ctx, s.lineNo, s.level, -1, 0, 2, 2, pts, buf.data());
    // A stored record is reported only when registration succeeded, so a failed one leaves no
    // trace in the edit run.
    if (DDM_RegistorSigLine(ctx, buf.data(), s.net, "", "") > 0)
      SigRunStored(kPageCodeSigString, s.net, int32_t(buf.size()), buf.data());
  }
  for (const SpinVia& v : run->vias) {
    SigVia rec{};
    DDM_MakeFmtSigVia(ctx, v.viaNo, -1, 0, v.x, v.y, &rec);
    // The element number has to be in the record before it is registered, as that same record is
    // then stored and reported.
    TZMC_ReqElementNo(TZMC_GetClient(), &rec.elementNo, 1);
    if (DDM_RegistorSigVia(ctx, &rec, v.net, "", "", nullptr))
      SigRunStored(kPageCodeSigVia, v.net, int32_t(sizeof rec), &rec);
  }
  if (run->definedVias) {
    // Taken after the new vias are stored and before the updates, so the comparison below covers
    // both old and new vias and sees each number that the updates change.
    const auto before = ViaNumbers(ctx);
    if (run->status) run->status("信号ＶＩＡの配線接続チェック中です");
    DDM_SpIn_SigViaUpdate(ctx);
    if (run->status) run->status("部品ＰＩＮの更新中です");
    DDM_SpIn_PinUpdate(ctx);
    // The renumbering changed vias in place; each changed one is reported.
    for (const auto& [via, number] : before)
      if (via->viaNo != number) SigRunChanged(kPageCodeSigVia, int32_t(sizeof *via), via);
  }
  return 1;
}

void SpIn_WriteResult(SpinRun* run) {
  std::string& out = run->summary;
  // The counts are appended, so problem lines from reading stay above them in the summary.
  out += plat::ToSjis("\n---------処理結果--------\n\n");
  for (const SpinLineUse& u : run->lineUses) out += Fmt("ライン番号［%3d］    ：%6ld\n", int(u.lineNo), long(u.count));
  out += Fmt(" 読み込みライン総数  ：%6ld\n\n", long(run->segments.size()));
  for (const SpinViaName& v : run->viaNames)
    out += Fmt("ＶＩＡ番号(%4s)[%3d]：%6ld\n", v.name.c_str(), int(v.number), long(v.uses));
  // This total is the number of collected vias, including those that fell back to number 1, which
  // the counts per name above leave out.
  out += Fmt(" 読み込みＶＩＡ総数  ：%6ld\n\n", long(run->vias.size()));
}
