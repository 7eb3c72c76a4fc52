// The text scale the X desktop asks for.
#include "platform/linux/TextScale.h"

#include <gtest/gtest.h>

namespace zarven::platform {
namespace {

TEST(TextScale, XftDpiOver96) {
  struct Case {
    const char* resources;
    double scale;
  } cases[] = {
      {nullptr, 1.0},
      {"", 1.0},
      {"Xcursor.size: 24\n", 1.0},
      {"Xft.dpi: 96\n", 1.0},
      {"Xft.dpi:\t144\n", 1.5},
      {"Xcursor.theme: Adwaita\nXft.dpi: 192\nXft.antialias: 1\n", 2.0},
      {"Xft.dpi: 120.0\n", 1.25},
      {"Xft.dpi: lots\n", 1.0},
      {"Xft.dpi: 0\n", 1.0},
      {"Xft.dpi: -96\n", 1.0},
      {"Xft.dpi: 100000\n", 1.0},
      {"*dpi: 192\n", 2.0},  // a wildcard binding holds for Xft too
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(TextScaleFromResources(c.resources), c.scale) << (c.resources ? c.resources : "(none)");
}

}  // namespace
}  // namespace zarven::platform
