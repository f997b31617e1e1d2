// The work design's live records, for checking that a take back gave the
// design back as it was: figure lines, arcs and vias, texts, and signal
// strings (their points, a corner's radius or cut), one text line each
// without marks and element numbers (a take back may give a record back
// under another number), sorted.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/string_record_walk_internal.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/engine_env.h"

namespace tolva::program {

inline std::vector<std::string> LiveDesign() {
  std::vector<std::string> out;
  char line[256];
  auto figures = [&](auto kind) {
    using K = decltype(kind);
    by_flag::ForEachRecord<K>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (r.status & kFigDeleted) return true;
      std::snprintf(line, sizeof line, "fig %d/%d t%d %d,%d %d,%d,%d,%d net %d,%d pin %d", level, r.kind, r.tableNo,
                    r.p.pos.x, r.p.pos.y, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2, r.phNet, r.lgNet,
                    r.pinNo);
      out.push_back(line);
      return true;
    });
  };
  figures(FigLineKind{});
  figures(FigViaKind{});
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
    if (t.status & kTextDeleted) return true;
    std::snprintf(line, sizeof line, "text %d %d,%d %d,%d n%d", level, t.x, t.y, t.corner[3].x, t.corner[3].y,
                  t.count);
    out.push_back(line);
    return true;
  });
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) {
      if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) return false;
      std::string points = "string " + std::to_string(grp.netNo) + " " + std::to_string(s->level) + ":";
      for (int32_t j = 0; j < s->used; ++j) {
        const SigPoint* p = SigStringPoint(s, j);
        points += " " + std::to_string(p->kind) + "@" + std::to_string(p->x) + "," + std::to_string(p->y);
        // A corner's radius or cut; a plain point's value is the length of
        // its segment, which an edit derives again (not a change).
        if (p->kind != kSigPointFirst && p->kind != kSigPointLine) points += "/" + std::to_string(p->value);
      }
      out.push_back(points);
      return false;
    });
    DDM_Close(ctx);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tolva::program
