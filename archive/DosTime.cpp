/*
 * Packs calendar days and times of day into 16-bit MS-DOS fields, then reads the current local
 * time.
 */
#include "archive/DosTime.h"

#include "support/Platform.h"

using namespace FX;

FXushort dosDate(FXint year, FXint month, FXint day) {
  // 2024-03-15 gives 44 * 512 + 3 * 32 + 15 = 22639.
  return static_cast<FXushort>((year - 1980) * 512 + month * 32 + day);
}

FXushort dosTime(FXint hour, FXint minute, FXint second) {
  return static_cast<FXushort>(hour * 2048 + minute * 32 + second / 2);
}

void localDosDateTime(FXushort& date, FXushort& time) {
  LocalTime now = localTime();
  date = dosDate(now.year, now.month, now.day);
  time = dosTime(now.hour, now.minute, now.second);
}
