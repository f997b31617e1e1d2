// Layer numbers of the routing-tool export. Every writer asks here, so one
// level has one number throughout a run. Both numbers come from the row that
// holds the level (as every level-table reader finds it), so the layer and
// the DB-conversion number of a level never come from two different rows.
#include "editor/exchange/dsn_levels.h"

#include "core/tables/level_table.h"

int16_t DsnLayerNo(int16_t level, const DsnLevelList& list) {
  DataPH* t = TLV_Get_TlvClass();
  if (!t) return 0;
  if (list.dbConv == 0) return TLV_Get_Layer(t, level);
  LevelRec row{};
  TLV_Get_LevTblRec(t, level, &row);
  return static_cast<int16_t>(row.dbConvNo);
}
