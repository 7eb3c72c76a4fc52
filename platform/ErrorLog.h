#pragma once
// A log a player can attach to a report: everything written to the standard error output,
// by the program and by its libraries alike, also goes to a file, and still reaches the
// terminal as before. The previous run's file is kept beside it, renamed to file + ".old".
#include <string>

namespace zarven::platform {

class ErrorLog {
 public:
  // Starts the copy into `file`, whose folder must exist. When the file cannot be written,
  // nothing changes and Problem() says why; `title` begins the one line said on the error
  // output should the file fail later in the run.
  ErrorLog(const std::string& file, const std::string& title);
  // Finish().
  ~ErrorLog();
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  // "" while the copy runs or after it has finished; else why there is none, naming the file.
  const std::string& Problem() const { return problem_; }
  // Everything written so far is in the file and on the terminal, and the error output
  // goes to the terminal alone again. Also runs when the program ends through exit().
  void Finish();

 private:
  // The line said on the terminal should the file fail during the run.
  static std::string LogFailedLine(const std::string& title, const std::string& file);
  // The copier runs: Finish() stops it, at the latest when the program calls exit().
  void Started();
  // Gives the error output back to the terminal and waits until the copier has taken the rest.
  void StopCopier();

  std::string problem_;
  int terminal_ = -1;  // the error output as it was
  int finished_ = -1;  // closed to tell the copier that nothing more will come
  int copier_ = -1;    // the copier's process id
  bool running_ = false;
};

}  // namespace zarven::platform
