// The installer's about box: title, version, date, logo, the maker's web and
// mail addresses as links, and the copyright line.
#pragma once

#include "kit/ZelkStatic.h"
#include "platform/window.h"

#include <string>

// The maker's addresses and copyright line shown in the about box.
extern const char* const kMakerWebAddress;
extern const char* const kMakerMailAddress;
extern const char* const kMakerCopyright;

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(unsigned titleTextId);
  ~CAboutDlg() override;

  const std::string& GetCaption() const { return m_strCaption; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;

  std::string m_strTitle;
  CZelkStatic m_stcTitle;
  CZelkStatic m_stcMail;
  CZelkStatic m_stcWeb;
  std::string m_strVersion;
  std::string m_strDate;
  std::string m_strCaption;
};
