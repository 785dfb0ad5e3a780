/*
 * Checks the logging functions against a real file in a temporary folder: setLogPath chooses the
 * file, logMessage appends a timestamped entry and logLine a plain indented one. The LogTest
 * fixture points the log at log.txt before each test and clears the path afterwards, so no later
 * test writes into a folder already removed. Parameterised suites cover how a message's line ends
 * are normalised and when a timestamped entry empties an oversized file. The last tests cover the
 * last-error text and the trace buffer.
 */
#include "support/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "common/Files.h"
#include "common/TempDir.h"
#include "support/Platform.h"

using namespace FX;

namespace {

// Fills a file with exactly count 'x' bytes, so the size tests start from a known length.
void writeBytes(const std::string& path, size_t count) {
  std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}

class LogTest : public ::testing::Test {
protected:
  void SetUp() override { setLogPath(dir.file("log.txt").c_str()); }
  void TearDown() override { setLogPath(""); }
  TempDir dir;
};

// "dd/mm/yyyy hh:mm:ss" followed by the indented message.
bool isStampedEntry(const std::string& text, const std::string& message) {
  const std::string shape = "00/00/0000 00:00:00";
  // The size check comes first so compare never starts past the end; from offset 19 the rest must
  // be exactly a line end, two spaces, the message and one final line end.
  if (text.size() < shape.size() || text.compare(shape.size(), std::string::npos, "\n  " + message + "\n") != 0)
    return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    // A '0' in shape stands for any digit; every other character, slash, space or colon, must
    // match as written.
    if (shape[i] == '0' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

}  // namespace

TEST(Log, EmptyPathWritesNothing) {
  TempDir dir;
  setLogPath("");
  logMessage("lost");
  logLine("lost");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// An entry that cannot be written is dropped: no folder is made for it, and
// the log goes on once its path is usable again.
TEST_F(LogTest, UnwritablePathDropsEntriesAndTheLogGoesOn) {
  setLogPath(dir.file("absent/log.txt").c_str());
  logMessage("lost");
  logLine("lost");
  // Neither call creates the missing parent folder for its entry.
  EXPECT_FALSE(std::filesystem::exists(dir.file("absent")));
  setLogPath(dir.file("log.txt").c_str());
  logLine("kept");
  EXPECT_EQ(readFile(dir.file("log.txt")), "  kept\n");
}

TEST_F(LogTest, TimestampedAndPlainEntriesAppend) {
  logMessage("first");
  logLine("second");
  logMessage("third");
  std::string text = readFile(dir.file("log.txt"));
  // The stamp is 19 characters and "\n  first\n" adds 9, so the first entry spans bytes 0 to 27, "
  // second\n" the next 9, and the third starts at 37.
  const size_t stamp = 19;
  std::string first = text.substr(0, stamp + 9);
  std::string second = text.substr(stamp + 9, 9);
  std::string third = text.substr(stamp + 18);
  EXPECT_TRUE(isStampedEntry(first, "first")) << text;
  EXPECT_EQ(second, "  second\n");
  EXPECT_TRUE(isStampedEntry(third, "third")) << text;
}

// However a message ends, its entry ends in one line end and holds no empty
// line: texts that bring their own "\n" leave no blank line in the file.
struct LineEndCase {
  const char* message;
  const char* written;  // the entry after its indent
};

std::ostream& operator<<(std::ostream& os, const LineEndCase& c) {
  return os << testing::PrintToString(std::string(c.message));
}

class LogLineEndTest : public LogTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LogLineEndTest, EntryEndsInOneLineEnd) {
  logLine(GetParam().message);
  // A plain entry is the two-space indent plus the normalised text; for "one\n\ntwo\n" that is "
  // one\ntwo\n".
  EXPECT_EQ(readFile(dir.file("log.txt")), std::string("  ") + GetParam().written);
  // Removing the file lets the timestamped entry be checked alone from offset 0.
  std::filesystem::remove(dir.file("log.txt"));
  logMessage(GetParam().message);
  const std::string text = readFile(dir.file("log.txt"));
  const std::string written = GetParam().written;
  // The expected text minus its last "\n" is passed as the message, because isStampedEntry adds
  // the final line end itself.
  EXPECT_TRUE(isStampedEntry(text, written.substr(0, written.size() - 1))) << text;
}

// The empty message still yields one line end, so its plain entry is the indent followed by "\n".
INSTANTIATE_TEST_SUITE_P(Messages, LogLineEndTest, ::testing::Values(
    LineEndCase{"plain", "plain\n"},
    LineEndCase{"own end\n", "own end\n"},
    LineEndCase{"two ends\n\n", "two ends\n"},
    LineEndCase{"one\n\ntwo\n", "one\ntwo\n"},
    LineEndCase{"\nleading", "leading\n"},
    LineEndCase{"reply\r\n", "reply\n"},
    LineEndCase{"", "\n"}));

TEST_F(LogTest, StampIsTheLocalTime) {
  auto stamp = [](const LocalTime& t) {
    char text[64];
    snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
             t.second);
    return std::string(text);
  };
  // The entry is stamped between the two readings of the clock.
  std::string before = stamp(localTime());
  logMessage("now");
  std::string after = stamp(localTime());
  std::string written = readFile(dir.file("log.txt")).substr(0, before.size());
  // Accepting either reading covers the case where the clock crosses a second between the two
  // readings.
  EXPECT_TRUE(written == before || written == after) << written << " not " << before << " or " << after;
}

struct SizeCase {
  size_t before;
  bool kept;
};

class LogSizeTest : public LogTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LogSizeTest, TimestampedEntryStartsAnewAboveLimit) {
  writeBytes(dir.file("log.txt"), GetParam().before);
  logMessage("entry");
  std::string text = readFile(dir.file("log.txt"));
  // When the file is kept, all its 'x' bytes must still lead the file; otherwise the stamped entry
  // must start at offset 0.
  size_t kept = GetParam().kept ? GetParam().before : 0;
  ASSERT_GE(text.size(), kept);
  EXPECT_EQ(text.substr(0, kept), std::string(kept, 'x'));
  EXPECT_TRUE(isStampedEntry(text.substr(kept), "entry")) << text.substr(kept);
}

// 600000 bytes is kept and 600001 is not, so a timestamped entry empties the file only when it
// already holds more than 600000 bytes.
INSTANTIATE_TEST_SUITE_P(Limit, LogSizeTest,
                         ::testing::Values(SizeCase{600000, true}, SizeCase{600001, false}, SizeCase{900000, false}));

TEST_F(LogTest, PlainEntryNeverTruncates) {
  writeBytes(dir.file("log.txt"), 700000);
  logLine("tail");
  // "  tail\n" is 7 bytes, appended after the full 700000 with nothing cut.
  EXPECT_EQ(readFile(dir.file("log.txt")).size(), 700000u + 7u);
}

TEST(Log, LastErrorReplacesAndClears) {
  setLastError("one");
  setLastError("two");
  EXPECT_STREQ(lastError().text(), "two");
  clearLastError();
  EXPECT_TRUE(lastError().empty());
}

TEST(Log, TraceStampSplitsSecondsMillisMicros) {
  clearTrace();
  traceTimeAt("label", 1700000000LL * 1000000000LL + 5042042LL);
  // The time is 1700000000 s plus 5042042 ns, that is 5 ms and 42 µs with the last 42 ns dropped,
  // written as seconds, milliseconds and microseconds joined by dots.
  EXPECT_STREQ(traceText().text(), "1700000000.5.42\n  label\n");
  traceTime("now");
  // traceTime reads the current clock, so only its message line is checked.
  EXPECT_NE(traceText().find("\n  now\n"), -1);
  clearTrace();
}
