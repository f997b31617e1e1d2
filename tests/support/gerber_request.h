// A Gerber output request over a design, as the tests and benchmarks that
// write copper levels make it: the run's tables read from the design, a
// D-code on every base size, and one RS-274X file per level with that level
// as its via level.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/gb_run.h"

namespace gerber_request {

// The tables and the files of a request whose head (names, sets) is made;
// an aperture table the head brought is given back first.
inline void PerLevel(DDMContext* ctx, const std::vector<int16_t>& levels, GbOutParam* p) {
  p->levelTbl = GbLevelTblNew(ctx);
  p->viaTbl = GbViaTblNew(ctx);
  if (p->apertureTbl) MemFree(nullptr, p->apertureTbl, nullptr);
  p->apertureTbl = GbApertureTblNew(ctx);
  for (int32_t i = 1; i <= p->apertureTbl->count; ++i) p->apertureTbl->rows[i].dcode = int16_t(9 + i);
  p->sets->count = int32_t(levels.size());
  p->sets->sets[0].fileFormat = 1;
  p->sets->sets[0].recordLen = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    p->sets->sets[i] = p->sets->sets[0];
    p->files[i].levels[0] = levels[i];
    p->files[i].viaLevel = levels[i];
  }
}

// A whole request: files "<name>.G01"... and the summary "<name>.gbs" in
// folder (stored form, ending in a separator).
inline void Whole(DDMContext* ctx, const std::string& folder, const char* name, const std::vector<int16_t>& levels,
                  GbOutParam* p) {
  std::snprintf(p->boardName, sizeof p->boardName, "%s", name);
  std::snprintf(p->summaryPath, sizeof p->summaryPath, "%s%s.gbs", folder.c_str(), name);
  GbSetDefaults(&p->cur, 1);
  p->runProc = GbOutRun;
  p->setCapacity = 1;
  GbFileNamesInit(p->files, folder.c_str(), name);
  p->sets = GbSetsNew(&p->cur);
  PerLevel(ctx, levels, p);
}

}  // namespace gerber_request
