/*
 * Checks PathGuard::plainRelative against a table of named paths. Relative paths of non-empty,
 * slash-separated names pass, even names that contain dots. Paths are refused if they are empty,
 * contain "." or "..", start with a slash or a drive letter, use backslashes, have empty or
 * trailing components, or hold a NUL byte.
 */
#include "support/PathGuard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace FX;

namespace {

struct GuardCase {
  const char* name;
  std::string path;
  bool plain;
};

// Only the name is printed, which keeps failure messages short.
std::ostream& operator<<(std::ostream& os, const GuardCase& c) {
  return os << c.name;
}

class PlainRelative : public ::testing::TestWithParam<GuardCase> {};

TEST_P(PlainRelative, AcceptsOnlyPathsThatStayBelowTheirFolder) {
  const GuardCase& c = GetParam();
  // The FXString is built with an explicit length, so the "nul" case keeps the bytes after its
  // NUL.
  EXPECT_EQ(c.plain, PathGuard::plainRelative(FXString(c.path.data(), static_cast<FXint>(c.path.size()))));
}

INSTANTIATE_TEST_SUITE_P(Paths, PlainRelative, ::testing::Values(
    GuardCase{"file", "ventes.db", true},
    GuardCase{"nested", "docs/données/a:b.txt", true},
    GuardCase{"dots_in_a_name", "..cache/.x..y", true},
    GuardCase{"empty", "", false},
    GuardCase{"parent", "..", false},
    GuardCase{"parent_inside", "docs/../../x", false},
    GuardCase{"current", "./x", false},
    GuardCase{"absolute", "/etc/passwd", false},
    GuardCase{"drive", "c:/x", false},
    GuardCase{"drive_without_slash", "C:x", false},
    GuardCase{"backslash", "docs\\x", false},
    GuardCase{"empty_component", "docs//x", false},
    GuardCase{"trailing_slash", "docs/", false},
    GuardCase{"nul", std::string("ventes.db\0x", 11), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
