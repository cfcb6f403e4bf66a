#include "app/LaunchRules.h"

#include "res/resource.h"

LaunchChoice ChooseUpdateTool(const UpdateTools& tools,
                              const std::function<bool(const std::string&)>& fileExists) {
  LaunchChoice choice;
  if (tools.bKbrTool) {
    choice.strLaunch = tools.strKbrAppPath + "\\ZKBRUPDT.EXE";
    if (!fileExists(choice.strLaunch)) {
      // The older executable is tried (and named in the note) only as a fallback.
      choice.strLaunch = tools.strKbrAppPath + "\\KBRUpdate.exe";
      if (fileExists(choice.strLaunch)) choice.messageIds.push_back(IDS_OLD_KBR_VERSION);
    }
  }
  if (tools.bQioTool) {
    choice.messageIds.push_back(IDS_QIO_INSTALLED);
    if (!tools.bKbrTool) choice.strLaunch = tools.strQioRoot + "\\ZelkUpdate.exe";
  }
  return choice;
}
