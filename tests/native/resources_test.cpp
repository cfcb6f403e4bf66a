// The string table, read the way the program reads it (LoadResString).
// Natively through the portable reader over the compiled .res; in the Windows
// runner through the platform's own loader and code-page conversion.
#include "platform/resources.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StringCase {
  unsigned id;
  const char* text;
};

// Every text character for character: the blank before "!" in 113, the
// commas in 116 and 117 and the line breaks belong to them.
const StringCase kStringTable[] = {
    {IDS_COMPANY, "ZELK Software"},
    {IDS_ABOUTBOX, "&About %s"},
    {IDS_FINISH, "Finish"},
    {IDS_WELCOME_TITLE, "Welcome to the ZELK KBR Firmware Installer wizard."},
    {IDS_WELCOME_INTRO,
     "This program installs the files on your computer, which are\nneeded for updating ZELK%s "
     "fieldbus coupler."},
    {IDS_LAUNCH_KBR, "Yes, I want to launch ZELK-KBR-Update now."},
    {IDS_NO_TOOL, "No firmware update tool installed!"},
    {IDS_FILES_NOT_FOUND, "Files not found !"},
    {IDS_LAUNCH_QIO, "Yes, I want to launch ZELK-QIO-Update now."},
    {IDS_OLD_KBR_VERSION,
     "An older version of ZELK-KBR-Update is installed on your computer.\nPlease contact our "
     "support team, to obtain a more recent version."},
    {IDS_QIO_INSTALLED,
     "ZELK-QIO-Update is installed on your computer!\n\nIt is recommended to use the newest "
     "version of ZELK-KBR-Update.\nPlease contact our support team, to obtain a more recent "
     "version."},
    {IDS_COPY_FAILED, "%s was not installed.\n\n%s"},
    {IDS_APP_TITLE, "ZELK KBR Firmware Installer"},
};

TEST(StringTable, EveryTextCharacterForCharacter) {
  for (const StringCase& entry : kStringTable) {
    SCOPED_TRACE(entry.id);
    std::string text;
    ASSERT_TRUE(LoadResString(entry.id, text));
    EXPECT_EQ(entry.text, text);
  }
}

TEST(StringTable, MissingIdFailsAndKeepsTheText) {
  // Neighbours of the table's ids, in the same blocks and beyond them.
  for (unsigned id : {0u, 100u, 103u, 105u, 106u, 109u, 110u, 114u, 118u, 200u, 57343u, 57345u}) {
    SCOPED_TRACE(id);
    std::string text = "unchanged";
    EXPECT_FALSE(LoadResString(id, text));
    EXPECT_EQ("unchanged", text);
  }
}

}  // namespace
