// Ids of the exchange interface's texts in the core library's string table.
#pragma once

inline constexpr int kIdsDcvChildLoad = 4300;  // reading a shape from a part-library file
