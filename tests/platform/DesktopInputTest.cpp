// The platform's choices that need no display: which display the game plays on,
// where and how large a dialog opens, and when Escape counts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Desktop.h"
#include "platform/DialogPlace.h"
#include "platform/Keyboard.h"

namespace zarven::platform {
namespace {

TEST(DisplayUnder, ThePointersDisplayElseTheFirst) {
  // Two monitors side by side, the second higher and taller, and one below the
  // first.
  const std::vector<Rect> displays = {{0, 0, 1920, 1080}, {1920, -200, 4480, 1240}, {0, 1080, 1024, 1848}};
  struct Case {
    int x, y, display;
  } cases[] = {{0, 0, 0},      {1919, 1079, 0}, {1920, 0, 1},    {4479, -200, 1}, {2000, 1239, 1},
               {500, 1080, 2}, {1023, 1847, 2}, {1500, 1500, 0}, {-1, 5, 0},      {4480, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(DisplayUnder(c.x, c.y, displays), c.display) << c.x << "," << c.y;
  EXPECT_EQ(DisplayUnder(10, 10, {}), 0);
}

TEST(TextScale, ScaledPlacesRoundToWholePixels) {
  EXPECT_EQ(Scaled(1.0, 316), 316);
  EXPECT_EQ(Scaled(1.5, 316), 474);
  EXPECT_EQ(Scaled(1.5, 11), 17);  // 16.5 rounds up
  EXPECT_EQ(Scaled(2.0, 252), 504);
  const Corner corner = CentreOn(Rect{1920, -200, 4480, 1240}, {632, 504});
  EXPECT_EQ(corner.x, 1920 + (2560 - 632) / 2);
  EXPECT_EQ(corner.y, -200 + (1440 - 504) / 2);
}

// Escape as the game sees it, with the display's focus and key map faked.
constexpr EscapeState kUp{}, kHeld{.held = true}, kPressed{.pressedSinceLastRead = true},
    kHeldAndPressed{.held = true, .pressedSinceLastRead = true};

struct FakeDisplay {
  bool dialogFocused = false;
  bool escapeHeld = false;
  EscapeKey Keys() {
    return EscapeKey(EscapeKey::Display{[this] { return dialogFocused; }, [this] { return escapeHeld; }});
  }
};

TEST(EscapeKey, CountsOnlyWhileOneOfTheGamesWindowsHasTheFocus) {
  FakeDisplay display;
  EscapeKey keys = display.Keys();

  // The main window focused: its key events tell, the display is not asked.
  keys.NoteFocus(true);
  display.escapeHeld = true;
  EXPECT_EQ(keys.ReadEscape(), kUp);
  keys.NotePressed();
  EXPECT_EQ(keys.ReadEscape(), kHeldAndPressed);
  EXPECT_EQ(keys.ReadEscape(), kHeld);
  keys.NoteReleased();
  EXPECT_EQ(keys.ReadEscape(), kUp);

  // Another program takes the focus: Escape held there is nothing to the game.
  keys.NotePressed();
  keys.NoteFocus(false);
  EXPECT_EQ(keys.ReadEscape(), kPressed);  // the press made while focused still counts once
  EXPECT_EQ(keys.ReadEscape(), kUp);
  EXPECT_EQ(keys.ReadEscape(), kUp);

  // The name dialog or an error box has it: the display's key map tells.
  display.dialogFocused = true;
  EXPECT_EQ(keys.ReadEscape(), kHeld);
  display.escapeHeld = false;
  EXPECT_EQ(keys.ReadEscape(), kUp);
}

}  // namespace
}  // namespace zarven::platform
