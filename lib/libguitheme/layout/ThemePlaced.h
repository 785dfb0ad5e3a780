#ifndef SELVAR_THEMEPLACED_H
#define SELVAR_THEMEPLACED_H

#include <fox-1.6/fx.h>

namespace FX {
class ThemeImage;
}

/*
 * What the themed containers ask of a child after each layout: to take its
 * place in the background picture behind it, the offset it hands its own
 * children, and the picture of its own that they show. The themed widgets
 * implement it beside their toolkit class, and the containers find it on a
 * child with a cross cast: they need to know no widget class.
 */
class ThemePlaced {
public:
  /// Take the part of the background picture that lies behind the widget
  /// in the container
  virtual void placeIn(FX::FXComposite* container) = 0;

  /// The offset handed to the containers, splitters and tab books placed
  /// in the widget; 0, 0 unless the widget passes one on
  virtual void offsetForChildren(FX::FXint& ox, FX::FXint& oy) const {
    ox = oy = 0;
  }

  /// The picture of its own that the widget's children show, or null
  virtual FX::ThemeImage* pictureForChildren() const { return nullptr; }

  /// The interface of a window, or null when the window is no themed widget
  static ThemePlaced* of(FX::FXWindow* window) { return dynamic_cast<ThemePlaced*>(window); }

  /// The same for a window that is only read
  static const ThemePlaced* of(const FX::FXWindow* window) { return dynamic_cast<const ThemePlaced*>(window); }

protected:
  // Never deleted through the interface: the toolkit deletes its windows.
  ~ThemePlaced() = default;
};

#endif
