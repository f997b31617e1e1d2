// A Gerber input record as the input command fills it: the block's first
// entry holding the defaults, the folder a fresh temporary folder with the
// filter "*.g*", and a level summary of five levels (level k named "L<k>",
// level 4's name beginning with two blanks).
#pragma once
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/options/gb_in_param.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace gbin_test {

inline void Defaults(GbInSet* s) {
  std::memset(s, 0, sizeof *s);
  s->charCode = 1;
  s->intDigits = 3;
  s->decDigits = 4;
  s->zeroSuppress = 1;
  s->scale = 100000;
  s->eobStar = 1;
  std::strcpy(s->eobOtherText, "*");
}

// Creates an empty file in the test's temporary folder.
inline void Touch(const std::string& name) { std::ofstream(tolva::test::TempDir() + name) << ""; }

struct Record {
  explicit Record(int levels = 5) : p(std::make_unique<GbInParam>()), block(std::make_unique<GbInSetTbl>()) {
    std::memset(p.get(), 0, sizeof *p);
    std::memset(block.get(), 0, sizeof *block);
    std::strcpy(p->boardName, "board");
    std::snprintf(p->boardFolder, sizeof p->boardFolder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::strcpy(p->fileFilter, "*.g*");
    const std::string folder = p->boardFolder;
    std::snprintf(p->paramFilePath, sizeof p->paramFilePath, "%s", (folder + "board.gip").c_str());
    std::snprintf(p->summaryPath, sizeof p->summaryPath, "%s", (folder + "board.gis").c_str());
    Defaults(&p->cur);
    block->sets[0] = p->cur;
    block->count = 1;
    p->sets = block.get();
    levelBytes.resize(sizeof(GbLevelTbl) + sizeof(GbLevelRow) * levels);
    auto* t = reinterpret_cast<GbLevelTbl*>(levelBytes.data());
    t->count = levels;
    for (int k = 0; k <= levels; ++k) {
      t->rows[k].number = static_cast<int16_t>(k);
      t->rows[k].layer = static_cast<int16_t>(k);
      std::snprintf(t->rows[k].name, sizeof t->rows[k].name, k == 4 ? "  L%d" : "L%d", k);
    }
    p->levelTbl = t;
  }
  GbInSet& Entry(int k) { return block->sets[k]; }

  std::unique_ptr<GbInParam> p;
  std::unique_ptr<GbInSetTbl> block;
  std::vector<char> levelBytes;
};

}  // namespace gbin_test
