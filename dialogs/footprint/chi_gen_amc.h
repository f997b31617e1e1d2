// The footprint generators' parameter file (".amc"): 8192 bytes, one 2048-byte
// image of a generator's record per generator (QFP, SOP, chip, BGA at 0, 2048,
// 4096, 6144). The byte work is pure (compose, check, apply); the file steps
// show the library's messages (2001 before overwriting, 2101 when the file
// cannot be written, 2103 when it cannot be read or is no parameter file).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "dialogs/footprint/chi_gen_param.h"

namespace zev {

inline constexpr size_t kChiAmcBlockBytes = sizeof(ChiGenParam);
inline constexpr int kChiAmcBlocks = 4;
inline constexpr size_t kChiAmcFileBytes = kChiAmcBlockBytes * kChiAmcBlocks;

// The file image that saving 'block' (0..3) of 'param' gives. 'old' is the
// existing file's content, or null for a new file: a new file holds the block
// in all four places; an existing one keeps its other blocks (a block the old
// file is too short for takes this one). Word 0, the design context, is 0.
std::string ChiAmcCompose(const std::string* old, int block, const ChiGenParam& param);

// Whether 'file' holds a plausible image of 'block': the file is exactly one
// parameter file long, and the block's counts, switches, lengths and texts are
// within what the dialogs can have stored.
bool ChiAmcBlockValid(std::string_view file, int block);

// Copies the loadable fields of 'block' of 'file' into 'param': everything
// from the dimensions to the outline line, the dummy via number, the pin-name
// prefix, the generator's own fields and the mask shortening. The design
// context, the folder, the part name and the parameter-file path stay. False,
// with 'param' unchanged, when the block is not valid.
bool ChiAmcApply(std::string_view file, int block, ChiGenParam* param);

// "登録": saves 'block' of 'param' to the record's parameter-file path (an
// existing file is replaced only after Yes to 2001, through a temporary file
// beside it). 1 when written, 0 when declined or failed (after its message).
int ChiAmcSave(int block, const ChiGenParam& param);
// "読込": loads 'block' from the record's parameter-file path. 1 when loaded;
// 0 after 2103 when the file cannot be read or is not a parameter file.
int ChiAmcLoad(int block, ChiGenParam* param);

}  // namespace zev
