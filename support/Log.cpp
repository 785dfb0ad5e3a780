#include "support/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "support/Platform.h"

using namespace FX;

namespace {

// The texts are process-wide; the mutex only keeps concurrent readers and
// writers of the FXString objects themselves apart (worker threads log too).
std::mutex textsMutex;
FXString logFilePath;
FXString lastErrorText;
FXString trace;

const FXlong maxLogSize = 600000;

FXString currentPath() {
  std::lock_guard<std::mutex> lock(textsMutex);
  return logFilePath;
}

// One entry, one open, one write, one close. Binary: the same "\n" line
// ends on every system.
void append(const FXString& path, const FXString& entry) {
  if (path.empty()) return;
  FILE* file = fopen(path.text(), "ab+");
  if (!file) return;
  fwrite(entry.text(), 1, entry.length(), file);
  fclose(file);
}

// The message as the lines of an entry: every line end ("\n", "\r\n" or
// "\r") written as one "\n", empty lines left out, and one line end at the
// end whether or not the message brought its own. Many texts end in "\n"
// already; the file never shows an entry followed by a blank line.
FXString entryLines(const FXString& message) {
  std::string lines;
  lines.reserve(message.length() + 1);
  for (FXint i = 0; i < message.length(); ++i) {
    const FXchar c = message[i];
    if (c != '\n' && c != '\r') {
      lines += c;
    } else if (!lines.empty() && lines.back() != '\n') {
      lines += '\n';
    }
  }
  if (lines.empty() || lines.back() != '\n') lines += '\n';
  return FXString(lines.data(), static_cast<FXint>(lines.size()));
}

}  // namespace

void setLogPath(const FXString& path) {
  std::lock_guard<std::mutex> lock(textsMutex);
  logFilePath = path;
}

FXString logPath() {
  return currentPath();
}

void logMessage(const FXString& message) {
  FXString path = currentPath();
  if (path.empty()) return;
  if (FXStat::size(path) > maxLogSize) FXFile::remove(path);

  LocalTime now = localTime();
  FXString entry;
  entry.format("%02d/%02d/%d %02d:%02d:%02d\n  ", now.day, now.month, now.year, now.hour, now.minute,
               now.second);
  entry += entryLines(message);
  append(path, entry);
}

void logLine(const FXString& message) {
  append(currentPath(), "  " + entryLines(message));
}

void setLastError(const FXString& message) {
  std::lock_guard<std::mutex> lock(textsMutex);
  lastErrorText = message;
}

void clearLastError() {
  std::lock_guard<std::mutex> lock(textsMutex);
  lastErrorText.clear();
}

FXString lastError() {
  std::lock_guard<std::mutex> lock(textsMutex);
  return lastErrorText;
}

void traceTime(const FXString& label) {
  traceTimeAt(label, FXThread::time());
}

void traceTimeAt(const FXString& label, FXlong nanoseconds) {
  FXlong seconds = nanoseconds / 1000000000;
  FXlong millis = (nanoseconds / 1000000) % 1000;
  FXlong micros = (nanoseconds / 1000) % 1000;
  FXString entry;
  entry.format("%lld.%lld.%lld\n  ", static_cast<long long>(seconds), static_cast<long long>(millis),
               static_cast<long long>(micros));
  entry += label;
  entry += "\n";
  std::lock_guard<std::mutex> lock(textsMutex);
  trace += entry;
}

FXString traceText() {
  std::lock_guard<std::mutex> lock(textsMutex);
  return trace;
}

void clearTrace() {
  std::lock_guard<std::mutex> lock(textsMutex);
  trace.clear();
}
