#pragma once
// The modal dialog that asks for the player's name once, at the end of start-up.
#include <functional>
#include <memory>
#include <string>

#include "platform/DialogPlace.h"

class Fl_Double_Window;
class Fl_Box;
class Fl_Input;

namespace zarven::scores {

class TBevelPanel;
class TShadowLabel;
class TBitBtn;

// Everything it does comes from its controls: OK (also Enter anywhere, Space on the button)
// and the close box close it; Escape does not.
class TInputNameForm {
 public:
  // Every place, size and font drawn at `scale` (the desktop's text scale; 1 as laid out).
  explicit TInputNameForm(double scale = 1.0);
  ~TInputNameForm();
  TInputNameForm(const TInputNameForm&) = delete;
  TInputNameForm& operator=(const TInputNameForm&) = delete;

  // Centred on `screen` (by default the first screen), with the keyboard focus on the OK button.
  void Show(const platform::Rect* screen = nullptr);
  bool Shown() const;
  // The edit box's text as typed (UTF-8).
  std::string EditText() const;

  Fl_Double_Window* Window() const { return window_.get(); }
  double Scale() const { return scale_; }

  // The controls, owned by the window.
  TBevelPanel* Panel32 = nullptr;
  TShadowLabel* RxLabel33 = nullptr;
  Fl_Box* Label1 = nullptr;
  Fl_Input* Edit1 = nullptr;
  Fl_Box* Label3 = nullptr;
  TBitBtn* BitBtn1 = nullptr;

 private:
  double scale_;
  std::unique_ptr<Fl_Double_Window> window_;
};

// Shows the dialog and waits until it is closed, calling `tick` after every pass of the
// dialog's event loop so that the frame clock and the timer go on meanwhile. Returns the
// edit box's text as Windows-1252, whichever way the dialog was closed. When `keepOpen` is
// given and answers false (the program is being ended), the dialog closes at once. `place`
// gives the screen it is centred on and its scale.
std::string AskPlayerName(const std::function<void()>& tick, const std::function<bool()>& keepOpen = {},
                          const platform::DialogPlace* place = nullptr);

}  // namespace zarven::scores
