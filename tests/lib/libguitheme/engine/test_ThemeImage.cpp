/*
 * Exercises ThemeImage, an image whose pixels come with horizontal and vertical marks read from a
 * file name. decode fills the marks, and stretch uses them to resample only the bands between mark
 * pairs, refusing any request the marks do not support. The transforms are checked on small
 * hand-worked pictures, including the marks they carry along. The tests also cover the tree links
 * between images, copying by assignment, streaming and registration with the toolkit. Each fixture
 * test sends the diagnostic log to its own temporary file, so tests can assert what was, or was
 * not, logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/TempDir.h"
#include "common/gui/HeadlessApp.h"
#include "common/gui/ThemeImageTestKit.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "support/Log.h"

using namespace FX;

namespace {

using Marks = std::vector<FXint>;

// Each test starts with an empty diagnostic log of its own.
class ThemeImageTest : public testing::Test {
protected:
  TempDir dir;
  // TearDown resets the log path set here; it runs before dir is destroyed.
  void SetUp() override { setLogPath(dir.file("log.txt").c_str()); }
  void TearDown() override { setLogPath(""); }
  std::string log() { return readFile(dir.file("log.txt")); }
  // Every fixture test uses the same headless application.
  FXApp* app() { return headlessApp(); }
};

// ---------------------------------------------------------------- decode

struct DecodeCase {
  const char* name;
  FXint width, height;
  Marks hmark, vmark;
  // Each expected mark list ends with the image's width or height, which decode appends after the
  // marks it read.
  const char* logged;  // expected log text, or "" for none
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
  return os << c.name << " on " << c.width << "x" << c.height;
}

class Decode : public ThemeImageTest, public testing::WithParamInterface<DecodeCase> {};

// decode is given only a name; the image's size comes from the constructor. It sets the minimum
// sizes to that size.
TEST_P(Decode, ReadsMarksFromTheMiddleSegments) {
  const DecodeCase& c = GetParam();
  ThemeImage image(app(), nullptr, IMAGE_OWNED, c.width, c.height);
  image.decode(c.name);
  EXPECT_EQ(image.getHMarks(), c.hmark);
  EXPECT_EQ(image.getVMarks(), c.vmark);
  EXPECT_EQ(image.getMinWidth(), c.width);
  EXPECT_EQ(image.getMinHeight(), c.height);
  if (*c.logged) {
    EXPECT_NE(log().find(c.logged), std::string::npos) << log();
  } else {
    EXPECT_EQ(log(), "");
  }
}

// Read from the cases: only segments between the first and last dot-separated segment count, and
// only with an upper-case H or V. The number is read up to the first non-digit, with no digits
// giving 0 ("Hab", "V") and a minus sign allowed. Marks keep their order and are not sorted. Empty
// segments are skipped. A mark above the size is kept but logged as an overrun, while one equal to
// the size is not.
INSTANTIATE_TEST_SUITE_P(Names, Decode, testing::Values(
    DecodeCase{"bouton.H15.H65.V18.V25.V40.V46.png", 100, 60, {15, 65, 100}, {18, 25, 40, 46, 60}, ""},
    DecodeCase{"line_vertical.V5.V105.png", 12, 110, {12}, {5, 105, 110}, ""},
    DecodeCase{"accueil.H10.H20.H980.H990.V10.V20.jpg", 1000, 40, {10, 20, 980, 990, 1000}, {10, 20, 40}, ""},
    DecodeCase{"titre_vente.H20.H80.jpg", 100, 30, {20, 80, 100}, {30}, ""},
    DecodeCase{"bouton", 100, 60, {100}, {60}, ""},
    DecodeCase{"bouton.png", 100, 60, {100}, {60}, ""},
    DecodeCase{"H40.png", 100, 60, {100}, {60}, ""},
    DecodeCase{"x.h10.H20.png", 100, 60, {20, 100}, {60}, ""},
    DecodeCase{"x.H300.png", 100, 60, {300, 100}, {60}, "ThemeImage::decode : File name incorrect (horizontal overrun)"},
    DecodeCase{"x.V61.png", 100, 60, {100}, {61, 60}, "ThemeImage::decode : File name incorrect (vertical overrun)"},
    DecodeCase{"x.H100.V60.png", 100, 60, {100, 100}, {60, 60}, ""},
    DecodeCase{"x..H5.png", 100, 60, {5, 100}, {60}, ""},
    DecodeCase{"x.Hab.V.H7x.png", 100, 60, {0, 7, 100}, {0, 60}, ""},
    DecodeCase{"x.H-5.png", 100, 60, {-5, 100}, {60}, ""},
    DecodeCase{"V12.H3.V4", 100, 60, {3, 100}, {60}, ""}));

// --------------------------------------------------------------- stretch

// The column of the source band that destination column j of a band
// resampled from s to d columns shows: the centre of j, stepped in 16.16
// fixed point (which rounds an exact half-way centre down).
FXint nearest(FXint j, FXint s, FXint d) {
  // With s = 50 and d = 150 the step is 21845, so j = 0, 1 and 2 fall in source column 0 and j = 3
  // in column 1: each source column shows three times. The 64-bit step keeps s * 65536 from
  // overflowing.
  const long long step = (static_cast<long long>(s) * 65536) / d;
  return static_cast<FXint>((j * step + step / 2) / 65536);
}

class Stretch : public ThemeImageTest {
protected:
  // Columns 15-64 form the one stretchable band; rows 18-24 and 40-45 are the two stretchable row
  // bands. Everything else stays fixed.
  std::unique_ptr<ThemeImage> button() {
    auto image = patternImage(app(), 100, 60);
    image->decode("bouton.H15.H65.V18.V25.V40.V46.png");
    return image;
  }
};

// The fixed columns are 15 + 35 = 50, so at 200 the band takes 150 and the marks become {15, 165,
// 200}.
TEST_F(Stretch, WidensTheOneBandAndBringsItBack) {
  auto image = button();
  image->stretch(200, 60);
  ASSERT_EQ(image->getWidth(), 200);
  EXPECT_EQ(image->getHMarks(), (Marks{15, 165, 200}));
  EXPECT_EQ(image->getVMarks(), (Marks{18, 25, 40, 46, 60}));
  for (FXint j = 0; j < 60; ++j) {
    for (FXint i = 0; i < 15; ++i) ASSERT_EQ(image->getPixel(i, j), sourcePixel(i, j));
    // The band is resampled from its 50 source columns with the nearest-centre rule above.
    for (FXint i = 0; i < 150; ++i) ASSERT_EQ(image->getPixel(15 + i, j), sourcePixel(15 + nearest(i, 50, 150), j));
    for (FXint i = 0; i < 35; ++i) ASSERT_EQ(image->getPixel(165 + i, j), sourcePixel(65 + i, j));
  }
  // Shrinking to 120 leaves the band 70 columns. The band's own pixels are not checked here, only
  // the fixed columns and the minimum width, which keeps the decoded 100.
  image->stretch(120, 60);
  ASSERT_EQ(image->getWidth(), 120);
  EXPECT_EQ(image->getHMarks(), (Marks{15, 85, 120}));
  EXPECT_EQ(image->getMinWidth(), 100);
  for (FXint j = 0; j < 60; ++j) {
    for (FXint i = 0; i < 15; ++i) ASSERT_EQ(image->getPixel(i, j), sourcePixel(i, j));
    for (FXint i = 0; i < 35; ++i) ASSERT_EQ(image->getPixel(85 + i, j), sourcePixel(65 + i, j));
  }
}

TEST_F(Stretch, GivesTheRoundingLossToTheLastStretchableBand) {
  auto image = button();
  // fixed rows 18 + 15 + 14 = 47; factor 53/13; band 1: trunc(7 * 4.0769) = 28;
  // band 3 takes 100 - (18 + 28 + 15) - 14 = 25.
  image->stretch(100, 100);
  ASSERT_EQ(image->getHeight(), 100);
  // The marks add up band by band: 18, 18 + 28 = 46, 46 + 15 = 61, 61 + 25 = 86, 86 + 14 = 100.
  EXPECT_EQ(image->getVMarks(), (Marks{18, 46, 61, 86, 100}));
  for (FXint i = 0; i < 100; ++i) {
    for (FXint j = 0; j < 18; ++j) ASSERT_EQ(image->getPixel(i, j), sourcePixel(i, j));
    for (FXint j = 0; j < 28; ++j) ASSERT_EQ(image->getPixel(i, 18 + j), sourcePixel(i, 18 + nearest(j, 7, 28)));
    for (FXint j = 0; j < 15; ++j) ASSERT_EQ(image->getPixel(i, 46 + j), sourcePixel(i, 25 + j));
    for (FXint j = 0; j < 25; ++j) ASSERT_EQ(image->getPixel(i, 61 + j), sourcePixel(i, 40 + nearest(j, 6, 25)));
    for (FXint j = 0; j < 14; ++j) ASSERT_EQ(image->getPixel(i, 86 + j), sourcePixel(i, 46 + j));
  }
}

// A width below the decoded minimum refuses the whole request, so the valid height of 200 is not
// applied either.
TEST_F(Stretch, BelowTheDecodedSizeChangesNothing) {
  auto image = button();
  const auto before = pixelsOf(*image);
  image->stretch(90, 60);
  image->stretch(99, 200);  // the height alone would have been valid
  EXPECT_EQ(image->getWidth(), 100);
  EXPECT_EQ(image->getHeight(), 60);
  EXPECT_EQ(image->getHMarks(), (Marks{15, 65, 100}));
  EXPECT_EQ(pixelsOf(*image), before);
}

// An image that was never decoded keeps its size whatever is asked.
TEST_F(Stretch, UndecodedImageNeverStretches) {
  auto image = patternImage(app(), 10, 10);
  image->stretch(40, 40);
  EXPECT_EQ(image->getWidth(), 10);
  EXPECT_EQ(image->getHeight(), 10);
}

// A single H mark makes no band, so the width stays 30. The V pair 5, 10 makes rows 5-9 a band of
// 40 - 15 = 25 rows, giving the marks {5, 30, 40}.
TEST_F(Stretch, OneMarkKeepsTheWidthButTwoRowMarksStretch) {
  auto image = patternImage(app(), 30, 20);
  image->decode("x.H10.V5.V10.png");
  image->stretch(60, 40);
  EXPECT_EQ(image->getWidth(), 30);
  EXPECT_EQ(image->getHeight(), 40);
  EXPECT_EQ(image->getHMarks(), (Marks{10, 30}));
  EXPECT_EQ(image->getVMarks(), (Marks{5, 30, 40}));
}

// A direction that cannot stretch drops out before the smallest size is
// checked: its target is its own size, so a request below the minimum there
// still stretches the other direction.
TEST_F(Stretch, FixedDirectionDropsOutBeforeTheMinimumCheck) {
  auto image = patternImage(app(), 30, 20);
  image->decode("x.H10.V5.V10.png");
  image->stretch(29, 40);
  ASSERT_EQ(image->getWidth(), 30);
  ASSERT_EQ(image->getHeight(), 40);
  EXPECT_EQ(image->getHMarks(), (Marks{10, 30}));
  EXPECT_EQ(image->getVMarks(), (Marks{5, 30, 40}));
  // Rows 0-4 and 10-19 are fixed; band 1 (rows 5-9) takes 40 - 5 - 10 = 25
  // rows, step 5 * 65536 / 25 = 13107, so each of its rows shows five times.
  const FXint sourceRow[40] = {0,  1,  2,  3,  4,  5,  5,  5,  5,  5,  6,  6,  6,  6,
                               6,  7,  7,  7,  7,  7,  8,  8,  8,  8,  8,  9,  9,  9,
                               9,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (FXint j = 0; j < 40; ++j) {
    for (FXint i = 0; i < 30; ++i) ASSERT_EQ(image->getPixel(i, j), sourcePixel(i, sourceRow[j])) << i << "," << j;
  }
}

// The image was built on the caller's buffer with IMAGE_KEEP. Stretching moves it to a buffer of
// its own, marked IMAGE_OWNED, and leaves the caller's pixels untouched.
TEST_F(Stretch, SharedPixelsStayTheOwners) {
  std::vector<FXColor> master(20 * 10, FXRGBA(1, 2, 3, 255));
  ThemeImage image(app(), master.data(), IMAGE_KEEP, 20, 10);
  image.decode("x.H5.H10.png");
  image.stretch(40, 10);
  EXPECT_EQ(image.getWidth(), 40);
  EXPECT_NE(image.getData(), master.data());
  EXPECT_TRUE(image.getOptions() & IMAGE_OWNED);
  EXPECT_EQ(master, std::vector<FXColor>(20 * 10, FXRGBA(1, 2, 3, 255)));
}

// Marks that do not describe the pixels never make stretch read or write
// outside a buffer: such a direction keeps its size, and a stretch that
// would give a band a negative length is refused as a whole.
struct UnsafeCase {
  const char* name;
  FXint grow;         // first request, width
  FXint shrink;       // second request, width
  FXint grownWidth;   // width after the first request
  FXint finalWidth;   // width after the second
};

std::ostream& operator<<(std::ostream& os, const UnsafeCase& c) {
  return os << c.name << " to " << c.grow << " then " << c.shrink;
}

class UnsafeMarks : public ThemeImageTest, public testing::WithParamInterface<UnsafeCase> {};

// The height request of 30 is never honoured because the names carry no V mark. Whatever happens,
// the last mark of each direction must equal the image's size.
TEST_P(UnsafeMarks, StayInsideTheBuffers) {
  const UnsafeCase& c = GetParam();
  auto image = patternImage(app(), 100, 20);
  image->decode(c.name);
  image->stretch(c.grow, 30);
  EXPECT_EQ(image->getWidth(), c.grownWidth);
  image->stretch(c.shrink, 20);
  EXPECT_EQ(image->getWidth(), c.finalWidth);
  EXPECT_EQ(image->getHMarks().back(), image->getWidth());
  EXPECT_EQ(image->getVMarks().back(), image->getHeight());
}

// The last three cases are grown first, so the shrink request has something to shrink. In the H90
// case, shrinking back to 100 is refused and the width stays 300.
INSTANTIATE_TEST_SUITE_P(Marks, UnsafeMarks, testing::Values(
    UnsafeCase{"x.H300.H310.png", 150, 100, 100, 100},    // marks past the image
    UnsafeCase{"x.H10.H300.png", 150, 100, 100, 100},     // closing mark past the image
    UnsafeCase{"x.H10.png", 150, 100, 100, 100},          // one mark
    UnsafeCase{"x.H50.H20.png", 150, 100, 100, 100},      // marks out of order
    UnsafeCase{"x.H-5.H20.png", 150, 100, 100, 100},      // negative mark
    UnsafeCase{"x.H10.H20.H30.png", 150, 100, 150, 100},  // odd count: band n-2 absorbs
    UnsafeCase{"x.H10.H20.H90.png", 300, 100, 300, 300},  // shrinking would make a band negative
    UnsafeCase{"x.H10.H10.png", 150, 100, 150, 100},      // equal marks: an empty band
    UnsafeCase{"x.H0.H0.H100.H100.png", 150, 120, 150, 120}));

// The band between the two equal marks at 10 has no source columns. Stretched to 10 + 50 = 60, its
// 50 columns are zero, while the fixed columns 60-149 show source columns 10-99.
TEST_F(Stretch, EmptyStretchedBandIsTransparent) {
  auto image = patternImage(app(), 100, 4);
  image->decode("x.H10.H10.png");
  image->stretch(150, 4);
  EXPECT_EQ(image->getHMarks(), (Marks{10, 60, 150}));
  for (FXint j = 0; j < 4; ++j) {
    for (FXint i = 0; i < 10; ++i) EXPECT_EQ(image->getPixel(i, j), sourcePixel(i, j));
    for (FXint i = 10; i < 60; ++i) EXPECT_EQ(image->getPixel(i, j), 0u);
    for (FXint i = 60; i < 150; ++i) EXPECT_EQ(image->getPixel(i, j), sourcePixel(i - 50, j));
  }
}

// Cropping to 80 leaves the last H mark at 100, so the marks no longer end on the width.
TEST_F(Stretch, MarksThatNoLongerEndOnTheSizeStopStretching) {
  auto image = button();
  image->crop(0, 0, 80, 60);
  image->stretch(200, 60);
  EXPECT_EQ(image->getWidth(), 80);  // 80 < minWidth 100 as well
  // The width's target is then its own 80, below the minimum: the rows,
  // whose marks still hold, do not stretch either.
  image->stretch(200, 100);
  EXPECT_EQ(image->getHeight(), 60);
  auto turned = button();
  // Turned to 60 x 100, neither mark list ends on its new size any more, so nothing stretches.
  turned->rotate(90);
  turned->stretch(200, 200);
  EXPECT_EQ(turned->getWidth(), 60);
  EXPECT_EQ(turned->getHeight(), 100);
  auto sheared = button();
  // The shear widens the image to 102 columns, which breaks the H marks but leaves the rows
  // matching theirs.
  sheared->xshear(512, 0);
  sheared->stretch(300, 100);
  EXPECT_EQ(sheared->getWidth(), 102);
  EXPECT_EQ(sheared->getHeight(), 100);  // rows still match their marks
}

// ------------------------------------------------------------ tree links

TEST_F(ThemeImageTest, TreeLinksFollowSetParent) {
  ThemeImage root(app()), a(app()), b(app()), c(app());
  a.setParent(&root);
  b.setParent(&root);
  c.setParent(&root);
  EXPECT_EQ(root.getFirst(), &a);
  EXPECT_EQ(root.getLast(), &c);
  EXPECT_EQ(a.getNext(), &b);
  EXPECT_EQ(c.getPrev(), &b);
  b.setParent(&a);
  EXPECT_EQ(a.getNext(), &c);
  EXPECT_EQ(c.getPrev(), &a);
  EXPECT_EQ(a.getFirst(), &b);
  EXPECT_EQ(a.getLast(), &b);
  EXPECT_EQ(b.getParent(), &a);
  EXPECT_EQ(b.getNext(), nullptr);
  EXPECT_EQ(b.getPrev(), nullptr);
  EXPECT_EQ(log(), "");
  a.setParent(&c);  // a has a child: logged, the child stays with it
  EXPECT_NE(log().find("ThemeImage::setParent avec fils : pas prévu"), std::string::npos);
  EXPECT_EQ(root.getFirst(), &c);
  EXPECT_EQ(root.getLast(), &c);
  EXPECT_EQ(c.getFirst(), &a);
  EXPECT_EQ(a.getFirst(), &b);
  c.setParent(nullptr);
  EXPECT_EQ(c.getParent(), nullptr);
  EXPECT_EQ(root.getFirst(), nullptr);
  EXPECT_EQ(root.getLast(), nullptr);
}

// Deleting middle splices its children, in their order, into its place among root's children; the
// chain is checked both forwards and backwards. Children of a deleted image that has no parent
// become roots with no siblings.
TEST_F(ThemeImageTest, DeletingAnImageHandsItsChildrenToItsParent) {
  ThemeImage root(app()), before(app()), after(app());
  auto middle = std::make_unique<ThemeImage>(app());
  ThemeImage k1(app()), k2(app());
  before.setParent(&root);
  middle->setParent(&root);
  after.setParent(&root);
  k1.setParent(middle.get());
  k2.setParent(middle.get());
  middle.reset();
  EXPECT_EQ(k1.getParent(), &root);
  EXPECT_EQ(k2.getParent(), &root);
  std::vector<ThemeImage*> chain;
  for (ThemeImage* i = root.getFirst(); i; i = i->getNext()) chain.push_back(i);
  EXPECT_EQ(chain, (std::vector<ThemeImage*>{&before, &k1, &k2, &after}));
  std::vector<ThemeImage*> back;
  for (ThemeImage* i = root.getLast(); i; i = i->getPrev()) back.push_back(i);
  EXPECT_EQ(back, (std::vector<ThemeImage*>{&after, &k2, &k1, &before}));
  // A deleted root leaves roots behind.
  auto top = std::make_unique<ThemeImage>(app());
  ThemeImage orphan(app());
  orphan.setParent(top.get());
  top.reset();
  EXPECT_EQ(orphan.getParent(), nullptr);
  EXPECT_EQ(orphan.getNext(), nullptr);
  EXPECT_EQ(orphan.getPrev(), nullptr);
}

// Negative positions are clamped to 0 on set.
TEST_F(ThemeImageTest, PositionsAreNeverNegative) {
  ThemeImage image(app());
  image.setX(-5);
  image.setY(-7);
  EXPECT_EQ(image.getX(), 0);
  EXPECT_EQ(image.getY(), 0);
  image.setX(12);
  image.setY(3);
  EXPECT_EQ(image.getX(), 12);
  EXPECT_EQ(image.getY(), 3);
  image.setBackColor(FXRGB(1, 2, 3));
  EXPECT_EQ(image.getBackColor(), FXRGB(1, 2, 3));
}

TEST(ThemeImageDeath, AnImageCannotBecomeItsOwnAncestor) {
  // The threadsafe style re-runs the test binary for the death statement, which is safer once a
  // GUI application exists in the process.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  auto loop = [] {
    ThemeImage a(headlessApp());
    ThemeImage b(headlessApp());
    b.setParent(&a);
    a.setParent(&b);
  };
  // Making two images each other's parent aborts with a message containing "own ancestor".
  EXPECT_DEATH(loop(), "own ancestor");
}

// Read from the expected text: pointers are lowercase hex with no prefix, a null link prints as 0,
// and each depth level adds two spaces. Children also show their position and size. The total
// counts every image below the root.
TEST_F(ThemeImageTest, DumpTreePrintsDepthFirstWithIndent) {
  ThemeImage root(app(), nullptr, 0, 30, 20), a(app(), nullptr, 0, 10, 5), b(app(), nullptr, 0, 4, 3);
  a.setParent(&root);
  b.setParent(&a);
  a.setX(2);
  a.setY(3);
  auto hex = [](const void* p) {
    char text[32];
    // Builds the pointer text in the form the expected dump uses.
    snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return std::string(text);
  };
  std::string expected = "Image tree " + hex(&root) + ", (30,20)\n" +
                         "  Child " + hex(&a) + " : parent " + hex(&root) + ", next 0, prev 0, first " + hex(&b) +
                         ", last " + hex(&b) + ", (2,3) (10,5)\n" +
                         "    Child " + hex(&b) + " : parent " + hex(&a) + ", next 0, prev 0, first 0, last 0, (0,0) (4,3)\n" +
                         "Total 2 items\n";
  testing::internal::CaptureStdout();
  root.dumpTree();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
  root.decode("r.H1.H2.V5.png");
  testing::internal::CaptureStdout();
  root.dumpMarks();
  // Each mark list is printed with its closing size, and every value is followed by a comma.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hmark 1,2,30,\nvmark 5,20,\n");
}

// ------------------------------------------------------------- operator=

TEST_F(ThemeImageTest, CopyFromAnImageWithoutPixelsTakesSizeAndMarksOnly) {
  // The source has a size but no pixels.
  ThemeImage source(app(), nullptr, 0, 100, 60);
  source.decode("bouton.H15.H65.V18.V25.V40.V46.png");
  auto target = patternImage(app(), 3, 3);
  target->setX(4);
  target->setBackColor(FXRGB(9, 9, 9));
  *target = source;
  EXPECT_EQ(target->getData(), nullptr);
  EXPECT_FALSE(target->getOptions() & IMAGE_OWNED);
  EXPECT_TRUE(target->getOptions() & IMAGE_KEEP);
  EXPECT_EQ(target->getWidth(), 100);
  EXPECT_EQ(target->getHeight(), 60);
  EXPECT_EQ(target->getHMarks(), (Marks{15, 65, 100}));
  EXPECT_EQ(target->getVMarks(), (Marks{18, 25, 40, 46, 60}));
  EXPECT_EQ(target->getMinWidth(), 100);
  EXPECT_EQ(target->getMinHeight(), 60);
  EXPECT_EQ(target->getX(), 4);
  EXPECT_EQ(target->getBackColor(), FXRGB(9, 9, 9));
}

TEST_F(ThemeImageTest, CopyFromAnImageWithPixelsOwnsItsCopy) {
  auto source = patternImage(app(), 7, 5);
  source->decode("a.V1.V2.png");
  ThemeImage target(app(), nullptr, 0x61, 1, 1);
  // A source with pixels gives the target its own owned copy of them.
  target = *source;
  ASSERT_NE(target.getData(), nullptr);
  EXPECT_NE(target.getData(), source->getData());
  EXPECT_TRUE(target.getOptions() & IMAGE_OWNED);
  EXPECT_EQ(pixelsOf(target), pixelsOf(*source));
  EXPECT_EQ(target.getVMarks(), (Marks{1, 2, 5}));
  // Stretching the copy leaves the source's height at 5, so the two images share no marks or
  // pixels.
  target.stretch(7, 10);
  EXPECT_EQ(source->getHeight(), 5);
}

// ----------------------------------------------------------------- scale

TEST_F(ThemeImageTest, ScaleResamplesTheMarks) {
  auto image = patternImage(app(), 100, 60);
  image->decode("bouton.H15.H65.V18.V25.V40.V46.png");
  // Marks scale with the size and truncate: 15 becomes 7 and 65 becomes 32 (from 7.5 and 32.5),
  // while 18, 25, 40 and 46 become 9, 12, 20 and 23. The minimum sizes follow the new size.
  image->scale(50, 30);
  EXPECT_EQ(image->getWidth(), 50);
  EXPECT_EQ(image->getHeight(), 30);
  EXPECT_EQ(image->getHMarks(), (Marks{7, 32, 50}));
  EXPECT_EQ(image->getVMarks(), (Marks{9, 12, 20, 23, 30}));
  EXPECT_EQ(image->getMinWidth(), 50);
  EXPECT_EQ(image->getMinHeight(), 30);
}

// Weighted means worked by hand: linear light is 196965 * (v/255)^2.2 and
// back is 255 * (x/196965)^(1/2.2), truncated; alpha is averaged as is.
FXuchar gammaMean(std::initializer_list<std::pair<double, FXuchar>> parts) {
  double x = 0, total = 0;
  for (auto& p : parts) {
    // Each byte is turned into integer linear light, rounded, and weighted.
    x += p.first * std::floor(196965 * std::pow(p.second / 255.0, 2.2) + 0.5);
    total += p.first;
  }
  // The weighted mean is truncated before being turned back and truncated again.
  return static_cast<FXuchar>(255 * std::pow(std::floor(x / total) / 196965, 1 / 2.2));
}

TEST_F(ThemeImageTest, ScaleAveragesInLinearLight) {
  ThemeImage image(app(), nullptr, IMAGE_OWNED, 2, 1);
  image.setPixel(0, 0, FXRGBA(0, 255, 60, 0));
  image.setPixel(1, 0, FXRGBA(255, 255, 200, 255));
  image.scale(1, 1);
  const FXColor p = image.getPixel(0, 0);
  // The two reds are 0 and 196965 in linear light, so the mean is half the full value.
  EXPECT_EQ(FXREDVAL(p), 186);  // 255 * 0.5^(1/2.2) = 186.4
  EXPECT_EQ(FXGREENVAL(p), 255);
  EXPECT_NEAR(FXBLUEVAL(p), gammaMean({{1, 60}, {1, 200}}), 1);
  // Alpha is a plain mean, (0 + 255) / 2 = 127, and it does not weight the colours.
  EXPECT_EQ(FXALPHAVAL(p), 127);

  // Three columns into two: weights 2,1 and 1,2 out of 3.
  ThemeImage three(app(), nullptr, IMAGE_OWNED, 3, 1);
  three.setPixel(0, 0, FXRGBA(0, 0, 0, 255));
  three.setPixel(1, 0, FXRGBA(0, 0, 0, 0));
  three.setPixel(2, 0, FXRGBA(255, 0, 0, 0));
  three.scale(2, 1);
  // Output pixel 0 takes two thirds of source pixel 0 and one third of pixel 1, so alpha is (2 *
  // 255 + 0) / 3 = 170.
  EXPECT_EQ(FXALPHAVAL(three.getPixel(0, 0)), 170);
  EXPECT_EQ(FXALPHAVAL(three.getPixel(1, 0)), 0);
  // Colour is averaged apart from alpha, so output pixel 1 is red 212 even though both its sources
  // have alpha 0.
  EXPECT_EQ(FXREDVAL(three.getPixel(1, 0)), 212);  // 255 * (2/3)^(1/2.2) = 212.8
  EXPECT_EQ(FXREDVAL(three.getPixel(0, 0)), 0);
}

TEST_F(ThemeImageTest, ScaleKeepsAPlainColourExactly) {
  // The round trip through linear light must return each of these byte values unchanged in every
  // channel.
  for (FXuint v : {0u, 1u, 2u, 17u, 128u, 200u, 254u, 255u}) {
    auto image = plainImage(app(), 37, 23, FXRGBA(v, 255 - v, v / 2, v));
    image->scale(11, 50);
    for (FXColor p : pixelsOf(*image)) ASSERT_EQ(p, FXRGBA(v, 255 - v, v / 2, v)) << v;
  }
}

TEST_F(ThemeImageTest, ScaleClampsAndScalePixelsClampsToo) {
  auto image = patternImage(app(), 4, 4);
  // A size below 1 becomes 1, in scale and in scalePixels alike.
  image->scale(0, -3);
  EXPECT_EQ(image->getWidth(), 1);
  EXPECT_EQ(image->getHeight(), 1);
  auto other = patternImage(app(), 4, 4);
  other->scalePixels(-1, 0);
  EXPECT_EQ(other->getWidth(), 1);
  EXPECT_EQ(other->getHeight(), 1);
  // An image without pixels ignores scalePixels, but scale still sets its size.
  ThemeImage empty(app(), nullptr, 0, 4, 4);
  empty.scalePixels(8, 8);
  EXPECT_EQ(empty.getWidth(), 4);
  empty.scale(8, 9);
  EXPECT_EQ(empty.getWidth(), 8);
  EXPECT_EQ(empty.getHeight(), 9);
  auto big = patternImage(app(), 10, 4);
  // scaleBy multiplies both sides: 10 x 4 becomes 25 x 10.
  big->scaleBy(2.5f);
  EXPECT_EQ(big->getWidth(), 25);
  EXPECT_EQ(big->getHeight(), 10);
}

struct AdjustCase {
  FXint width, height, w, h, expectW, expectH;
};

std::ostream& operator<<(std::ostream& os, const AdjustCase& c) {
  return os << c.width << "x" << c.height << " into " << c.w << "x" << c.h;
}

class AdjustTo : public ThemeImageTest, public testing::WithParamInterface<AdjustCase> {};

TEST_P(AdjustTo, FitsKeepingTheRatio) {
  const AdjustCase& c = GetParam();
  auto image = plainImage(app(), c.width, c.height, FXRGBA(1, 2, 3, 4));
  image->adjustTo(c.w, c.h);
  EXPECT_EQ(image->getWidth(), c.expectW);
  EXPECT_EQ(image->getHeight(), c.expectH);
}

// Each image fits inside the box keeping its ratio, and the side that limits the fit decides. 300
// x 100 into 100 x 50 gives 100 x 33, truncated. The last case leaves 30 x 30 unchanged when asked
// for 1 x 50.
INSTANTIATE_TEST_SUITE_P(Examples, AdjustTo, testing::Values(
    AdjustCase{200, 200, 100, 50, 50, 50}, AdjustCase{200, 100, 100, 50, 100, 50},
    AdjustCase{300, 100, 100, 50, 100, 33}, AdjustCase{30, 30, 30, 30, 30, 30},
    AdjustCase{30, 30, 1, 50, 30, 30}));

// -------------------------------------------------- fills and transforms

TEST_F(ThemeImageTest, FadeApproximatesTheDivisionBy255) {
  auto image = plainImage(app(), 2, 1, 0);
  image->setPixel(0, 0, 0xFFFFFFFF);
  image->setPixel(1, 0, 0x00000000);
  // The pixel gets weight f and the colour 255 - f, and the sum is shifted by 8 rather than
  // divided by 255. A full-weight 255 therefore comes out as 254.
  image->fade(FXRGBA(0, 0, 0, 0), 255);
  EXPECT_EQ(image->getPixel(0, 0), FXRGBA(254, 254, 254, 254));
  EXPECT_EQ(image->getPixel(1, 0), 0u);
  // With weight 0 the result is all colour, so both pixels become 254.
  image->fade(FXRGBA(255, 255, 255, 255), 0);
  EXPECT_EQ(image->getPixel(0, 0), FXRGBA(254, 254, 254, 254));
  EXPECT_EQ(image->getPixel(1, 0), FXRGBA(254, 254, 254, 254));
  // v = 100*128 + 20*127 = 15340 -> (15340 + 59) >> 8 = 60
  auto half = plainImage(app(), 1, 1, FXRGBA(100, 100, 100, 100));
  half->fade(FXRGBA(20, 20, 20, 20), 128);
  EXPECT_EQ(half->getPixel(0, 0), FXRGBA(60, 60, 60, 60));
}

TEST_F(ThemeImageTest, BlendCompositesOverTheColour) {
  auto image = plainImage(app(), 1, 1, FXRGBA(200, 100, 0, 128));
  // The pixel is laid over the opaque colour by its alpha, and the pixel's own alpha is kept.
  image->blend(FXRGB(0, 0, 255));
  // red t = 25600: (25600 + 100 + 128) >> 8 = 100; green t = 12800: 50;
  // blue t = -32640: (-32640 - 128 + 128) >> 8 = -128, 255 - 128 = 127.
  EXPECT_EQ(image->getPixel(0, 0), FXRGBA(100, 50, 127, 128));
  auto opaque = plainImage(app(), 1, 1, FXRGBA(7, 8, 9, 255));
  // A fully opaque pixel is left as it was.
  opaque->blend(FXRGB(100, 100, 100));
  EXPECT_EQ(opaque->getPixel(0, 0), FXRGBA(7, 8, 9, 255));
}

TEST_F(ThemeImageTest, FillGivesEveryPixelTheColour) {
  auto image = patternImage(app(), 5, 4);
  image->fill(FXRGBA(1, 2, 3, 4));
  for (FXColor p : pixelsOf(*image)) EXPECT_EQ(p, FXRGBA(1, 2, 3, 4));
}

TEST_F(ThemeImageTest, HorizontalAndVerticalGradients) {
  auto image = plainImage(app(), 3, 2, 0);
  image->hgradient(FXRGBA(0, 0, 0, 0), FXRGBA(255, 10, 1, 255));
  // steps 255*65536/2, 10*65536/2, 65536/2 from 32768
  const std::vector<FXColor> row = {FXRGBA(0, 0, 0, 0), FXRGBA(128, 5, 1, 128), FXRGBA(255, 10, 1, 255)};
  EXPECT_EQ(pixelsOf(*image), (std::vector<FXColor>{row[0], row[1], row[2], row[0], row[1], row[2]}));
  auto tall = plainImage(app(), 2, 3, 0);
  tall->vgradient(FXRGBA(255, 10, 1, 255), FXRGBA(0, 0, 0, 0));
  // downwards: 255*65536+32768 - 8355840*j; 10: 688128 - 327680*j; 1: 98304 - 32768*j
  const std::vector<FXColor> col = {FXRGBA(255, 10, 1, 255), FXRGBA(128, 5, 1, 128), FXRGBA(0, 0, 0, 0)};
  EXPECT_EQ(pixelsOf(*tall), (std::vector<FXColor>{col[0], col[0], col[1], col[1], col[2], col[2]}));
  // Neither gradient changes a one-column, three-row image.
  auto narrow = plainImage(app(), 1, 3, 7);
  narrow->hgradient(FXRGBA(0, 0, 0, 0), FXRGBA(255, 255, 255, 255));
  narrow->vgradient(FXRGBA(0, 0, 0, 0), FXRGBA(255, 255, 255, 255));
  EXPECT_EQ(pixelsOf(*narrow), (std::vector<FXColor>{7, 7, 7}));
}

TEST_F(ThemeImageTest, FourCornerGradientRoundsTheEdgesFirst) {
  auto image = plainImage(app(), 3, 3, 0);
  // The corners are given top-left, top-right, bottom-left, bottom-right. The left edge runs 0 to
  // 255 downwards and the right edge 255 to 0.
  image->gradient(FXRGBA(0, 0, 0, 255), FXRGBA(255, 0, 0, 255), FXRGBA(255, 0, 0, 255), FXRGBA(0, 0, 0, 255));
  // Edges: left 0,128,255 and right 255,128,0; each row ramps between them.
  const FXuchar red[] = {0, 128, 255, 128, 128, 128, 255, 128, 0};
  for (FXint k = 0; k < 9; ++k) EXPECT_EQ(image->getData()[k], FXRGBA(red[k], 0, 0, 255)) << k;
  // Rounding the edges to bytes before each row.
  auto wide = plainImage(app(), 5, 3, 0);
  wide->gradient(FXRGBA(0, 0, 0, 0), FXRGBA(100, 0, 0, 0), FXRGBA(10, 0, 0, 0), FXRGBA(0, 0, 0, 0));
  // left edge rows: 0, (32768 + 327680) >> 16 = 5 (5.5 kept as the byte 5), 10;
  // right edge: 100, 50, 0.
  // middle row 5 -> 50: step 45*65536/4 = 737280 from 5*65536+32768.
  const FXuchar middle[] = {5, 16, 28, 39, 50};
  for (FXint i = 0; i < 5; ++i) EXPECT_EQ(FXREDVAL(wide->getPixel(i, 1)), middle[i]) << i;
}

// A 3 x 2 picture with pixels a b c / d e f.
const FXColor a = 0xA, b = 0xB, c = 0xC, d = 0xD, e = 0xE, f = 0xF;

// Writes the six distinct values a to f in row order straight into the owned buffer, so a
// permutation of them is easy to read back.
std::unique_ptr<ThemeImage> smallPicture(FXApp* app) {
  auto image = std::make_unique<ThemeImage>(app, nullptr, IMAGE_OWNED, 3, 2);
  const FXColor pixels[] = {a, b, c, d, e, f};
  std::copy(pixels, pixels + 6, image->getData());
  return image;
}

struct RotateCase {
  FXint degrees;
  FXint width, height;
  std::vector<FXColor> pixels;
};

std::ostream& operator<<(std::ostream& os, const RotateCase& c) {
  return os << c.degrees << " degrees";
}

class Rotate : public ThemeImageTest, public testing::WithParamInterface<RotateCase> {};

TEST_P(Rotate, TurnsByQuarters) {
  auto image = smallPicture(app());
  image->rotate(GetParam().degrees);
  EXPECT_EQ(image->getWidth(), GetParam().width);
  EXPECT_EQ(image->getHeight(), GetParam().height);
  EXPECT_EQ(pixelsOf(*image), GetParam().pixels);
}

// 90 degrees turns counter-clockwise, giving rows c f / b e / a d. Angles are taken modulo 360. An
// angle that is not a multiple of 90 leaves the picture as it was.
INSTANTIATE_TEST_SUITE_P(Angles, Rotate, testing::Values(
    RotateCase{90, 2, 3, {c, f, b, e, a, d}},     // counter-clockwise
    RotateCase{-90, 2, 3, {d, a, e, b, f, c}},    // clockwise
    RotateCase{270, 2, 3, {d, a, e, b, f, c}},
    RotateCase{180, 3, 2, {f, e, d, c, b, a}},
    RotateCase{-450, 2, 3, {d, a, e, b, f, c}},   // -450 mod 360 = 270
    RotateCase{450, 2, 3, {c, f, b, e, a, d}},
    RotateCase{45, 3, 2, {a, b, c, d, e, f}},     // warned, unchanged
    RotateCase{0, 3, 2, {a, b, c, d, e, f}},
    RotateCase{-720, 3, 2, {a, b, c, d, e, f}}));

TEST_F(ThemeImageTest, MirrorReversesRowsOrColumns) {
  auto image = smallPicture(app());
  // The first argument reverses each row and the second reverses the order of the rows; both false
  // changes nothing.
  image->mirror(false, false);
  EXPECT_EQ(pixelsOf(*image), (std::vector<FXColor>{a, b, c, d, e, f}));
  image->mirror(true, false);
  EXPECT_EQ(pixelsOf(*image), (std::vector<FXColor>{c, b, a, f, e, d}));
  // Starting from c b a / f e d, both reversals give d e f / a b c.
  image->mirror(true, true);
  EXPECT_EQ(pixelsOf(*image), (std::vector<FXColor>{d, e, f, a, b, c}));
}

TEST_F(ThemeImageTest, CropFillsWhatLiesOutside) {
  auto image = smallPicture(app());
  // The new 3 x 2 image starts at source (-1, 1): its first row is fill, d, e, and its second row,
  // at source row 2, is all fill.
  image->crop(-1, 1, 3, 2, 0x99);
  EXPECT_EQ(image->getWidth(), 3);
  EXPECT_EQ(image->getHeight(), 2);
  EXPECT_EQ(pixelsOf(*image), (std::vector<FXColor>{0x99, d, e, 0x99, 0x99, 0x99}));
  auto inside = smallPicture(app());
  inside->crop(1, 0, 0, 1);  // w below 1 becomes 1
  EXPECT_EQ(pixelsOf(*inside), (std::vector<FXColor>{b}));
}

TEST(ThemeImageDeath, CropWithoutOverlapStops) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // A box with no source pixel aborts: x = 3 starts past the last column, and x = -2 with w = 2
  // ends before column 0.
  EXPECT_DEATH(smallPicture(headlessApp())->crop(3, 0, 2, 2), "ThemeImage::crop: bad arguments");
  EXPECT_DEATH(smallPicture(headlessApp())->crop(-2, 0, 2, 2), "ThemeImage::crop: bad arguments");
}

// Shear cases on one-byte-per-channel grey pixels: every channel holds v.
FXColor grey4(FXuint v) {
  return FXRGBA(v, v, v, v);
}

struct ShearCase {
  const char* what;
  FXint rows;
  FXint shear;
  std::vector<std::vector<FXuint>> expected;  // rows of grey values
};

std::ostream& operator<<(std::ostream& os, const ShearCase& c) {
  return os << c.what;
}

class Shear : public ThemeImageTest, public testing::WithParamInterface<ShearCase> {};

// Source rows are 0, 200 in every row; the colour is 100. Worked by hand:
// f = 127: 0 + ((100*127 + 127) >> 8) = 50; 200 - ((200*127 + 128) >> 8) = 101;
// 100 - ((-100*127 + 128) >> 8) = 150. f = 63: 25, 151, 125.
TEST_P(Shear, ShiftsEachRowByItsShare) {
  const ShearCase& sc = GetParam();
  auto image = std::make_unique<ThemeImage>(app(), nullptr, IMAGE_OWNED, 2, sc.rows);
  for (FXint r = 0; r < sc.rows; ++r) {
    image->setPixel(0, r, grey4(0));
    image->setPixel(1, r, grey4(200));
  }
  image->xshear(sc.shear, grey4(100));
  const FXint width = static_cast<FXint>(sc.expected[0].size());
  ASSERT_EQ(image->getWidth(), width);
  ASSERT_EQ(image->getHeight(), sc.rows);
  for (FXint r = 0; r < sc.rows; ++r) {
    for (FXint i = 0; i < width; ++i) EXPECT_EQ(image->getPixel(i, r), grey4(sc.expected[r][i])) << r << "," << i;
  }
  // yshear is the same with rows and columns exchanged.
  auto column = std::make_unique<ThemeImage>(app(), nullptr, IMAGE_OWNED, sc.rows, 2);
  for (FXint r = 0; r < sc.rows; ++r) {
    column->setPixel(r, 0, grey4(0));
    column->setPixel(r, 1, grey4(200));
  }
  column->yshear(sc.shear, grey4(100));
  ASSERT_EQ(column->getHeight(), width);
  for (FXint r = 0; r < sc.rows; ++r) {
    for (FXint i = 0; i < width; ++i) EXPECT_EQ(column->getPixel(r, i), grey4(sc.expected[r][i])) << r << "," << i;
  }
}

// Each case is a row count, the shear value, and the grey value expected at every pixel of every
// row.
INSTANTIATE_TEST_SUITE_P(Shears, Shear, testing::Values(
    // u = (256 - 1 - 128r) / 2: 127, 63, 0
    ShearCase{"positive, three rows", 3, 128, {{50, 101, 150}, {25, 151, 125}, {0, 200, 100}}},
    // u = (128r - 1) / 2: 0, 63, 127
    ShearCase{"negative, three rows", 3, -128, {{0, 200, 100}, {25, 151, 125}, {50, 101, 150}}},
    // two rows: u = 127 and -1, which would move left: kept at 0
    ShearCase{"positive, two rows", 2, 128, {{50, 101, 150}, {0, 200, 100}}},
    // one row: the whole displacement, u = 127
    ShearCase{"one row", 1, 128, {{50, 101, 150}}},
    // u = 511 (one whole pixel, f = 255) and -1 (kept at 0):
    // 0 + ((100*255 + 127) >> 8) = 100; 200 - ((200*255 + 128) >> 8) = 1;
    // 100 - ((-100*255 + 128) >> 8) = 200
    ShearCase{"two pixels", 2, 256 * 2, {{100, 100, 1, 200}, {0, 200, 100, 100}}},
    ShearCase{"none", 2, 0, {{0, 200}, {0, 200}}}));

// ----------------------------------------------------- sizes and streams

TEST_F(ThemeImageTest, Resize2KeepsOwnershipSound) {
  std::vector<FXColor> shared(4 * 4, 5);
  ThemeImage image(app(), shared.data(), IMAGE_KEEP, 4, 4);
  // Even at the same pixel count, the image must stop using the caller's buffer.
  image.resize2(8, 2);  // same pixel count: still never the caller's buffer after
  image.resize2(3, 3);
  EXPECT_EQ(image.getWidth(), 3);
  EXPECT_EQ(image.getHeight(), 3);
  EXPECT_TRUE(image.getOptions() & IMAGE_OWNED);
  EXPECT_NE(image.getData(), shared.data());
  // An image without pixels ignores resize2 and keeps its size.
  ThemeImage empty(app(), nullptr, 0, 4, 4);
  empty.resize2(9, 9);
  EXPECT_EQ(empty.getWidth(), 4);
}

TEST_F(ThemeImageTest, PixelsGoThroughAStream) {
  auto image = patternImage(app(), 6, 4);
  FXMemoryStream out;
  out.open(FXStreamSave, nullptr);
  ASSERT_TRUE(image->savePixels(out));
  FXuchar* bytes = nullptr;
  FXuval size = 0;
  // takeBuffer hands the written bytes to bytes, which is freed after loading.
  out.takeBuffer(bytes, size);
  out.close();
  // The pixels are written raw at four bytes each: 6 * 4 * 4 = 96 bytes.
  EXPECT_EQ(size, 6u * 4u * 4u);
  ThemeImage copy(app(), nullptr, 0, 6, 4);
  FXMemoryStream in;
  in.open(FXStreamLoad, size, bytes);
  // Loading into an image without pixels gives it an owned buffer holding the streamed pixels.
  ASSERT_TRUE(copy.loadPixels(in));
  in.close();
  FXFREE(&bytes);
  EXPECT_EQ(pixelsOf(copy), pixelsOf(*image));
  EXPECT_TRUE(copy.getOptions() & IMAGE_OWNED);
}

TEST_F(ThemeImageTest, IsRegisteredWithTheToolkit) {
  const FXMetaClass* meta = FXMetaClass::getMetaClassFromName("ThemeImage");
  ASSERT_NE(meta, nullptr);
  // The class is found by its name and built through the toolkit's metaclass, as the toolkit's own
  // deserialising does.
  std::unique_ptr<FXObject> made(meta->makeInstance());
  EXPECT_TRUE(made->isMemberOf(FXMETACLASS(ThemeImage)));
}

}  // namespace
