#pragma once
// The few controls of the name dialog whose look FLTK does not offer as it stands: a panel
// with a lowered outer and a raised inner bevel, a label with a highlight shadow, and an OK
// button with a check-mark glyph that acts as the dialog's default button. Each draws its
// lines and glyphs at a scale (the dialog's, 1 as laid out).
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <string>

namespace zarven::dialogs {

// Button face, shadow and highlight colours of a classic dialog.
Fl_Color BtnFaceColor();
Fl_Color BtnShadowColor();
Fl_Color BtnHighlightColor();

class BevelPanel : public Fl_Group {
 public:
  BevelPanel(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}
  void Scale(double scale) { scale_ = scale; }

 protected:
  void draw() override;

 private:
  double scale_ = 1.0;
};

// Text at the top left of its box, with a 1-pixel highlight shadow toward the top left.
class ShadowLabel : public Fl_Box {
 public:
  ShadowLabel(int x, int y, int w, int h, const char* text) : Fl_Box(x, y, w, h, text) {}
  void Scale(double scale) { scale_ = scale; }

 protected:
  void draw() override;

 private:
  double scale_ = 1.0;
};

// "OK" beside a check mark. Enter presses it wherever the focus is; Space while it has the
// focus (the plain button's own behaviour).
class OkButton : public Fl_Button {
 public:
  OkButton(int x, int y, int w, int h, const char* text) : Fl_Button(x, y, w, h, text) {}
  void Scale(double scale) { scale_ = scale; }
  int handle(int event) override;

 protected:
  void draw() override;

 private:
  double scale_ = 1.0;
};

// A one-line edit box that takes no control characters (below 32, and 127): they are dropped
// from what is typed or pasted, so that the character limit counts only what stays.
class NameInput : public Fl_Input {
 public:
  NameInput(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}
  int handle(int event) override;
};

// `text` without its control characters.
std::string WithoutControlCharacters(std::string text);

}  // namespace zarven::dialogs
