#ifndef SELVAR_PATIENTER2_H
#define SELVAR_PATIENTER2_H

#include <fox-1.6/fx.h>

class ThemeLabel;

/*
 * The wait dialog: a bordered box without title bar that shows a message
 * while the program works on the GUI thread. It is created and shown,
 * centred on its owner, the moment it is constructed, and is not modal:
 * the caller goes on at once. It has no buttons and takes every key press,
 * so neither Escape nor Enter closes it; it lives until it is deleted. It
 * is painted only when the event loop runs (ThemeMainWindow's
 * rafraichirPatienter runs it for the dialog alone).
 */
class Patienter2 : public FX::FXDialogBox {
  FXDECLARE(Patienter2)
protected:
  ThemeLabel* messageLabel; // Label showing the message, a child of the dialog
protected:
  Patienter2();
private:
  Patienter2(const Patienter2&) = delete;
  Patienter2& operator=(const Patienter2&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Construct, create and show the dialog over its owner with a message
  Patienter2(FX::FXWindow* owner, const FX::FXString& text);

  /// Replace the message, widening the dialog about its centre when the
  /// message needs more room; it is drawn at the next repaint
  void setMessage(const FX::FXString& text);

  /// The message shown
  FX::FXString getMessage() const;

  /// Hide and destroy the dialog
  virtual ~Patienter2();
};

#endif
