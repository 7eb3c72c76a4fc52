// The name dialog on a real (virtual) display: keys come through xdotool as a player's
// would, and the text read back is what becomes the player's name.
#include "dialogs/NameDialog.h"

// Before Xlib, whose macros (None, Bool, Status) would break it.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dialogs/DialogControls.h"
#include "lang/Language.h"

namespace zarven::dialogs {
namespace {

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& arg) { return "'" + arg + "'"; }

void RunXdotool(const std::vector<std::string>& args) {
  // xdotool reads the text it types in the locale's encoding; the texts here are UTF-8 whatever
  // locale the tests run in (a login shell may give only POSIX).
  std::string command = "LC_ALL=C.UTF-8 timeout 30 xdotool";
  for (const auto& arg : args) command += " " + Quoted(arg);
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Asks the window manager's way: a WM_DELETE_WINDOW message, as the close box sends.
void PressCloseBox(Fl_Window* dialog) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(dialog);
  event.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(fl_display, fl_xid(dialog), False, NoEventMask, &event);
  XFlush(fl_display);
}

struct Outcome {
  std::string name;
  int ticks = 0;
};

// Runs AskPlayerName; once the dialog is on screen, a second thread focuses it and plays
// `steps` (each one xdotool call) while the dialog's own loop goes on; `afterwards` then
// runs on the loop's thread. X delivers every event in order, so no waiting is needed.
Outcome Ask(const std::vector<std::vector<std::string>>& steps, std::function<void(Fl_Window*)> afterwards = {},
            const std::string& initialName = kInitialName) {
  Outcome outcome;
  std::atomic<bool> played{false};
  bool afterwardsDone = false;
  std::thread player;
  const auto start = Clock::now();
  outcome.name = dialogs::AskPlayerName(
      [&] {
        ++outcome.ticks;
        Fl_Window* dialog = Fl::first_window();
        if (!dialog) return;
        if (!player.joinable()) {
          const std::string id = std::to_string(fl_xid(dialog));
          player = std::thread([&played, &steps, id] {
            RunXdotool({"windowmap", "--sync", id, "windowfocus", "--sync", id});
            for (const auto& step : steps) RunXdotool(step);
            played = true;
          });
        }
        if (played && !afterwardsDone) {
          afterwardsDone = true;
          if (afterwards) afterwards(dialog);
        }
        if (Clock::now() - start > std::chrono::seconds(60)) {
          ADD_FAILURE() << "the dialog did not close";
          dialog->hide();
        }
      },
      {}, nullptr, initialName);
  if (player.joinable()) player.join();
  return outcome;
}

class NameDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fl_open_display();
    // Give "ü" a key of its own before anything is typed: otherwise xdotool remaps a key
    // for it on the fly, racing the dialog's reading of earlier keys.
    int low = 0, high = 0;
    XDisplayKeycodes(fl_display, &low, &high);
    KeySym umlaut[] = {XStringToKeysym("udiaeresis")};
    XChangeKeyboardMapping(fl_display, high - 1, 1, umlaut, 1);
    XSync(fl_display, False);
  }
};

TEST_F(NameDialogTest, EnterAtOnceGivesTheEditBoxTextWhileTheCallerKeepsTicking) {
  const Outcome outcome = Ask({{"key", "Return"}});
  EXPECT_EQ(outcome.name, "Noname");
  EXPECT_GT(outcome.ticks, 0);
  EXPECT_EQ(Fl::first_window(), nullptr);  // the dialog is gone once the call returns
}

TEST_F(NameDialogTest, ARememberedNameIsOfferedWithinTheEditBoxLimits) {
  struct {
    std::string initial, name;
  } cases[] = {
      {"J\xC3\xBCrgen", "J\xFCrgen"},
      {"", ""},
      {"abcdefghijklmnop", "abcdefghijkl"},  // a file edited by hand: no more than could be typed
      {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC",
       std::string(12, '\xFC')},
      {"a\tb\nc", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initial);
    EXPECT_EQ(Ask({{"key", "Return"}}, {}, c.initial).name, c.name);
  }
}

TEST_F(NameDialogTest, TypedNamesAreKeptAsTypedWithinTwelveCharacters) {
  struct {
    const char* what;
    std::string typed, name;
  } cases[] = {
      {"the 13th character is refused, lower case stays", "abcdefghijklm", "abcdefghijkl"},
      {"twelve characters, not twelve bytes", "üüüüüüüüüüüüü", std::string(12, '\xFC')},
      {"an emptied box gives an empty name", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<std::string>> steps{{"key", "Tab", "ctrl+a", "BackSpace"}};
    if (!c.typed.empty()) steps.push_back({"type", "--delay", "20", c.typed});
    steps.push_back({"key", "Return"});  // Enter with the focus in the edit box still presses OK
    EXPECT_EQ(Ask(steps).name, c.name);
  }
}

TEST_F(NameDialogTest, PastedControlCharactersAreDroppedAndDoNotCountTowardTheLimit) {
  const std::string pasted =
      "ab\tc\nd\x01"
      "e\x7f"
      "f\rghijklmno";
  Fl::copy(pasted.c_str(), static_cast<int>(pasted.size()), 1);  // the clipboard, as another program's copy
  const Outcome outcome = Ask({{"key", "Tab", "ctrl+a", "BackSpace", "ctrl+v"}, {"key", "Return"}});
  EXPECT_EQ(outcome.name, "abcdefghijkl");
  EXPECT_EQ(dialogs::WithoutControlCharacters(std::string("x\x1fy\x7fz\x80\xff", 7)), "xyz\x80\xff");
}

TEST_F(NameDialogTest, TheCloseBoxKeepsTheTypedNameInWindows1252) {
  const Outcome outcome =
      Ask({{"key", "Tab", "ctrl+a", "BackSpace"}, {"type", "--delay", "20", "Jürgen"}}, PressCloseBox);
  EXPECT_EQ(outcome.name, "J\xFCrgen");
}

TEST_F(NameDialogTest, EscapeLeavesItOpenAndSpaceOnTheFocusedButtonClosesIt) {
  // Were Escape to close the dialog, the name typed after it would never arrive.
  const Outcome outcome = Ask({{"key", "Escape", "Tab", "ctrl+a", "BackSpace"},
                               {"type", "--delay", "20", "kept"},
                               {"key", "Escape", "shift+Tab", "Escape", "space"}});
  EXPECT_EQ(outcome.name, "kept");
}

// The player's language as the program takes it at its start, from LC_ALL (and LANGUAGE), with
// the test locales of the build.
void SpeakLanguageOf(const char* locale, const char* language = nullptr) {
  ::setenv("LOCPATH", ZARVEN_TEST_LOCALES, 1);
  ::setenv("LC_ALL", locale, 1);
  if (language != nullptr)
    ::setenv("LANGUAGE", language, 1);
  else
    ::unsetenv("LANGUAGE");
  lang::SetUpLanguage(ZARVEN_TEST_CATALOGUES);
}

// Back to the start the other tests expect: the C locale, the texts as written.
struct SpokenLanguage {
  ~SpokenLanguage() { SpeakLanguageOf("C"); }
};

TEST_F(NameDialogTest, ItSpeaksThePlayersLanguageAndItsOwnGermanInTheCLocale) {
  const SpokenLanguage restore;
  struct {
    const char* locale;
    const char* language;  // LANGUAGE, when set
    const char* title;
    const char* prompt;
  } cases[] = {
      {"de_DE.UTF-8", nullptr, "Namen eingeben", "Ihr Name:"},  // the German catalogue
      {"en_US.UTF-8", nullptr, "Enter name", "Name:"},          // the English one
      {"C", nullptr, "Namen eingeben", "Ihr Name:"},            // after English: its own texts again
      {"fr_FR.UTF-8", nullptr, "Enter name", "Name:"},          // no French catalogue: English
      {"C.UTF-8", "en", "Namen eingeben", "Ihr Name:"},         // a C locale keeps its own texts
      {"en_GB.UTF-8", nullptr, "Enter name", "Name:"},          // not a locale of LOCPATH
      {"de_DE.UTF-8", "en:de", "Enter name", "Name:"},          // LANGUAGE first, as gettext reads it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " LANGUAGE=" + (c.language ? c.language : "(unset)"));
    SpeakLanguageOf(c.locale, c.language);
    const dialogs::NameDialog dialog;
    EXPECT_STREQ(dialog.Window()->label(), c.title);
    EXPECT_STREQ(dialog.prompt->label(), c.prompt);
  }
}

struct Box {
  int x, y, w, h;
  bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool Contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

Box BoxOf(const Fl_Widget* w) { return {w->x(), w->y(), w->w(), w->h()}; }

// Where a label's text really lands at the fonts this machine has.
Box TextOf(const Fl_Widget* label, bool wrap) {
  fl_font(label->labelfont(), label->labelsize());
  int w = wrap ? label->w() : 0, h = 0;
  fl_measure(label->label(), w, h, 0);
  return {label->x(), label->y(), w, h};
}

// At the desktop's text scale (1 at 96 dpi, 1.5 at 144, 2 at 192) every place, size and font
// grows alike: the same layout, and still every text fits and nothing overlaps, in German and
// in English.
TEST_F(NameDialogTest, EveryTextFitsItsPlaceAndNothingOverlapsAtEveryTextScaleInEveryLanguage) {
  const SpokenLanguage restore;
  for (const auto& [locale, scale] : {std::pair{"C", 1.0}, std::pair{"C", 1.5}, std::pair{"C", 2.0},
                                      std::pair{"en_US.UTF-8", 1.0}, std::pair{"en_US.UTF-8", 2.0}}) {
    SCOPED_TRACE(std::string(locale) + " at " + std::to_string(scale));
    SpeakLanguageOf(locale);
    const auto S = [scale](int v) { return platform::Scaled(scale, v); };
    dialogs::NameDialog dialog(scale);
    dialog.Show();
    Fl::check();
    ASSERT_EQ(dialog.Window()->w(), S(316));
    ASSERT_EQ(dialog.Window()->h(), S(252));
    const auto expectBox = [](const Fl_Widget* w, const Box& planned) {
      EXPECT_EQ(std::vector<int>({w->x(), w->y(), w->w(), w->h()}),
                std::vector<int>({planned.x, planned.y, planned.w, planned.h}));
    };
    expectBox(reinterpret_cast<Fl_Widget*>(dialog.okButton), {S(95), S(224), S(126), S(25)});
    expectBox(dialog.nameInput, {S(80), S(56), S(217), S(21)});
    expectBox(reinterpret_cast<Fl_Widget*>(dialog.header), {0, 0, S(316), S(33)});
    expectBox(dialog.notice, {S(16), S(136), S(266), S(54)});
    EXPECT_EQ(dialog.prompt->labelsize(), S(11));
    EXPECT_EQ(dialog.nameInput->textsize(), S(11));
    EXPECT_EQ(dialog.notice->labelsize(), S(13));

    const Box client{0, 0, S(316), S(252)};
    const Box panelInside{S(2), S(2), S(312), S(29)};  // within the two bevels
    const Box header = TextOf(reinterpret_cast<Fl_Widget*>(dialog.caption), false);
    const Box prompt = TextOf(dialog.prompt, false);
    const Box notice = TextOf(dialog.notice, true);
    EXPECT_TRUE(panelInside.Contains(header));
    EXPECT_TRUE(BoxOf(dialog.prompt).Contains(prompt));
    EXPECT_TRUE(BoxOf(dialog.notice).Contains(notice)) << notice.w << "x" << notice.h;

    const std::vector<Box> parts{BoxOf(reinterpret_cast<Fl_Widget*>(dialog.header)), prompt, BoxOf(dialog.nameInput),
                                 notice, BoxOf(reinterpret_cast<Fl_Widget*>(dialog.okButton))};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(client.Contains(parts[i])) << i;
      for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i].Overlaps(parts[j])) << i << " " << j;
    }
    EXPECT_EQ(Fl::focus(), reinterpret_cast<Fl_Widget*>(dialog.okButton));
  }
}

}  // namespace
}  // namespace zarven::dialogs
