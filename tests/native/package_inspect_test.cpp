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
  // The file must exist before the returned path is handed to the scan or loader.
  dir.WriteFile(name, bytes);
  return dir.WinPath(name);
}

// The fixture package, named the program's way.
std::string FixtureFolder() {
  // TOLVANE_SOURCE_DIR must be a string literal, because it is joined to the suffix by literal
  // concatenation.
  std::string folder = TOLVANE_SOURCE_DIR "/tests/fixtures/package/inspect";
  // The backslashes match the separator the scan and the report use for paths.
  for (char& ch : folder)
    if (ch == '/') ch = '\\';
  return folder;
}

// The whole report of the fixture package; @DIR@ stands for the folder made
// absolute (as the scan names it), @E@ for the UTF-8 form of the code page's
// e with acute accent. Every other path is relative to the folder.
const char kExpectedReport[] = R"({
  "schemaVersion": 1,
  "packageDir": "@DIR@",
  "bifFiles": [
    "pkg.bif"
  ],
  "files": [
    "app.hex",
    "pkg.bif",
    "set.bpf"
  ],
  "sections": [
    {
      "file": "pkg.bif",
      "section": "AB-12 Main",
      "line": 1,
      "present": {
        "HW": true,
        "PSN": false,
        "ORDER": false,
        "IDENT": true,
        "DESCR": true,
        "MARKING": false,
        "BOOTMODE": false,
        "FW_BOOT_DELAY": true,
        "FASTCODE": true,
        "FWL_INDEX": true,
        "FWL": true,
        "FW_VERSION": false,
        "FW": true,
        "FW_%02d": true,
        "PARAM": true,
        "COMM_FWL_INIT": false,
        "COMM_BOOTMODE": false,
        "COMM_FWL_USE": false,
        "BOOTACK_%02d": true,
        "CODEROM_%02d": true,
        "RAM_%02d": true,
        "NOVRAM_%02d": false,
        "SEEPROM_%02d": false,
        "PEEPROM_%02d": false,
        "DATAROM_%02d": false,
        "SNFILE": false,
        "SNFNC": false,
        "CHECKSNRANGE": false,
        "NETIDDESC": false,
        "READ_NODE_ID": false,
        "SWITCH": false,
        "NOFWSTART": true,
        "RTC": false,
        "EXTRACTFILES": true
      },
      "HW": "HW-1 \"x\"",
      "PSN": null,
      "ORDER": null,
      "IDENT": "a\tb",
      "DESCR": "Caf@E@ firmware",
      "MARKING": null,
      "BOOTMODE": null,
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
      "FW_VERSION": null,
      "FW": "\\bus\\ab-12\\fw\\app.hex",
      "fwName": "app",
      "couplerType": "AB-12",
      "fwFiles": [
        "\\bus\\ab-12\\fw\\app.hex",
        "\\bus\\ab-12\\fw\\extra.hex"
      ],
      "PARAM": "\\bus\\ab-12\\param\\set.bpf",
      "paramName": "set",
      "COMM_FWL_INIT": null,
      "COMM_BOOTMODE": null,
      "COMM_FWL_USE": null,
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
      "SNFILE": null,
      "SNFNC": null,
      "CHECKSNRANGE": null,
      "NETIDDESC": null,
      "READ_NODE_ID": null,
      "SWITCH": null,
      "fwStart": false,
      "RTC": null,
      "EXTRACTFILES": 4294967295,
      "defaults": {
        "PSN": "",
        "ORDER": "",
        "MARKING": "",
        "BOOTMODE": 0,
        "FW_VERSION": "",
        "COMM_FWL_INIT": "",
        "COMM_BOOTMODE": "",
        "COMM_FWL_USE": "",
        "SNFILE": "",
        "SNFNC": "",
        "CHECKSNRANGE": 0,
        "NETIDDESC": "",
        "READ_NODE_ID": 0,
        "SWITCH": 0,
        "RTC": 0
      }
    },
    {
      "file": "pkg.bif",
      "section": "Empty",
      "line": 19,
      "present": {
        "HW": false,
        "PSN": false,
        "ORDER": false,
        "IDENT": false,
        "DESCR": false,
        "MARKING": false,
        "BOOTMODE": false,
        "FW_BOOT_DELAY": false,
        "FASTCODE": false,
        "FWL_INDEX": false,
        "FWL": false,
        "FW_VERSION": false,
        "FW": false,
        "FW_%02d": false,
        "PARAM": false,
        "COMM_FWL_INIT": false,
        "COMM_BOOTMODE": false,
        "COMM_FWL_USE": false,
        "BOOTACK_%02d": false,
        "CODEROM_%02d": false,
        "RAM_%02d": false,
        "NOVRAM_%02d": false,
        "SEEPROM_%02d": false,
        "PEEPROM_%02d": false,
        "DATAROM_%02d": false,
        "SNFILE": false,
        "SNFNC": false,
        "CHECKSNRANGE": false,
        "NETIDDESC": false,
        "READ_NODE_ID": false,
        "SWITCH": false,
        "NOFWSTART": false,
        "RTC": false,
        "EXTRACTFILES": false
      },
      "HW": null,
      "PSN": null,
      "ORDER": null,
      "IDENT": null,
      "DESCR": null,
      "MARKING": null,
      "BOOTMODE": null,
      "FW_BOOT_DELAY": null,
      "FASTCODE": null,
      "fastCode1": null,
      "fastCode2": null,
      "fastCode3": null,
      "fastCodeSpan": null,
      "fastCodeDescending": null,
      "FWL_INDEX": null,
      "FWL": null,
      "fwlName": null,
      "FW_VERSION": null,
      "FW": null,
      "fwName": null,
      "couplerType": null,
      "fwFiles": [
        ""
      ],
      "PARAM": null,
      "paramName": null,
      "COMM_FWL_INIT": null,
      "COMM_BOOTMODE": null,
      "COMM_FWL_USE": null,
      "BOOTACK": [],
      "CODEROM": [],
      "codeRom": [],
      "codeRomItem5": null,
      "RAM": [],
      "NOVRAM": [],
      "SEEPROM": [],
      "PEEPROM": [],
      "DATAROM": [],
      "SNFILE": null,
      "SNFNC": null,
      "CHECKSNRANGE": null,
      "NETIDDESC": null,
      "READ_NODE_ID": null,
      "SWITCH": null,
      "fwStart": null,
      "RTC": null,
      "EXTRACTFILES": null,
      "defaults": {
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
        "PARAM": "",
        "paramName": "",
        "COMM_FWL_INIT": "",
        "COMM_BOOTMODE": "",
        "COMM_FWL_USE": "",
        "codeRomItem5": 250,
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
    }
  ],
  "plan": [],
  "problems": [
    {
      "code": "file-missing",
      "severity": "error",
      "file": "pkg.bif",
      "line": 8,
      "section": "AB-12 Main",
      "key": "FWL",
      "message": "names loader.hex, which is not in the package folder"
    },
    {
      "code": "no-coupler-type",
      "severity": "error",
      "file": "pkg.bif",
      "line": 19,
      "section": "Empty",
      "key": "FW",
      "message": "the section has no FW and so no coupler type, so Setup installs the description file into bus\\\\info of each firmware root"
    },
    {
      "code": "file-not-named",
      "severity": "warning",
      "file": "readme.txt",
      "line": null,
      "section": "",
      "key": "",
      "message": "no description names this file: it is not installed"
    }
  ]
}
)";

// The text of a JSON string literal without its quotes.
std::string JsonInner(const std::string& ansi) {
  // JsonQuote adds one quote at each end, so the substr keeps only the escaped body. The body can
  // then be spliced into an existing literal. Quoting "" gives two characters, so the substr stays
  // in range.
  const std::string quoted = JsonQuote(AnsiToUtf8(ansi));
  return quoted.substr(1, quoted.size() - 2);
}

// Compares the whole report text, so any change in key order, indentation, escaping or problem
// order breaks it. The empty root list keeps "plan" empty.
TEST(PackageInspect, ReportsTheScanAndEveryFieldOfEverySection) {
  const std::string fixture = FixtureFolder();
  std::vector<std::string> bifFiles;
  // The fixture must hold exactly one description file. The assertion stops the test before
  // bifFiles[0] is read on an empty vector.
  ASSERT_EQ(FindFilePaths(fixture + "\\*.bif", bifFiles), 1);
  // "pkg.bif" has 7 characters, so this check keeps the substr calls below in range.
  ASSERT_GE(bifFiles[0].size(), 7u);
  EXPECT_EQ(bifFiles[0].substr(bifFiles[0].size() - 7), "pkg.bif");

  std::string expected = kExpectedReport;
  // Dropping 8 characters removes "\pkg.bif" (the separator and the name), which leaves the folder
  // in the form the scan produced. JsonInner then doubles its backslashes, as the report does.
  ReplaceAll(expected, "@DIR@", JsonInner(bifFiles[0].substr(0, bifFiles[0].size() - 8)));
  // The two bytes are the UTF-8 form the report must give for the accented letter in DESCR.
  ReplaceAll(expected, "@E@", "\xC3\xA9");
  EXPECT_EQ(BuildInspectReport(fixture, {}), expected);
}

// The folder holds only readme.txt and no description. Every list stays empty, but the file still
// draws a file-not-named warning.
TEST(PackageInspect, EmptyFolderGivesEmptyLists) {
  TempFolder dir;
  WriteBif(dir, "readme.txt", "x");
  const std::string expected =
      "{\n  \"schemaVersion\": 1,\n  \"packageDir\": \"" + JsonInner(dir.WinPath()) +
      "\",\n  \"bifFiles\": [],\n  \"files\": [],\n  \"sections\": [],\n"
      "  \"plan\": [],\n  \"problems\": [\n    {\n      \"code\": \"file-not-named\",\n"
      "      \"severity\": \"warning\",\n      \"file\": \"readme.txt\",\n"
      "      \"line\": null,\n      \"section\": \"\",\n      \"key\": \"\",\n"
      "      \"message\": \"no description names this file: it is not installed\"\n    }\n  ]\n}\n";
  // The root "R" adds nothing to the plan, because no section exists to plan for.
  EXPECT_EQ(BuildInspectReport(dir.WinPath(), {"R"}), expected);
  // Without a strict level, the run succeeds even though a problem is reported.
  EXPECT_EQ(RunInspect(dir.WinPath()), kExitOk);
  // Problems fail the run only when asked to, and a warning only when warnings are asked for.
  EXPECT_EQ(RunInspect(dir.WinPath(), StrictLevel::Errors), kExitOk);
  EXPECT_EQ(RunInspect(dir.WinPath(), StrictLevel::Warnings), kExitProblemsFound);
  // A bare --strict acts like the errors level, so the lone warning here does not fail the run.
  // The lines below show that argument order is free, that the slash form and capital letters are
  // accepted, and that an unknown level or --strict without --inspect is a usage error.
  EXPECT_EQ(RunCommandLine({"--inspect", dir.WinPath(), "--strict"}), kExitOk);
  EXPECT_EQ(RunCommandLine({"--strict=warning", "--inspect", dir.WinPath()}), kExitProblemsFound);
  EXPECT_EQ(RunCommandLine({"--inspect", dir.WinPath(), "/STRICT=WARNING"}), kExitProblemsFound);
  EXPECT_EQ(RunCommandLine({"--inspect", dir.WinPath(), "--strict=bogus"}), kExitUsage);
  EXPECT_EQ(RunCommandLine({"--strict=warning"}), kExitUsage);
}

// A section names missing.hex, which gives an error-level problem. That problem fails the run only
// once strictness is asked for.
TEST(PackageInspect, StrictFailsOnErrors) {
  TempFolder dir;
  WriteBif(dir, "a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\missing.hex\r\n");
  EXPECT_EQ(RunInspect(dir.WinPath()), kExitOk);
  EXPECT_EQ(RunInspect(dir.WinPath(), StrictLevel::Errors), kExitProblemsFound);
}

// A value that comes from a key the section lacks is null, and the value the
// reader stands in for it is under "defaults"; a key that is present keeps its
// value, even one that equals the stand-in.
TEST(PackageInspect, AbsentKeysAreNullWithTheirDefaultsApart) {
  // One case: the section body, whole report lines expected before "defaults", and members
  // expected inside "defaults".
  struct Case {
    const char* keys;                   // the section's lines
    std::vector<std::string> fields;    // lines of the section's report
    std::vector<std::string> defaults;  // members of its "defaults"
  };
  // The second case shows that present keys keep values equal to their defaults: BOOTMODE=0 stays
  // 0, and NOFWSTART=0 still gives fwStart true. In the fourth case FW is present, so couplerType
  // is "" rather than null.
  const Case cases[] = {
      {"",
       {"\"codeRomItem5\": null,", "\"fwStart\": null,", "\"BOOTMODE\": null,",
        "\"fastCode1\": null,", "\"couplerType\": null,", "\"CODEROM\": [],"},
       {"\"codeRomItem5\": 250", "\"fwStart\": true", "\"BOOTMODE\": 0", "\"HW\": \"\""}},
      {"CODEROM_00=1,2,3,4,5\r\nNOFWSTART=0\r\nBOOTMODE=0\r\n",
       {"\"codeRomItem5\": 5,", "\"fwStart\": true,", "\"BOOTMODE\": 0,", "\"CODEROM_%02d\": true,",
        "\"NOFWSTART\": true,"},
       {}},
      // Empty, or only a comment: the reader takes the key as missing.
      {"HW=\r\nPSN= ; note\r\nFASTCODE=\r\n",
       {"\"HW\": null,", "\"PSN\": null,", "\"fastCodeSpan\": null,", "\"HW\": false,"},
       {"\"HW\": \"\"", "\"fastCodeSpan\": 0"}},
      {"FW=.\\fw\\a.hex\r\n",
       {"\"couplerType\": \"\",", "\"fwName\": \"a\","},
       {"\"codeRomItem5\": 250"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempFolder dir;
    // Each case gets its own folder with one section [X], so the report holds exactly one
    // "defaults" object.
    WriteBif(dir, "a.bif", std::string("[X]\r\n") + c.keys);
    const std::string report = BuildInspectReport(dir.WinPath(), {});
    // The split relies on "defaults" being flat. The first '}' after it closes that object.
    // Everything before it, including the "present" object, counts as fields.
    const std::string::size_type defaults = report.find("\"defaults\": {");
    ASSERT_NE(defaults, std::string::npos);
    const std::string fields = report.substr(0, defaults);
    const std::string defaulted = report.substr(defaults, report.find('}', defaults) - defaults);
    for (const std::string& line : c.fields) {
      // The leading space and trailing newline make each expected text match a whole line. For
      // example, "\"HW\": null," cannot match a line whose value merely begins that way.
      EXPECT_NE(fields.find(" " + line + "\n"), std::string::npos) << line;
    }
    for (const std::string& member : c.defaults) {
      EXPECT_NE(defaulted.find(member), std::string::npos) << member;
    }
    // A case with no expected defaults must not default codeRomItem5, because CODEROM_00 supplies
    // its fifth item (5).
    if (c.defaults.empty()) {
      EXPECT_EQ(defaulted.find("codeRomItem5"), std::string::npos);
    }
  }
}

// Checks that plan entries come between sections and problems, in the order shown. Description
// entries come first, then FW, then FWL, and within each kind the roots go in the order given.
TEST(PackageInspect, ReportsSetupsPlanForEveryRootAfterTheSections) {
  TempFolder dir;
  // FW names coupler folder ab-12, but the description's destination uses "AB-12". The
  // loader.hex-style FWL file l.hex is absent from pkg, so its entries are refused with no size
  // and an empty destination.
  dir.WriteFile("pkg/a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\nFWL=.\\fw\\l.hex\r\n");
  dir.WriteFile("pkg/a.hex", "AAAA");
  // r1 already holds the same four bytes, so its FW entry is "identical". R2 holds nothing, so its
  // entries are "new".
  dir.WriteFile("r1/bus/ab-12/fw/a.hex", "AAAA");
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
      "file": "a.bif",
      "section": "X",
      "kind": "description",
      "name": "a.bif",
      "source": "a.bif",
      "size": 46,
      "root": "@R1@",
      "destination": "@R1@\\bus\\AB-12\\info\\a.bif",
      "action": "new"
    },
    {
      "file": "a.bif",
      "section": "X",
      "kind": "description",
      "name": "a.bif",
      "source": "a.bif",
      "size": 46,
      "root": "R2",
      "destination": "R2\\bus\\AB-12\\info\\a.bif",
      "action": "new"
    },
    {
      "file": "a.bif",
      "section": "X",
      "kind": "FW",
      "name": "a.hex",
      "source": "a.hex",
      "size": 4,
      "root": "@R1@",
      "destination": "@R1@\\bus\\ab-12\\fw\\a.hex",
      "action": "identical"
    },
    {
      "file": "a.bif",
      "section": "X",
      "kind": "FW",
      "name": "a.hex",
      "source": "a.hex",
      "size": 4,
      "root": "R2",
      "destination": "R2\\bus\\ab-12\\fw\\a.hex",
      "action": "new"
    },
    {
      "file": "a.bif",
      "section": "X",
      "kind": "FWL",
      "name": "l.hex",
      "source": "l.hex",
      "root": "@R1@",
      "destination": "",
      "action": "refused",
      "reason": "not in the package folder"
    },
    {
      "file": "a.bif",
      "section": "X",
      "kind": "FWL",
      "name": "l.hex",
      "source": "l.hex",
      "root": "R2",
      "destination": "",
      "action": "refused",
      "reason": "not in the package folder"
    }
  ],)";
  ReplaceAll(expected, "@R1@", r1);
  // The slice runs from the newline before "plan" up to the newline before "problems". That is why
  // the expected text starts with a newline and ends with "],".
  EXPECT_EQ(expected, report.substr(plan, problems - plan));
}

// A missing folder, or a path that names a file, ends with kExitFolderUnreadable whatever the
// strict level.
TEST(PackageInspect, MissingFolderFails) {
  TempFolder dir;
  EXPECT_EQ(RunInspect(dir.WinPath("no-such-folder")), kExitFolderUnreadable);
  // A file is not a package folder either.
  EXPECT_EQ(RunInspect(WriteBif(dir, "file.bif", "[A]\n")), kExitFolderUnreadable);
  EXPECT_EQ(RunInspect(dir.WinPath("no-such-folder"), StrictLevel::Warnings),
            kExitFolderUnreadable);
}

}  // namespace
