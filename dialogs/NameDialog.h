#pragma once
// The modal dialog that asks for the player's name once, at the end of start-up.
#include <functional>
#include <memory>
#include <string>

#include "platform/DialogPlace.h"

class Fl_Double_Window;
class Fl_Box;
class Fl_Input;

namespace zarven::dialogs {

class BevelPanel;
class ShadowLabel;
class OkButton;

// The edit box's text when the dialog opens and no name is remembered.
inline constexpr const char* kInitialName = "Noname";

// Everything it does comes from its controls: OK (also Enter anywhere, Space on the button)
// and the close box close it; Escape does not.
class NameDialog {
 public:
  // Every place, size and font drawn at `scale` (the desktop's text scale; 1 as laid out).
  // The edit box starts with `initialName` (UTF-8), within its limit of 12 characters and
  // without control characters.
  explicit NameDialog(double scale = 1.0, const std::string& initialName = kInitialName);
  ~NameDialog();
  NameDialog(const NameDialog&) = delete;
  NameDialog& operator=(const NameDialog&) = delete;

  // Centred on `screen` (by default the first screen), with the keyboard focus on the OK button.
  void Show(const platform::Rect* screen = nullptr);
  bool Shown() const;
  // The edit box's text as typed (UTF-8).
  std::string EditText() const;

  Fl_Double_Window* Window() const { return window_.get(); }
  double Scale() const { return scale_; }

  // The controls, owned by the window.
  BevelPanel* header = nullptr;
  ShadowLabel* caption = nullptr;
  Fl_Box* prompt = nullptr;
  Fl_Input* nameInput = nullptr;
  Fl_Box* notice = nullptr;
  OkButton* okButton = nullptr;

 private:
  double scale_;
  std::unique_ptr<Fl_Double_Window> window_;
};

// Shows the dialog and waits until it is closed, calling `tick` after every pass of the
// dialog's event loop so that the frame clock and the timer go on meanwhile. Returns the
// edit box's text as Windows-1252, whichever way the dialog was closed. When `keepOpen` is
// given and answers false (the program is being ended), the dialog closes at once. `place`
// gives the screen it is centred on and its scale; the edit box starts with `initialName`.
std::string AskPlayerName(const std::function<void()>& tick, const std::function<bool()>& keepOpen = {},
                          const platform::DialogPlace* place = nullptr, const std::string& initialName = kInitialName);

}  // namespace zarven::dialogs
