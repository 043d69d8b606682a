#pragma once
// What a view does with the command line's runs ("time", "filt", "form"): the view of the file
// the command line has just opened receives the message and the rest of the command line, whose
// words it may take.
#include <string>

class CCommandLineReceiver {
 public:
  virtual ~CCommandLineReceiver() = default;
  virtual void OnCommandLineRun(int message, std::string& rest) = 0;
};
