// Writes the seeds of tzm_packet_fuzz: one valid packet of each command, as
// the member on permit 1 sends it, into the folder given.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_session.h"
#include "core/concurrent/tzm_packet.h"

// Walks a table of commands and body sizes, builds each packet in a zeroed buffer, fills the few
// body fields picked for that command, then adds the header and writes one file per command. Exit
// code 2 means a wrong argument count, 1 a file that could not be opened or written in full. The
// first failure ends the run and leaves the earlier files in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tzm_seeds <folder>\n");
    return 2;
  }
  struct Seed {
    uint16_t command;
    size_t bytes;
  } seeds[] = {{kTzmReqJoin, kTzmJoinBody},      {kTzmReqDisjoin, 8},   {kTzmAnsJoin, 8},
               {kTzmReqAllowJoin, 8},            {kTzmAnsAllowJoin, 8}, {kTzmReqElementNo, 8},
               {kTzmAnsElementNo, 8},            {kTzmReqInitElNo, 8},  {kTzmAnsInitElNo, 8},
               {kTzmReqMembers, 8},              {kTzmAnsMembers, kTzmMembersBody},
               {kTzmReqEnterDlg, 8},             {kTzmUpdateData, kTzmUpdateHeadBytes + 16},
               {kTzmUpdateErr, kTzmUpdateErrBody}, {kTzmSyncStart, 8}, {kTzmSyncReady, 8},
               {kTzmSyncFinish, 8},              {kTzmHealth, 8}};
  for (const Seed& s : seeds) {
    std::vector<unsigned char> p(kTzmHeaderBytes + s.bytes, 0);
    unsigned char* body = p.data() + kTzmHeaderBytes;
    TzmPut16(body, 1);  // the sender's permit
    if (s.command == kTzmReqJoin) {
      // The text starts at offset 0, so it replaces the permit stored above; five bytes include
      // the terminating zero.
      std::memcpy(body, "seed", 5);
      body[31] = 1;
      TzmPut32(body + 32, static_cast<int32_t>(kTzmProductKey));
    }
    if (s.command == kTzmReqElementNo) TzmPut16(body + 2, 5);
    if (s.command == kTzmReqInitElNo) TzmPut32(body + 2, 100);
    if (s.command == kTzmReqEnterDlg || s.command == kTzmReqAllowJoin) TzmPut16(body + 2, 1);
    if (s.command == kTzmSyncReady) TzmPut16(body + 2, 2);
    if (s.command == kTzmUpdateErr) TzmPut16(body + 33, 2);
    TzmBuildHeader(reinterpret_cast<TzmPacketHeader*>(p.data()), 1, s.command, static_cast<uint16_t>(s.bytes));
    char name[64];
    std::snprintf(name, sizeof name, "%s/cmd_%04x", argv[1], s.command);
    std::FILE* f = std::fopen(name, "wb");
    // fclose is checked too, because buffered bytes may be flushed only there and a write error
    // can first show then.
    if (!f || std::fwrite(p.data(), 1, p.size(), f) != p.size() || std::fclose(f) != 0) return 1;
  }
  return 0;
}
