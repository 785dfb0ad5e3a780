/*
 * Tests the themed label: the colours and kind it takes on construction, that its default size
 * matches FXLabel's for the same text and padding, that an empty label keeps one line's height,
 * and how it trims its value text.
 */
#include <gtest/gtest.h>

#include "common/gui/GuiTestApp.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

namespace {

class ThemeLabelTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    window = new FXMainWindow(guiTestApp(), "Labels");
    frame = new FXVerticalFrame(window, LAYOUT_FILL);
    // A colour distinct from the defaults, so the test can see that the label inherits it.
    frame->setBackColor(FXRGB(10, 20, 30));
  }
  void TearDown() override { delete window; }

  FXMainWindow* window = nullptr;
  FXVerticalFrame* frame = nullptr;
};

TEST_F(ThemeLabelTest, TakesParentBackgroundAndSchemeTextColour) {
  ThemeLabel* label = new ThemeLabel(frame, "Nom du magasin");
  EXPECT_EQ(label->getBackColor(), FXRGB(10, 20, 30));
  EXPECT_EQ(label->getTextColor(), standardScheme.labelTextColor);
  EXPECT_EQ(label->getHelpTag(), "2");
}

// The window is created first so each label can be created and measured with a real font.
TEST_F(ThemeLabelTest, SizesAsTheToolkitLabel) {
  const char* texts[] = {"Nom du magasin", "Dossier d'installation", "deux\nlignes"};
  window->create();
  for (const char* text : texts) {
    ThemeLabel* themed = new ThemeLabel(frame, text, nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    FXLabel* plain = new FXLabel(frame, text, nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    themed->create();
    plain->create();
    EXPECT_EQ(themed->getDefaultWidth(), plain->getDefaultWidth()) << text;
    EXPECT_EQ(themed->getDefaultHeight(), plain->getDefaultHeight()) << text;
  }
}

// An empty label keeps the height of one line, so that a value shown in it
// later does not move the layout.
TEST_F(ThemeLabelTest, EmptyLabelIsOneLineHigh) {
  // With padding 2, 3, 4 and 5, the height is 4 + 5 plus the font height and the width is only 2 +
  // 3.
  window->create();
  ThemeLabel* empty = new ThemeLabel(frame, "", nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 3, 4, 5);
  empty->create();
  EXPECT_EQ(empty->getDefaultHeight(), 4 + 5 + empty->getFont()->getFontHeight());
  EXPECT_EQ(empty->getDefaultWidth(), 2 + 3);
}

TEST_F(ThemeLabelTest, ValueTextIsTrimmed) {
  // Spaces and the trailing newline are stripped, and a text of only spaces and a tab counts as
  // empty.
  ThemeLabel* label = new ThemeLabel(frame, "  Vendara \n");
  EXPECT_EQ(label->getValueText(), "Vendara");
  EXPECT_FALSE(label->isEmpty());
  label->setText(" \t ");
  EXPECT_TRUE(label->isEmpty());
}

}  // namespace
