#include "app/AboutDlg.h"

#include "app/ProgramVersion.h"
#include "kit/TextHelpers.h"
#include "kit/mbstring.h"
#include "res/resource.h"

const char* const kMakerWebAddress = "www.zelk.example";
const char* const kMakerMailAddress = "help@zelk.example";
const char* const kMakerCopyright = "Copyright (C) 2010-2026 ZELK Software. All rights reserved.";

namespace {
constexpr ColorRef kLinkBlue = MakeRgb(0, 0, 255);
}

CAboutDlg::CAboutDlg(unsigned titleTextId)
    : CDialog(IDD_ABOUTBOX, nullptr), m_strDate("2010-06-02") {
  m_strVersion = FormatText("%s", kProductVersion);
  m_strTitle = LoadStringText(titleTextId);
  m_strCaption = FormatText(LoadStringText(IDS_ABOUTBOX).c_str(), m_strTitle.c_str());
  // The title text may carry '&' marks; the window caption shows none of them.
  RemoveChar(m_strCaption, '&');
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ABOUT_TITLE, m_strTitle);
  DDX_Control(pDX, IDC_ABOUT_TITLE, m_stcTitle);
  DDX_Control(pDX, IDC_ABOUT_MAIL, m_stcMail);
  DDX_Control(pDX, IDC_ABOUT_WEB, m_stcWeb);
  DDX_Text(pDX, IDC_ABOUT_VERSION, m_strVersion);
  DDX_Text(pDX, IDC_ABOUT_DATE, m_strDate);
}

bool CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strCaption);
  SetDlgItemText(IDC_ABOUT_COPYRIGHT, kMakerCopyright);
  m_stcTitle.SetBold(true);
  const CursorHandle hHand = LoadCursorResource(IDC_CURSOR_LINK);
  m_stcMail.SetMailLink(true).SetUnderline(true).SetForeColor(kLinkBlue).SetHoverCursor(hHand);
  m_stcWeb.SetWebLink(true).SetUnderline(true).SetForeColor(kLinkBlue).SetHoverCursor(hHand);
  return true;
}
