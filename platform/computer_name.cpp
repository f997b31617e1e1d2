/*
 * Asks for one byte less than the zeroed buffer holds, so the name ends in a NUL.
 */
#include "platform/computer_name.h"

#include <unistd.h>

#include <climits>

namespace plat::os {

std::string ComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace plat::os
