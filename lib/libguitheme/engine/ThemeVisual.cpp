/*
 * Registers ThemeVisual's metaclass; the constructor only forwards its arguments to FXVisual.
 */
#include "lib/libguitheme/engine/ThemeVisual.h"

namespace FX {

FXIMPLEMENT(ThemeVisual, FXVisual, nullptr, 0)

ThemeVisual::ThemeVisual(FXApp* a, FXuint flgs, FXuint d) : FXVisual(a, flgs, d) {}

}  // namespace FX
