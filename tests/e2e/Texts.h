// What the installer shows, word for word, as a user reads it.
#pragma once

namespace text {

constexpr const char* kWizardCaption = "ZELK KBR Firmware Installer";
constexpr const char* kAboutCaption = "About ZELK KBR Firmware Installer";
constexpr const char* kWelcomeTitle = "Welcome to the ZELK KBR Firmware Installer wizard.";
// The intro with the coupler type (a blank and the type, or nothing) in place.
constexpr const char* kIntroStart =
    "This program installs the files on your computer, which are\nneeded for updating ZELK";
constexpr const char* kIntroEnd = " fieldbus coupler.";
constexpr const char* kHint = "Click Setup to start the installation.";
constexpr const char* kSetup = "&Setup";
constexpr const char* kCancel = "Cancel";
constexpr const char* kFinish = "Finish";
constexpr const char* kNoTool = "No firmware update tool installed!";
constexpr const char* kFilesNotFound = "Files not found !";
constexpr const char* kLaunchKbr = "Yes, I want to launch ZELK-KBR-Update now.";
constexpr const char* kLaunchQio = "Yes, I want to launch ZELK-QIO-Update now.";
constexpr const char* kOldKbr =
    "An older version of ZELK-KBR-Update is installed on your computer.\nPlease contact our "
    "support team, to obtain a more recent version.";
constexpr const char* kQioInstalled =
    "ZELK-QIO-Update is installed on your computer!\n\nIt is recommended to use the newest "
    "version of ZELK-KBR-Update.\nPlease contact our support team, to obtain a more recent "
    "version.";
constexpr const char* kVersion = "4.0.BETA3";
constexpr const char* kDate = "2010-06-02";

}  // namespace text

// Images of the file list's strip.
constexpr int kImageNone = 0;
constexpr int kImageFailed = 4;
constexpr int kImageInstalled = 5;
constexpr int kImageWarning = 6;
