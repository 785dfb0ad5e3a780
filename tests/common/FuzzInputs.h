#ifndef SELVAR_TESTS_FUZZINPUTS_H
#define SELVAR_TESTS_FUZZINPUTS_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The seeds (fuzz/corpus/NAME) and past findings (fuzz/regressions/NAME) of
// a fuzz target, in name order, each with its bytes, for a replay test:
//
//   for (const auto& [path, bytes] : fuzzInputs("location")) {
//     SCOPED_TRACE(path);
//     EXPECT_EQ(fuzzLocation(bytes.data(), bytes.size()), 0);
//   }
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> fuzzInputs(const std::string& name) {
  std::vector<std::filesystem::path> paths;
  for (const char* folder : {"/fuzz/corpus/", "/fuzz/regressions/"}) {
    std::filesystem::path path = std::string(SELVAR_SOURCE_DIR) + folder + name;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file()) paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    inputs.emplace_back(path.string(),
                        std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  return inputs;
}

#endif
