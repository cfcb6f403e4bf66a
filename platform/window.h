// The window framework: our own small stand-in for the application framework
// the wizard was designed on. Class names follow that framework so that the
// application code reads like its design.
//
// Handler rules, for every class below:
// - A CWindow is a non-owning view of a window handle; copying it is cheap.
// - A CWnd is an object bound to one window for the window's life (a dialog
//   it created, or a control it subclassed through DDX_Control). The backend
//   keeps the window -> object link and calls the virtual handlers.
// - Handlers run on the user-interface thread, inside the message that caused
//   them. No exception leaves a handler: the backend catches and terminates.
// - A handler that does not finish a message calls Default(), which gives the
//   message the platform's default handling once the handler returns.
// - The portable backend builds "headless" windows from the same dialog
//   templates; they hold state only (text, visibility, enabled, check, rows,
//   images) and run the same handlers when the tests drive them.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

class CWnd;

// Non-owning window view. Every method is one platform call.
class CWindow {
 public:
  CWindow() = default;
  explicit CWindow(WindowHandle hWnd) : m_hWnd(hWnd) {}

  WindowHandle GetSafeHwnd() const { return m_hWnd; }
  explicit operator bool() const { return m_hWnd != nullptr; }

  bool ShowWindow(ShowCommand command) const;  // result: was visible before
  bool EnableWindow(bool enable) const;        // result: was disabled before
  bool IsWindowVisible() const;
  bool IsWindowEnabled() const;
  bool IsIconic() const;
  void SetWindowText(const std::string& text) const;
  std::string GetWindowText() const;
  CWindow GetDlgItem(int id) const;  // empty view when there is no such item
  int GetDlgCtrlID() const;
  void SetDlgItemText(int id, const std::string& text) const;
  std::uint32_t GetStyle() const;
  void ModifyStyle(std::uint32_t remove, std::uint32_t add) const;  // no frame change
  CRect GetClientRect() const;
  void SetBigIcon(IconHandle icon) const;      // WM_SETICON, ICON_BIG
  void SendIconEraseBkgnd(DcHandle dc) const;  // WM_ICONERASEBKGND
  void NextDlgCtl() const;                     // WM_NEXTDLGCTL 0, 0
  // RedrawWindow with RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW over the whole window.
  void RedrawNow() const;
  void SetRedraw(bool redraw) const;  // WM_SETREDRAW
  int GetCheck() const;               // BM_GETCHECK
  void SetCheck(int check) const;     // BM_SETCHECK

 protected:
  WindowHandle m_hWnd = nullptr;
};

// Styles the portable code changes or tests.
constexpr std::uint32_t kSsNotify = 0x0100;

// The window's system menu (GetSystemMenu without revert).
class CSystemMenu {
 public:
  explicit CSystemMenu(const CWindow& wnd);
  explicit operator bool() const { return m_hMenu != nullptr; }
  bool AppendSeparator();                                   // MF_SEPARATOR
  bool AppendString(unsigned id, const std::string& text);  // MF_STRING

 private:
  void* m_hMenu = nullptr;
  CWindow m_wnd;
};

// A window object with handlers. Bound to at most one window at a time.
class CWnd : public CWindow {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Subclasses the dialog item so that this object receives its messages.
  bool SubclassDlgItem(int id, CWnd& parent);
  virtual bool DestroyWindow();

  // The object bound to a window, or null (used for reflection).
  static CWnd* FromHandlePermanent(WindowHandle hWnd);

  // Backend entry points; not for application code.
  void AttachHandle(WindowHandle hWnd);
  void DetachHandle();

  // Handlers a control may override.
  // The parent's WM_CTLCOLOR reflected to the control: a brush means handled.
  virtual BrushHandle OnReflectedCtlColor(DcHandle dc, CtlColorKind kind);
  // After this handler the click always gets its default handling.
  virtual void OnLButtonDown(unsigned flags, CPoint point);
  // True when the cursor was set; false gives the default handling.
  virtual bool OnSetCursor(CWnd* pWnd, unsigned hitTest, unsigned message);

 protected:
  // Asks for the platform's default handling of the message being handled.
  void Default();
};

class CStatic : public CWnd {};

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // ImageList_LoadImage from a bitmap resource, cut into images of width cx.
  // cx is the width in the bitmap itself, drawn for 100 %; the images are
  // ScaleForDisplay(cx) pixels square, from the version of the strip drawn
  // nearest to that size (platform/artwork.h). False when the bitmap is
  // missing or not a whole number of images wide.
  bool Create(int bitmapId, int cx, int grow, ColorRef mask);
  ImageListHandle GetSafeHandle() const { return m_hImageList; }
  int GetImageCount() const;

 private:
  ImageListHandle m_hImageList = nullptr;
};

// Report-view list control (SysListView32).
class CListCtrl : public CWnd {
 public:
  // LVCF_WIDTH only; the width is given at 100 % and scaled for the display.
  int InsertColumn(int column, int width);
  bool SetBkColor(ColorRef color);
  bool SetTextBkColor(ColorRef color);
  // LVM_INSERTITEMA, LVIF_TEXT | LVIF_IMAGE, sub-item 0; result: the index or -1.
  int InsertItem(int index, const std::string& text, int image);
  bool DeleteItem(int index);
  // LVM_FINDITEMA with LVFI_STRING from the start (-1): exact text, any case.
  int FindItem(const std::string& text) const;
  bool Update(int index);
  void SetSmallImageList(const CImageList& images);  // LVM_SETIMAGELIST, LVSIL_SMALL
  int GetItemCount() const;
  std::string GetItemText(int index) const;
  int GetItemImage(int index) const;
};

class CDialog;

// Data exchange context (CDataExchange).
class CDataExchange {
 public:
  CDataExchange(CDialog& dlg, bool saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_dlg(dlg) {}
  const bool m_bSaveAndValidate;
  CDialog& m_dlg;
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);

// A modal dialog from a template of the executable's resources.
class CDialog : public CWnd {
 public:
  CDialog(int templateId, CWnd* pParent);
  ~CDialog() override;

  // Creates the dialog, runs its modal loop until EndDialog, then calls the
  // virtual DestroyWindow once and returns the result.
  virtual std::intptr_t DoModal();
  void EndDialog(int result);
  bool UpdateData(bool saveAndValidate = true);
  int GetTemplateId() const { return m_nTemplateId; }

  // Dispatch, called by the backend for messages to the dialog window.
  virtual bool OnInitDialog();  // base: UpdateData(false), true
  virtual void DoDataExchange(CDataExchange* pDX);
  virtual void OnOK();      // base: UpdateData(true), EndDialog(kIdOk)
  virtual void OnCancel();  // base: EndDialog(kIdCancel)
  // WM_COMMAND; base routes kIdOk and kIdCancel clicks to OnOK and OnCancel.
  virtual bool OnCommand(int id, int notifyCode);
  // WM_NOTIFY; true when handled, with result the message's result.
  virtual bool OnNotify(int id, int code, std::intptr_t& result);
  virtual void OnSysCommand(unsigned id, std::intptr_t lParam);  // base: Default()
  virtual void OnPaint();                                        // base: Default()
  virtual IconHandle OnQueryDragIcon();                          // base: none
  // Any other message; true when handled, with result the message's result.
  virtual bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                         std::intptr_t& result);

 private:
  int m_nTemplateId;
  CWnd* m_pParentWnd;
  int m_nModalResult = -1;
  bool m_bEnded = false;
  friend class DialogBackend;
};

// Hourglass while the object lives (CWaitCursor).
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  CursorHandle m_hPrevious = nullptr;
};

IconHandle LoadIconResource(int id);  // LoadIconA from the executable
// LoadCursorA from the executable: the platform takes the cursor's image
// drawn for its cursor size at the display's scale (32 pixels at 100 %).
CursorHandle LoadCursorResource(int id);
void SetCursor(CursorHandle cursor);

// AfxMessageBox with MB_OK: exclamation icon, the application name as caption.
int AfxMessageBox(int stringId);
// AfxMessageBox of a text with the box's type (MB_OK | MB_ICONERROR, say).
constexpr unsigned kMbOk = 0x00;
constexpr unsigned kMbIconError = 0x10;
constexpr unsigned kMbIconInformation = 0x40;
int AfxMessageBox(const std::string& text, unsigned type);
