// Zarven 3D: program entry.
#include <cstdio>
#include <exception>

#include "app/MainUnit.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/ErrorBox.h"
#include "platform/MediaCommandInterpreter.h"
#include "scores/InputnameFUnit.h"

using namespace zarven;

int main() {
  try {
    platform::Application application("Zarven 3D");
    application.CreateMainWindow();
    platform::SystemTicks ticks;
    platform::SdlDesktop desktop;
    platform::ErrorBox errorBox(application.Title());
    platform::MediaCommandInterpreter media;  // closed after the window, before the platform
    {
      app::TForm1 form(app::FormServices{
          ticks, application.Keys(), desktop, errorBox, media, [&application] { application.CloseMainWindow(); },
          [&application] {
            // The frame clock and the timer go on while the dialog is open.
            return scores::AskPlayerName([&application] { application.ProcessMessages(); },
                                         [&application] { return !application.Terminated(); });
          }});
      // The view fills the window from the start, before its first drawing.
      form.GLSceneViewer1.Width = application.ViewWidth();
      form.GLSceneViewer1.Height = application.ViewHeight();
      application.SetEvents(&form, &form.Timer1);
      form.FormCreate();
      application.MakeMainWindow();
      application.Run();
      application.SetEvents(nullptr, nullptr);
    }  // destroying the window runs FormDestroy
    return 0;
  } catch (const platform::PlatformError& e) {
    std::fprintf(stderr, "Zarven 3D: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Zarven 3D: %s\n", e.what());
    return 1;
  }
}
