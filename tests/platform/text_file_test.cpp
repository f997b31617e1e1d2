/*
 * Tests text files with CR LF line ends on disk and plain LF in memory. ReadTextFile takes a file
 * whole, TextReader goes through it by lines or characters, and TextWriter turns LF back into CR
 * LF. The helpers write and read raw bytes, so the expected results do not depend on the code
 * under test. Open and Close give 0 or an errno value.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/test_env.h"

namespace {

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before the path is returned.
std::string Write(const std::string& name, const std::string& bytes) {
  std::string path = tolva::test::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct ReadCase {
  const char* name;
  std::string file;
  std::string read;
};

// GoogleTest finds this by its argument type and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class TextModeRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextModeRead, ReadsAsTheRunTimeDid) {
  // The start value matters for the empty file, which must still replace it with "".
  std::string out = "unchanged";
  ASSERT_EQ(plat::ReadTextFile(Write("t.txt", GetParam().file), &out), 0);
  EXPECT_EQ(out, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextModeRead,
    ::testing::Values(ReadCase{"CrLfIsLf", "a\r\nb\r\n", "a\nb\n"}, ReadCase{"LoneCrStays", "a\rb\r", "a\rb\r"},
                      ReadCase{"CrCrLf", "a\r\r\n", "a\r\n"}, ReadCase{"CtrlZEndsTheFile", "ab\x1A" "cd\r\n", "ab"},
                      ReadCase{"Cp932BytesPass", "\x95\x5C\r\n", "\x95\x5C\n"}, ReadCase{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(TextReader, GetLineBehavesLikeFgets) {
  plat::TextReader r;
  ASSERT_EQ(r.Open(Write("l.txt", "%wpssize:100\r\nlonger line\r\nlast")), 0);
  // Room for 7 characters and the NUL. The first line has 13 with its LF, so it arrives in two
  // parts, 7 and then 6.
  char buf[8];
  ASSERT_TRUE(r.GetLine(buf, sizeof buf));
  EXPECT_STREQ(buf, "%wpssiz");  // size - 1 characters
  ASSERT_TRUE(r.GetLine(buf, sizeof buf));
  EXPECT_STREQ(buf, "e:100\n");
  std::string line;
  // ReadLine drops the line end that GetLine keeps, and a last line without one still counts as a
  // line.
  ASSERT_TRUE(r.ReadLine(&line));
  EXPECT_EQ(line, "longer line");
  ASSERT_TRUE(r.ReadLine(&line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(r.ReadLine(&line));
  EXPECT_FALSE(r.GetLine(buf, sizeof buf));
}

TEST(TextReader, MissingFileGivesItsError) {
  plat::TextReader r;
  EXPECT_EQ(r.Open(tolva::test::TempDir() + "none.txt"), ENOENT);
  EXPECT_EQ(r.GetChar(), -1);
}

TEST(TextWriter, WritesCrLfAndAppends) {
  const std::string path = tolva::test::TempDir() + "out.txt";
  plat::TextWriter w;
  ASSERT_EQ(w.Open(path), 0);
  EXPECT_TRUE(w.Write("a\nb"));
  EXPECT_TRUE(w.Write("\n"));
  EXPECT_EQ(w.Close(), 0);
  ASSERT_EQ(w.Open(path, true), 0);
  EXPECT_TRUE(w.Write("c\n"));
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(Bytes(path), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(plat::ToCrLf("x\ny"), "x\r\ny");
}

TEST(TextWriter, FailureIsReported) {
  plat::TextWriter w;
  EXPECT_EQ(w.Open(tolva::test::TempDir() + "no/such/folder.txt"), ENOENT);
  EXPECT_FALSE(w.Write("x"));
  plat::TextWriter full;
  // This Linux device opens normally but fails writes with ENOSPC.
  ASSERT_EQ(full.Open("/dev/full"), 0);
  // The result is not checked, because buffering decides whether Write or only Close meets the
  // error. Close has to report it in either case.
  full.Write(std::string(1 << 16, 'x'));
  EXPECT_EQ(full.Close(), ENOSPC);
}

}  // namespace
