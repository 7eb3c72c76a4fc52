/*
 * Returns the given rectangle when it has width, else asks FLTK for screen 0's area.
 */
#include "dialogs/DialogScreen.h"

#include <FL/Fl.H>

namespace zarven::dialogs {

platform::Rect ScreenOrFirst(const platform::Rect& screen) {
  // Only the width is checked: a default Rect{} counts as no screen.
  if (screen.right > screen.left) return screen;
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  // FLTK gives a width and height; the Rect holds the right and bottom edges.
  return platform::Rect{x, y, x + w, y + h};
}

}  // namespace zarven::dialogs
