/*
 * Fills the current local date and time in MS-DOS form from the C library.
 */
#include "archive/DosTime.h"

#include <ctime>

using namespace FX;

// The POSIX counterpart of the Windows local-time query.
void localDosDateTime(FXushort& date, FXushort& time) {
  time_t now = ::time(nullptr);
  struct tm local;
  // On failure the MS-DOS epoch, 1980-01-01 at midnight, is given instead.
  if (!localtime_r(&now, &local)) {
    date = dosDate(1980, 1, 1);
    time = 0;
    return;
  }
  // tm counts years from 1900 and months from 0.
  date = dosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  time = dosTime(local.tm_hour, local.tm_min, local.tm_sec);
}
