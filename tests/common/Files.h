#ifndef SELVAR_TESTS_FILES_H
#define SELVAR_TESTS_FILES_H

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// Paths are UTF-8 on every system (Windows included, where a narrow path
// would be read in the ANSI code page).

// Whole content of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the file with bytes, creating its folders.
inline void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::u8path(path).parent_path());
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "Key : value" lines of lnkinfo's report on a shell link.
inline std::map<std::string, std::string> lnkinfoFields(const std::string& report) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    size_t start = line.find_first_not_of('\t');
    size_t end = line.find_last_not_of("\t ", colon - 1);
    if (start == std::string::npos || end == std::string::npos || end < start) continue;
    fields[line.substr(start, end - start + 1)] = line.substr(colon + 2);
  }
  return fields;
}

#endif
