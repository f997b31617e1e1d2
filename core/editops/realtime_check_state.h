// The lock every entry of the real-time check holds for its whole call.
#pragma once
#include <mutex>

std::recursive_mutex& RtCheckMutex();
