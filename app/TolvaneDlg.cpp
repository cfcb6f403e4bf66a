// Construction, data exchange and start-up of the wizard: the window's
// preparation, the discovery of the update tools and the initial page.
#include "app/TolvaneDlg.h"

#include "app/ToolDiscovery.h"
#include "kit/FileSystem.h"
#include "kit/TextHelpers.h"
#include "kit/mbstring.h"
#include "install/PackageScan.h"
#include "install/SetupRun.h"
#include "package/BifSection.h"
#include "package/BifSectionList.h"
#include "res/resource.h"

namespace {

constexpr ColorRef kWhite = MakeRgb(255, 255, 255);
constexpr ColorRef kMagenta = MakeRgb(255, 0, 255);
constexpr int kSectionListBlockSize = 10;

}  // namespace

// Made before the window exists, so OnInitDialog can fill these and DestroyWindow can release the
// sections.
CTolvaneDlg::CTolvaneDlg(CWnd* pParent) : CZelkDialog(IDD_TOLVANE_DIALOG, pParent) {
  m_hIcon = LoadIconResource(IDR_MAINFRAME);
  m_bLaunchTool = 0;
  m_nSectionCount = 0;
  m_nFileCount = 0;
  m_pSections = std::make_unique<CBifSectionList>(kSectionListBlockSize);
  // Read once here; DiscoverUpdateTools builds the KBR tool's default firmware root from this
  // folder.
  m_strCommonAppData = GetCommonAppDataFolder();
}

CTolvaneDlg::~CTolvaneDlg() = default;

void CTolvaneDlg::DoDataExchange(CDataExchange* pDX) {
  CZelkDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_FILES, m_listFiles);
  DDX_Check(pDX, IDC_CHECK_LAUNCH, m_bLaunchTool);
  DDX_Control(pDX, IDC_STATIC_TITLE, m_stcTitle);
  DDX_Control(pDX, IDC_STATIC_INTRO, m_stcIntro);
  DDX_Control(pDX, IDC_STATIC_HINT, m_stcHint);
  DDX_Control(pDX, IDC_STATIC_LAUNCH, m_stcLaunch);
}

bool CTolvaneDlg::OnInitDialog() {
  CZelkDialog::OnInitDialog();

  // The About entry is added only when its formatted text is non-empty; OnSysCommand answers
  // IDM_ABOUTBOX.
  if (CSystemMenu sysMenu(*this); sysMenu) {
    const std::string title = LoadStringText(IDS_APP_TITLE);
    const std::string entry =
        FormatText(LoadStringText(IDS_ABOUTBOX).c_str(), (title + "...").c_str());
    if (!entry.empty()) {
      sysMenu.AppendSeparator();
      sysMenu.AppendString(IDM_ABOUTBOX, entry);
    }
  }

  SetBigIcon(m_hIcon);

  m_stcTitle.SetBold(true).SetBackColor(kWhite).SetFontHeight(16);
  SetItemTextFromId(*this, IDC_STATIC_TITLE, IDS_WELCOME_TITLE);
  // The intro is first shown with an empty insert; once sections are loaded it is set again with a
  // space and the coupler type.
  SetItemTextFromId(*this, IDC_STATIC_INTRO, IDS_WELCOME_INTRO, "");
  m_stcIntro.SetBackColor(kWhite);
  m_stcHint.SetBackColor(kWhite);
  m_stcLaunch.SetBackColor(kWhite);

  // This fills the tool members and m_bToolFound; OnCancel later reads them back through
  // GetUpdateTools.
  TakeUpdateTools(DiscoverUpdateTools(m_strCommonAppData));

  // With no tool, nothing is scanned and m_nFileCount stays 0, so the block below applies as well.
  if (!m_bToolFound) {
    ShowDlgItem(IDC_STATIC_HINT, false);
    SetItemTextFromId(*this, kIdCancel, IDS_FINISH);
  } else {
    m_nBifFileCount = FindBifFiles();
    if (m_nBifFileCount > 0) {
      // Sections are loaded only when at least one description file was found.
      m_nSectionCount = LoadBifSections(m_nBifFileCount);
      if (m_nSectionCount > 0) {
        // The list is non-empty here because m_nSectionCount > 0, so GetHead has a first section
        // whose coupler type the intro can name.
        const std::string couplerType = m_pSections->GetHead()->GetCouplerType();
        SetItemTextFromId(*this, IDC_STATIC_INTRO, IDS_WELCOME_INTRO, (" " + couplerType).c_str());
      }
    }
    // The count is reset and then summed over every package pattern, each formatted with the
    // package folder.
    m_nFileCount = 0;
    for (const char* pattern : kPackageFilePatterns)
      m_nFileCount += FindPackageFiles(FormatText(pattern, m_strPackageDir.c_str()));
  }

  // Without package files there is nothing for Setup to do, so the hint is hidden and Cancel reads
  // Finish.
  if (m_nFileCount == 0) {
    ShowDlgItem(IDC_STATIC_HINT, false);
    SetItemTextFromId(*this, kIdCancel, IDS_FINISH);
  }

  m_imageList.Create(IDB_FILE_STATES, 16, 1, kMagenta);
  m_listFiles.SetSmallImageList(m_imageList);

  FillFileList();

  // These stay hidden until RunSetup shows them on the finish page.
  ShowDlgItem(IDC_CHECK_LAUNCH, false);
  ShowDlgItem(IDC_STATIC_LAUNCH, false);
  return true;
}

bool CTolvaneDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_BUTTON_SETUP && notifyCode == kBnClicked) {
    OnSetupClicked();
    return true;
  }
  return CZelkDialog::OnCommand(id, notifyCode);
}

bool CTolvaneDlg::OnNotify(int id, int code, std::intptr_t& result) {
  // Every change to a row is vetoed here, since OnFileListItemChanging sets the result to 1.
  if (id == IDC_LIST_FILES && code == kLvnItemChanging) {
    OnFileListItemChanging(&result);
    return true;
  }
  return CZelkDialog::OnNotify(id, code, result);
}

// m_bToolFound is true when either tool was found; bKbrDefaultBusRoot is not kept, so
// GetUpdateTools returns it as false.
void CTolvaneDlg::TakeUpdateTools(const UpdateTools& tools) {
  m_bKbrTool = tools.bKbrTool;
  m_strKbrAppPath = tools.strKbrAppPath;
  m_strKbrBusRoot = tools.strKbrBusRoot;
  m_bQioTool = tools.bQioTool;
  m_strQioRoot = tools.strQioRoot;
  m_strQioBusRoot = tools.strQioBusRoot;
  m_bToolFound = tools.Found();
}

UpdateTools CTolvaneDlg::GetUpdateTools() const {
  UpdateTools tools;
  tools.bKbrTool = m_bKbrTool;
  tools.strKbrAppPath = m_strKbrAppPath;
  tools.strKbrBusRoot = m_strKbrBusRoot;
  tools.bQioTool = m_bQioTool;
  tools.strQioRoot = m_strQioRoot;
  tools.strQioBusRoot = m_strQioBusRoot;
  return tools;
}
