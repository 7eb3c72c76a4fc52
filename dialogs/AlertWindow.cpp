#include "dialogs/AlertWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "lang/Tr.h"

namespace zarven::dialogs {
namespace {

void Close(Fl_Widget* widget, void*) { (widget->window() ? widget->window() : widget)->hide(); }

}  // namespace

void ShowAlert(const std::string& caption, const std::string& message, const platform::DialogPlace& place) {
  const auto S = [&place](int value) { return platform::Scaled(place.scale, value); };
  Fl::screen_count();  // opens the display
  // Laid out at 96 dpi, from the text's size in the normal font, then every
  // place and size scaled alike; a scaled text wider than its scaled room
  // (fonts do not scale exactly) widens it.
  const auto measure = [](const char* text, int size, int& w, int& h) {
    fl_font(FL_HELVETICA, size);
    w = 0;
    h = 0;
    fl_measure(text, w, h, 0);
  };
  int textW = 0, textH = 0, labelW = 0, labelH = 0;
  measure(message.c_str(), FL_NORMAL_SIZE, textW, textH);
  // TRANSLATORS: the error box's button
  const char* close = lang::Tr("Close");
  measure(close, FL_NORMAL_SIZE, labelW, labelH);
  int scaledW = 0, scaledH = 0;
  measure(message.c_str(), S(FL_NORMAL_SIZE), scaledW, scaledH);
  const int textSize = S(FL_NORMAL_SIZE);
  const int icon = S(50);
  // The message's room: its text and a margin, at least 340 x 30.
  const int messageW = std::max(S(std::max(textW + 10, 340)), scaledW + S(10));
  const int messageH = std::max(S(std::max(textH + 10, 30)), scaledH + S(10));
  // The button fits its label with room for the Enter arrow, at the bottom
  // right.
  const int buttonW = S(labelW + 39);
  const int buttonH = S(std::max(labelH + 10, 25));
  const int buttonY = S(10) + messageH + S(10);

  const int w = S(10) + icon + S(10) + messageW + S(10);
  const int h = std::max(buttonY + buttonH, S(10) + icon) + S(10);
  Fl_Window window(w, h, caption.c_str());
  window.callback(Close);  // the close box, and Escape
  // The children belong to the window, which deletes them.
  auto* iconBox = new Fl_Box(S(10), S(10), icon, icon,
                             "X");  // the error icon: a white cross on red
  iconBox->box(FL_THIN_UP_BOX);
  iconBox->labelfont(FL_TIMES_BOLD);
  iconBox->labelsize(icon - S(16));
  iconBox->color(FL_RED);
  iconBox->labelcolor(FL_WHITE);
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the window owns the icon box
  auto* text = new Fl_Box(S(10) + icon + S(10), S(10), messageW, messageH, message.c_str());
  text->labelfont(FL_HELVETICA);
  text->labelsize(textSize);
  text->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the window owns the text box
  auto* button = new Fl_Return_Button(w - S(10) - buttonW, buttonY, buttonW, buttonH, close);
  button->labelsize(textSize);
  button->callback(Close);
  window.end();
  window.set_modal();

  const platform::Corner corner = CentreOn(place.screen, {w, h});
  window.position(corner.x, corner.y);
  fl_beep(FL_BEEP_ERROR);
  window.show();
  button->take_focus();
  while (window.shown()) Fl::wait();
}

}  // namespace zarven::dialogs
