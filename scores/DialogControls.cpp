#include "scores/DialogControls.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace zarven::scores {

Fl_Color BtnFaceColor() { return fl_rgb_color(240, 240, 240); }
Fl_Color BtnShadowColor() { return fl_rgb_color(160, 160, 160); }
Fl_Color BtnHighlightColor() { return fl_rgb_color(255, 255, 255); }

namespace {

// A 1-pixel bevel: `topLeft` along the top and left edges, `bottomRight` along the others.
void Bevel(int x, int y, int w, int h, Fl_Color topLeft, Fl_Color bottomRight) {
  fl_color(topLeft);
  fl_xyline(x, y, x + w - 2);
  fl_yxline(x, y, y + h - 2);
  fl_color(bottomRight);
  fl_xyline(x, y + h - 1, x + w - 1);
  fl_yxline(x + w - 1, y, y + h - 1);
}

}  // namespace

void TBevelPanel::draw() {
  fl_rectf(x(), y(), w(), h(), color());
  Bevel(x(), y(), w(), h(), BtnShadowColor(), BtnHighlightColor());               // outer, lowered
  Bevel(x() + 1, y() + 1, w() - 2, h() - 2, BtnHighlightColor(), BtnShadowColor());  // inner, raised
  draw_children();
}

void TShadowLabel::draw() {
  if (!label()) return;
  fl_font(labelfont(), labelsize());
  const Fl_Align align = FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE;
  fl_color(BtnHighlightColor());
  fl_draw(label(), x() - 1, y() - 1, w(), h(), align, nullptr, 0);
  fl_color(labelcolor());
  fl_draw(label(), x(), y(), w(), h(), align, nullptr, 0);
}

int TBitBtn::handle(int event) {
  if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) &&
      active_r() && visible_r()) {
    simulate_key_action();
    do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

void TBitBtn::draw() {
  // The default button carries a dark outline around its raised face.
  fl_rect(x(), y(), w(), h(), FL_BLACK);
  draw_box(value() ? FL_DOWN_BOX : FL_UP_BOX, x() + 1, y() + 1, w() - 2, h() - 2, color());

  fl_font(labelfont(), labelsize());
  const char* text = label() ? label() : "";
  const int textWidth = static_cast<int>(fl_width(text));
  constexpr int kGlyphW = 14, kGlyphH = 11, kSpacing = 4;
  const int shift = value() ? 1 : 0;  // the face's content moves with the pressed face
  const int left = x() + (w() - (kGlyphW + kSpacing + textWidth)) / 2 + shift;
  const int top = y() + (h() - kGlyphH) / 2 + shift;

  // The check mark, drawn as two strokes of a thick tick.
  fl_color(fl_rgb_color(0, 128, 0));
  fl_polygon(left, top + 5, left + 2, top + 3, left + 5, top + 6, left + 5, top + 10);
  fl_polygon(left + 5, top + 6, left + 11, top, left + 13, top + 2, left + 5, top + 10);

  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  fl_draw(text, left + kGlyphW + kSpacing, y() + shift, textWidth + 1, h(), FL_ALIGN_LEFT, nullptr, 0);
  if (Fl::focus() == this) draw_focus(FL_UP_BOX, x() + 3, y() + 3, w() - 6, h() - 6);
}

std::string WithoutControlCharacters(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }),
             text.end());
  return text;
}

int TNameEdit::handle(int event) {
  if (event == FL_PASTE) {
    // Pasted as the plain edit box pastes (without trailing spaces, within the character
    // limit), but without control characters.
    std::string pasted = WithoutControlCharacters(std::string(Fl::event_text() ? Fl::event_text() : "",
                                                              static_cast<std::size_t>(std::max(0, Fl::event_length()))));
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
    const int cursor = static_cast<int>(WithoutControlCharacters(typed.substr(0, static_cast<std::size_t>(position()))).size());
    value(kept.c_str());
    position(cursor);
  }
  return handled;
}

}  // namespace zarven::scores
