#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"
#include "lib/libguitheme/layout/ThemeTabBook.h"
#include "lib/libguitheme/layout/ThemeTabItem.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

namespace {

const FXColor activeColor = FXRGB(220, 30, 30);
const FXColor inactiveColor = FXRGB(30, 30, 220);

// One band of one colour: every row of the tab in that colour.
ThemeGradient* plain(FXColor color) {
  ThemeGradient* gradient = new ThemeGradient;
  gradient->appendBand(color, color, 100);
  return gradient;
}

// A tab book in a container with a picture, two tabs with their pages.
class TabView : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    window = new FXMainWindow(app, "Onglets", nullptr, nullptr, DECOR_ALL, 0, 0, 320, 240, 0, 0, 0, 0);
    picture = placePicture(app, 300, 220);
    frame = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 220, 12, 0, 8, 0, 0, 0);
    frame->setBack(picture.get());
  }
  void TearDown() override { delete window; }

  void makeBook(FXuint bookOptions, FXuint tabOptions, bool coloured) {
    book = new ThemeTabBook(frame, nullptr, 0, bookOptions | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                            0, 0, 240, 150);
    for (int i = 0; i < 2; ++i) {
      tabs[i] = new ThemeTabItem(book, i == 0 ? "Premier" : "Second", nullptr, tabOptions);
      if (coloured) {
        tabs[i]->setActiveGradient(plain(activeColor));
        tabs[i]->setInactiveGradient(plain(inactiveColor));
      }
      pages[i] = new ThemeVerticalFrame(book, FRAME_NONE | LAYOUT_FILL);
    }
  }

  // The colour of a tab's face, away from its frame and text.
  FXColor face(ThemeTabItem* tab) {
    auto shown = readWidget(tab);
    return shown->at(tab->getWidth() / 2, 3);
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  std::unique_ptr<ThemeImage> picture;
  ThemeVerticalFrame* frame = nullptr;
  ThemeTabBook* book = nullptr;
  ThemeTabItem* tabs[2] = {nullptr, nullptr};
  ThemeVerticalFrame* pages[2] = {nullptr, nullptr};
};

TEST_F(TabView, TabsTakeTheirKindAndSchemeColours) {
  makeBook(TABBOOK_NORMAL, TAB_TOP_NORMAL, false);
  EXPECT_EQ(themeKind(book), KIND_TABBOOK);
  EXPECT_EQ(themeKind(tabs[0]), KIND_TABITEM);
  EXPECT_EQ(book->getBackColor(), frame->getBackColor());
  EXPECT_EQ(tabs[0]->getTextColor(), currentScheme->labelTextColor);
  EXPECT_EQ(tabs[0]->getBorderColor(), currentScheme->tabColor);
  EXPECT_EQ(ThemeTabItem::getLastCurrentTab(), 0);
}

TEST_F(TabView, TabsWithoutGradientsAreOpaqueBlack) {
  makeBook(TABBOOK_NORMAL, TAB_TOP_NORMAL, false);
  showAndPaint(window);
  EXPECT_EQ(hexColor(face(tabs[0])), "#000000");
  EXPECT_EQ(hexColor(face(tabs[1])), "#000000");
}

// The tab that loses the selection is repainted as soon as the new current
// tab paints, before any layout or other repaint.
TEST_F(TabView, SwitchingRepaintsTheTabThatLostTheSelection) {
  makeBook(TABBOOK_NORMAL, TAB_TOP_NORMAL, true);
  showAndPaint(window);
  EXPECT_EQ(hexColor(face(tabs[0])), hexColor(activeColor));
  EXPECT_EQ(hexColor(face(tabs[1])), hexColor(inactiveColor));
  book->setCurrent(1);
  FXEvent paint;
  paint.type = SEL_PAINT;
  paint.rect = FXRectangle(0, 0, static_cast<FXshort>(tabs[1]->getWidth()), static_cast<FXshort>(tabs[1]->getHeight()));
  tabs[1]->handle(app, FXSEL(SEL_PAINT, 0), &paint);
  EXPECT_EQ(ThemeTabItem::getLastCurrentTab(), 1);
  EXPECT_EQ(hexColor(face(tabs[0])), hexColor(inactiveColor));
  EXPECT_EQ(hexColor(face(tabs[1])), hexColor(activeColor));
  // The toolkit's own layout then moves the tabs and repaints them.
  app->runWhileEvents();
  app->repaint();
  EXPECT_EQ(hexColor(face(tabs[0])), hexColor(inactiveColor));
  EXPECT_EQ(hexColor(face(tabs[1])), hexColor(activeColor));
  book->setCurrent(0);
  app->runWhileEvents();
  app->repaint();
  EXPECT_EQ(ThemeTabItem::getLastCurrentTab(), 0);
  EXPECT_EQ(hexColor(face(tabs[0])), hexColor(activeColor));
  EXPECT_EQ(hexColor(face(tabs[1])), hexColor(inactiveColor));
}

// Top tabs: a rounded frame in the tab colour, open at the bottom, its
// corners taken from the picture under the tab (the tab book stands at
// 12, 8 in it). The second tab lies under the first on its left and under
// the page at its bottom: only its other sides are seen.
TEST_F(TabView, TopTabsFrameBlendsIntoThePictureUnderTheirCorners) {
  makeBook(TABBOOK_NORMAL, TAB_TOP_NORMAL, true);
  showAndPaint(window);
  const FXColor tab = currentScheme->tabColor;
  for (int i = 0; i < 2; ++i) {
    ThemeTabItem* item = tabs[i];
    const FXint w = item->getWidth(), h = item->getHeight();
    const FXint x = 12 + item->getX(), y = 8 + item->getY();
    EXPECT_EQ(hexColor(item->getCornerColor(CORNER_TOPLEFT)), hexColor(placeColor(x, y)));
    EXPECT_EQ(hexColor(item->getCornerColor(CORNER_BOTTOMRIGHT)), hexColor(placeColor(x + w - 1, y + h - 1)));
    auto shown = readWidget(item);
    // Both top corners blend with the colour under the top-left one.
    EXPECT_EQ(hexColor(shown->at(w - 1, 0)), hexColor(placeColor(x + w - 1, y)));
    EXPECT_EQ(hexColor(shown->at(w - 2, 0)), hexColor(blendColor(placeColor(x, y), tab)));
    EXPECT_EQ(hexColor(shown->at(w / 2, 0)), hexColor(tab));
    EXPECT_EQ(hexColor(shown->at(w - 1, h / 2)), hexColor(tab));
  }
  auto first = readWidget(tabs[0]);
  const FXint w = tabs[0]->getWidth(), h = tabs[0]->getHeight();
  EXPECT_EQ(hexColor(first->at(0, 0)), hexColor(placeColor(12 + tabs[0]->getX(), 8 + tabs[0]->getY())));
  EXPECT_EQ(hexColor(first->at(0, h / 2)), hexColor(tab));
  // Open towards the page, but for the first current tab's corner.
  EXPECT_EQ(hexColor(first->at(w / 2, h - 1)), hexColor(activeColor));
  EXPECT_EQ(hexColor(first->at(0, h - 1)), hexColor(tab));
  EXPECT_EQ(hexColor(first->at(w - 1, h - 1)), hexColor(activeColor));
}

// Left tabs: the frame is open on the right, in the tab's border colour.
// The page covers the right column of the tab that is not current.
TEST_F(TabView, LeftTabsFrameIsOpenTowardsThePage) {
  makeBook(TABBOOK_LEFTTABS, TAB_LEFT_NORMAL, true);
  showAndPaint(window);
  tabs[1]->setBorderColor(FXRGB(10, 120, 10));
  tabs[1]->update();
  app->repaint();
  for (int i = 0; i < 2; ++i) {
    ThemeTabItem* item = tabs[i];
    const FXint w = item->getWidth(), h = item->getHeight();
    const FXColor border = item->getBorderColor();
    auto shown = readWidget(item);
    EXPECT_EQ(hexColor(shown->at(0, h / 2)), hexColor(border));
    EXPECT_EQ(hexColor(shown->at(w / 2, 0)), hexColor(border));
    EXPECT_EQ(hexColor(shown->at(w / 2, h - 1)), hexColor(border));
  }
  auto first = readWidget(tabs[0]);
  const FXint w = tabs[0]->getWidth(), h = tabs[0]->getHeight();
  EXPECT_EQ(hexColor(first->at(w - 1, h / 2)), hexColor(activeColor));
  EXPECT_EQ(hexColor(first->at(w - 1, 0)), hexColor(tabs[0]->getBorderColor()));
}

// Without a page picture the tab book and its pages show the container's
// picture at their places in it.
TEST_F(TabView, WithoutPagePictureShowsThePictureAbove) {
  makeBook(TABBOOK_NORMAL, TAB_TOP_NORMAL, true);
  showAndPaint(window);
  EXPECT_EQ(book->getOffsetX(), 12);
  EXPECT_EQ(book->getOffsetY(), 8);
  EXPECT_EQ(ThemePacker::findBackImage(pages[0]), frame->getBack());
  auto shown = readWidget(book);
  // Right of the tabs, above the page.
  const FXint x = tabs[1]->getX() + tabs[1]->getWidth() + 10;
  EXPECT_EQ(hexColor(shown->at(x, 1)), hexColor(placeColor(12 + x, 8 + 1)));
  ThemeVerticalFrame* page = pages[0];
  EXPECT_EQ(page->getOffsetX(), 12 + page->getX());
  EXPECT_EQ(page->getOffsetY(), 8 + page->getY());
  auto inPage = readWidget(page);
  EXPECT_EQ(hexColor(inPage->at(10, 10)), hexColor(placeColor(12 + page->getX() + 10, 8 + page->getY() + 10)));
}

// A label placed in the tab book itself paints from the page picture, and
// from nothing while there is none.
TEST_F(TabView, LabelInTheTabBookTakesThePagePicture) {
  makeBook(TABBOOK_NORMAL, TAB_TOP_NORMAL, true);
  ThemeLabel* bare = new ThemeLabel(book, "");
  auto pagePicture = placePicture(app, 40, 30);
  book->setPageImage(pagePicture.get());
  ThemeLabel* pictured = new ThemeLabel(book, "");
  EXPECT_EQ(bare->getBackImage(), nullptr);
  EXPECT_EQ(pictured->getBackImage(), book->getPageImage());
}

struct PageCase {
  const char* name;
  FXuint bookOptions;
  FXuint tabOptions;
  FXint padding;
  const char* texts[2];  // tabs of unequal sizes
};

std::ostream& operator<<(std::ostream& out, const PageCase& c) { return out << c.name; }

class TabPages : public TabView, public ::testing::WithParamInterface<PageCase> {};

// Where a pixel of a picture with one stretchable band [from, to) of a side
// of length original, stretched to size, comes from: the fixed bands are
// copied, the stretchable one takes the rest of the room and is sampled
// from the centre of each new pixel in 16.16 fixed point.
FXint stretchedSource(FXint pos, FXint size, FXint from, FXint to, FXint original) {
  const FXint length = to - from;
  const FXint stretched = size - from - (original - to);
  if (pos < from) return pos;
  if (pos >= from + stretched) return to + (pos - from - stretched);
  const FXint step = (length * 65536) / stretched;
  const FXint j = pos - from;
  return from + (j * step + step / 2) / 65536;
}

// A page picture is stretched to the first page and seen by the widgets on
// the pages, its origin at the pages' top-left corner, wherever the tabs
// put the pages.
TEST_P(TabPages, PagePictureStartsWhereThePagesDo) {
  const PageCase& c = GetParam();
  book = new ThemeTabBook(frame, nullptr, 0, c.bookOptions | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 240, 150,
                          c.padding, c.padding, c.padding, c.padding);
  for (int i = 0; i < 2; ++i) {
    tabs[i] = new ThemeTabItem(book, c.texts[i], nullptr, c.tabOptions);
    pages[i] = new ThemeVerticalFrame(book, FRAME_NONE | LAYOUT_FILL);
  }
  auto pagePicture = placePicture(app, 40, 30);
  pagePicture->decode("page.H10.H30.V10.V20.png");
  book->setPageImage(pagePicture.get());
  ThemeLabel* label = new ThemeLabel(pages[0], "", nullptr, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 30, 12);
  showAndPaint(window);
  ThemeImage* pageImage = book->getPageImage();
  ASSERT_NE(pageImage, nullptr);
  EXPECT_EQ(pageImage->getParent(), frame->getBack());
  EXPECT_EQ(pageImage->getWidth(), pages[0]->getWidth());
  EXPECT_EQ(pageImage->getHeight(), pages[0]->getHeight());
  EXPECT_EQ(ThemePacker::findBackImage(pages[0]), pageImage);
  EXPECT_EQ(pages[0]->getOffsetX(), 0);
  EXPECT_EQ(pages[0]->getOffsetY(), 0);
  EXPECT_EQ(label->getOffsetX(), label->getX());
  EXPECT_EQ(label->getOffsetY(), label->getY());
  // The page and the label on it show the stretched picture at the same
  // place; the current tab covers two pixels of the page's edge. Expected
  // pixels: the opaque picture pixel that the stretch rule brings there.
  const FXint pageW = pages[0]->getWidth(), pageH = pages[0]->getHeight();
  auto expectPicture = [&](FXWindow* window, FXint ox, FXint oy, FXint margin) {
    auto shown = readWidget(window);
    for (FXint y = margin; y < window->getHeight() - margin; y += 5) {
      for (FXint x = margin; x < window->getWidth() - margin; x += 5) {
        if (window == pages[0] && label->contains(x, y)) continue;  // the label's own window
        const FXColor expected = placeColor(stretchedSource(ox + x, pageW, 10, 30, 40),
                                            stretchedSource(oy + y, pageH, 10, 20, 30));
        ASSERT_EQ(hexColor(shown->at(x, y)), hexColor(expected)) << window->getClassName() << " at " << x << "," << y;
      }
    }
  };
  expectPicture(pages[0], 0, 0, 2);
  expectPicture(label, label->getX(), label->getY(), 0);
  book->setPageImage(nullptr);
  EXPECT_EQ(book->getPageImage(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Placements, TabPages, ::testing::Values(
    PageCase{"top", TABBOOK_TOPTABS, TAB_TOP_NORMAL, 0, {"Premier", "Second"}},
    PageCase{"top_padded", TABBOOK_TOPTABS, TAB_TOP_NORMAL, 6, {"Premier", "Second"}},
    PageCase{"left_wider_second", TABBOOK_LEFTTABS, TAB_LEFT_NORMAL, 0, {"Un", "Deuxième onglet"}},
    PageCase{"bottom", TABBOOK_BOTTOMTABS, TAB_BOTTOM_NORMAL, 0, {"Premier", "Second"}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

struct OutlineCase {
  const char* name;
  FXuint bookOptions;
  FXuint tabOptions;
};

std::ostream& operator<<(std::ostream& out, const OutlineCase& c) { return out << c.name; }

class TabOutline : public ::testing::TestWithParam<OutlineCase> {};

// Right and bottom tabs keep the toolkit's outline: over a face of the
// toolkit's background colour, the themed tab is the toolkit's tab.
TEST_P(TabOutline, RightAndBottomTabsDrawAsTheToolkit) {
  if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
  FXApp* app = guiTestApp();
  FXMainWindow* window = new FXMainWindow(app, "Onglets", nullptr, nullptr, DECOR_ALL, 0, 0, 320, 360);
  FXVerticalFrame* frame = new FXVerticalFrame(window, LAYOUT_FILL);
  const FXuint fix = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;
  FXTabBook* books[2] = {new ThemeTabBook(frame, nullptr, 0, GetParam().bookOptions | fix, 0, 0, 240, 150),
                         new FXTabBook(frame, nullptr, 0, GetParam().bookOptions | fix, 0, 0, 240, 150)};
  FXTabItem* items[2][2];
  const FXColor white = FXRGB(255, 255, 255);
  for (int b = 0; b < 2; ++b) {
    for (int i = 0; i < 2; ++i) {
      const char* text = i == 0 ? "Premier" : "Second";
      if (b == 0) {
        ThemeTabItem* item = new ThemeTabItem(books[b], text, nullptr, GetParam().tabOptions);
        item->setActiveGradient(plain(white));
        item->setInactiveGradient(plain(white));
        items[b][i] = item;
      } else {
        items[b][i] = new FXTabItem(books[b], text, nullptr, GetParam().tabOptions);
      }
      items[b][i]->setBackColor(white);
      items[b][i]->setTextColor(FXRGB(0, 0, 200));
      items[b][i]->setHiliteColor(FXRGB(0, 250, 0));
      items[b][i]->setShadowColor(FXRGB(250, 0, 0));
      items[b][i]->setBorderColor(FXRGB(0, 0, 0));
      new FXPacker(books[b], LAYOUT_FILL);
    }
  }
  showAndPaint(window);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(items[0][i]->getWidth(), items[1][i]->getWidth());
    ASSERT_EQ(items[0][i]->getHeight(), items[1][i]->getHeight());
    auto shown = readWidget(items[0][i]);
    auto expected = readWidget(items[1][i]);
    for (FXint y = 0; y < items[0][i]->getHeight(); ++y) {
      for (FXint x = 0; x < items[0][i]->getWidth(); ++x) {
        ASSERT_EQ(hexColor(shown->at(x, y)), hexColor(expected->at(x, y))) << "tab " << i << " at " << x << "," << y;
      }
    }
  }
  delete window;
}

INSTANTIATE_TEST_SUITE_P(Placements, TabOutline, ::testing::Values(
    OutlineCase{"bottom", TABBOOK_BOTTOMTABS, TAB_BOTTOM_NORMAL},
    OutlineCase{"right", TABBOOK_RIGHTTABS, TAB_RIGHT_NORMAL}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

}  // namespace
