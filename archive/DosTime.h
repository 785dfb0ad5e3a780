#ifndef SELVAR_DOSTIME_H
#define SELVAR_DOSTIME_H

#include <fox-1.6/fx.h>

/// MS-DOS date of a calendar day: (year - 1980) * 512 + month * 32 + day
FX::FXushort dosDate(FX::FXint year, FX::FXint month, FX::FXint day);

/// MS-DOS time of day: hour * 2048 + minute * 32 + second / 2
FX::FXushort dosTime(FX::FXint hour, FX::FXint minute, FX::FXint second);

/// Current local date and time in MS-DOS form
void localDosDateTime(FX::FXushort& date, FX::FXushort& time);

#endif
