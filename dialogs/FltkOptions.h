#pragma once

namespace zarven::dialogs {

// Gives the dialog library its global options (Fl::option) from its system-wide and per-user
// preference files, as it would read them itself, but without writing: read by FLTK on the
// first widget that asks, each file that lacks the options group gets it added and is written
// back, which creates /etc/fltk/fltk.org/fltk.prefs when the game runs as root and
// ~/.fltk/fltk.org/fltk.prefs otherwise. Call before the first FLTK window is made; later
// calls do nothing.
void ReadFltkOptions();

}  // namespace zarven::dialogs
