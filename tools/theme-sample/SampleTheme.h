#ifndef SELVAR_TOOLS_SAMPLETHEME_H
#define SELVAR_TOOLS_SAMPLETHEME_H

#include <fox-1.6/fx.h>

#include <set>
#include <string>

/*
 * A sample theme drawn from nothing: every picture the theme's name tables
 * list, made of gradients, rounded outlines and simple shapes, sized so
 * that the stretch marks in its file name fall inside it. Written as the
 * theme folder the theme loader reads: folder/theme/widget.z and
 * folder/theme/icon.z (the program's own archive format) and
 * folder/theme/accueil.jpg.
 */

/// Write the sample theme below folder, leaving out the named entries;
/// false, with the reason on the standard error, when a file cannot be written
bool writeSampleTheme(const FX::FXString& folder, const std::set<std::string>& omitted);

#endif
