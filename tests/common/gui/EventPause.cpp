/*
 * Registers EventPause's timeout handler, so that the timer it sets reaches onTimeout.
 */
#include "common/gui/GuiTestApp.h"

FXDEFMAP(EventPause) EventPauseMap[] = {
  FXMAPFUNC(FX::SEL_TIMEOUT, 0, EventPause::onTimeout),
};

FXIMPLEMENT(EventPause, FX::FXObject, EventPauseMap, ARRAYNUMBER(EventPauseMap))
