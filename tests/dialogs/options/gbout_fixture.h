// A Gerber output record as the output command fills it: one setting with
// the command's defaults, the file rows named "c:\pcb\board.Gnn", and a level
// summary of five levels (level k on layer k, named "L<k>").
#pragma once
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/options/gb_out_param.h"

namespace gbout_test {

inline void Defaults(GbOutSet* s) {
  std::memset(s, 0, sizeof *s);
  s->charCode = 1;
  s->recordLen = 512;
  s->intDigits = 3;
  s->decDigits = 4;
  s->scale = 100000;
  s->sortWidth = 1270000;
  s->viaOverlapCheck = 1;
  s->eobStar = 1;
  std::strcpy(s->eobOtherText, "*");
  s->arcMode = 1;
  std::strcpy(s->controlCode, "G17*G91*G71*G75");
  std::strcpy(s->apertureCode, "G54D-1");
  std::strcpy(s->stopCode, "M00");
  std::strcpy(s->flashCode, "G01XYD03");
  std::strcpy(s->lineOpenCode, "G01XYD01");
  std::strcpy(s->lineCloseCode, "G01XYD02");
}

struct Record {
  explicit Record(int levels = 5) : p(std::make_unique<GbOutParam>()), block(std::make_unique<GbOutSetBlock>()) {
    std::memset(p.get(), 0, sizeof *p);
    std::memset(block.get(), 0, sizeof *block);
    std::strcpy(p->boardName, "board");
    std::strcpy(p->summaryPath, "c:\\pcb\\board.gbs");
    std::strcpy(p->paramFilePath, "c:\\tpl\\board.gbp");
    std::strcpy(p->levelFilePath, "c:\\tpl\\board.gbl");
    p->setCapacity = 1;
    Defaults(&p->cur);
    block->count = 1;
    block->sets[0] = p->cur;
    p->sets = block.get();
    for (int i = 0; i < kGbMaxFiles; ++i) std::snprintf(p->files[i].path, sizeof p->files[i].path, "c:\\pcb\\board.G%02d", i + 1);
    levelBytes.resize(sizeof(GbLevelTbl) + sizeof(GbLevelRow) * levels);
    auto* t = reinterpret_cast<GbLevelTbl*>(levelBytes.data());
    t->count = levels;
    for (int k = 0; k <= levels; ++k) {
      t->rows[k].number = static_cast<int16_t>(k);
      t->rows[k].layer = static_cast<int16_t>(k);
      t->rows[k].levelCode = 2;
      std::snprintf(t->rows[k].name, sizeof t->rows[k].name, "L%d", k);
    }
    p->levelTbl = t;
  }
  GbLevelRow& Level(int k) { return p->levelTbl->rows[k]; }
  // Makes n settings exist, each a copy of the first.
  void Settings(int n) {
    p->setCapacity = static_cast<int16_t>(n);
    for (int i = 1; i < n; ++i) block->sets[i] = block->sets[0];
  }

  std::unique_ptr<GbOutParam> p;
  std::unique_ptr<GbOutSetBlock> block;
  std::vector<char> levelBytes;
};

}  // namespace gbout_test
