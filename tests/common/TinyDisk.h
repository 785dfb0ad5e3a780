#ifndef SELVAR_TESTS_TINYDISK_H
#define SELVAR_TESTS_TINYDISK_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A file system of its own for one test: a tmpfs mounted on folder with
// the mount options given (size=, nr_inodes=), so that writes meet a real
// full disk, the system's own "No space left on device". Mounting takes
// root and a system that allows it (a container may not): mounted() is
// false otherwise, and the test skips. Unmounted when it goes, before the
// test's folder is removed. The folder's path holds no quote.
class TinyDisk {
public:
  TinyDisk(const std::string& folder, const std::string& options) : where(folder) {
    std::filesystem::create_directories(folder);
#ifndef _WIN32
    const std::string command = "mount -t tmpfs -o " + options + " selvar-test '" + folder + "' 2>/dev/null";
    mounted_ = std::system(command.c_str()) == 0;
#else
    (void)options;  // no tmpfs to mount
#endif
  }
  ~TinyDisk() {
    if (mounted_) std::system(("umount '" + where + "'").c_str());
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  bool mounted() const { return mounted_; }

  // Takes every file-system entry still free, then gives back left of them:
  // the next left + 1 files or folders made on the disk cannot be.
  void leaveEntries(int left) {
    const std::string fill = where + "/.remplissage";
    std::filesystem::create_directory(fill);
    std::vector<std::string> taken;
    for (;;) {
      const std::string name = fill + "/" + std::to_string(taken.size());
      std::FILE* file = std::fopen(name.c_str(), "w");
      if (!file) break;
      std::fclose(file);
      taken.push_back(name);
    }
    for (int i = 0; i < left && !taken.empty(); ++i) {
      std::filesystem::remove(taken.back());
      taken.pop_back();
    }
  }

  // Takes the disk's free space but for left bytes, with one file.
  void leaveBytes(std::uintmax_t left) {
    const std::uintmax_t free = std::filesystem::space(where).available;
    if (free <= left) return;
    std::FILE* file = std::fopen((where + "/.remplissage.bin").c_str(), "wb");
    if (!file) return;
    const std::vector<char> zeros(64 * 1024, 0);
    for (std::uintmax_t todo = free - left; todo > 0;) {
      const size_t n = todo < zeros.size() ? static_cast<size_t>(todo) : zeros.size();
      if (std::fwrite(zeros.data(), 1, n, file) != n) break;
      todo -= n;
    }
    std::fclose(file);
  }

private:
  std::string where;
  bool mounted_ = false;
};

#endif
