// The application object: runs the wizard, or a command given on the command
// line.
#pragma once

#include "platform/app.h"

class CTolvaneApp : public CWinApp {
 public:
  CTolvaneApp();
  bool InitInstance() override;
};
