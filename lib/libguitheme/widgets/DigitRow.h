#ifndef SELVAR_DIGITROW_H
#define SELVAR_DIGITROW_H

#include <fox-1.6/fx.h>

/// Key filter shared by the numeric, date and time lines, so that digits
/// can be typed on the unshifted top row of a French (AZERTY) keyboard.
/// True when the key stands for a digit; the typed text then holds that
/// digit first ("&" gives 1, "é" 2, "\"" 3, "'" 4, "(" 5, "-" 6, "è" 7,
/// "_" 8, "ç" 9, "à" 0, with the capitals of the accented letters). Any
/// other key leaves the text alone and gives false.
bool mapDigitRow(FX::FXString& text, FX::FXuint code);

/// What a typing rule makes of a key
enum class TypedKey {
  Pass,     ///< The key goes on, its text possibly rewritten
  Refused,  ///< The key is the rule's but must not enter
  Other     ///< The rule says nothing about the key
};

/// Typing rule of dates (DD/MM/YYYY) for an editor whose cursor is at
/// cursor (-1 when there is no editor): digits pass, preceded by "/" at
/// positions 2 and 5; a typed "/" passes only there.
TypedKey dateKey(FX::FXString& text, FX::FXuint code, FX::FXint cursor);

/// Typing rule of decimal numbers for an editor holding value: digits pass;
/// "," or "." passes as "." while the value has no "." yet.
TypedKey decimalKey(FX::FXString& text, FX::FXuint code, const FX::FXString& value);

#endif
