#include "archive/DosTime.h"

using namespace FX;

FXushort dosDate(FXint year, FXint month, FXint day) {
  return static_cast<FXushort>((year - 1980) * 512 + month * 32 + day);
}

FXushort dosTime(FXint hour, FXint minute, FXint second) {
  return static_cast<FXushort>(hour * 2048 + minute * 32 + second / 2);
}
