// How many cores a worker pool may take now: those not busy with other work.
#pragma once
#include <string_view>

namespace plat {

// The cores free at this moment: the processor count less the threads the
// system runs besides the caller (procs_running of /proc/stat, the caller
// being one of them), at least 1 and at most the processor count. When
// /proc/stat cannot be read or holds no such line, the processor count.
// A pool calls it once at the start of its run.
int FreeCores();

// FreeCores on a given text of /proc/stat and processor count.
int FreeCoresOf(std::string_view procStat, int processors);

}  // namespace plat
