// A plot record as the plot command fills it: one setting with the command's
// defaults, files named "c:\pcb\board.Hnn", a level table of 'levels' levels
// (level k on layer k, named "L<k>"), base sizes of the given uses (row r has
// number 10 + r) and nets "N1".."Nn" numbered 100 + k. The pen and net-pen
// tables the dialog makes are freed with the record.
#pragma once
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/heap/heap.h"
#include "dialogs/options/plot_param.h"

namespace plot_test {

struct Record {
  explicit Record(std::vector<uint32_t> uses = {0, 1, 2}, int levels = 12, int nets = 3)
      : p(std::make_unique<PlotParam>()), block(std::make_unique<PlotSetBlock>()) {
    std::memset(p.get(), 0, sizeof *p);
    std::memset(block.get(), 0, sizeof *block);
    std::strcpy(p->boardName, "board");
    std::strcpy(p->summaryPath, "c:\\pcb\\board.hps");
    std::strcpy(p->paramFilePath, "c:\\tpl\\board.hpp");
    std::strcpy(p->levelFilePath, "c:\\tpl\\board.hpl");
    std::strcpy(p->penFilePath, "c:\\tpl\\board.hpn");
    p->setCapacity = 1;
    PlotSet& s = p->cur;
    s.scale = 200000;
    s.recordMode = 1;
    s.viaOverlapCheck = 1;
    s.sortWidth = 1270000;
    s.lineEnd = 1;
    block->count = 1;
    block->sets[0] = s;
    p->sets = block.get();
    for (int i = 0; i < kPlotMaxFiles; ++i) std::snprintf(p->files[i].path, sizeof p->files[i].path, "c:\\pcb\\board.H%02d", i + 1);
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
    sizeBytes.resize(sizeof(PlotSizeTbl) + sizeof(PlotSizeRow) * uses.size());
    auto* z = reinterpret_cast<PlotSizeTbl*>(sizeBytes.data());
    z->count = static_cast<int32_t>(uses.size());
    z->rows[0].flags = 2;
    for (size_t r = 1; r <= uses.size(); ++r) {
      z->rows[r].number = static_cast<int32_t>(10 + r);
      z->rows[r].flags = uses[r - 1];
      z->rows[r].outX = z->rows[r].outY = 50000;
    }
    p->sizeTbl = z;
    netBytes.resize(sizeof(PlotNetTbl) + sizeof(PlotNetEntry) * nets);
    auto* n = reinterpret_cast<PlotNetTbl*>(netBytes.data());
    n->count = nets;
    for (int k = 1; k <= nets; ++k) {
      n->entries[k].net = 100 + k;
      std::snprintf(n->entries[k].name, sizeof n->entries[k].name, "N%d", k);
    }
    p->netTbl = n;
  }
  ~Record() { FreeTables(); }
  // What the plot command does after every run.
  void FreeTables() {
    for (PlotPenTbl*& t : p->penTbls)
      if (t) MemFree(nullptr, t, nullptr), t = nullptr;
    for (PlotNetTbl*& t : p->netPens)
      if (t) MemFree(nullptr, t, nullptr), t = nullptr;
  }
  PlotSet& Set(int i) { return p->sets->sets[i]; }
  PlotPenRow& Pen(int setting, int row) { return p->penTbls[setting]->rows[row]; }

  std::unique_ptr<PlotParam> p;
  std::unique_ptr<PlotSetBlock> block;
  std::vector<char> levelBytes, sizeBytes, netBytes;
};

}  // namespace plot_test
