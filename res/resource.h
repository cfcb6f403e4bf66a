// Every resource id of Tolvane.exe. Included by Tolvane.rc and by the code;
// kept free of <windows.h> names so that portable code can include it.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Dialog templates
#define IDD_ABOUTBOX 100
#define IDD_TOLVANE_DIALOG 101

// Icon, bitmaps, cursor
#define IDR_MAINFRAME 128
#define IDB_SIDE_PANEL 131
#define IDB_FILE_STATES 164
#define IDB_LOGO 165
#define IDC_CURSOR_LINK 130

// The bitmaps drawn for larger display scales (125, 150 and 200 %; the image
// strip in 20, 24 and 32 pixels). Tolvane.rc lists them under the id of the
// 100 % bitmap, where the framework looks for them.
#define IDB_SIDE_PANEL_125 132
#define IDB_SIDE_PANEL_150 133
#define IDB_SIDE_PANEL_200 134
#define IDB_FILE_STATES_20 166
#define IDB_FILE_STATES_24 167
#define IDB_FILE_STATES_32 168
#define IDB_LOGO_125 169
#define IDB_LOGO_150 170
#define IDB_LOGO_200 171

// Controls of the wizard (template 101); 2 is the platform's Cancel button
#define IDC_BUTTON_SETUP 1000
#define IDC_STATIC_HINT 1002
#define IDC_LIST_FILES 1004
#define IDC_CHECK_LAUNCH 1005
#define IDC_STATIC_TITLE 1006
#define IDC_STATIC_INTRO 1007
#define IDC_STATIC_LAUNCH 1008

// Controls of the about box (template 100); 1 is the platform's OK button
#define IDC_ABOUT_TITLE 1012
#define IDC_ABOUT_MAIL 1013
#define IDC_ABOUT_WEB 1014
#define IDC_ABOUT_VERSION 1015
#define IDC_ABOUT_DATE 1016
#define IDC_ABOUT_COPYRIGHT 1021

// String table
#define IDS_COMPANY 101
#define IDS_ABOUTBOX 102
#define IDS_FINISH 104
#define IDS_WELCOME_TITLE 107
#define IDS_WELCOME_INTRO 108
#define IDS_LAUNCH_KBR 111
#define IDS_NO_TOOL 112
#define IDS_FILES_NOT_FOUND 113
#define IDS_LAUNCH_QIO 115
#define IDS_OLD_KBR_VERSION 116
#define IDS_QIO_INSTALLED 117
#define IDS_COPY_FAILED 130
#define IDS_APP_TITLE 57344

// System menu command of the about box
#define IDM_ABOUTBOX 0x0010
