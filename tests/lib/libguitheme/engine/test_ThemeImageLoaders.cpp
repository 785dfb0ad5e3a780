/*
 * Tests the PNG and JPEG theme-image readers against pictures made by ImageMagick's convert. Each
 * picture is loaded from an FXArchiveBuffer, and the test checks its size, its option flags, its
 * corner pixels within a per-channel tolerance, the JPEG quality the reader reports, and that the
 * buffer is left as it was. The failure tests feed empty, textual, oversized and truncated input
 * to 2 x 2 images and check that the images keep their state. Further tests save pixels to a
 * memory stream and read them back through the constructor that takes raw bytes, then check the
 * metaclass registry. Tests that need convert skip when it does not run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "archive/FXArchiveBuffer.h"
#include "common/Files.h"
#include "common/TempDir.h"
#include "common/gui/HeadlessApp.h"
#include "lib/libguitheme/engine/ThemeImageJPG.h"
#include "lib/libguitheme/engine/ThemeImagePNG.h"
#include "lib/libguitheme/engine/ThemeVisual.h"

using namespace FX;

namespace {

// Runs convert with all output discarded; a zero exit status is taken to mean the tool is present.
// Each parameterized case calls this again from SetUp.
bool haveConvert() {
  return std::system("convert -version >/dev/null 2>&1") == 0;
}

// The bytes of a picture written by ImageMagick with the given arguments.
std::string convertFile(const TempDir& dir, const std::string& args, const std::string& name) {
  // The name may carry a format prefix such as "PNG32:", which convert reads to choose the
  // encoding.
  const std::string path = dir.file(name);
  const std::string command = "convert " + args + " " + path + " 2>/dev/null";
  // A failed conversion gives an empty string; the parameterized and cut-file tests assert it is
  // not empty before using it.
  if (std::system(command.c_str()) != 0) return "";
  return readFile(path);
}

// release() empties the buffer first, so each call replaces the content instead of appending to
// it. An ASSERT in this void helper returns only from the helper, not from the calling test.
void fill(FXArchiveBuffer& buffer, const std::string& bytes) {
  buffer.release();
  ASSERT_TRUE(buffer.append(bytes.data(), static_cast<FXint>(bytes.size())));
}

// One parameterized case. quality is checked only when jpeg is set, and tolerance is 0 for the
// lossless PNG cases.
struct PictureCase {
  const char* what;
  const char* args;   // ImageMagick arguments before the output file
  const char* file;   // output file name (its prefix chooses the format)
  bool jpeg;
  FXint width, height;
  FXColor first;      // pixel (0, 0)
  FXColor last;       // pixel (width-1, height-1)
  FXint tolerance;    // per channel, for lossy files
  FXint quality;      // JPEG quality the reader reports
};

// Lets gtest print a failing case by its description instead of by its raw bytes.
std::ostream& operator<<(std::ostream& os, const PictureCase& c) {
  return os << c.what;
}

// Colour channels may drift by the tolerance, but alpha must match exactly, including the 128 of
// the translucent PNG.
void expectNear(FXColor got, FXColor want, FXint tolerance) {
  EXPECT_NEAR(FXREDVAL(got), FXREDVAL(want), tolerance);
  EXPECT_NEAR(FXGREENVAL(got), FXGREENVAL(want), tolerance);
  EXPECT_NEAR(FXBLUEVAL(got), FXBLUEVAL(want), tolerance);
  EXPECT_EQ(FXALPHAVAL(got), FXALPHAVAL(want));
}

// Each test gets a fresh TempDir, so the output names in the cases cannot collide between runs.
class Loaders : public testing::TestWithParam<PictureCase> {
protected:
  void SetUp() override {
    if (!haveConvert()) GTEST_SKIP() << "needs ImageMagick's convert";
  }
  TempDir dir;
};

// The reader is chosen by the jpeg flag, and both kinds are then checked through the common
// ThemeImage interface.
TEST_P(Loaders, ReadFilesOfOtherTools) {
  const PictureCase& c = GetParam();
  const std::string bytes = convertFile(dir, c.args, c.file);
  ASSERT_FALSE(bytes.empty());
  FXArchiveBuffer buffer;
  fill(buffer, bytes);
  std::unique_ptr<ThemeImage> image;
  if (c.jpeg) {
    auto jpg = std::make_unique<ThemeImageJPG>(headlessApp(), nullptr, IMAGE_KEEP);
    ASSERT_TRUE(jpg->loadFromBuffer(buffer));
    EXPECT_EQ(jpg->getQuality(), c.quality);
    image = std::move(jpg);
  } else {
    auto png = std::make_unique<ThemeImagePNG>(headlessApp(), nullptr, IMAGE_KEEP);
    ASSERT_TRUE(png->loadFromBuffer(buffer));
    image = std::move(png);
  }
  EXPECT_EQ(image->getWidth(), c.width);
  EXPECT_EQ(image->getHeight(), c.height);
  // After a load the options include IMAGE_OWNED as well as the IMAGE_KEEP given to the
  // constructor.
  EXPECT_TRUE(image->getOptions() & IMAGE_OWNED);
  EXPECT_TRUE(image->getOptions() & IMAGE_KEEP);
  expectNear(image->getPixel(0, 0), c.first, c.tolerance);
  // The opposite corner, for example (6, 4) for the 7 x 5 case, catches row or column order errors
  // that (0, 0) alone would miss.
  expectNear(image->getPixel(c.width - 1, c.height - 1), c.last, c.tolerance);
  // The buffer stays the caller's, untouched.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.bytes()), buffer.length()), bytes);
}

// Alpha 0.5 is expected as 128. In the palette case only (0, 0) is drawn red, so the last pixel is
// fully transparent black. The gradient runs from white at the top to black at the bottom. JPEG
// tolerances widen as quality drops: 2 at grey quality 75, 4 at 90 and 8 at 30.
INSTANTIATE_TEST_SUITE_P(Files, Loaders, testing::Values(
    PictureCase{"translucent PNG", "-size 7x5 'xc:rgba(10,20,30,0.5)'", "PNG32:a.png", false, 7, 5,
                FXRGBA(10, 20, 30, 128), FXRGBA(10, 20, 30, 128), 0, 0},
    PictureCase{"opaque PNG", "-size 4x3 xc:#336699", "PNG24:b.png", false, 4, 3,
                FXRGBA(0x33, 0x66, 0x99, 255), FXRGBA(0x33, 0x66, 0x99, 255), 0, 0},
    PictureCase{"palette PNG with transparency", "-size 3x2 xc:none -fill red -draw \"point 0,0\"", "PNG8:c.png",
                false, 3, 2, FXRGBA(255, 0, 0, 255), FXRGBA(0, 0, 0, 0), 0, 0},
    PictureCase{"16-bit grey interlaced PNG", "-size 5x9 gradient:white-black -depth 16 -interlace PNG",
                "PNG48:d.png", false, 5, 9, FXRGBA(255, 255, 255, 255), FXRGBA(0, 0, 0, 255), 0, 0},
    PictureCase{"JPEG quality 30", "-size 16x8 xc:#3366CC -quality 30", "e.jpg", true, 16, 8,
                FXRGBA(0x33, 0x66, 0xCC, 255), FXRGBA(0x33, 0x66, 0xCC, 255), 8, 30},
    PictureCase{"JPEG quality 90", "-size 9x11 xc:#C08040 -quality 90", "f.jpg", true, 9, 11,
                FXRGBA(0xC0, 0x80, 0x40, 255), FXRGBA(0xC0, 0x80, 0x40, 255), 4, 90},
    PictureCase{"grey progressive JPEG", "-size 20x10 xc:#808080 -colorspace Gray -interlace JPEG -quality 75",
                "g.jpg", true, 20, 10, FXRGBA(128, 128, 128, 255), FXRGBA(128, 128, 128, 255), 2, 75}));

// expectUnchanged expects the width of 2 given at construction and a JPEG quality of 75, the value
// the JPEG image holds before any successful read.
class LoaderFailures : public testing::Test {
protected:
  // Each picture starts as a 2 x 2 image of its own, which a failed read leaves alone.
  std::unique_ptr<ThemeImagePNG> png = std::make_unique<ThemeImagePNG>(headlessApp(), nullptr, IMAGE_OWNED, 2, 2);
  std::unique_ptr<ThemeImageJPG> jpg = std::make_unique<ThemeImageJPG>(headlessApp(), nullptr, IMAGE_OWNED, 2, 2);
  void expectUnchanged() {
    EXPECT_EQ(png->getWidth(), 2);
    EXPECT_EQ(jpg->getWidth(), 2);
    EXPECT_EQ(jpg->getQuality(), 75);
  }
};

// An empty buffer and a text buffer must both be refused by each reader.
TEST_F(LoaderFailures, RefuseWhatIsNotAPicture) {
  FXArchiveBuffer buffer;
  EXPECT_FALSE(png->loadFromBuffer(buffer));
  EXPECT_FALSE(jpg->loadFromBuffer(buffer));
  fill(buffer, "not a picture at all, just some text");
  EXPECT_FALSE(png->loadFromBuffer(buffer));
  EXPECT_FALSE(jpg->loadFromBuffer(buffer));
  expectUnchanged();
}

// A PNG header declaring 70000 x 70000 pixels: the product overflows 32 bits.
std::string hugePngHeader() {
  const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 1, 0x11, 0x70, 0, 1, 0x11, 0x70, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// The same two fixture images serve both refusals, so expectUnchanged covers both headers.
TEST_F(LoaderFailures, RefuseSizesTooLargeToHold) {
  FXArchiveBuffer buffer;
  fill(buffer, hugePngHeader());
  EXPECT_FALSE(png->loadFromBuffer(buffer));
  // A JPEG frame of 65535 x 65535 (4 G pixels).
  const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 0x11, 0, 0xFF, 0xD9};
  fill(buffer, std::string(reinterpret_cast<const char*>(jpeg), sizeof(jpeg)));
  EXPECT_FALSE(jpg->loadFromBuffer(buffer));
  expectUnchanged();
}

// The cuts fall after the PNG signature (8 bytes), inside the header, halfway, and just before the
// 12-byte IEND chunk. For the JPEG they fall after the start marker (2 bytes), early, halfway, and
// just before the end marker. Streaming << cut names the failing length.
TEST_F(LoaderFailures, RefuseCutFiles) {
  if (!haveConvert()) GTEST_SKIP() << "needs ImageMagick's convert";
  TempDir dir;
  const std::string pngBytes = convertFile(dir, "-size 64x64 plasma:fractal", "PNG32:p.png");
  const std::string jpgBytes = convertFile(dir, "-size 64x64 plasma:fractal", "p.jpg");
  ASSERT_FALSE(pngBytes.empty());
  ASSERT_FALSE(jpgBytes.empty());
  FXArchiveBuffer buffer;
  for (size_t cut : {size_t(8), size_t(30), pngBytes.size() / 2, pngBytes.size() - 13}) {
    fill(buffer, pngBytes.substr(0, cut));
    EXPECT_FALSE(png->loadFromBuffer(buffer)) << cut;
  }
  for (size_t cut : {size_t(2), size_t(20), jpgBytes.size() / 2, jpgBytes.size() - 2}) {
    fill(buffer, jpgBytes.substr(0, cut));
    EXPECT_FALSE(jpg->loadFromBuffer(buffer)) << cut;
  }
  expectUnchanged();
}

// A fixed alpha of 0.25 over plasma gives translucent, varied pixels, so the exact comparison of
// all 24 (6 x 4) pixels tests both colour and alpha.
TEST(LoaderWriters, PngRoundTripIsExactAndJpegKeepsItsQuality) {
  if (!haveConvert()) GTEST_SKIP() << "needs ImageMagick's convert";
  TempDir dir;
  FXArchiveBuffer buffer;
  fill(buffer, convertFile(dir, "-size 6x4 plasma:fractal -channel A -fx 0.25 +channel", "PNG32:r.png"));
  ThemeImagePNG png(headlessApp());
  ASSERT_TRUE(png.loadFromBuffer(buffer));
  FXMemoryStream out;
  out.open(FXStreamSave, nullptr);
  ASSERT_TRUE(png.savePixels(out));
  FXuchar* bytes = nullptr;
  FXuval size = 0;
  // takeBuffer hands the written bytes to the caller, who frees them with FXFREE once the second
  // image has read them.
  out.takeBuffer(bytes, size);
  out.close();
  // Compiled-in bytes: read until the PNG ends.
  ThemeImagePNG again(headlessApp(), bytes);
  FXFREE(&bytes);
  ASSERT_EQ(again.getWidth(), 6);
  for (FXint k = 0; k < 24; ++k) EXPECT_EQ(again.getData()[k], png.getData()[k]);

  // The JPEG is reread through a constructor given quality 75, yet it must report 40, the quality
  // recorded when the file was loaded and saved.
  fill(buffer, convertFile(dir, "-size 16x16 xc:#446688 -quality 40", "q.jpg"));
  ThemeImageJPG jpg(headlessApp());
  ASSERT_TRUE(jpg.loadFromBuffer(buffer));
  EXPECT_EQ(jpg.getQuality(), 40);
  FXMemoryStream jout;
  jout.open(FXStreamSave, nullptr);
  ASSERT_TRUE(jpg.savePixels(jout));
  jout.takeBuffer(bytes, size);
  jout.close();
  ASSERT_GT(size, 2u);
  // 0xFF 0xD8 is the JPEG start-of-image marker.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  ThemeImageJPG reread(headlessApp(), bytes, 0, 1, 1, 75);
  FXFREE(&bytes);
  EXPECT_EQ(reread.getWidth(), 16);
  EXPECT_EQ(reread.getQuality(), 40);
}

// Each name must resolve through FXMetaClass to a class of that same name, and two of the three
// base classes are checked as well.
TEST(LoaderRegistry, ClassesAreRegisteredUnderTheirNames) {
  const char* names[] = {"ThemeImagePNG", "ThemeImageJPG", "ThemeVisual"};
  for (const char* name : names) {
    const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(name);
    ASSERT_NE(meta, nullptr) << name;
    EXPECT_STREQ(meta->getClassName(), name);
  }
  EXPECT_EQ(FXMetaClass::getMetaClassFromName("ThemeImagePNG")->getBaseClass(), FXMETACLASS(ThemeImage));
  EXPECT_EQ(FXMetaClass::getMetaClassFromName("ThemeVisual")->getBaseClass(), FXMETACLASS(FXVisual));
  ThemeVisual visual(headlessApp(), VISUAL_DEFAULT);
  EXPECT_TRUE(visual.isMemberOf(FXMETACLASS(ThemeVisual)));
}

}  // namespace
