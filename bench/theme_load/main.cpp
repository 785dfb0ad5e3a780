// Loading hostile themes, for bench/theme_load.sh.
//
//   bench_theme_load [FOLDER]
//
// Writes each theme below FOLDER (default: a new folder under /tmp) in a
// child process, then loads it with Theming::loadWidgets and loadIcons in
// this process and prints the wall time and the process's peak resident
// size. Goal: every theme archive of at most 20 MB loads in under 5 s and
// under 512 MB. Themes:
//   - huge_icons: the icons as solid 8192 x 8192 PNGs (the icon archive
//     near 20 MB);
//   - at_limits: every picture at the largest size its kind accepts, which
//     together is more than the theme's total.
// Linux only (fork, getrusage); no X server is needed.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>
#include <fox-1.6/FXJPGImage.h>
#include <fox-1.6/FXPNGImage.h>

#include "archive/FXArchiveCustom.h"
#include "lib/libguitheme/engine/Theming.h"

using namespace FX;

namespace {

struct Size {
  FXint w, h;
};

// A picture's bytes: a soft gradient, so that the files stay small but the
// decoders do real work.
std::string encode(Size s, bool jpeg) {
  std::vector<FXColor> pixels(static_cast<size_t>(s.w) * s.h);
  for (FXint y = 0; y < s.h; ++y) {
    for (FXint x = 0; x < s.w; ++x) {
      pixels[static_cast<size_t>(y) * s.w + x] = FXRGBA((x >> 4) & 255, (y >> 4) & 255, 128, 255);
    }
  }
  FXMemoryStream out;
  out.open(FXStreamSave, nullptr);
  if (jpeg) {
    fxsaveJPG(out, pixels.data(), s.w, s.h, 75);
  } else {
    fxsavePNG(out, pixels.data(), s.w, s.h);
  }
  FXuchar* bytes = nullptr;
  FXuval length = 0;
  out.takeBuffer(bytes, length);
  out.close();
  std::string text(reinterpret_cast<const char*>(bytes), length);
  FXFREE(&bytes);
  return text;
}

bool isJpeg(const FXString& name) {
  return name.right(3) == "jpg";
}

bool writeBytes(const FXString& path, const std::string& bytes) {
  FILE* f = std::fopen(path.text(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Each picture of the tables once, at the size the rule gives its table.
bool writeArchive(const FXString& folder, const FXString& target,
                  const std::vector<std::pair<const std::vector<ThemingEntry>*, Size>>& tables) {
  const FXString staging = folder + "/staging";
  FXFile::removeFiles(staging, true);
  if (!FXDir::create(staging)) return false;
  std::set<std::string> done;
  std::string png, jpeg;
  Size pngSize{0, 0}, jpegSize{0, 0};
  for (const auto& table : tables) {
    for (const ThemingEntry& entry : *table.first) {
      if (!done.insert(entry.name.text()).second) continue;
      const bool j = isJpeg(entry.name);
      std::string& bytes = j ? jpeg : png;
      Size& made = j ? jpegSize : pngSize;
      if (made.w != table.second.w || made.h != table.second.h) {
        bytes = encode(table.second, j);
        made = table.second;
      }
      if (!writeBytes(staging + "/" + entry.name, bytes)) return false;
    }
  }
  FXFileStream out;
  if (!out.open(target, FXStreamSave)) return false;
  FXArchiveCustom archive;
  const bool ok = archive.open(&out) && archive.fromDir(staging, "*");
  archive.close();
  out.close();
  FXFile::removeFiles(staging, true);
  return ok;
}

struct Case {
  const char* name;
  Size icon, widget, sliced, home;
};

bool writeTheme(const FXString& folder, const Case& c) {
  const FXString theme = folder + "/theme";
  FXFile::removeFiles(theme, true);
  if (!FXDir::create(theme)) return false;
  Theming tables;
  return writeArchive(theme, theme + "/icon.z", {{&tables.icons(), c.icon}, {&tables.smallIcons(), c.icon}}) &&
         writeArchive(theme, theme + "/widget.z", {{&tables.widgets(), c.widget}, {&tables.slicedWidgets(), c.sliced}}) &&
         writeBytes(theme + "/accueil.jpg", encode(c.home, true));
}

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

FXlong fileSize(const FXString& path) {
  return FXStat::size(path);
}

}  // namespace

int main(int argc, char** argv) {
  FXString folder = argc > 1 ? FXString(argv[1]) : FXString::null;
  char made[] = "/tmp/theme_load.XXXXXX";
  if (folder.empty()) {
    if (!mkdtemp(made)) return 1;
    folder = made;
  }
  const FXint side = 512;
  const Case cases[] = {
      {"huge_icons", {8192, 8192}, {64, 64}, {1400, 120}, {640, 400}},
      {"at_limits", {side, side}, {4096, 1024}, {2048, 1024}, {4096, 2048}},
  };
  bool met = true;
  std::printf("%-12s %10s %10s %10s %10s\n", "theme", "icon.z MB", "widget MB", "seconds", "peak MB");
  std::fflush(stdout);
  for (const Case& c : cases) {
    // The theme is drawn by a child, so that its buffers do not count in
    // this process's peak.
    const pid_t child = fork();
    if (child == 0) _exit(writeTheme(folder, c) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "cannot write the %s theme\n", c.name);
      return 1;
    }
    const pid_t loader = fork();
    if (loader == 0) {
      FXApp app("ThemeLoad", FXString::null);
      const double start = seconds();
      {
        Theming theme;
        theme.loadWidgets(&app, folder);
        theme.loadIcons(&app, folder);
      }
      const double took = seconds() - start;
      const double peak = peakMegabytes();
      std::printf("%-12s %10.1f %10.1f %10.2f %10.0f\n", c.name, fileSize(folder + "/theme/icon.z") / 1048576.0,
                  fileSize(folder + "/theme/widget.z") / 1048576.0, took, peak);
      std::fflush(stdout);
      _exit(took < 5.0 && peak < 512.0 ? 0 : 3);
    }
    if (loader < 0 || waitpid(loader, &status, 0) != loader || !WIFEXITED(status)) return 1;
    if (WEXITSTATUS(status) != 0) met = false;
  }
  FXFile::removeFiles(folder + "/theme", true);
  if (argc <= 1) FXDir::remove(folder);
  std::printf("goal (each under 5 s and 512 MB): %s\n", met ? "met" : "MISSED");
  return met ? 0 : 3;
}
