/*
 * Draws a stand-alone sample theme: every picture named in the theme's tables is painted in memory
 * and saved under two staging folders. Widget pictures become gradient panels or, for JPEG names,
 * diagonal backgrounds, sized from the marks in their names. Icons become coloured discs. Each
 * staging folder is then packed into an archive and removed, and a home background is saved beside
 * them unless it is omitted.
 */
#include "SampleTheme.h"

#include <fox-1.6/FXJPGImage.h>
#include <fox-1.6/FXPNGImage.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "archive/FXArchiveCustom.h"
#include "lib/libguitheme/engine/Theming.h"

using namespace FX;

namespace {

// A picture being drawn: RGBA pixels, row-major.
struct Canvas {
  FXint w, h;
  std::vector<FXColor> pixels;
  // The pixels start as zero, fully transparent, until a draw function sets each one.
  Canvas(FXint width, FXint height) : w(width), h(height), pixels(static_cast<size_t>(width) * height, 0) {}
  FXColor& at(FXint x, FXint y) { return pixels[static_cast<size_t>(y) * w + x]; }
};

FXColor mix(FXColor a, FXColor b, double t) {
  // A linear blend per channel, rounded; t = 0 gives a and t = 1 gives b. Mixing 0 and 255 at 0.5
  // gives lround(127.5) = 128.
  auto channel = [t](FXuint p, FXuint q) { return static_cast<FXuint>(std::lround(p + (static_cast<double>(q) - p) * t)); };
  return FXRGBA(channel(FXREDVAL(a), FXREDVAL(b)), channel(FXGREENVAL(a), FXGREENVAL(b)),
                channel(FXBLUEVAL(a), FXBLUEVAL(b)), channel(FXALPHAVAL(a), FXALPHAVAL(b)));
}

// A stable colour for a name, so each icon looks different.
FXColor nameColor(const FXString& name) {
  FXuint hash = 2166136261u;
  // Each byte of the name is folded into a 32-bit hash by xor and multiply, so the same name
  // always gives the same colour.
  for (FXint i = 0; i < name.length(); ++i) hash = (hash ^ static_cast<FXuchar>(name[i])) * 16777619u;
  // Each channel lands between 60 and 219, away from black and white, from three different byte
  // ranges of the hash.
  return FXRGB(60 + hash % 160, 60 + (hash >> 8) % 160, 60 + (hash >> 16) % 160);
}

// A button-like panel: vertical gradient, a darker one-pixel outline and
// corners rounded over radius pixels, transparent outside.
void drawPanel(Canvas& c, FXColor top, FXColor bottom, FXint radius) {
  // The outline is the bottom colour moved 45% toward black.
  const FXColor outline = mix(bottom, FXRGB(0, 0, 0), 0.45);
  for (FXint y = 0; y < c.h; ++y) {
    const FXColor fill = mix(top, bottom, c.h > 1 ? static_cast<double>(y) / (c.h - 1) : 0.0);
    for (FXint x = 0; x < c.w; ++x) {
      // Distance outside the rounded rectangle, measured from the corner centres.
      const double cx = x < radius ? radius - 0.5 : x >= c.w - radius ? c.w - radius - 0.5 : x;
      const double cy = y < radius ? radius - 0.5 : y >= c.h - radius ? c.h - radius - 0.5 : y;
      const double d = std::hypot(x - cx, y - cy);
      // A pixel counts as a corner only when it is in a corner band on both axes; the edges
      // between corners stay square.
      const bool inCorner = (x < radius || x >= c.w - radius) && (y < radius || y >= c.h - radius);
      if (inCorner && d > radius) {
        c.at(x, y) = FXRGBA(0, 0, 0, 0);
      } else if ((inCorner && d > radius - 1.2) || x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1) {
        c.at(x, y) = outline;
      } else {
        c.at(x, y) = fill;
      }
    }
  }
}

// An icon: a disc of the name's colour with a light ring and a mark.
void drawIcon(Canvas& c, const FXString& name) {
  const FXColor base = nameColor(name);
  // On a 64-pixel icon the disc's radius is 31, leaving a transparent margin of about a pixel.
  const double r = c.w / 2.0 - 1;
  for (FXint y = 0; y < c.h; ++y) {
    for (FXint x = 0; x < c.w; ++x) {
      const double d = std::hypot(x + 0.5 - c.w / 2.0, y + 0.5 - c.h / 2.0);
      // The outer 4 pixels of the disc form a ring 60% toward white; inside, the colour darkens
      // toward the bottom, by up to about 40%.
      if (d > r) c.at(x, y) = FXRGBA(0, 0, 0, 0);
      else if (d > r - 4) c.at(x, y) = mix(base, FXRGB(255, 255, 255), 0.6);
      else c.at(x, y) = mix(base, FXRGB(0, 0, 0), y / (2.5 * c.h));
    }
  }
  // A bar across the middle tells the icons apart by their length.
  const FXint length = 12 + static_cast<FXint>(name.length() % 5) * 6;
  // Six rows of bar centred on the middle. A 13-character name gives 12 + 3 * 6 = 30 pixels, from
  // x = 17 to 46 on a 64-wide icon.
  for (FXint y = c.h / 2 - 3; y < c.h / 2 + 3; ++y) {
    for (FXint x = (c.w - length) / 2; x < (c.w + length) / 2; ++x) c.at(x, y) = FXRGB(250, 250, 250);
  }
}

// A plain background: diagonal gradient between two colours.
void drawBackground(Canvas& c, FXColor a, FXColor b) {
  for (FXint y = 0; y < c.h; ++y) {
    // t = (x + y) / (w + h) never reaches 1: at 640 by 400 the bottom-right pixel is at 1038/1040.
    for (FXint x = 0; x < c.w; ++x) c.at(x, y) = mix(a, b, static_cast<double>(x + y) / (c.w + c.h));
  }
}

// Colours of a state picture, by the state suffix in its name.
void stateColors(const FXString& name, FXColor& top, FXColor& bottom) {
  top = FXRGB(250, 236, 214);
  bottom = FXRGB(214, 171, 134);
  // A name with no state suffix keeps the default warm gradient. The suffixes are checked in this
  // order, so only the first match counts.
  if (name.find("_dessus") >= 0) {
    top = FXRGB(255, 248, 230);
    bottom = FXRGB(235, 196, 150);
  } else if (name.find("_enfonce") >= 0) {
    top = FXRGB(190, 146, 110);
    bottom = FXRGB(228, 196, 168);
  } else if (name.find("_inactif") >= 0) {
    top = FXRGB(236, 236, 236);
    bottom = FXRGB(200, 200, 200);
  }
}

bool saveFile(const FXString& path, const Canvas& c, bool jpeg) {
  FXFileStream out;
  if (!out.open(path, FXStreamSave)) {
    std::fprintf(stderr, "theme-sample: cannot write %s\n", path.text());
    return false;
  }
  // JPEG is written at quality 90, PNG with its alpha.
  const bool ok = jpeg ? fxsaveJPG(out, c.pixels.data(), c.w, c.h, 90) : fxsavePNG(out, c.pixels.data(), c.w, c.h);
  out.close();
  if (!ok) std::fprintf(stderr, "theme-sample: cannot encode %s\n", path.text());
  return ok;
}

bool isJpeg(const FXString& name) {
  // Only the last three characters count, and the test is case-sensitive.
  return name.right(3) == "jpg";
}

FXint lastMark(const FXString& name, FXchar kind) {
  FXint last = 0;
  for (FXint i = 0; i + 1 < name.length(); ++i) {
    // Each '.' followed by kind starts a number of up to eight characters; the largest one is
    // kept. Marks .H20 and .H80 give 80, and no mark gives 0.
    if (name[i] == '.' && name[i + 1] == kind) last = FXMAX(last, FXIntVal(name.mid(i + 2, 8)));
  }
  return last;
}

// Wide enough for the marks plus a kept band after the last one.
void samplePictureSize(const FXString& name, FXint& width, FXint& height) {
  // 80 as the last H mark gives a width of 115; with no marks the picture is the minimum 100 by
  // 60.
  width = FXMAX(lastMark(name, 'H') + 35, 100);
  height = FXMAX(lastMark(name, 'V') + 14, 60);
}

// Every picture of the given tables into the staging folder, once per name.
bool drawTables(const FXString& staging, const std::vector<const std::vector<ThemingEntry>*>& tables,
                const std::set<std::string>& omitted, bool icons) {
  std::set<std::string> done;
  for (const std::vector<ThemingEntry>* table : tables) {
    for (const ThemingEntry& entry : *table) {
      const std::string name = entry.name.text();
      // Omitted names and names already drawn from an earlier table are skipped, so each file is
      // written once.
      if (omitted.count(name) || !done.insert(name).second) continue;
      FXint w = 64, h = 64;
      if (!icons) samplePictureSize(entry.name, w, h);
      Canvas c(w, h);
      if (icons) {
        drawIcon(c, entry.name);
      } else if (isJpeg(entry.name)) {
        drawBackground(c, FXRGB(253, 238, 245), mix(nameColor(entry.name), FXRGB(255, 255, 255), 0.5));
      } else {
        FXColor top, bottom;
        stateColors(entry.name, top, bottom);
        // The corner radius is at most 10 and at most a third of the shorter side: 100 by 60 gives
        // 10.
        drawPanel(c, top, bottom, FXMIN(10, FXMIN(w, h) / 3));
      }
      // Icons are always PNG, even when their name ends in jpg. The first failed save stops the
      // whole run.
      if (!saveFile(staging + "/" + entry.name, c, !icons && isJpeg(entry.name))) return false;
    }
  }
  return true;
}

// Archive a staging folder's files, then remove the folder.
bool archiveFolder(const FXString& staging, const FXString& target) {
  FXFileStream out;
  if (!out.open(target, FXStreamSave)) {
    std::fprintf(stderr, "theme-sample: cannot write %s\n", target.text());
    return false;
  }
  FXArchiveCustom archive;
  bool ok = archive.open(&out) && archive.fromDir(staging, "*");
  archive.close();
  out.close();
  // The staging folder is removed whether or not archiving worked, but it is left in place when
  // the target file could not be opened.
  FXFile::removeFiles(staging, true);
  if (!ok) std::fprintf(stderr, "theme-sample: cannot archive %s\n", staging.text());
  return ok;
}

}  // namespace

bool writeSampleTheme(const FXString& folder, const std::set<std::string>& omitted) {
  const FXString theme = folder + "/theme";
  // The theme folder is made only when missing; an existing one is reused.
  if (!FXStat::isDirectory(theme) && !FXDir::create(theme)) {
    std::fprintf(stderr, "theme-sample: cannot create %s\n", theme.text());
    return false;
  }
  Theming tables;
  const FXString widgetStaging = theme + "/widget.staging";
  const FXString iconStaging = theme + "/icon.staging";
  // Leftover staging folders are cleared first, so no stale file gets into the archives.
  FXFile::removeFiles(widgetStaging, true);
  FXFile::removeFiles(iconStaging, true);
  if (!FXDir::create(widgetStaging) || !FXDir::create(iconStaging)) return false;
  // Widget pictures are drawn from both the plain and the sliced tables, and icons from both icon
  // tables. Nothing is archived until all of them are drawn.
  if (!drawTables(widgetStaging, {&tables.widgets(), &tables.slicedWidgets()}, omitted, false)) return false;
  if (!drawTables(iconStaging, {&tables.icons(), &tables.smallIcons()}, omitted, true)) return false;
  if (!archiveFolder(widgetStaging, theme + "/widget.z")) return false;
  if (!archiveFolder(iconStaging, theme + "/icon.z")) return false;
  // An omitted home picture still counts as success.
  if (omitted.count("accueil.jpg")) return true;
  // The home background is a fixed 640 by 400 JPEG, saved beside the archives rather than inside
  // them.
  Canvas home(640, 400);
  drawBackground(home, FXRGB(255, 237, 219), FXRGB(165, 126, 94));
  return saveFile(theme + "/accueil.jpg", home, true);
}
