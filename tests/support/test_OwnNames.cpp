#include "support/OwnNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace FX;

namespace {

struct NameCase {
  const char* name;
  bool own;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << "'" << c.name << "'"; }

class OwnNameTest : public ::testing::TestWithParam<NameCase> {};

// Every name the installer keeps at the top, in any case, and the names
// beside them a package may hold.
TEST_P(OwnNameTest, KeptNamesOnly) {
  EXPECT_EQ(OwnNames::isOwnName(GetParam().name), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OwnNameTest,
    ::testing::Values(NameCase{OwnNames::state, true}, NameCase{OwnNames::lock, true},
                      NameCase{".SELVAR", true}, NameCase{".selvar-ecarte-12", true},
                      NameCase{".selvar-plus-tard", true},
                      // What installers before the state folder kept at the top.
                      NameCase{OwnNames::legacyJournal, true}, NameCase{OwnNames::legacyVersion, true},
                      NameCase{OwnNames::legacyWork, true}, NameCase{OwnNames::legacyDownload, true},
                      NameCase{"INSTALLER_Journal", true}, NameCase{".Selvar-Download", true},
                      // The markers are the installed program's; the rest lies in the state folder.
                      NameCase{OwnNames::freshMarker, false}, NameCase{OwnNames::updateMarker, false},
                      NameCase{OwnNames::zipPackage, false}, NameCase{"journal", false}, NameCase{"version", false},
                      NameCase{".selvar2", false}, NameCase{"selvar-update", false},
                      NameCase{"installer_journal.txt", false}, NameCase{"installer_versio", false},
                      NameCase{"", false}));

}  // namespace
