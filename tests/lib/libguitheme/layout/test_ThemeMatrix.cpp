/*
 * Compares ThemeMatrix with FXMatrix. A parameterised test builds one of each side by side with
 * the same count, options, padding, spacing and children, lays them out, and expects identical
 * default and actual sizes and identical child geometry. A fixture test checks that the
 * constructor clamps the count, sets the container kind tag and inherits the parent's back colour.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "common/gui/GuiTestApp.h"
#include "lib/libguitheme/layout/themematrix.h"

using namespace FX;

namespace {

struct MatrixCase {
  const char* name;
  FXint n;
  FXuint options;
  FXuint childHints;
};

std::ostream& operator<<(std::ostream& out, const MatrixCase& c) { return out << c.name; }

class MatrixLayout : public ::testing::TestWithParam<MatrixCase> {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
  }
};

// Fills a grid with labels and fields of several sizes, one of them hidden.
void populate(FXComposite* grid, FXuint hints) {
  // Seven children: indexes 1 and 4 (i % 3 == 1) become text fields 9 and 21 columns wide, and the
  // rest are labels, one with empty text and one on two lines.
  const char* texts[] = {"Nom du magasin", "x", "Dossier d'installation", "", "ab\ncd", "yyy", "z"};
  int i = 0;
  for (const char* text : texts) {
    if (i % 3 == 1) {
      new FXTextField(grid, 5 + 4 * i, nullptr, 0, TEXTFIELD_NORMAL | hints);
    } else {
      new FXLabel(grid, text, nullptr, LABEL_NORMAL | hints);
    }
    ++i;
  }
  // The sixth child, the "yyy" label, is hidden, so both matrices must skip it alike.
  grid->childAtIndex(5)->hide();
}

TEST_P(MatrixLayout, PlacesChildrenAsTheToolkitMatrix) {
  const MatrixCase& c = GetParam();
  FXApp* app = guiTestApp();
  FXMainWindow* window = new FXMainWindow(app, "Grids", nullptr, nullptr, DECOR_ALL, 0, 0, 640, 480);
  FXHorizontalFrame* row = new FXHorizontalFrame(window, LAYOUT_FILL);
  // Padding of 3, 5, 7 and 9, with a horizontal spacing of 16 and a vertical spacing of 11, so
  // spacing errors show up as clear offsets.
  ThemeMatrix* themed = new ThemeMatrix(row, c.n, c.options | LAYOUT_FILL, 0, 0, 0, 0, 3, 5, 7, 9, 16, 11);
  FXMatrix* plain = new FXMatrix(row, c.n, c.options | LAYOUT_FILL, 0, 0, 0, 0, 3, 5, 7, 9, 16, 11);
  populate(themed, c.childHints);
  populate(plain, c.childHints);
  window->create();
  window->show(PLACEMENT_SCREEN);
  window->layout();
  EXPECT_EQ(themed->getDefaultWidth(), plain->getDefaultWidth());
  EXPECT_EQ(themed->getDefaultHeight(), plain->getDefaultHeight());
  EXPECT_EQ(themed->getWidth(), plain->getWidth());
  EXPECT_EQ(themed->getHeight(), plain->getHeight());
  // The hidden child is compared too, so the two matrices must agree on its size and place.
  for (FXWindow *a = themed->getFirst(), *b = plain->getFirst(); a && b; a = a->getNext(), b = b->getNext()) {
    EXPECT_EQ(a->getX(), b->getX());
    EXPECT_EQ(a->getY(), b->getY());
    EXPECT_EQ(a->getWidth(), b->getWidth());
    EXPECT_EQ(a->getHeight(), b->getHeight());
  }
  delete window;
}

// Each case sets the order by columns or by rows, the count, and hints that apply to every child.
INSTANTIATE_TEST_SUITE_P(Options, MatrixLayout, ::testing::Values(
    MatrixCase{"two_columns_fill_column", 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_COLUMN, 0},
    MatrixCase{"three_rows", 3, MATRIX_BY_ROWS, 0},
    MatrixCase{"columns_children_fill", 2, MATRIX_BY_COLUMNS,
               LAYOUT_FILL_COLUMN | LAYOUT_FILL_ROW | LAYOUT_FILL_X | LAYOUT_FILL_Y},
    MatrixCase{"columns_children_centred", 3, MATRIX_BY_COLUMNS, LAYOUT_CENTER_X | LAYOUT_CENTER_Y},
    MatrixCase{"rows_children_right_bottom", 2, MATRIX_BY_ROWS, LAYOUT_RIGHT | LAYOUT_BOTTOM},
    MatrixCase{"uniform", 2, MATRIX_BY_COLUMNS | PACK_UNIFORM_WIDTH | PACK_UNIFORM_HEIGHT, 0}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

class ThemeMatrixTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    window = new FXMainWindow(guiTestApp(), "Grid");
    window->setBackColor(FXRGB(200, 100, 50));
  }
  void TearDown() override { delete window; }
  FXMainWindow* window = nullptr;
};

TEST_F(ThemeMatrixTest, CountIsClampedAndKindSet) {
  // 600 columns are clamped to 512, and 0 rows are raised to 1.
  ThemeMatrix* wide = new ThemeMatrix(window, 600, MATRIX_BY_COLUMNS);
  ThemeMatrix* none = new ThemeMatrix(window, 0, MATRIX_BY_ROWS);
  EXPECT_EQ(wide->getNumColumns(), 512);
  EXPECT_EQ(none->getNumRows(), 1);
  // "1" is the container kind's code.
  EXPECT_EQ(wide->getHelpTag(), "1");
  EXPECT_EQ(wide->getBackColor(), FXRGB(200, 100, 50));
}

}  // namespace
