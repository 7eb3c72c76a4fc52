#include "dialogs/ErrorBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cstdio>

#include "dialogs/AlertWindow.h"
#include "dialogs/DialogScreen.h"
#include "dialogs/FltkOptions.h"
#include "platform/Signals.h"

namespace zarven::dialogs {
namespace {

// While it lives, an end signal closes every open FLTK window (the alert), so that the
// alert's own loop returns and the program can end. FLTK watches the signal's descriptor on
// Linux; on Windows, where it watches sockets only, it asks ten times a second.
class EndSignalWatch {
 public:
  EndSignalWatch() {
#ifdef _WIN32
    Fl::add_timeout(kAskEverySeconds, Ask);
#else
    if (fd_ >= 0) Fl::add_fd(fd_, FL_READ, CloseWindows);
#endif
  }
  ~EndSignalWatch() {
#ifdef _WIN32
    Fl::remove_timeout(Ask);
#else
    if (fd_ >= 0) Fl::remove_fd(fd_, FL_READ);
#endif
  }
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;

 private:
  static void CloseWindows(int, void*) {
    while (Fl_Window* window = Fl::first_window()) window->hide();
  }
#ifdef _WIN32
  static constexpr double kAskEverySeconds = 0.1;
  static void Ask(void*) {
    if (platform::EndRequested())
      CloseWindows(-1, nullptr);
    else
      Fl::repeat_timeout(kAskEverySeconds, Ask);
  }
#else
  int fd_ = platform::EndRequestedFd();
#endif
};

}  // namespace

void ErrorBox::ShowError(const std::string& message) {
  // The message also goes to stderr, as one line: a box on a display nobody watches must not
  // be the only trace of a failed start.
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::fprintf(stderr, "%s: %s\n", caption_.c_str(), line.c_str());
  if (platform::EndRequested()) return;  // the program is ending: nobody is left to read a box
  const EndSignalWatch closeOnSignal;
  ReadFltkOptions();  // before the box: FLTK would write its preference files
  platform::DialogPlace place{platform::Rect{}, platform::DesktopTextScale()};
  place.screen = ScreenOrFirst(screen_ != nullptr ? screen_->ScreenRect() : platform::Rect{});
  ShowAlert(caption_, message, place);
  Fl::flush();  // otherwise the closed alert's window lingers on screen
}

}  // namespace zarven::dialogs
