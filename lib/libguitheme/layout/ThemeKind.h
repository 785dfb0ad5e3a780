#ifndef SELVAR_THEMEKIND_H
#define SELVAR_THEMEKIND_H

#include <fox-1.6/fx.h>

/*
 * Kind codes of the themed widgets. Each themed widget writes its code, as
 * decimal text, into the toolkit window's help tag when it is constructed;
 * the themed containers read it back after each layout to decide how to
 * hand a child its part of the background picture. The numbers are part of
 * the library's contract with widgets built elsewhere: never renumber them.
 */
enum ThemeKind : FX::FXuint {
  KIND_NONE        = 0,  ///< Not a themed widget
  KIND_CONTAINER   = 1,  ///< Themed packers, frames, matrices and switchers
  KIND_LABEL       = 2,  ///< Themed labels
  KIND_BUTTON      = 3,  ///< Themed buttons and their subclasses
  KIND_SPLITTER    = 4,  ///< Themed splitter
  KIND_TEXTFIELD   = 5,  ///< Themed text field and the typed input lines
  KIND_COMBOBOX    = 6,  ///< Themed combo box
  KIND_TABBOOK     = 8,  ///< Themed tab book
  KIND_TABITEM     = 9,  ///< Themed tab item
  KIND_TABLE       = 11, ///< Themed table
  KIND_LIST        = 12, ///< Themed lists
  KIND_CHECKBUTTON = 13  ///< Themed check button
};

/// Mark a window as a themed widget of the given kind
inline void setThemeKind(FX::FXWindow* window, ThemeKind kind) {
  window->setHelpTag(FX::FXStringVal(static_cast<FX::FXuint>(kind)));
}

/// The kind a window was marked with; KIND_NONE for any other help tag
inline ThemeKind themeKind(const FX::FXWindow* window) {
  const FX::FXString& tag = window->getHelpTag();
  const FX::FXint length = tag.length();
  if (length < 1 || length > 2 || tag[0] == '0') return KIND_NONE;
  FX::FXuint value = 0;
  for (FX::FXint i = 0; i < length; ++i) {
    if (tag[i] < '0' || tag[i] > '9') return KIND_NONE;
    value = value * 10 + static_cast<FX::FXuint>(tag[i] - '0');
  }
  switch (value) {
    case KIND_CONTAINER: case KIND_LABEL: case KIND_BUTTON: case KIND_SPLITTER:
    case KIND_TEXTFIELD: case KIND_COMBOBOX: case KIND_TABBOOK: case KIND_TABITEM:
    case KIND_TABLE: case KIND_LIST: case KIND_CHECKBUTTON:
      return static_cast<ThemeKind>(value);
    default:
      return KIND_NONE;
  }
}

#endif
