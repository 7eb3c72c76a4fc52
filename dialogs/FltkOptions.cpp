#include "dialogs/FltkOptions.h"

#include <FL/Fl.H>
#include <FL/Fl_Preferences.H>

#include <cstring>

namespace zarven::dialogs {
namespace {

// FLTK keeps the options and whether it has read them in private static members of Fl, and
// offers no way to set them without reading the files first. An explicit instantiation may
// name a private member; these hand out the two members' addresses.
struct OptionsRead {
  using type = unsigned char*;
  friend type Address(OptionsRead);
};
struct Options {
  using type = unsigned char (*)[Fl::OPTION_LAST];
  friend type Address(Options);
};
template <typename Member, typename Member::type address>
struct Expose {
  friend typename Member::type Address(Member) { return address; }
};
template struct Expose<OptionsRead, &Fl::options_read_>;
template struct Expose<Options, &Fl::options_>;

struct Setting {
  const char* key;
  Fl::Fl_Option option;
  int fallback;  // FLTK's own default where no file sets it
};
constexpr Setting kSettings[] = {
    {"ArrowFocus", Fl::OPTION_ARROW_FOCUS, 0},    {"VisibleFocus", Fl::OPTION_VISIBLE_FOCUS, 1},
    {"DNDText", Fl::OPTION_DND_TEXT, 1},          {"ShowTooltips", Fl::OPTION_SHOW_TOOLTIPS, 1},
    {"FNFCUsesGTK", Fl::OPTION_FNFC_USES_GTK, 1},
};

// The settings that one preference file holds. Asking a file for a setting it lacks adds it
// (the default in its place), and even opening a group by its name marks the file as changed;
// a changed file is written when closed. So the group is opened by its place among the
// file's groups, and only the settings it holds are asked for.
void ReadFile(Fl_Preferences::Root root, unsigned char (&options)[Fl::OPTION_LAST]) {
  Fl_Preferences file(root, "fltk.org", "fltk");
  for (int i = 0; i < file.groups(); ++i) {
    if (std::strcmp(file.group(i), "options") != 0) continue;
    Fl_Preferences group(file, i);
    for (const Setting& setting : kSettings) {
      int value = -1;
      if (group.entryExists(setting.key) != 0) group.get(setting.key, value, -1);
      if (value >= 0) options[setting.option] = static_cast<unsigned char>(value);
    }
  }
}

}  // namespace

void ReadFltkOptions() {
  unsigned char* read = Address(OptionsRead{});
  if (*read != 0) return;
  unsigned char(&options)[Fl::OPTION_LAST] = *Address(Options{});
  for (const Setting& setting : kSettings) options[setting.option] = static_cast<unsigned char>(setting.fallback);
  ReadFile(Fl_Preferences::SYSTEM, options);  // the system's settings, then the player's over them
  ReadFile(Fl_Preferences::USER, options);
  *read = 1;
}

}  // namespace zarven::dialogs
