/*
 * Tests the number and text conversions through one parameterised table. Each Case pairs a
 * printable call with a lambda that runs it and returns the result as text, and the single test
 * compares that text with the expected string. Small factory functions build the lambdas so each
 * row stays on one line, and operator<< names the row in failure messages.
 */
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

using namespace FX;

namespace {

// Every conversion is compared through its text, so one table holds them all;
// numbers are printed with enough digits to tell 1.23 from its neighbours
// and -0 from 0.
std::string show(long double x) {
  char buffer[64];
  // Fifteen significant digits print 1.23 as "1.23" rather than a long binary expansion, and %g
  // keeps the sign of negative zero, so "-0" and "0" differ.
  std::snprintf(buffer, sizeof buffer, "%.15Lg", x);
  return buffer;
}

struct Case {
  const char* call;
  std::function<std::string()> run;
  const char* expected;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.call << " -> " << c.expected;
}

class NumberText : public ::testing::TestWithParam<Case> {};

// The lambda keeps only the pointer, so the text must outlive the Case; the string literals in the
// table do.
std::function<std::string()> number(const char* text) {
  return [text] { return show(textToNumber(text)); };
}
// The rows expect rounding of the stored double, so 2.675 gives 2.67 and 0.005 gives 0.01, a
// result of zero loses its minus sign, and 1e300 gives the largest signed 64-bit value,
// 9223372036854775807, read as hundredths.
std::function<std::string()> format(double value, FXint decimals) {
  return [value, decimals] { return std::string(formatNumber(value, decimals).text()); };
}
// The rows expect 5 for 0.3, whose double is not exactly 0.3, 1 for -1.5 and 0 for 0.000001; the
// formatNumber rows for 0, -1 and 6 decimals expect the same digit counts, "0.30000" and "1.5".
std::function<std::string()> decimalsOf(double value) {
  return [value] { return std::to_string(countDecimals(value)); };
}
// Day and month are padded to two digits but the year is not: 987 stays three digits.
std::function<std::string()> date(FXint year, FXint month, FXint day) {
  return [year, month, day] { return std::string(dateToText(FXDate(year, month, day)).text()); };
}
// Every apostrophe is doubled, runs included, and bytes outside ASCII pass through unchanged.
std::function<std::string()> apostrophes(const char* text) {
  return [text] { return std::string(doubleApostrophes(text).text()); };
}

}  // namespace

TEST_P(NumberText, Converts) {
  EXPECT_EQ(GetParam().expected, GetParam().run());
}

// The textToNumber rows skip spaces and letters and take a comma or a point as the decimal mark.
// Marks after the first are dropped, so "1.2.3" gives 1.23. A minus counts only before the first
// digit, so "1-2" gives 12 and "+7 x -" gives 7. Text with no digits gives 0, or -0 after a lone
// minus.
INSTANTIATE_TEST_SUITE_P(
    All, NumberText,
    ::testing::Values(
        Case{"textToNumber('1 234,50')", number("1 234,50"), "1234.5"},
        Case{"textToNumber('12a3')", number("12a3"), "123"},
        Case{"textToNumber('-,5')", number("-,5"), "-0.5"},
        Case{"textToNumber('1.2.3')", number("1.2.3"), "1.23"},
        Case{"textToNumber('')", number(""), "0"},
        Case{"textToNumber('   ')", number("   "), "0"},
        Case{"textToNumber('abc')", number("abc"), "0"},
        Case{"textToNumber('-')", number("-"), "-0"},
        Case{"textToNumber('  -12,5')", number("  -12,5"), "-12.5"},
        Case{"textToNumber('1-2')", number("1-2"), "12"},
        Case{"textToNumber('+7 x -')", number("+7 x -"), "7"},
        Case{"textToFloat('2,25')", [] { return show(textToFloat("2,25")); }, "2.25"},
        Case{"countDecimals(0.3)", decimalsOf(0.3), "5"},
        Case{"countDecimals(7)", decimalsOf(7), "0"},
        Case{"countDecimals(-1.5)", decimalsOf(-1.5), "1"},
        Case{"countDecimals(0.000001)", decimalsOf(0.000001), "0"},
        Case{"formatNumber(3.14159, 2)", format(3.14159, 2), "3.14"},
        Case{"formatNumber(2.5, 2)", format(2.5, 2), "2.50"},
        Case{"formatNumber(0.005, 2)", format(0.005, 2), "0.01"},
        Case{"formatNumber(-0.5, 2)", format(-0.5, 2), "-0.50"},
        Case{"formatNumber(7, 0)", format(7, 0), "7"},
        Case{"formatNumber(2.675, 2)", format(2.675, 2), "2.67"},
        Case{"formatNumber(-0.001, 2)", format(-0.001, 2), "0.00"},
        Case{"formatNumber(-1234.5678, 3)", format(-1234.5678, 3), "-1234.568"},
        Case{"formatNumber(0.3, 0)", format(0.3, 0), "0.30000"},
        Case{"formatNumber(1.5, 6)", format(1.5, 6), "1.5"},
        Case{"formatNumber(1.5, -1)", format(1.5, -1), "1.5"},
        Case{"formatNumber(1e300, 2)", format(1e300, 2), "9223372036854775.81"},
        Case{"dateToText(5 March 2024)", date(2024, 3, 5), "05/03/2024"},
        Case{"dateToText(31 December 987)", date(987, 12, 31), "31/12/987"},
        Case{"doubleApostrophes(O'Neil)", apostrophes("O'Neil"), "O''Neil"},
        Case{"doubleApostrophes(''x)", apostrophes("''x"), "''''x"},
        Case{"doubleApostrophes(plain)", apostrophes("l\xc3\xa9t\xc3\xa9"), "l\xc3\xa9t\xc3\xa9"}));
