// The --inspect report: how the wizard's scan and loader read a package.
#include "app/CommandLine.h"
#include "app/Inspect.h"
#include "app/Json.h"
#include "install/PackageScan.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes a description file into the folder and returns its path as the program names it.
std::string WriteBif(const TempFolder& dir, const std::string& name, const std::string& bytes) {
  dir.WriteFile(name, bytes);
  return dir.WinPath(name);
}

// The fixture package, named the program's way.
std::string FixtureFolder() {
  std::string folder = TOLVANE_SOURCE_DIR "/tests/fixtures/package/inspect";
  for (char& ch : folder)
    if (ch == '/') ch = '\\';
  return folder;
}

// The whole report of the fixture package; @DIR@ and @BIF@ stand for the
// folder and the description file's path as the scan gives them, @SCANNED@
// for the folder in the form of that path (made absolute), @E@ for the UTF-8
// form of the code page's e with acute accent.
const char kExpectedReport[] = R"({
  "packageDir": "@DIR@",
  "bifFiles": [
    "@BIF@"
  ],
  "files": [
    "app.hex",
    "pkg.bif",
    "set.bpf"
  ],
  "sections": [
    {
      "file": "@BIF@",
      "section": "AB-12 Main",
      "HW": "HW-1 \"x\"",
      "PSN": "",
      "ORDER": "",
      "IDENT": "a\tb",
      "DESCR": "Caf@E@ firmware",
      "MARKING": "",
      "BOOTMODE": 0,
      "FW_BOOT_DELAY": 500,
      "FASTCODE": "0x100,0x80,5",
      "fastCode1": 256,
      "fastCode2": 128,
      "fastCode3": 5,
      "fastCodeSpan": 128,
      "fastCodeDescending": true,
      "FWL_INDEX": 2,
      "FWL": "\\bus\\ab-12\\fwl\\loader.hex",
      "fwlName": "loader",
      "FW_VERSION": "",
      "FW": "\\bus\\ab-12\\fw\\app.hex",
      "fwName": "app",
      "couplerType": "AB-12",
      "fwFiles": [
        "\\bus\\ab-12\\fw\\app.hex",
        "\\bus\\ab-12\\fw\\extra.hex"
      ],
      "PARAM": "\\bus\\ab-12\\param\\set.bpf",
      "paramName": "set",
      "COMM_FWL_INIT": "",
      "COMM_BOOTMODE": "",
      "COMM_FWL_USE": "",
      "BOOTACK": [
        "ACK"
      ],
      "CODEROM": [
        "0x0000,0x1FF,2,0x8000,300",
        "7,9"
      ],
      "codeRom": [
        [0, 255, 2, 32768, 300],
        [7, 0, 0, 0, 9]
      ],
      "codeRomItem5": 300,
      "RAM": [
        "0x1000,0x2000"
      ],
      "NOVRAM": [],
      "SEEPROM": [],
      "PEEPROM": [],
      "DATAROM": [],
      "SNFILE": "",
      "SNFNC": "",
      "CHECKSNRANGE": 0,
      "NETIDDESC": "",
      "READ_NODE_ID": 0,
      "SWITCH": 0,
      "fwStart": false,
      "RTC": 0,
      "EXTRACTFILES": 4294967295
    },
    {
      "file": "@BIF@",
      "section": "Empty",
      "HW": "",
      "PSN": "",
      "ORDER": "",
      "IDENT": "",
      "DESCR": "",
      "MARKING": "",
      "BOOTMODE": 0,
      "FW_BOOT_DELAY": 0,
      "FASTCODE": "",
      "fastCode1": 0,
      "fastCode2": 0,
      "fastCode3": 0,
      "fastCodeSpan": 0,
      "fastCodeDescending": false,
      "FWL_INDEX": 0,
      "FWL": "",
      "fwlName": "",
      "FW_VERSION": "",
      "FW": "",
      "fwName": "",
      "couplerType": "",
      "fwFiles": [
        ""
      ],
      "PARAM": "",
      "paramName": "",
      "COMM_FWL_INIT": "",
      "COMM_BOOTMODE": "",
      "COMM_FWL_USE": "",
      "BOOTACK": [],
      "CODEROM": [],
      "codeRom": [],
      "codeRomItem5": 250,
      "RAM": [],
      "NOVRAM": [],
      "SEEPROM": [],
      "PEEPROM": [],
      "DATAROM": [],
      "SNFILE": "",
      "SNFNC": "",
      "CHECKSNRANGE": 0,
      "NETIDDESC": "",
      "READ_NODE_ID": 0,
      "SWITCH": 0,
      "fwStart": true,
      "RTC": 0,
      "EXTRACTFILES": 0
    }
  ],
  "plan": [],
  "problems": [
    {
      "file": "@BIF@",
      "section": "AB-12 Main",
      "key": "FWL",
      "message": "names loader.hex, which is not in the package folder"
    },
    {
      "file": "@BIF@",
      "section": "Empty",
      "key": "FW",
      "message": "the section has no FW and so no coupler type, so Setup installs the description file into bus\\\\info of each firmware root"
    },
    {
      "file": "@SCANNED@\\readme.txt",
      "section": "",
      "key": "",
      "message": "no description names this file: it is not installed"
    }
  ]
}
)";

// The text of a JSON string literal without its quotes.
std::string JsonInner(const std::string& ansi) {
  const std::string quoted = JsonQuote(AnsiToUtf8(ansi));
  return quoted.substr(1, quoted.size() - 2);
}

TEST(PackageInspect, ReportsTheScanAndEveryFieldOfEverySection) {
  const std::string fixture = FixtureFolder();
  std::vector<std::string> bifFiles;
  ASSERT_EQ(FindFilePaths(fixture + "\\*.bif", bifFiles), 1);
  ASSERT_GE(bifFiles[0].size(), 7u);
  EXPECT_EQ(bifFiles[0].substr(bifFiles[0].size() - 7), "pkg.bif");

  std::string expected = kExpectedReport;
  ReplaceAll(expected, "@DIR@", JsonInner(fixture));
  ReplaceAll(expected, "@BIF@", JsonInner(bifFiles[0]));
  ReplaceAll(expected, "@SCANNED@", JsonInner(bifFiles[0].substr(0, bifFiles[0].size() - 8)));
  ReplaceAll(expected, "@E@", "\xC3\xA9");
  EXPECT_EQ(BuildInspectReport(fixture, {}), expected);
}

TEST(PackageInspect, EmptyFolderGivesEmptyLists) {
  TempFolder dir;
  WriteBif(dir, "readme.txt", "x");
  const std::string expected =
      "{\n  \"packageDir\": \"" + JsonInner(dir.WinPath()) +
      "\",\n  \"bifFiles\": [],\n  \"files\": [],\n  \"sections\": [],\n"
      "  \"plan\": [],\n  \"problems\": [\n    {\n      \"file\": \"" +
      JsonInner(dir.WinPath("readme.txt")) +
      "\",\n      \"section\": \"\",\n      \"key\": \"\",\n"
      "      \"message\": \"no description names this file: it is not installed\"\n    }\n  ]\n}\n";
  EXPECT_EQ(BuildInspectReport(dir.WinPath(), {"R"}), expected);
  EXPECT_EQ(RunInspect(dir.WinPath()), kExitOk);
  // Problems fail the run only when asked to, and a warning only when warnings are asked for.
  EXPECT_EQ(RunInspect(dir.WinPath(), StrictLevel::Errors), kExitOk);
  EXPECT_EQ(RunInspect(dir.WinPath(), StrictLevel::Warnings), kExitProblemsFound);
}

TEST(PackageInspect, ReportsSetupsPlanForEveryRootAfterTheSections) {
  TempFolder dir;
  dir.WriteFile("pkg/a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\nFWL=.\\fw\\l.hex\r\n");
  dir.WriteFile("pkg/a.hex", "AAAA");
  dir.WriteFile("r1/bus/ab-12/fw/a.hex", "AAAA");
  const std::string pkg = JsonInner(dir.WinPath("pkg"));
  const std::string r1 = JsonInner(dir.WinPath("r1"));
  const std::string report = BuildInspectReport(dir.WinPath("pkg"), {dir.WinPath("r1"), "R2"});
  const std::string::size_type plan = report.find("\n  \"plan\": [");
  const std::string::size_type problems = report.find("\n  \"problems\": [");
  ASSERT_NE(plan, std::string::npos);
  ASSERT_NE(problems, std::string::npos);
  ASSERT_LT(report.find("\n  \"sections\": ["), plan);

  std::string expected = R"(
  "plan": [
    {
      "file": "@P@\\a.bif",
      "section": "X",
      "kind": "description",
      "name": "a.bif",
      "source": "@P@\\a.bif",
      "size": 46,
      "root": "@R1@",
      "destination": "@R1@\\bus\\AB-12\\info\\a.bif",
      "action": "new"
    },
    {
      "file": "@P@\\a.bif",
      "section": "X",
      "kind": "description",
      "name": "a.bif",
      "source": "@P@\\a.bif",
      "size": 46,
      "root": "R2",
      "destination": "R2\\bus\\AB-12\\info\\a.bif",
      "action": "new"
    },
    {
      "file": "@P@\\a.bif",
      "section": "X",
      "kind": "FW",
      "name": "a.hex",
      "source": "@P@\\a.hex",
      "size": 4,
      "root": "@R1@",
      "destination": "@R1@\\bus\\ab-12\\fw\\a.hex",
      "action": "identical"
    },
    {
      "file": "@P@\\a.bif",
      "section": "X",
      "kind": "FW",
      "name": "a.hex",
      "source": "@P@\\a.hex",
      "size": 4,
      "root": "R2",
      "destination": "R2\\bus\\ab-12\\fw\\a.hex",
      "action": "new"
    },
    {
      "file": "@P@\\a.bif",
      "section": "X",
      "kind": "FWL",
      "name": "l.hex",
      "source": "@P@\\l.hex",
      "root": "@R1@",
      "destination": "",
      "action": "refused",
      "reason": "not in the package folder"
    },
    {
      "file": "@P@\\a.bif",
      "section": "X",
      "kind": "FWL",
      "name": "l.hex",
      "source": "@P@\\l.hex",
      "root": "R2",
      "destination": "",
      "action": "refused",
      "reason": "not in the package folder"
    }
  ],)";
  ReplaceAll(expected, "@P@", pkg);
  ReplaceAll(expected, "@R1@", r1);
  EXPECT_EQ(expected, report.substr(plan, problems - plan));
}

TEST(PackageInspect, MissingFolderFails) {
  TempFolder dir;
  EXPECT_EQ(RunInspect(dir.WinPath("no-such-folder")), kExitFolderUnreadable);
  // A file is not a package folder either.
  EXPECT_EQ(RunInspect(WriteBif(dir, "file.bif", "[A]\n")), kExitFolderUnreadable);
  EXPECT_EQ(RunInspect(dir.WinPath("no-such-folder"), StrictLevel::Warnings),
            kExitFolderUnreadable);
}

}  // namespace
