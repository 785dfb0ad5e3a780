// The themed table beside the toolkit's own table, for bench/table.sh.
//
//   bench_table [rows]
//
// Both tables get the same 8 columns (one of each type of the themed table)
// and the same rows (10 000 by default) and go through the same work:
// filling every cell, sorting by each column (the toolkit's table by a plain
// comparison of its texts, rows rewritten through its own calls) and
// scrolling from top to bottom a page at a time with every page painted.
// Each line gives both times, the best of several rounds, and their ratio.
// Fill and sort are measured in processor time, so that a busy machine does
// not blur the ratio; the scroll in wall time, the X server's work included.
// Needs an X server (DISPLAY).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/table/themetable.h"

using namespace FX;

namespace {

double processorSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Best of a few rounds of one run of work; prepare runs before each round,
// outside the time.
double bestOf(int rounds, const std::function<void()>& prepare, const std::function<void()>& work,
              double (*clock)()) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    const double start = clock();
    work();
    best = std::min(best, clock() - start);
  }
  return best;
}

const FXint columnCount = 8;
const FXint types[columnCount] = {
  ThemeTable::TYPE_UPPER, ThemeTable::TYPE_TEXT,   ThemeTable::TYPE_INTEGER, ThemeTable::TYPE_REAL,
  ThemeTable::TYPE_DATE,  ThemeTable::TYPE_CHOICE, ThemeTable::TYPE_CHECK,   ThemeTable::TYPE_PICTURE};
const char* const titles[columnCount] = {"Code", "Libellé", "Quantité", "Prix", "Date", "Payé", "Livré", "Photo"};
const FXint widths[columnCount] = {90, 160, 70, 80, 90, 60, 50, 60};

// The cells' texts, the same for both tables: a cheap generator so that
// every run sees the same data.
std::vector<std::string> makeTexts(FXint rows) {
  static const char* const words[] = {"pain", "lait", "beurre", "farine", "sucre", "sel", "huile", "café"};
  std::vector<std::string> texts(static_cast<size_t>(rows) * columnCount);
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  char buffer[64];
  for (FXint r = 0; r < rows; ++r) {
    std::string* row = &texts[static_cast<size_t>(r) * columnCount];
    std::snprintf(buffer, sizeof buffer, "REF%05u", next() % 50000);
    row[0] = buffer;
    row[1] = std::string(words[next() % 8]) + " " + words[next() % 8];
    row[2] = std::to_string(next() % 1000);
    std::snprintf(buffer, sizeof buffer, "%u,%02u", next() % 500, next() % 100);
    row[3] = buffer;
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04u", 1 + next() % 28, 1 + next() % 12, 2000 + next() % 25);
    row[4] = buffer;
    row[5] = next() % 2 ? "Oui" : "Non";
    row[6] = next() % 2 ? "x" : "";
    row[7] = "";
  }
  return texts;
}

struct Bench {
  FXApp* app;
  FXMainWindow* window;
  FXPacker* holder;
  FXint rows;
  const std::vector<std::string>& texts;

  const std::string& text(FXint r, FXint c) const { return texts[static_cast<size_t>(r) * columnCount + c]; }

  // ------------------------------------------------------------- toolkit
  FXTable* plain = nullptr;

  void makePlain() {
    delete plain;
    plain = new FXTable(holder, nullptr, 0, LAYOUT_FILL);
    plain->setTableSize(0, columnCount);
    for (FXint c = 0; c < columnCount; ++c) {
      plain->setColumnText(c, titles[c]);
      plain->setColumnWidth(c, widths[c]);
    }
    plain->setRowHeaderWidth(0);
    FXFont* font = app->getNormalFont();
    plain->setDefRowHeight(font->getFontHeight() + font->getFontHeight() / 4);
    plain->create();
  }

  void fillPlain() {
    plain->insertRows(0, rows);
    for (FXint r = 0; r < rows; ++r) {
      for (FXint c = 0; c < columnCount; ++c) plain->setItemText(r, c, text(r, c).c_str());
    }
  }

  void sortPlain() {
    for (FXint col = 0; col < columnCount; ++col) {
      std::vector<FXString> cells(static_cast<size_t>(rows) * columnCount);
      for (FXint r = 0; r < rows; ++r) {
        for (FXint c = 0; c < columnCount; ++c) cells[static_cast<size_t>(r) * columnCount + c] = plain->getItemText(r, c);
      }
      std::vector<FXint> order(rows);
      for (FXint r = 0; r < rows; ++r) order[r] = r;
      std::stable_sort(order.begin(), order.end(), [&](FXint a, FXint b) {
        return compare(cells[static_cast<size_t>(a) * columnCount + col], cells[static_cast<size_t>(b) * columnCount + col]) < 0;
      });
      for (FXint r = 0; r < rows; ++r) {
        for (FXint c = 0; c < columnCount; ++c) {
          plain->setItemText(r, c, cells[static_cast<size_t>(order[r]) * columnCount + c]);
        }
      }
    }
  }

  // -------------------------------------------------------------- themed
  ThemeTable* themed = nullptr;

  void makeThemed() {
    delete themed;
    themed = new ThemeTable(holder, nullptr, 0, LAYOUT_FILL);
    for (FXint c = 0; c < columnCount; ++c) themed->addColWidth(c, titles[c], widths[c], types[c]);
    themed->setColumnChoices(5, ";Oui;Non;");
    themed->create();
  }

  void fillThemed() {
    themed->appendRows(rows);
    for (FXint r = 0; r < rows; ++r) {
      for (FXint c = 0; c < columnCount; ++c) {
        if (types[c] == ThemeTable::TYPE_CHECK) {
          if (!text(r, c).empty()) themed->setItemIcon(r, c, TRUE);
        } else {
          themed->setItem(r, c, text(r, c).c_str());
        }
      }
    }
  }

  void sortThemed() {
    for (FXint col = 0; col < columnCount; ++col) themed->sortByColumn(col, TRUE);
  }

  // ------------------------------------------------------------- shared
  // Show one table alone in the window, laid out and painted.
  void showOnly(FXScrollArea* table) {
    if (plain) plain->hide();
    if (themed) themed->hide();
    table->show();
    holder->recalc();
    window->layout();
    table->setPosition(0, 0);
    app->repaint();
    app->flush(TRUE);
  }

  // Scroll from top to bottom a page at a time, painting every page.
  static void scrollDown(FXApp* app, FXScrollArea* table) {
    const FXint page = table->getViewportHeight() / 2;
    const FXint end = table->getContentHeight() - table->getViewportHeight();
    for (FXint y = 0; y <= end + page; y += page) {
      table->setPosition(0, -FXMIN(y, end));
      app->repaint();
    }
    app->flush(TRUE);
  }
};

void report(const char* name, double plain, double themed) {
  std::printf("%-24s FXTable %9.2f ms   ThemeTable %9.2f ms   %5.2f x   (goal: within 1.5 x)\n", name,
              plain * 1e3, themed * 1e3, themed / plain);
}

}  // namespace

int main(int argc, char** argv) {
  const FXint rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  FXApp app("TableBench", FXString::null);
  int appArgc = 1;
  app.init(appArgc, argv);
  if (!getenv("DISPLAY") || !app.openDisplay()) {
    std::fprintf(stderr, "bench_table needs an X server (DISPLAY)\n");
    return 1;
  }
  applyScheme("Standard", &app);
  FXMainWindow* window = new FXMainWindow(&app, "Tableaux", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 700);
  FXPacker* holder = new FXPacker(window, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  app.create();
  window->show(PLACEMENT_SCREEN);
  app.runWhileEvents();

  const std::vector<std::string> texts = makeTexts(rows);
  Bench bench{&app, window, holder, rows, texts};
  std::printf("%d rows x %d columns\n", rows, columnCount);

  const int rounds = 3;
  const double fillPlain = bestOf(rounds, [&] { bench.makePlain(); }, [&] { bench.fillPlain(); }, processorSeconds);
  const double fillThemed = bestOf(rounds, [&] { bench.makeThemed(); }, [&] { bench.fillThemed(); }, processorSeconds);
  report("fill", fillPlain, fillThemed);

  const double sortPlain = bestOf(rounds, [] {}, [&] { bench.sortPlain(); }, processorSeconds);
  const double sortThemed = bestOf(rounds, [] {}, [&] { bench.sortThemed(); }, processorSeconds);
  report("sort by each column", sortPlain, sortThemed);

  const double scrollPlain = bestOf(rounds, [&] { bench.showOnly(bench.plain); },
                                    [&] { Bench::scrollDown(&app, bench.plain); }, wallSeconds);
  const double scrollThemed = bestOf(rounds, [&] { bench.showOnly(bench.themed); },
                                     [&] { Bench::scrollDown(&app, bench.themed); }, wallSeconds);
  report("scroll top to bottom", scrollPlain, scrollThemed);
  return 0;
}
