#ifndef SELVAR_NUMBERTEXT_H
#define SELVAR_NUMBERTEXT_H

#include <fox-1.6/fx.h>

/*
 * Numbers and dates as the French user interface types and shows them.
 * Input accepts "," or "." as decimal separator and ignores whatever is
 * not a digit; output always writes "." and dates day first. Digits are
 * taken from the exact binary value, in extended precision, so a value
 * stored just below its decimal form (0.3, 2.675) shows that.
 */

/// Value of a typed number: leading spaces and one leading "-" are read, the
/// first "," or "." starts the fraction, other characters are skipped
long double textToNumber(const FX::FXString& text);

/// textToNumber narrowed to single precision
float textToFloat(const FX::FXString& text);

/// Position (1 to 5) of the last non-zero digit among the first five
/// decimals of value, or 0 when they are all zero
FX::FXint countDecimals(double value);

/// Value written with "." and the given number of decimals, rounded half
/// away from zero; 0, a negative count or one above 5 means countDecimals(value)
FX::FXString formatNumber(double value, FX::FXint decimals);

/// Date as DD/MM/YYYY, the year written without padding
FX::FXString dateToText(const FX::FXDate& date);

/// Copy of text with every "'" doubled, for quoted query text
FX::FXString doubleApostrophes(const FX::FXString& text);

#endif
