#ifndef SELVAR_QMESSAGEBOX_H
#define SELVAR_QMESSAGEBOX_H

#include <fox-1.6/fx.h>

/*
 * The themed message box: a modal dialog with an icon, a message and one,
 * two or three themed buttons, on the colour scheme's base colour. Its
 * icons and button pictures come from the current theme, so a theme is
 * loaded before a message box is built (without one the box shows no icon
 * and plain buttons). The three kinds (error, warning, information) differ
 * only by the icon.
 *
 * Button k sets the result to k - 1; Escape, the dialog's cancel command
 * and the window manager's close request leave it at the cancel value.
 * Every way out goes through the dialog's accept path, so the outcome is
 * read from getResult(), never from execute()'s return value. The static
 * operations build a box, run it modally centred on its owner and return
 * its result.
 */
class QMessageBox : public FX::FXDialogBox {
  FXDECLARE(QMessageBox)
protected:
  FX::FXint result;      // Value of the button that closed the box; cancelValue until then
  FX::FXint cancelValue; // Result when the box is cancelled
protected:
  QMessageBox();
  void build(const FX::FXString& text, FX::FXImage* icon, const FX::FXString* labels, FX::FXint count,
             FX::FXint focused);
  long accept(FX::FXint value);
private:
  QMessageBox(const QMessageBox&) = delete;
  QMessageBox& operator=(const QMessageBox&) = delete;
public:
  long onCmdButton(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCancel(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers: one per button, after the dialog box's own
  enum {
    ID_BUTTON1 = FX::FXDialogBox::ID_LAST,
    ID_BUTTON2,
    ID_BUTTON3,
    ID_LAST
  };

  /// Construct a box with one button; its result is always 0
  QMessageBox(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text, FX::FXImage* icon,
              const FX::FXString& button1);

  /// Construct a box with two buttons, the focus on the second one when
  /// focusSecond is true
  QMessageBox(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text, FX::FXImage* icon,
              const FX::FXString& button1, const FX::FXString& button2, FX::FXbool focusSecond,
              FX::FXint cancel);

  /// Construct a box with three buttons, the focus on the first (index 0),
  /// the second (1) or the third (any other index)
  QMessageBox(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text, FX::FXImage* icon,
              const FX::FXString& button1, const FX::FXString& button2, const FX::FXString& button3,
              FX::FXint focused, FX::FXint cancel);

  /// The value of the button that closed the box, or the cancel value
  FX::FXint getResult() const { return result; }

  /// The result given when the box is cancelled
  FX::FXint getCancelValue() const { return cancelValue; }

  /// Show an error with one button
  static void error(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text,
                    const FX::FXString& button1);

  /// Show a warning with one button
  static void warning(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text,
                      const FX::FXString& button1);

  /// Show an information with one button
  static void information(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text,
                          const FX::FXString& button1);

  /// Ask with a warning and two buttons; returns 0, 1 or the cancel value
  static FX::FXint warning(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text,
                           const FX::FXString& button1, const FX::FXString& button2, FX::FXbool focusSecond,
                           FX::FXint cancel);

  /// Ask with an information and two buttons; returns 0, 1 or the cancel value
  static FX::FXint information(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text,
                               const FX::FXString& button1, const FX::FXString& button2,
                               FX::FXbool focusSecond, FX::FXint cancel);

  /// Ask with a warning and three buttons; returns 0, 1, 2 or the cancel value
  static FX::FXint warning(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text,
                           const FX::FXString& button1, const FX::FXString& button2,
                           const FX::FXString& button3, FX::FXint focused, FX::FXint cancel);

  /// Ask with an information and three buttons; returns 0, 1, 2 or the cancel value
  static FX::FXint information(FX::FXWindow* owner, const FX::FXString& caption, const FX::FXString& text,
                               const FX::FXString& button1, const FX::FXString& button2,
                               const FX::FXString& button3, FX::FXint focused, FX::FXint cancel);
};

#endif
