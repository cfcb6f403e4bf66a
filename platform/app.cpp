// The parts of CWinApp that are the same on every backend.
#include "platform/app.h"

#include "platform/resources.h"

namespace {
// The framework's one application object, as the platform keeps it.
CWinApp* s_pApp = nullptr;
constexpr unsigned kAppTitleId = 57344;
}  // namespace

CWinApp::CWinApp(const char* appName) {
  s_pApp = this;
  if (appName != nullptr && *appName != '\0') m_strAppName = appName;
}

CWinApp::~CWinApp() {
  if (s_pApp == this) s_pApp = nullptr;
}

bool CWinApp::InitInstance() { return true; }

void CWinApp::SetRegistryKey(int companyStringId) {
  std::string company;
  if (LoadResString(static_cast<unsigned>(companyStringId), company)) m_strRegistryKey = company;
}

CWinApp* AfxGetApp() { return s_pApp; }

int RunApplication(CWinApp& app, std::vector<std::string> args) {
  // The title becomes the application's name when none was given.
  if (app.GetAppName().empty()) {
    std::string title;
    if (LoadResString(kAppTitleId, title)) app.SetAppNameFromTitle(title);
  }
  app.SetArgs(std::move(args));
  app.InitInstance();
  return app.ExitCode();
}
