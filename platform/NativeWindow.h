#pragma once
// What the windows need of the window system beneath SDL and FLTK: the video driver to ask
// for, catching the errors a graphics driver reports while the main window is made, the
// window manager's full screen and "in front" state, and the frame a dialog window gets. Each system's folder
// implements these.
#include <string>

struct SDL_Window;
class Fl_Window;

namespace zarven::platform {

// Chooses SDL's video driver and that driver's settings; call before SDL starts. The
// environment's own choice (SDL_VIDEODRIVER) takes precedence.
void ChooseVideoDriver();

// While one lives, an error the window system reports (a graphics driver refusing the
// context, say) is noted instead of ending the program. One at a time.
class WindowSystemErrorTrap {
 public:
  WindowSystemErrorTrap();
  ~WindowSystemErrorTrap();
  WindowSystemErrorTrap(const WindowSystemErrorTrap&) = delete;
  WindowSystemErrorTrap& operator=(const WindowSystemErrorTrap&) = delete;

  // Lets the errors of the requests sent so far on `window`'s connection arrive (none to wait
  // for without a window); returns the first error seen, in words, or an empty text.
  std::string FirstError(SDL_Window* window) const;
};

// Asks the window manager once more for the full screen that `window` asked for when it was
// first shown, where a window manager may have missed that first request; elsewhere nothing.
// Call once, when the full-screen window is on screen.
void AskForFullScreenAgain(SDL_Window* window);

// Asks the window manager to keep the shown `window` in front of other windows, or no longer;
// for a full-screen window, which SDL keeps as it was made. Where nobody can be asked, nothing.
void KeepInFront(SDL_Window* window, bool inFront);

// Asks the window manager to frame the shown `window` as a dialog: a fixed frame with a title
// and a close box, no maximise or minimise.
void MarkAsDialog(Fl_Window& window);

}  // namespace zarven::platform
