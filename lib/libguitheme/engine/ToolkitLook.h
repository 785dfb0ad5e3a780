#ifndef SELVAR_TOOLKITLOOK_H
#define SELVAR_TOOLKITLOOK_H

#include <fox-1.6/fx.h>

/*
 * The few pixels where the toolkit draws its own widgets differently on
 * Windows and on X11. The themed widgets that redraw the toolkit's look in
 * their off-screen images follow them, so that they match the toolkit's
 * widgets on either system.
 */

#ifdef WIN32
/// Column, from the box's left edge, where a check mark's rising strokes end
const FX::FXint toolkitCheckMarkEnd = 10;
/// Column of the highlight pixel three rows above a bottom tab's lower edge
const FX::FXint toolkitBottomTabCornerX = 0;
#else
const FX::FXint toolkitCheckMarkEnd = 9;
const FX::FXint toolkitBottomTabCornerX = 1;
#endif

#endif
