/*
 * Checks the kind codes: themeKind reads a widget's help tag as a decimal kind code, setThemeKind
 * writes it back as text, and themed widgets carry their kind from construction. Static assertions
 * check that each themed class's ID_LAST is no lower than the toolkit class's, so derived
 * identifiers do not collide.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "common/gui/GuiTestApp.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/themematrix.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

namespace {

// Derived widgets number their messages from the themed class's ID_LAST;
// it must lie past every identifier the toolkit class uses.
constexpr int id(int value) { return value; }
// id turns enumerators of different classes into int, so they can be compared.
static_assert(id(ThemeLabel::ID_LAST) >= id(FXLabel::ID_LAST));
static_assert(id(ThemeMatrix::ID_LAST) >= id(FXMatrix::ID_LAST));
static_assert(id(ThemeTextField::ID_LAST) >= id(FXTextField::ID_LAST));
// ThemeTextField adds ID_INSERT_STRING, so its ID_LAST must also lie past that.
static_assert(id(ThemeTextField::ID_LAST) > id(ThemeTextField::ID_INSERT_STRING));

struct TagCase {
  const char* tag;
  ThemeKind kind;
};

std::ostream& operator<<(std::ostream& out, const TagCase& c) {
  // Prints the kind as its number, next to the tag.
  return out << "'" << c.tag << "' -> " << static_cast<FXuint>(c.kind);
}

class KindTag : public ::testing::TestWithParam<TagCase> {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    window = new FXMainWindow(guiTestApp(), "Kinds");
  }
  void TearDown() override { delete window; }
  FXMainWindow* window = nullptr;
};

// The codes other libraries and saved layouts rely on, written as text.
TEST_P(KindTag, ReadsTheDecimalCode) {
  // A plain toolkit frame shows that the kind comes from the tag alone, not from the class.
  FXFrame* plain = new FXFrame(window);
  plain->setHelpTag(GetParam().tag);
  EXPECT_EQ(themeKind(plain), GetParam().kind);
  // Only valid kinds are written back, and writing must give exactly the tag that was read.
  if (GetParam().kind != KIND_NONE) {
    FXFrame* marked = new FXFrame(window);
    setThemeKind(marked, GetParam().kind);
    EXPECT_EQ(marked->getHelpTag(), GetParam().tag);
  }
}

// Invalid tags include the empty string, 0, the unused codes 7, 10 and 14, a leading zero, a
// trailing letter, a leading space, too many digits and ordinary help text.
INSTANTIATE_TEST_SUITE_P(Tags, KindTag, ::testing::Values(
    TagCase{"1", KIND_CONTAINER}, TagCase{"2", KIND_LABEL}, TagCase{"3", KIND_BUTTON},
    TagCase{"4", KIND_SPLITTER}, TagCase{"5", KIND_TEXTFIELD}, TagCase{"6", KIND_COMBOBOX},
    TagCase{"8", KIND_TABBOOK}, TagCase{"9", KIND_TABITEM}, TagCase{"11", KIND_TABLE},
    TagCase{"12", KIND_LIST}, TagCase{"13", KIND_CHECKBUTTON},
    TagCase{"", KIND_NONE}, TagCase{"0", KIND_NONE}, TagCase{"7", KIND_NONE},
    TagCase{"10", KIND_NONE}, TagCase{"14", KIND_NONE}, TagCase{"01", KIND_NONE},
    TagCase{"5a", KIND_NONE}, TagCase{" 5", KIND_NONE}, TagCase{"111", KIND_NONE},
    TagCase{"Aide du champ", KIND_NONE}));

TEST(ThemeKindOfWidgets, EachThemedWidgetReportsItsKind) {
  if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
  FXMainWindow* window = new FXMainWindow(guiTestApp(), "Kinds");
  ThemeMatrix* matrix = new ThemeMatrix(window, 2);
  EXPECT_EQ(themeKind(matrix), KIND_CONTAINER);
  EXPECT_EQ(themeKind(new ThemeLabel(matrix, "Nom du magasin")), KIND_LABEL);
  EXPECT_EQ(themeKind(new ThemeTextField(matrix, 30)), KIND_TEXTFIELD);
  // A plain toolkit label has no kind.
  EXPECT_EQ(themeKind(new FXLabel(matrix, "plain")), KIND_NONE);
  delete window;
}

}  // namespace
