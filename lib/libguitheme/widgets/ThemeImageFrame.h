#ifndef SELVAR_THEMEIMAGEFRAME_H
#define SELVAR_THEMEIMAGEFRAME_H

#include <fox-1.6/fx.h>

/*
 * The toolkit's image frame, with the picture at the top, that passes
 * mouse-wheel turns on to its target (SEL_MOUSEWHEEL with its selector),
 * so that a picture inside a scrolled list can scroll it.
 */
class ThemeImageFrame : public FX::FXImageFrame {
  FXDECLARE(ThemeImageFrame)
protected:
  ThemeImageFrame() {}
private:
  ThemeImageFrame(const ThemeImageFrame&) = delete;
  ThemeImageFrame& operator=(const ThemeImageFrame&) = delete;
public:
  long onMouseWheel(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXImageFrame::ID_LAST
  };

  /// Construct a frame showing an image, justified to the top
  ThemeImageFrame(FX::FXComposite* p, FX::FXImage* img, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
                  FX::FXuint opts = FX::FRAME_SUNKEN | FX::FRAME_THICK, FX::FXint x = 0, FX::FXint y = 0,
                  FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 0, FX::FXint pr = 0, FX::FXint pt = 0,
                  FX::FXint pb = 0);
};

#endif
