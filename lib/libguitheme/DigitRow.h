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

#endif
