// Special texts that stand for VIAs (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A special text's pen is kept in the entry the pens pass makes, not in
//     the text record, so the design is only read.
// (2) The number of a special text is looked up through the table's rows in
//     use: a number beyond them has no base size and is not plotted.
#include "editor/plot/hp_text_vias.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"

namespace {

// Takes an unsigned char so that CP932 bytes from 0x80 up are not seen as negative; 0x09 to 0x0D
// are tab, the line ends and the feeds.
bool Blank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// A code can take two bytes, hence the buffer size. The count is clamped so that a bad one cannot
// lead past the codes or the buffer.
std::string Bytes(const TextRec& t) {
  char bytes[2 * kTextMaxCodes + 1] = {};
  Short2Char(bytes, t.codes, std::clamp<int>(t.count, 0, kTextMaxCodes));
  return bytes;
}

std::vector<int16_t> OutputLevels(HpRunState& run, const PlotParam* p) {
  std::vector<int16_t> levels;
  const PlotFile& f = p->files[run.gbFileIndex];
  for (int i = 0; i < kPlotFileLevels && f.levels[i] != 0; ++i) levels.push_back(f.levels[i]);
  return levels;
}

// The pens pass of one source.
class TextPens {
 public:
  // Keeps only references and pointers, so sizes, found and count must outlive it. Use one object
  // per source, as it also remembers which missing pens were reported.
  TextPens(const HpViaSizes& sizes, const char* tag, HpViaList* found, int32_t* count)
      : sizes_(sizes), tag_(tag), found_(found), count_(count) {}

  // false when a summary line could not be written.
  bool Visit(HpRunState& run, const TextRec& t, int16_t side, FmtXY at) {
    if ((t.status & kTextDeleted) || t.textLineNo == 0) return true;
    const std::string text = Bytes(t);
    int kind = 0;
    const int32_t n = HpTextViaParse(text.c_str(), &kind);
    // Leaves out ordinary texts (-1) and the number 0 alike.
    if (n <= 0) return true;
    OutRunState& o = run;
    const int16_t level = sizes_.ViaLevel();
    // A text with a letter needs a definition layer for the VIA output level. Without one it is
    // reported and skipped, and the pass goes on.
    if (kind != 0 && sizes_.DefLayerOf(level) <= 0) {
      o.gbWarn |= 0x400;
      // The tag joins the format so that it is turned into CP932 with it; the text is CP932
      // already and goes in as an argument, where a percent sign does no harm.
      const std::string format = std::string("定義ＶＩＡ層が未設定なので特定文字[%s]はＶＩＡ変換しません。[") + tag_ + "]\n";
      return OutSummaryAppend(run, OutFormat(format.c_str(), text.c_str()), 1) != 0;
    }
    const int32_t s = sizes_.BaseSize(n, kind, level);
    if (s == 0) return true;
    const int32_t pen = sizes_.PadPen(s);
    if (pen == 0) {
      o.gbWarn |= 1;
      // The warning bit is set every time, but the summary gets one line per base size and source.
      if (!penOnce_.insert(s).second) return true;
      const std::string format = std::string("基準サイズ[%ld]番はペン番号が設定されていません。[") + tag_ + "]\n";
      return OutSummaryAppend(run, OutFormat(format.c_str(), static_cast<long>(s)), 1) != 0;
    }
    // Makes the pen known to the run, so that it is among those selected for drawing.
    HpPenListAdd(run, static_cast<int16_t>(pen));
    found_->push_back({side, n, at.x, at.y, pen, kind});
    ++*count_;
    return true;
  }

 private:
  const HpViaSizes& sizes_;
  const char* tag_;
  HpViaList* found_;
  int32_t* count_;
  std::set<int32_t> penOnce_;  // base sizes whose missing pen was reported
};

template <typename Fn>
bool EachText(DataPH* h, Fn fn) {
  const auto* recs = static_cast<const TextRec*>(DAM_GetPageData(h));
  for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(TextRec)); i < n; ++i)
    if (!fn(recs[i])) return false;
  return true;
}

}  // namespace

// Accepts a closing bracket, digits with at most one letter A or B among them, and an opening
// bracket, blanks ignored: ") 12 a (" gives 12 with kind 1, ")12B(" kind 2. Anything else gives
// -1; kind may already be set by then, so test the number first.
int32_t HpTextViaParse(const char* bytes, int* kind) {
  std::string copy;
  for (const char* c = bytes; c && *c; ++c)
    if (!Blank(static_cast<unsigned char>(*c))) copy += *c;
  *kind = 0;
  if (copy.size() <= 2 || copy.front() != ')' || copy.back() != '(') return -1;
  bool letter = false;
  int64_t value = 0;
  for (size_t i = 1; i + 1 < copy.size(); ++i) {
    const char c = copy[i];
    if (c == 'a' || c == 'A' || c == 'b' || c == 'B') {
      if (letter) return -1;
      letter = true;
      *kind = c == 'a' || c == 'A' ? 1 : 2;
    } else if (c >= '0' && c <= '9') {
      // Held at INT32_MAX, so a long row of digits cannot overflow; the 64-bit value has room for
      // the step before the cut.
      value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    } else {
      return -1;
    }
  }
  return static_cast<int32_t>(value);
}

// For callers that need only the number: above 0 the text stands for a VIA, 0 or -1 means it does
// not.
int HpTextViaParse(const TextRec& text) {
  int kind = 0;
  return HpTextViaParse(Bytes(text).c_str(), &kind);
}

// Board texts are entered with side 0 and their own coordinates. Returns 0 only when a summary
// line could not be written.
int HpTextViaPensFig(HpRunState& run, PlotParam* p, const HpViaSizes& sizes, HpViaList* found, int32_t* count) {
  TextPens pens(sizes, "文字ＶＩＡ", found, count);
  for (const int16_t level : OutputLevels(run, p))
    for (DataPH* h : GbPagesByKey(kKindTexts, 1, level))
      if (!EachText(h, [&](const TextRec& t) { return pens.Visit(run, t, 0, {t.x, t.y}); })) return 0;
  return 1;
}

int HpTextViaPensPart(HpRunState& run, PlotParam* p, const HpViaSizes& sizes, HpViaList* found, int32_t* count) {
  TextPens pens(sizes, "部品文字ＶＩＡ", found, count);
  const GbPagesByOwner pages(kKindShapeText);
  const std::vector<GbPart> parts = GbLiveParts();
  for (const int16_t level : OutputLevels(run, p))
    for (const GbPart& part : parts)
      for (DataPH* h : pages.Of(part.shapeKey)) {
        const auto pageLevel = static_cast<int16_t>(dam_Get_key_of_DataPH(h, 1));
        // A mirrored part shows its texts on the opposite level, so the page's level is swapped
        // before it is compared with the output level.
        if ((part.Mirrored() ? sizes.SwapOf(pageLevel) : pageLevel) != level) continue;
        // Side 1 marks a part placed unmirrored, 2 a mirrored one; the position is moved through
        // the placement.
        const int16_t side = part.Mirrored() ? 2 : 1;
        if (!EachText(h, [&](const TextRec& t) { return pens.Visit(run, t, side, part.Place(t.x, t.y)); })) return 0;
      }
  return 1;
}

// Brings the joined list into ascending x again; at equal x the entries already there stay ahead
// of the texts.
void HpTextViaAppend(HpViaList* list, HpViaList texts) {
  list->insert(list->end(), texts.begin(), texts.end());
  std::stable_sort(list->begin(), list->end(), [](const HpViaEntry& a, const HpViaEntry& b) { return a.x < b.x; });
}
