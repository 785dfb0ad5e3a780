/*
 * Checks which quoted texts CatalogueTemplate::findTexts takes from one source line: the first
 * string literal inside each call named exactly tr, quotes kept, in line order. Each LineCase
 * pairs a line with the texts expected. The parameterised test passes the line's bytes and length
 * and compares the whole list, and operator<< names the case in failure output.
 */
#include "translate/CatalogueTemplate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct LineCase {
  const char* name;
  std::string line;
  std::vector<std::string> texts;  // quotes included
};

// Prints the case name and its line, so a failing parameter can be told apart from the others.
std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << c.name << ": " << c.line;
}

class FindTexts : public ::testing::TestWithParam<LineCase> {};

TEST_P(FindTexts, OnlyCallsNamedTr) {
  std::vector<std::string> texts;
  CatalogueTemplate::findTexts(GetParam().line.data(), GetParam().line.size(), texts);
  EXPECT_EQ(texts, GetParam().texts);
}

// A tr counts after ::, ., -> or punctuation, and with blanks before its parenthesis. It does not
// count when a letter, digit, underscore or non-ASCII byte comes before it, or a name character
// after it. It also yields nothing when a parenthesis closes before any string, or when the string
// never closes.
INSTANTIATE_TEST_SUITE_P(
    Lines, FindTexts,
    ::testing::Values(
        LineCase{"plain_call", "tr(\"Suivant\")", {"\"Suivant\""}},
        LineCase{"blanks_around", "x = tr (\t\"Annuler\" );", {"\"Annuler\""}},
        LineCase{"qualified", "FXApp::tr(\"Un\") + w.tr(\"Deux\") + p->tr(\"Trois\")",
                 {"\"Un\"", "\"Deux\"", "\"Trois\""}},
        LineCase{"after_punctuation", "f(tr(\"a\"),!tr(\"b\"))", {"\"a\"", "\"b\""}},
        LineCase{"name_ending_in_tr", "str(\"x\"); attr(\"y\"); Ctr(\"z\")", {}},
        LineCase{"underscore_or_digit_before", "my_tr(\"x\") _tr(\"y\") 2tr(\"z\")", {}},
        LineCase{"non_ascii_name_before", "\xc3\xa9tr(\"x\")", {}},
        LineCase{"name_starting_with_tr", "trim(\"x\") tr2(\"y\") translate(\"z\")", {}},
        LineCase{"mixed", "str(\"no\") + tr(\"yes\") + substr(\"no\") + tr(\"again\")",
                 {"\"yes\"", "\"again\""}},
        LineCase{"first_string_of_the_call", "tr(context, \"texte\", \"aide\")", {"\"texte\""}},
        LineCase{"no_string_before_parenthesis", "tr(x) \"after\"", {}},
        LineCase{"unterminated", "tr(\"never closed", {}},
        LineCase{"empty_text", "tr(\"\")", {"\"\""}},
        LineCase{"at_the_end", "a tr", {}}));

}  // namespace
