// How the output runs read the design: under the concurrent-design data
// lock with its time-out, and the figure-plane offset from a design context
// of their own.
#pragma once
#include <cstdint>

class DinMemberClient;

// Holds the data lock while alive; after its time-out the run goes on
// without it, as a command does.
class OutDataLock {
 public:
  OutDataLock();
  ~OutDataLock();
  OutDataLock(const OutDataLock&) = delete;
  OutDataLock& operator=(const OutDataLock&) = delete;

 private:
  DinMemberClient* client_;
};

// The design's figure-plane method offset; 0 without a work file.
int32_t OutFigPlaneOffset();
