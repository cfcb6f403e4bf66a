// The installer's wizard: one dialog with a welcome page and a finish page.
// Its members are spread by subsystem: start-up, Setup, Finish and window
// behaviour here in app/; the description loader in package/; the package
// scan, file list and installation in install/.
#pragma once

#include "app/ToolDiscovery.h"
#include "install/FileReplacer.h"
#include "kit/ZelkDialog.h"
#include "kit/ZelkStatic.h"
#include "platform/window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBifSectionList;
class CSetupRun;
struct ReplayLine;
struct StepOutcome;

class CTolvaneDlg : public CZelkDialog {
 public:
  explicit CTolvaneDlg(CWnd* pParent = nullptr);
  ~CTolvaneDlg() override;

  bool DestroyWindow() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnCancel() override;

  // Message map.
  bool OnCommand(int id, int notifyCode) override;
  bool OnNotify(int id, int code, std::intptr_t& result) override;
  void OnSysCommand(unsigned nID, std::intptr_t lParam) override;
  void OnPaint() override;
  IconHandle OnQueryDragIcon() override;
  void OnSetupClicked();
  void OnFileListItemChanging(std::intptr_t* pResult);

  // Setup.
  void RunSetup();

  // Package scan and file list (install/).
  int FindBifFiles();
  int FindPackageFiles(const std::string& strPattern);
  void FillFileList();

  // Description loader (package/).
  int ReadSectionNames(const std::string& strBifFile);
  int LoadBifSections(int nBifFileCount);

  // Installation (install/).
  bool InstallBifFile(std::string strBifFile, std::string strCouplerType);
  bool InstallFile(std::string strRelPath);
  void MarkFileInstalled(const char* pszName);
  // Shows a file row's outcome: the green tick, or the red cross of a failure.
  void MarkFile(const char* pszName, int nImage);
  std::vector<std::string> GetInstallRoots() const;  // KBR first
  // The update tools' members are filled from discovery in one place and
  // read back as one value wherever a whole set is needed.
  void TakeUpdateTools(const UpdateTools& tools);
  UpdateTools GetUpdateTools() const;
  // The routine that carries out this Setup run's copies (made at its first use).
  CSetupRun& SetupRun();
  // Shows what the completion or undoing of a killed install did.
  void TellRecovery(const std::vector<ReplayLine>& lines);
  // Shows on the file's row what the run holds for that file; true when the
  // step installed it everywhere.
  bool ShowOutcome(const std::optional<StepOutcome>& outcome);
  void TellCopyFailures(const StepOutcome& outcome);

  IconHandle m_hIcon = nullptr;
  CImageList m_imageList;
  CListCtrl m_listFiles;
  int m_bLaunchTool = 0;
  std::string m_strCommonAppData;
  std::string m_strPackageDir;
  bool m_bToolFound = false;
  bool m_bKbrTool = false;
  std::string m_strKbrAppPath;
  std::string m_strKbrBusRoot;
  bool m_bQioTool = false;
  std::string m_strQioRoot;
  std::string m_strQioBusRoot;
  CZelkStatic m_stcTitle;
  CZelkStatic m_stcIntro;
  CZelkStatic m_stcHint;
  CZelkStatic m_stcLaunch;
  int m_nFileCount = 0;
  std::vector<std::string> m_astrFileNames;
  int m_nBifFileCount = 0;
  int m_nSectionCount = 0;
  std::vector<std::string> m_astrBifFiles;
  std::vector<std::string> m_astrSectionNames;
  std::unique_ptr<CBifSectionList> m_pSections;

  // How copies are made: the shell's copy, which shows its own error boxes.
  CopyMethod m_copyMethod = CopyMethod::Shell;
  std::unique_ptr<CSetupRun> m_pSetupRun;
};
