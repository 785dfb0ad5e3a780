#ifndef SELVAR_COLORSCHEME_H
#define SELVAR_COLORSCHEME_H

#include <fox-1.6/fx.h>

class ThemeGradient;

/*
 * The colours every themed widget paints with. Widgets copy what they need
 * from currentScheme when they are constructed and never write to it, so a
 * scheme change reaches only widgets built afterwards. Gradient fields are
 * indices into the table that gradients points to. The unnamed slots are
 * part of the record and keep the built-in values; nothing reads them.
 */
struct ColorScheme {
  const char*    schemeName;            ///< Name the scheme is chosen by
  ThemeGradient* gradients;             ///< Gradient table, null until one is built
  FX::FXColor    appBaseColor;          ///< Application base colour
  FX::FXColor    labelTextColor;        ///< Text of themed labels
  FX::FXColor    appBorderColor;        ///< Application border colour
  FX::FXColor    appBackColor;          ///< Background of text fields and lists
  FX::FXColor    appForeColor;          ///< Text of text fields
  FX::FXColor    inactiveColor;         ///< Frame of disabled text fields
  FX::FXColor    inactiveBackColor;     ///< Background of disabled text fields
  FX::FXColor    focusColor;            ///< Frame of the focused text field
  FX::FXColor    tableAltColor;         ///< Alternate table rows
  FX::FXColor    inactiveTextColor;     ///< Text of disabled text fields
  FX::FXColor    frameColor;            ///< Frame of text fields
  FX::FXint      comboGradient;         ///< Combo box arrow button
  FX::FXint      comboHoverGradient;    ///< Combo box arrow button under the pointer
  FX::FXColor    buttonTextColor;       ///< Text of themed buttons
  FX::FXColor    buttonLineColor;       ///< Lines of themed buttons and menu buttons
  FX::FXColor    spareColor18;
  FX::FXColor    spareColor19;
  FX::FXColor    spareColor20;
  FX::FXint      spareIndex21;
  FX::FXint      spareIndex22;
  FX::FXint      spareIndex23;
  FX::FXint      spareIndex24;
  FX::FXColor    tabColor;              ///< Tab items
  FX::FXint      spareIndex26;
  FX::FXint      spareIndex27;
  FX::FXColor    headerTextColor;       ///< Text of headers
  FX::FXColor    headerLineColor;       ///< Lines of headers
  FX::FXint      headerGradient;        ///< Header surface
  FX::FXColor    scrollEdgeColor;       ///< Line along a scroll bar's outer edge
  FX::FXColor    scrollThumbFrameColor; ///< Frame of a scroll bar's thumb
  FX::FXColor    scrollArrowColor;      ///< Scroll bar arrows
  FX::FXColor    scrollArrowEndColor;   ///< Arrow at the end the bar has reached
  FX::FXint      scrollTrackGradient;   ///< Scroll bar track
  FX::FXint      scrollThumbGradient;   ///< Scroll bar thumb
  FX::FXint      scrollButtonGradient;  ///< Scroll bar arrow buttons
  FX::FXColor    appSelBackColor;       ///< Selection background
  FX::FXColor    appSelForeColor;       ///< Selection text
  FX::FXColor    appTipBackColor;       ///< Tooltip background
  FX::FXColor    appTipForeColor;       ///< Tooltip text
  FX::FXColor    spareColor42;
  FX::FXColor    spareColor43;
  FX::FXint      spareIndex44;
  FX::FXint      spareIndex45;
  FX::FXColor    startButtonTextColor;  ///< Text of the start button
  FX::FXColor    spareColor47;
  FX::FXint      spareIndex48;
  FX::FXColor    spareColor49;
  FX::FXColor    spareColor50;
  FX::FXint      spareIndex51;
  FX::FXint      spareIndex52;
  FX::FXColor    spareColor53;
  FX::FXColor    tableGridColor;        ///< Table grid lines
};

/// Number of entries in a scheme's gradient table
const FX::FXint schemeGradientCount = 200;

/// The built-in scheme "Standard"
extern ColorScheme standardScheme;

/// The scheme in force; points at standardScheme from program start
extern ColorScheme* currentScheme;

/// Make the named scheme current (only "Standard", or an empty name, is
/// known), give its colours to the application and build its gradient
/// table; widgets that paint gradients are built only after this
void applyScheme(const FX::FXString& name, FX::FXApp* app);

/// Free the built-in scheme's gradient table, if any
void releaseSchemeGradients();

#endif
