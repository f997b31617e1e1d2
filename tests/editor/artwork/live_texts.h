// The live texts of the open design as UTF-8, in walk order: what the
// leader tests read back.
#pragma once
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/figures/text_record.h"
#include "editor/parts/text_kind_marks.h"
#include "platform/sjis.h"

namespace tolva::test {

inline std::vector<std::string> LiveTextStrings() {
  std::vector<std::string> out;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    if (t.status & kTextDeleted) return true;
    char bytes[2 * kTextMaxCodes + 1] = {};
    Short2Char(bytes, t.codes, t.count);
    out.push_back(plat::FromSjis(bytes));
    return true;
  });
  return out;
}

}  // namespace tolva::test
