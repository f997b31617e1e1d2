// The machine's name, as the design files record who created and saved them.
#pragma once
#include <string>

namespace plat::os {

// The host name, empty when it cannot be read.
std::string ComputerName();

}  // namespace plat::os
