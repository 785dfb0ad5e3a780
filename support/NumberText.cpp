/*
 * Converts typed text to numbers and numbers to shown text. textToNumber reads all digits into one
 * integer and scales it by the digits after the separator. formatNumber scales a value to an
 * integer with one spare digit, rounds on that digit and inserts the point. countDecimals supplies
 * the count when none is given.
 */
#include "support/NumberText.h"

#include <cmath>
#include <cstdio>

using namespace FX;

namespace {

const long double powersOfTen[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L, 100000.0L, 1000000.0L};

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
FXlong truncateToLong(long double x) {
  if (std::isnan(x)) return 0;
  // 2^63 and above saturate, since casting such a value to FXlong would be undefined.
  if (x >= 0x1p63L) return 9223372036854775807LL;
  if (x <= -0x1p63L) return -9223372036854775807LL - 1;
  return static_cast<FXlong>(x);
}

}  // namespace

long double textToNumber(const FXString& text) {
  const FXchar* s = text.text();
  FXint n = text.length();
  FXint i = 0;
  while (i < n && s[i] == ' ') i++;
  long double value = 0.0L;
  long double scale = 1.0L;
  if (i < n && s[i] == '-') {
    scale = -1.0L;
    i++;
  }
  bool fraction = false;
  for (; i < n; i++) {
    FXchar c = s[i];
    if (c == ',' || c == '.') {
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      // Example "-12,5": value ends at 125 and scale at -0.1, giving -12.5; a second separator
      // changes nothing.
      value = value * 10.0L + (c - '0');
      if (fraction) scale /= 10.0L;
    }
  }
  return value * scale;
}

float textToFloat(const FXString& text) {
  return static_cast<float>(textToNumber(text));
}

FXint countDecimals(double value) {
  if (!std::isfinite(value)) return 0;
  long double a = std::fabs(static_cast<long double>(value));
  long double f = a - std::trunc(a);
  if (f == 0.0L) return 0;
  for (FXint k = 4; k >= 0; k--) {
    long double shifted = f * powersOfTen[k];
    FXint digit = static_cast<FXint>((shifted - std::trunc(shifted)) * 10.0L);
    // Example 2.5: the fraction 0.5 shows zero at decimal positions five to two and a 5 at the
    // first, so 1 is returned.
    if (digit != 0) return k + 1;
  }
  return 0;
}

FXString formatNumber(double value, FXint decimals) {
  if (decimals <= 0 || decimals > 5) decimals = countDecimals(value);
  // Example 1.25 with 1 decimal: v = 125, q = 12, and r = 5 rounds q to 13, shown as "1.3"; for
  // -1.25, r = -5 gives q = -13, shown as "-1.3".
  FXlong v = truncateToLong(static_cast<long double>(value) * powersOfTen[decimals + 1]);
  FXlong q = v / 10;
  FXlong r = v % 10;
  if (r >= 5) q++;
  else if (r <= -5) q--;

  FXchar buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(q));
  FXString text(buffer);
  // Zeros pad the digits to one more than the decimals: 0.5 with 2 decimals gives q = 50, then
  // "050", then "0.50"; after a "-" they go in behind the sign.
  if (decimals > 0) {
    if (q >= 0) {
      while (text.length() <= decimals) text.prepend('0');
    } else {
      while (text.length() <= decimals + 1) text.insert(1, '0');
    }
    text.insert(text.length() - decimals, '.');
  }
  return text;
}

FXString dateToText(const FXDate& date) {
  FXchar buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%d", date.day(), date.month(), date.year());
  return FXString(buffer);
}

FXString doubleApostrophes(const FXString& text) {
  FXString result;
  for (FXint i = 0; i < text.length(); i++) {
    result.append(text[i]);
    if (text[i] == '\'') result.append('\'');
  }
  return result;
}
