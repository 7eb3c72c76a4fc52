#include "dialogs/DialogControls.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/DialogPlace.h"

namespace zarven::dialogs {

Fl_Color BtnFaceColor() { return fl_rgb_color(240, 240, 240); }
Fl_Color BtnShadowColor() { return fl_rgb_color(160, 160, 160); }
Fl_Color BtnHighlightColor() { return fl_rgb_color(255, 255, 255); }

namespace {

// The two colours of a bevel: `topLeft` along the top and left edges, `bottomRight` along the
// others.
struct BevelColours {
  Fl_Color topLeft, bottomRight;
};

// A bevel `t` pixels thick in `colours`.
void Bevel(int x, int y, int w, int h, int t, BevelColours colours) {
  const auto [topLeft, bottomRight] = colours;
  if (t == 1) {
    fl_color(topLeft);
    fl_xyline(x, y, x + w - 2);
    fl_yxline(x, y, y + h - 2);
    fl_color(bottomRight);
    fl_xyline(x, y + h - 1, x + w - 1);
    fl_yxline(x + w - 1, y, y + h - 1);
    return;
  }
  fl_color(topLeft);
  fl_rectf(x, y, w - t, t);
  fl_rectf(x, y, t, h - t);
  fl_color(bottomRight);
  fl_rectf(x, y + h - t, w, t);
  fl_rectf(x + w - t, y, t, h);
}

}  // namespace

void BevelPanel::draw() {
  const int t = platform::Scaled(scale_, 1);
  fl_rectf(x(), y(), w(), h(), color());
  const BevelColours lowered{.topLeft = BtnShadowColor(), .bottomRight = BtnHighlightColor()};
  const BevelColours raised{.topLeft = BtnHighlightColor(), .bottomRight = BtnShadowColor()};
  Bevel(x(), y(), w(), h(), t, lowered);                         // outer
  Bevel(x() + t, y() + t, w() - 2 * t, h() - 2 * t, t, raised);  // inner
  draw_children();
}

void ShadowLabel::draw() {
  if (!label()) return;
  const int t = platform::Scaled(scale_, 1);
  fl_font(labelfont(), labelsize());
  const Fl_Align align = FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE;
  fl_color(BtnHighlightColor());
  fl_draw(label(), x() - t, y() - t, w(), h(), align, nullptr, 0);
  fl_color(labelcolor());
  fl_draw(label(), x(), y(), w(), h(), align, nullptr, 0);
}

int OkButton::handle(int event) {
  if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) && active_r() &&
      visible_r()) {
    simulate_key_action();
    do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

void OkButton::draw() {
  const auto S = [this](int value) { return platform::Scaled(scale_, value); };
  // The default button carries a dark outline around its raised face.
  const int t = S(1);
  fl_color(FL_BLACK);
  fl_rectf(x(), y(), w(), h());
  draw_box(value() ? FL_DOWN_BOX : FL_UP_BOX, x() + t, y() + t, w() - 2 * t, h() - 2 * t, color());

  fl_font(labelfont(), labelsize());
  const char* text = label() ? label() : "";
  const int textWidth = static_cast<int>(fl_width(text));
  const int glyphW = S(14), glyphH = S(11), spacing = S(4);
  const int shift = value() ? t : 0;  // the face's content moves with the pressed face
  const int left = x() + (w() - (glyphW + spacing + textWidth)) / 2 + shift;
  const int top = y() + (h() - glyphH) / 2 + shift;

  // The check mark, drawn as two strokes of a thick tick.
  fl_color(fl_rgb_color(0, 128, 0));
  fl_polygon(left, top + S(5), left + S(2), top + S(3), left + S(5), top + S(6), left + S(5), top + S(10));
  fl_polygon(left + S(5), top + S(6), left + S(11), top, left + S(13), top + S(2), left + S(5), top + S(10));

  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  fl_draw(text, left + glyphW + spacing, y() + shift, textWidth + 1, h(), FL_ALIGN_LEFT, nullptr, 0);
  if (Fl::focus() == this) draw_focus(FL_UP_BOX, x() + S(3), y() + S(3), w() - S(6), h() - S(6));
}

std::string WithoutControlCharacters(std::string text) {
  text.erase(
      std::remove_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }),
      text.end());
  return text;
}

int NameInput::handle(int event) {
  if (event == FL_PASTE) {
    // Pasted as the plain edit box pastes (without trailing spaces, within the character
    // limit), but without control characters.
    std::string pasted = WithoutControlCharacters(std::string(
        Fl::event_text() ? Fl::event_text() : "", static_cast<std::size_t>(std::max(0, Fl::event_length()))));
    while (!pasted.empty() && pasted.back() == ' ') pasted.pop_back();
    if (!pasted.empty()) replace(position(), mark(), pasted.data(), static_cast<int>(pasted.size()));
    return 1;
  }
  const int handled = Fl_Input::handle(event);
  // Whatever else brought one in (a key, an input method) loses it again, the cursor kept
  // after what was before it.
  const std::string typed = value();
  const std::string kept = WithoutControlCharacters(typed);
  if (kept != typed) {
    const int cursor =
        static_cast<int>(WithoutControlCharacters(typed.substr(0, static_cast<std::size_t>(position()))).size());
    value(kept.c_str());
    position(cursor);
  }
  return handled;
}

}  // namespace zarven::dialogs
