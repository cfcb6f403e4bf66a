// The executable's entry on the host: the arguments after the program name
// go to the one application object.
#include "platform/app.h"
#include "platform/console.h"
#include "platform/crash.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  InstallCrashHandlers();
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    WriteStderr("no application object\n");
    return 1;
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return RunApplication(*app, std::move(args));
}
