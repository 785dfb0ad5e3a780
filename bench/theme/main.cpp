// Theme image speed against the machine's memory copy, for bench/theme.sh.
//
//   bench_theme
//
// Prints one line per measure: its name, pixels per second, and the time it
// takes over the time a plain memory copy of the same pixels takes, both in
// processor time so that a busy machine does not blur the ratio. The
// render measures (wall time, the X server included) need an X server
// (DISPLAY); they are left out without one.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <fox-1.6/fx.h>

#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/ThemeImagePixels.h"

using namespace FX;

namespace {

const FXint frameW = 1920, frameH = 1080;

// Seconds of processor time this process has used: on a busy machine the
// work measured is not charged for the time others run.
double processorSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Best of several rounds of the seconds one call of work takes, each round
// long enough for the clock.
template <class Work>
double secondsPerCall(Work work, double (*clock)() = processorSeconds) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    int calls = 0;
    const double start = clock();
    double elapsed = 0;
    do {
      work();
      ++calls;
      elapsed = clock() - start;
    } while (elapsed < 0.2);
    best = std::min(best, elapsed / calls);
  }
  return best;
}

volatile FXColor sink;

// Seconds a memcpy of n pixels takes.
double copySeconds(size_t n) {
  std::vector<FXColor> from(n, 0x12345678), to(n);
  return secondsPerCall([&] {
    std::memcpy(to.data(), from.data(), n * sizeof(FXColor));
    sink = to[n / 2];
  });
}

void report(const char* name, double pixels, double seconds, double copy, const char* goal) {
  printf("%-34s %9.1f Mpixel/s   %6.2f x memcpy   %s\n", name, pixels / seconds / 1e6, seconds / copy, goal);
}

// Pixels as themed widgets hold them: kept after create, with the toolkit's
// shared-memory transfer to the X server.
std::unique_ptr<ThemeImage> picture(FXApp* app, FXint w, FXint h, FXuchar alpha) {
  auto image = std::make_unique<ThemeImage>(app, nullptr, IMAGE_OWNED | IMAGE_KEEP | IMAGE_SHMI | IMAGE_SHMP, w, h);
  for (FXint k = 0; k < w * h; ++k) {
    image->getData()[k] = FXRGBA(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF, alpha);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  FXApp app("ThemeBench", FXString::null);
  const char* display = getenv("DISPLAY");
  const bool windowed = display && *display;
  if (windowed) {
    app.init(argc, argv);
    app.create();
  }
  const size_t frame = static_cast<size_t>(frameW) * frameH;
  const double copy = copySeconds(frame);
  printf("%-34s %9.1f Mpixel/s   (%.2f GB/s)\n", "memcpy of a 1920x1080 frame", frame / copy / 1e6,
         frame * sizeof(FXColor) / copy / 1e9);

  // Stretch of a sliced 100 x 60 picture to the frame and back: each way
  // writes (up) or reads (down) one frame, beside two frame copies.
  auto button = picture(&app, 100, 60, 255);
  button->decode("bouton.H15.H65.V18.V25.V40.V46.png");
  const double stretch = secondsPerCall([&] {
    button->stretch(frameW, frameH);
    button->stretch(100, 60);
  });
  report("stretch 100x60 -> 1920x1080 -> back", 2.0 * frame, stretch, 2 * copy, "(goal <= 4)");

  // The composite of render under four ancestor levels: every level
  // translucent but the root, so every pixel reads all five levels.
  {
    std::vector<std::unique_ptr<ThemeImage>> stack;
    std::vector<ThemeImagePixels::Level> levels;
    for (int k = 0; k < 5; ++k) {
      stack.push_back(picture(&app, frameW, frameH, k == 4 ? 255 : 100));
      levels.push_back({stack.back()->getData(), frameW});
    }
    std::vector<FXColor> out(frame);
    const double composite = secondsPerCall(
        [&] { ThemeImagePixels::composite(levels.data(), 5, frameW, frameH, 0, out.data()); });
    printf("%-34s %9.1f Mpixel/s   %6.2f x memcpy per ancestor level (goal <= 4)\n", "composite, 4 translucent levels",
           frame / composite / 1e6, composite / copy / 4);
    // The usual case: the image's own pixels are opaque.
    auto opaque = picture(&app, frameW, frameH, 255);
    levels[0].pixels = opaque->getData();
    const double plain = secondsPerCall(
        [&] { ThemeImagePixels::composite(levels.data(), 5, frameW, frameH, 0, out.data()); });
    report("composite, opaque over 4 levels", frame, plain, copy, "");
  }

  // The whole render, with the toolkit's transfer to the X server.
  if (windowed) {
    std::vector<std::unique_ptr<ThemeImage>> levels;
    levels.push_back(picture(&app, frameW, frameH, 255));
    for (int k = 0; k < 4; ++k) {
      levels.push_back(picture(&app, frameW, frameH, 100));
      levels.back()->setParent(levels[k].get());
    }
    ThemeImage& top = *levels.back();
    top.create();
    // Wall time: the X server's share of the transfer is another process.
    const double render = secondsPerCall([&] { top.render(); }, wallSeconds);
    auto alone = picture(&app, frameW, frameH, 255);
    alone->create();
    const double transfer = secondsPerCall([&] { alone->render(); }, wallSeconds);
    report("render 1920x1080, 4 ancestors", frame, render, copy, "(transfer to the X server included)");
    report("render 1920x1080, no ancestor", frame, transfer, copy, "(mostly the transfer to the X server)");
  } else {
    printf("render: no X server (DISPLAY), left out\n");
  }

  // Scale 1000 x 1000 to 410 x 410, per source pixel.
  auto square = picture(&app, 1000, 1000, 200);
  auto scaled = std::make_unique<ThemeImage>(&app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 1, 1);
  const double scale = secondsPerCall([&] {
    *scaled = *square;
    scaled->scale(410, 410);
  });
  const double copySquare = copySeconds(1000 * 1000);
  report("scale 1000x1000 -> 410x410", 1000.0 * 1000, scale - copySquare, copySquare, "(source pixels)");
  return 0;
}
