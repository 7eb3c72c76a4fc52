#include "platform/ErrorLog.h"

#include <cstdio>
#include <cstdlib>

#include "lang/Tr.h"

// What the log does the same way on every system: the line said when the file fails, and
// finishing once, on exit() as well as by its owner. Starting and stopping the copier is the
// system's (ErrorLog.cpp in the system's folder).

namespace zarven::platform {
namespace {

ErrorLog* g_active = nullptr;  // the log that exit() finishes

extern "C" void FinishAtExit() {
  if (g_active != nullptr) g_active->Finish();
}

}  // namespace

std::string ErrorLog::LogFailedLine(const std::string& title, const std::string& file) {
  // TRANSLATORS: the program's name and the log's path
  return lang::Fill(lang::Tr("%s: the log %s cannot be written any further; the rest of this run is not in it"),
                    {title, file}) +
         "\n";
}

void ErrorLog::Started() {
  running_ = true;
  static const bool registered = std::atexit(FinishAtExit) == 0;
  (void)registered;
  g_active = this;
}

ErrorLog::~ErrorLog() { Finish(); }

void ErrorLog::Finish() {
  if (!running_) return;
  running_ = false;
  if (g_active == this) g_active = nullptr;
  std::fflush(stderr);
  StopCopier();
}

}  // namespace zarven::platform
