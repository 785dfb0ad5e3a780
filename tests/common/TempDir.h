#ifndef SELVAR_TESTS_TEMPDIR_H
#define SELVAR_TESTS_TEMPDIR_H

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

// A fresh folder under the system's temporary folder (or BASE), removed with
// its contents; kept when the test that made it has failed, and its path
// printed, so that what the test left there can be read.
class TempDir {
public:
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    // Creating the folder is the atomic test that the name is free (on
    // Windows too, where mkdtemp does not exist).
    namespace fs = std::filesystem;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); attempt++) {
      fs::path candidate = base / ("selvar-test-" + std::to_string(random()));
      std::error_code error;
      if (fs::create_directory(candidate, error)) {
        fs::permissions(candidate, fs::perms::owner_all, error);
        path_ = candidate.generic_string();
      }
    }
  }
  ~TempDir() {
    if (path_.empty()) return;
    if (::testing::Test::HasFailure()) {
      std::fprintf(stderr, "test failed: its folder is kept at %s\n", path_.c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

#endif
