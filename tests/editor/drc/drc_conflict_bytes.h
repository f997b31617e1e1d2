// The level conflict list as bytes, every field of every record and of its
// two markers, pointers included: the equivalence tests compare two runs
// over one storage with it.
#pragma once
#include <string>

#include "editor/drc/drc_records.h"

namespace drc_test {

template <typename T>
void PutBytes(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

inline std::string ConflictListBytes() {
  std::string s;
  for (const DrcErrRec& r : DrcErr_LevelList().recs) {
    const DrcPairRec& p = r.pair;
    PutBytes(&s, p.attrA), PutBytes(&s, p.kindA), PutBytes(&s, p.prim_a), PutBytes(&s, p.netA), PutBytes(&s, p.logicalNetA), PutBytes(&s, p.source_a);
    PutBytes(&s, p.attrB), PutBytes(&s, p.kindB), PutBytes(&s, p.prim_b), PutBytes(&s, p.netB);
    PutBytes(&s, p.logicalNetB), PutBytes(&s, p.source_b), PutBytes(&s, p.errorClass), PutBytes(&s, p.level);
    PutBytes(&s, p.distance), PutBytes(&s, p.ax), PutBytes(&s, p.ay), PutBytes(&s, p.bx), PutBytes(&s, p.by);
    PutBytes(&s, p.clearance), PutBytes(&s, p.tolerance), PutBytes(&s, p.spare[0]), PutBytes(&s, p.spare[1]);
    for (const DrcMarkShape& m : {r.markA, r.markB}) {
      PutBytes(&s, m.flags), PutBytes(&s, m.x1), PutBytes(&s, m.y1), PutBytes(&s, m.x2), PutBytes(&s, m.y2);
      PutBytes(&s, m.g1), PutBytes(&s, m.g2), PutBytes(&s, m.g3);
    }
  }
  return s;
}

}  // namespace drc_test
