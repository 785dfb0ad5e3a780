/*
 * Tests the themed widgets drawn over a background picture: labels, buttons with one picture per
 * state, the start button, the image frame and the text field's rounded frame. ThemedWidgets
 * places a picture behind a ThemeVerticalFrame with padding 11 on the left and 17 on top. A direct
 * child's pixels can then be compared with placeColor at its position plus these offsets. Each
 * test builds widgets, calls showAndPaint, reads the drawn pixels back with readWidget and
 * compares colours through hexColor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/gui/GuiTestApp.h"
#include "common/gui/Recorder.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ButtonStart.h"
#include "lib/libguitheme/widgets/ThemeButton.h"
#include "lib/libguitheme/widgets/ThemeButton2.h"
#include "lib/libguitheme/widgets/ThemeImageFrame.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

namespace {

const FXColor red = FXRGB(230, 20, 20);

// A state picture: one colour, its four corner pixels transparent, with
// marks that let it stretch in its middle band.
std::unique_ptr<ThemeImage> statePicture(FXApp* app, FXColor color) {
  // IMAGE_KEEP keeps the pixel data on the client side so setPixel can fill it before it is used.
  auto image = std::make_unique<ThemeImage>(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 20, 12);
  for (FXint y = 0; y < 12; ++y) {
    for (FXint x = 0; x < 20; ++x) {
      // Only the four exact corner pixels are transparent; expectLook checks that the picture
      // behind shows through there.
      const bool corner = (x == 0 || x == 19) && (y == 0 || y == 11);
      image->setPixel(x, y, corner ? FXRGBA(0, 0, 0, 0) : color);
    }
  }
  image->decode("etat.H4.H16.V4.V8.png");
  return image;
}

class ThemedWidgets : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    window = new FXMainWindow(app, "Widgets", nullptr, nullptr, DECOR_ALL, 0, 0, 300, 200);
    picture = placePicture(app, 240, 160);
    // Fixed 240 by 160, the size of the placed picture, with padding 11 left and 17 top and 6
    // pixels between children.
    frame = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 240, 160,
                                   11, 0, 17, 0, 0, 6);
    frame->setBack(picture.get());
  }
  void TearDown() override { delete window; }

  // Flushes requests to the server, handles pending events, then repaints, so a state change is on
  // screen before pixels are read.
  void repaint() {
    app->flush(TRUE);
    app->runWhileEvents();
    app->repaint();
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  std::unique_ptr<ThemeImage> picture;
  ThemeVerticalFrame* frame = nullptr;
};

// Icon 8 x 6: left half transparent, right half red.
std::unique_ptr<FXImage> halfIcon(FXApp* app) {
  auto icon = std::make_unique<FXImage>(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 8, 6);
  for (FXint y = 0; y < 6; ++y) {
    // Columns 0 to 3 transparent, 4 to 7 red.
    for (FXint x = 0; x < 8; ++x) icon->setPixel(x, y, x < 4 ? FXRGBA(0, 0, 0, 0) : red);
  }
  return icon;
}

TEST_F(ThemedWidgets, LabelIconCompositesOverThePictureAtItsPlace) {
  auto icon = halfIcon(app);
  ThemeLabel* label = new ThemeLabel(frame, "Nom", icon.get(), JUSTIFY_LEFT | ICON_BEFORE_TEXT | LAYOUT_FIX_WIDTH,
                                     0, 0, 120, 0, 3, 3, 2, 2);
  showAndPaint(window);
  // The label sits at the frame's padding, and its offset into the picture is the same 11.
  EXPECT_EQ(label->getX(), 11);
  EXPECT_EQ(label->getY(), 17);
  EXPECT_EQ(label->getOffsetX(), 11);
  auto shown = readWidget(label);
  // The icon's opaque half starts 4 columns after the left padding.
  FXint firstRed = -1, redRows = 0, row = -1;
  // Finds the leftmost red column and counts the rows that hold red; row ends as the last such
  // row.
  for (FXint y = 0; y < label->getHeight(); ++y) {
    for (FXint x = 0; x < label->getWidth(); ++x) {
      if (shown->at(x, y) == red) {
        if (firstRed < 0 || x < firstRed) firstRed = x;
        if (row != y) {
          row = y;
          ++redRows;
        }
      }
    }
  }
  // Left padding 3 plus the 4 transparent icon columns.
  EXPECT_EQ(firstRed, 3 + 4);
  EXPECT_EQ(redRows, 6);
  // Through the transparent half and around the icon the picture shows.
  const FXint iy = row - 5;
  // Column 3 is in the transparent half and must show the picture at the label's place plus 11 and
  // 17.
  EXPECT_EQ(hexColor(shown->at(3, iy)), hexColor(placeColor(11 + 3, 17 + iy)));
  EXPECT_EQ(hexColor(shown->at(6, iy + 2)), hexColor(placeColor(11 + 6, 17 + iy + 2)));
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(placeColor(11, 17)));
  // The text starts after the icon and the 10-pixel gap: the gap is clear.
  for (FXint x = 3 + 8; x < 3 + 8 + 10; ++x) {
    for (FXint y = 0; y < label->getHeight(); ++y) {
      ASSERT_EQ(hexColor(shown->at(x, y)), hexColor(placeColor(11 + x, 17 + y))) << "at " << x << "," << y;
    }
  }
  bool textSeen = false;
  // The text starts at column 21; a pixel that differs from the picture in column 21 or 22 shows
  // something is drawn there.
  for (FXint y = 0; y < label->getHeight(); ++y) {
    if (shown->at(3 + 8 + 10, y) != placeColor(11 + 3 + 8 + 10, 17 + y) ||
        shown->at(3 + 8 + 11, y) != placeColor(11 + 3 + 8 + 11, 17 + y)) {
      textSeen = true;
    }
  }
  EXPECT_TRUE(textSeen);
}

// A label two containers below the picture adds up the places on the way.
TEST_F(ThemedWidgets, NestedLabelShowsThePictureAtTheSumOfThePlaces) {
  // Padding 9 left and 4 top inside a frame placed at 11,17 puts the label's offset at 20,21.
  ThemeHorizontalFrame* middle = new ThemeHorizontalFrame(frame, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                          0, 0, 200, 60, 9, 0, 4, 0, 0, 0);
  ThemeLabel* label = new ThemeLabel(middle, "", nullptr, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 40, 20);
  showAndPaint(window);
  EXPECT_EQ(label->getOffsetX(), 11 + 9);
  EXPECT_EQ(label->getOffsetY(), 17 + 4);
  auto shown = readWidget(label);
  // Every fourth pixel both ways keeps the check short.
  for (FXint y = 0; y < 20; y += 4) {
    for (FXint x = 0; x < 40; x += 4) {
      ASSERT_EQ(hexColor(shown->at(x, y)), hexColor(placeColor(20 + x, 21 + y))) << "at " << x << "," << y;
    }
  }
}

TEST_F(ThemedWidgets, LabelWithoutPicturePaintsItsBackgroundColour) {
  FXVerticalFrame* plain = new FXVerticalFrame(window, LAYOUT_FILL);
  plain->setBackColor(FXRGB(12, 34, 56));
  // Under a plain toolkit frame the label gets no back image and shows its parent's colour.
  ThemeLabel* label = new ThemeLabel(plain, "", nullptr, LAYOUT_FIX_WIDTH, 0, 0, 30);
  EXPECT_EQ(label->getBackImage(), nullptr);
  showAndPaint(window);
  auto shown = readWidget(label);
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(FXRGB(12, 34, 56)));
  EXPECT_EQ(hexColor(shown->at(29, label->getHeight() - 1)), hexColor(FXRGB(12, 34, 56)));
}

struct ButtonFixture : public ThemedWidgets {
  void SetUp() override {
    ThemedWidgets::SetUp();
    // The base SetUp may have skipped, and the pictures need the app, so stop before making them.
    if (IsSkipped()) return;
    normal = statePicture(app, FXRGB(10, 200, 10));
    over = statePicture(app, FXRGB(200, 200, 10));
    pressed = statePicture(app, FXRGB(10, 10, 200));
    inactive = statePicture(app, FXRGB(100, 100, 100));
  }
  ThemeButton* makeButton(bool all) {
    // A ThemeButton2 does not take the focus on entry, so entering it changes only its picture.
    ThemeButton* button = new ThemeButton2(frame, "", &target, 9, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                           0, 0, 60, 30);
    if (all) {
      button->setBack(normal.get(), over.get(), pressed.get(), inactive.get());
    } else {
      // With two pictures the button has no pressed or inactive picture; when disabled it falls
      // back to normal.
      button->setBack(normal.get(), over.get());
    }
    return button;
  }
  // The middle pixel and the top-left corner pixel of the button.
  void expectLook(ThemeButton* button, FXColor middle) {
    repaint();
    auto shown = readWidget(button);
    // The middle of the 60 by 30 button shows the state's colour. Its corners are transparent in
    // the picture and show the background at the button's place.
    EXPECT_EQ(hexColor(shown->at(30, 15)), hexColor(middle));
    EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(placeColor(button->getX(), button->getY())));
    EXPECT_EQ(hexColor(shown->at(59, 29)), hexColor(placeColor(button->getX() + 59, button->getY() + 29)));
  }
  std::unique_ptr<ThemeImage> normal, over, pressed, inactive;
  Recorder target;
};

TEST_F(ButtonFixture, ShowsThePictureOfEachState) {
  ThemeButton* button = makeButton(true);
  new ThemeLabel(frame, "x");
  showAndPaint(window);
  // The 20-pixel-wide picture is stretched to the button's 60.
  EXPECT_EQ(button->getBackNormal()->getWidth(), 60);
  expectLook(button, FXRGB(10, 200, 10));
  FXEvent event;
  event.type = SEL_ENTER;
  button->handle(app, FXSEL(SEL_ENTER, 0), &event);
  expectLook(button, FXRGB(200, 200, 10));
  event.type = SEL_LEAVE;
  button->handle(app, FXSEL(SEL_LEAVE, 0), &event);
  expectLook(button, FXRGB(10, 200, 10));
  // Space held shows the pressed picture; its release sends the command.
  FXEvent space = keyEvent(KEY_space, " ");
  // The press and the release of space are both handled. The command goes out only on release, and
  // the normal picture returns.
  EXPECT_EQ(button->handle(app, FXSEL(SEL_KEYPRESS, 0), &space), 1);
  expectLook(button, FXRGB(10, 10, 200));
  EXPECT_EQ(target.count(SEL_COMMAND), 0);
  space.type = SEL_KEYRELEASE;
  EXPECT_EQ(button->handle(app, FXSEL(SEL_KEYRELEASE, 0), &space), 1);
  EXPECT_EQ(target.count(SEL_COMMAND), 1);
  expectLook(button, FXRGB(10, 200, 10));
  button->disable();
  expectLook(button, FXRGB(100, 100, 100));
}

TEST_F(ButtonFixture, DisabledWithoutInactivePictureShowsNormal) {
  ThemeButton* button = makeButton(false);
  button->disable();
  showAndPaint(window);
  expectLook(button, FXRGB(10, 200, 10));
}

TEST_F(ButtonFixture, ClickSendsTheCommandOnRelease) {
  ThemeButton* button = makeButton(false);
  showAndPaint(window);
  FXEvent click;
  click.type = SEL_LEFTBUTTONPRESS;
  // The press returns 0 and the release 1. The release also reaches the target before the command.
  EXPECT_EQ(button->handle(app, FXSEL(SEL_LEFTBUTTONPRESS, 0), &click), 0);
  click.type = SEL_LEFTBUTTONRELEASE;
  EXPECT_EQ(button->handle(app, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &click), 1);
  EXPECT_EQ(target.count(SEL_LEFTBUTTONRELEASE), 1);
  EXPECT_EQ(target.count(SEL_COMMAND), 1);
  button->disable();
  // Once disabled, the release is not handled and no further command goes out.
  EXPECT_EQ(button->handle(app, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &click), 0);
  EXPECT_EQ(target.count(SEL_COMMAND), 1);
}

TEST_F(ButtonFixture, SecondSetBackAndLateIconsStopTheProgram) {
  ThemeButton* button = makeButton(false);
  // setBack may run only once per button: a second call stops the program with this message.
  EXPECT_DEATH(button->setBack(normal.get()), "ThemeButton::setBack un seul setBack possible");
  auto icon = halfIcon(app);
  // setIcon2 after setBack also stops the program.
  EXPECT_DEATH(button->setIcon2(icon.get()), "ThemeButton::setIcon2 doit être avant setBack");
}

TEST_F(ThemedWidgets, OnlyThemeButtonTakesTheFocusOnEntry) {
  ThemeButton* focusing = new ThemeButton(frame, "Suivant");
  ThemeButton2* keeping = new ThemeButton2(frame, "Colonne");
  showAndPaint(window);
  activate(window);
  FXEvent event;
  event.type = SEL_ENTER;
  keeping->handle(app, FXSEL(SEL_ENTER, 0), &event);
  EXPECT_FALSE(keeping->hasFocus());
  focusing->handle(app, FXSEL(SEL_ENTER, 0), &event);
  EXPECT_TRUE(focusing->hasFocus());
  // The focused button reports the button kind and takes its text colour from the scheme.
  EXPECT_EQ(themeKind(focusing), KIND_BUTTON);
  EXPECT_EQ(focusing->getTextColor(), currentScheme->buttonTextColor);
}

TEST_F(ThemedWidgets, StartButtonSendsOnReturnWithoutPressing) {
  Recorder target;
  auto icon = halfIcon(app);
  ButtonStart* start = new ButtonStart(frame, "Démarrer", icon.get(), &target, 2);
  showAndPaint(window);
  FXEvent enter = keyEvent(KEY_Return, "\r");
  // Return is handled at once: one command, the button back in the up state, and it did not become
  // default.
  EXPECT_EQ(start->handle(app, FXSEL(SEL_KEYPRESS, 0), &enter), 1);
  EXPECT_EQ(target.count(SEL_COMMAND), 1);
  EXPECT_EQ(start->getState(), static_cast<FXuint>(STATE_UP));
  EXPECT_FALSE(start->isDefault());
}

TEST_F(ThemedWidgets, ImageFramePassesTheWheelToItsTarget) {
  Recorder target;
  ThemeImageFrame* image = new ThemeImageFrame(frame, nullptr, &target, 5);
  // The image is expected to be justified to the top.
  EXPECT_TRUE(image->getJustify() & JUSTIFY_TOP);
  FXEvent wheel;
  wheel.type = SEL_MOUSEWHEEL;
  // Like every toolkit frame it starts disabled.
  image->handle(app, FXSEL(SEL_MOUSEWHEEL, 0), &wheel);
  // While disabled the wheel does not reach the target; after enable one message does, and after
  // disable none again.
  EXPECT_EQ(target.count(SEL_MOUSEWHEEL), 0);
  image->enable();
  wheel.type = SEL_MOUSEWHEEL;
  image->handle(app, FXSEL(SEL_MOUSEWHEEL, 0), &wheel);
  EXPECT_EQ(target.count(SEL_MOUSEWHEEL), 1);
  image->disable();
  image->handle(app, FXSEL(SEL_MOUSEWHEEL, 0), &wheel);
  EXPECT_EQ(target.count(SEL_MOUSEWHEEL), 1);
}

// The rounded frame's outer corner pixels take the picture's colours under
// them, the next ones the blend of those with the frame colour.
TEST_F(ThemedWidgets, TextFieldFrameBlendsIntoThePictureBehindIt) {
  // A 10-column field 80 wide with a sunken thick frame and padding 2.
  ThemeTextField* field = new ThemeTextField(frame, 10, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FIX_WIDTH,
                                             0, 0, 80, 0, 2, 2, 2, 2);
  showAndPaint(window);
  const FXint fx = field->getX(), fy = field->getY();
  // r and d are the last column and row.
  const FXint r = field->getWidth() - 1, d = field->getHeight() - 1;
  ASSERT_EQ(fx, 11);
  // The corner colours the field keeps are the picture's colours under its outer corners.
  EXPECT_EQ(field->getCornerColor(CORNER_TOPLEFT), placeColor(fx, fy));
  EXPECT_EQ(field->getCornerColor(CORNER_BOTTOMRIGHT), placeColor(fx + r, fy + d));
  auto shown = readWidget(field);
  const FXColor frameColor = standardScheme.frameColor;
  const FXColor white = standardScheme.appBackColor;
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(placeColor(fx, fy)));
  EXPECT_EQ(hexColor(shown->at(r, 0)), hexColor(placeColor(fx + r, fy)));
  EXPECT_EQ(hexColor(shown->at(0, d)), hexColor(placeColor(fx, fy + d)));
  EXPECT_EQ(hexColor(shown->at(r, d)), hexColor(placeColor(fx + r, fy + d)));
  // Next to an outer corner is the blend of the picture and the frame colour. Two pixels in along
  // an edge, and at (1,1), the frame colour is pure. The inner corner (2,1) blends white with it,
  // and at (3,2) the field's white shows.
  EXPECT_EQ(hexColor(shown->at(1, 0)), hexColor(blendColor(placeColor(fx, fy), frameColor)));
  EXPECT_EQ(hexColor(shown->at(r, d - 1)), hexColor(blendColor(placeColor(fx + r, fy + d), frameColor)));
  EXPECT_EQ(hexColor(shown->at(2, 0)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(0, 2)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(1, 1)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(2, 1)), hexColor(blendColor(white, frameColor)));
  EXPECT_EQ(hexColor(shown->at(r - 1, d - 2)), hexColor(blendColor(white, frameColor)));
  EXPECT_EQ(hexColor(shown->at(3, 2)), hexColor(white));

  field->disable();
  repaint();
  auto disabled = readWidget(field);
  // Disabled, the frame takes inactiveColor and the inside inactiveBackColor.
  EXPECT_EQ(hexColor(disabled->at(2, 0)), hexColor(standardScheme.inactiveColor));
  EXPECT_EQ(hexColor(disabled->at(3, 2)), hexColor(standardScheme.inactiveBackColor));
}

TEST_F(ThemedWidgets, TextFieldWithoutFrameOptionPaintsNoFrame) {
  ThemeTextField* field = new ThemeTextField(frame, 10, nullptr, 0, LAYOUT_FIX_WIDTH, 0, 0, 80);
  showAndPaint(window);
  auto shown = readWidget(field);
  const FXColor white = standardScheme.appBackColor;
  // With no frame option even the corner pixel is the field's background.
  EXPECT_EQ(hexColor(shown->at(2, 0)), hexColor(white));
  EXPECT_EQ(hexColor(shown->at(0, 5)), hexColor(white));
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(white));
}

}  // namespace
