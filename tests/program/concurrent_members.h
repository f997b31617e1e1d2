// The files through which the multi-process concurrent-design test talks to
// its member editors. Each member is this test program started again with
// the member's case (ConcurrentMember.DISABLED_Run) and the environment
// below; it runs the whole editor on the sample board, joins the session and
// then carries out what the test writes into its command files, one after
// the other, answering each in an acknowledgement file.
//
//   TOLVA_TZM_DIR    the folder the test and its members share
//   TOLVA_TZM_ROLE   "parent" (makes the manager), "child" (joins on the
//                    sample board), "joiner" (joins on an empty design and
//                    takes the others' design by the synchronisation),
//                    "designer" (an editor started in concurrent design on
//                    the parent's port: the editor joins by itself)
//   TOLVA_TZM_NAME   the member's name, m1, m2, ...
//
// Files in the shared folder: "port" and "key" (written by the parent),
// NAME.home (the member's program folder), NAME.joined, NAME.cmd.N (a
// command word) answered by NAME.ack.N ("ok" or what went wrong), and
// NAME.dump.N (the design dump when the command was "dump").
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace concurrent_members {

namespace fs = std::filesystem;

inline std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Written whole: readers never see a part of it.
inline void Write(const fs::path& file, const std::string& text) {
  {
    std::ofstream out(file.string() + ".part", std::ios::binary);
    out << text;
  }
  fs::rename(file.string() + ".part", file);
}

inline bool Until(int ms, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

inline fs::path CommandFile(const fs::path& dir, const std::string& name, int n) {
  return dir / (name + ".cmd." + std::to_string(n));
}
inline fs::path AckFile(const fs::path& dir, const std::string& name, int n) {
  return dir / (name + ".ack." + std::to_string(n));
}
inline fs::path DumpFile(const fs::path& dir, const std::string& name, int n) {
  return dir / (name + ".dump." + std::to_string(n));
}

}  // namespace concurrent_members
