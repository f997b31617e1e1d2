// A part library in the test folder for the placement tests: "RES.chi", a
// resistor of pads "1" and "2" on via row 5 at -0.5 mm and 0.5 mm on x, a
// side line along x and a height of 1.5 mm, and the part table "t.plb" whose
// one row is RESISTOR with that symbol.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/parts/part_panels.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/support/test_env.h"

namespace resistor_library {

inline constexpr int32_t kMm = 100000;

// The part file, in the given version of its format.
inline bool WritePart(uint16_t version = 200) {
  chi_test::ChiImage img;
  img.version = version;
  img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
  img.height = 150000;
  chi_test::Pad a, b;
  a.x = -kMm / 2, a.viaNo = 5, a.pinNo = 1, a.name = "1";
  b.x = kMm / 2, b.viaNo = 5, b.pinNo = 2, b.name = "2";
  img.pads = {a, b};
  img.lines.push_back(chi_test::Side(-kMm, 0, kMm, 0));
  return plat::os::ReplaceFileContent(tolva::test::TempDir() + "RES.chi", img.Build());
}

// The part file and the part table.
inline bool Write() {
  return WritePart() && plat::os::ReplaceFileContent(tolva::test::TempDir() + "t.plb", "[RESISTOR/RES/]\r\n");
}

// The test folder and its table become the part library of the design in use.
inline void Use() {
  EnvPathFile pair{};
  std::strcpy(pair.folder, plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::strcpy(pair.file, "t.plb");
  *ENV_GetPLBpathfile(ENV_Of(DDM_SessionContext())) = pair;
}

// The placing panel at no angle, no mirror and the outline band.
inline void ResetPlacingPanel() {
  PART_Settings().placeAngle = 0.0;
  PART_Settings().placeMirror = 0;
  PART_Settings().realShape = 0;
}

}  // namespace resistor_library
