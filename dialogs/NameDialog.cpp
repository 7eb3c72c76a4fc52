#include "dialogs/NameDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>
#include <string>

#include "dialogs/DialogControls.h"
#include "dialogs/DialogScreen.h"
#include "dialogs/FltkOptions.h"
#include "formats/Windows1252.h"
#include "lang/Tr.h"
#include "platform/NativeWindow.h"

namespace zarven::dialogs {

namespace {

constexpr int kClientW = 316, kClientH = 252;
constexpr Fl_Font kFormFont = FL_HELVETICA;  // the desktop's plain sans
constexpr Fl_Font kBoldFont = FL_HELVETICA_BOLD;
constexpr Fl_Font kHeavyFont = FL_HELVETICA_BOLD;  // the heaviest sans the machine is sure to have
constexpr int kFormFontSize = 11;
constexpr int kNoticeFontSize = 13;
constexpr int kNameCharacters = 12;

// A one-line label keeps its planned place and grows where the machine's font needs more
// room than planned, so that its text is never cut or drawn over its neighbours.
void FitLabel(Fl_Widget* label, Fl_Font font, int size) {
  label->labelfont(font);
  label->labelsize(size);
  fl_font(font, size);
  int w = 0, h = 0;
  fl_measure(label->label(), w, h, 0);
  label->size(std::max(label->w(), w + 1), std::max(label->h(), h));
}

void CloseUnlessEscape(Fl_Widget* widget, void*) {
  // No control has the cancel role, so Escape leaves the dialog open; the close box (and
  // the window manager's close command) close it.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  widget->hide();
}

void CloseDialog(Fl_Widget* widget, void*) { widget->window()->hide(); }

// The first `count` characters of UTF-8 `text`: what the edit box would have let a player type.
std::string FirstCharacters(const std::string& text, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count && end < text.size(); ++i)
    end += static_cast<std::size_t>(std::max(1, fl_utf8len1(text[end])));
  return text.substr(0, std::min(end, text.size()));
}

}  // namespace

NameDialog::NameDialog(double scale, const std::string& initialName) : scale_(scale) {
  const auto S = [scale](int value) { return platform::Scaled(scale, value); };
  ReadFltkOptions();   // before the first widget: FLTK would write its preference files
  Fl::screen_count();  // opens the display: the labels are measured at its fonts below
                       // The texts are the dialog's own, in German, and are the texts it shows without a translation.
  // TRANSLATORS: the name dialog's title
  window_ = std::make_unique<Fl_Double_Window>(S(kClientW), S(kClientH), lang::Tr("Namen eingeben"));
  Fl_Double_Window& dialog = *window_;
  dialog.color(BtnFaceColor());
  dialog.callback(CloseUnlessEscape);
  dialog.set_modal();

  // Children are created in tab order: OK first, then the edit box, then the panel.
  // TRANSLATORS: the name dialog's button, beside a check mark
  okButton = new OkButton(S(95), S(224), S(126), S(25), lang::Tr("OK"));
  okButton->Scale(scale);
  okButton->color(BtnFaceColor());
  okButton->labelfont(kFormFont);
  okButton->labelsize(S(kFormFontSize));
  okButton->callback(CloseDialog);

  nameInput = new NameInput(S(80), S(56), S(217), S(21));
  nameInput->textfont(kFormFont);
  nameInput->textsize(S(kFormFontSize));
  nameInput->maximum_size(kNameCharacters);  // in characters, not bytes
  nameInput->value(FirstCharacters(WithoutControlCharacters(initialName), kNameCharacters).c_str());

  header = new BevelPanel(0, 0, S(kClientW), S(33));
  header->Scale(scale);
  header->color(fl_rgb_color(240, 202, 166));
  // TRANSLATORS: the name dialog's bold heading: enter a name for the high-score list
  caption = new ShadowLabel(S(16), S(10), S(187), S(13), lang::Tr("Namen für Hiscoreliste eingeben"));
  caption->Scale(scale);
  FitLabel(caption, kBoldFont, S(kFormFontSize));
  caption->labelcolor(FL_BLACK);
  header->end();

  // TRANSLATORS: the name dialog's label before the edit box
  prompt = new Fl_Box(S(16), S(56), S(46), S(13), lang::Tr("Ihr Name:"));
  FitLabel(prompt, kFormFont, S(kFormFontSize));
  prompt->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);

  notice = new Fl_Box(S(16), S(136), S(266), S(54),
                      // TRANSLATORS: the name dialog's notice, in dark red, at most three short lines
                      lang::Tr("Weitere Spiele und Programme findest du auf der Webseite des Herstellers."));
  notice->labelfont(kHeavyFont);
  notice->labelsize(S(kNoticeFontSize));
  notice->labelcolor(fl_rgb_color(128, 0, 0));
  notice->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);

  dialog.end();
}

NameDialog::~NameDialog() = default;

void NameDialog::Show(const platform::Rect* screen) {
  const platform::Rect area = ScreenOrFirst(screen != nullptr ? *screen : platform::Rect{});
  const platform::Corner corner = platform::CentreOn(area, {window_->w(), window_->h()});
  window_->position(corner.x, corner.y);
  window_->show();
  platform::MarkAsDialog(*window_);
  okButton->take_focus();
}

bool NameDialog::Shown() const { return window_->shown() != 0; }

std::string NameDialog::EditText() const { return nameInput->value(); }

std::string AskPlayerName(const std::function<void()>& tick, const std::function<bool()>& keepOpen,
                          const platform::DialogPlace* place, const std::string& initialName) {
  NameDialog InputNameForm(place != nullptr ? place->scale : 1.0, initialName);
  InputNameForm.Show(place != nullptr ? &place->screen : nullptr);
  while (InputNameForm.Shown()) {
    Fl::wait(0.005);
    if (tick) tick();
    if (keepOpen && !keepOpen()) break;
  }
  Fl::flush();  // lets the closed dialog's window go from the screen at once
  return formats::Utf8ToWindows1252(InputNameForm.EditText());
}

}  // namespace zarven::dialogs
