#include "app/Inspect.h"

#include "app/CommandLine.h"
#include "app/Json.h"
#include "app/LoadedPackage.h"
#include "app/PlanReport.h"
#include "app/ToolDiscovery.h"
#include "install/PackageScan.h"
#include "kit/mbstring.h"
#include "install/SetupPlan.h"
#include "package/BifSection.h"
#include "package/PackageLinter.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/files.h"

#include <vector>

namespace {

void WriteText(JsonWriter& json, const char* key, const std::string& ansi) {
  json.Key(key).String(AnsiToUtf8(ansi));
}

void WriteTexts(JsonWriter& json, const char* key, const std::vector<std::string>& ansi) {
  json.Key(key).BeginArray();
  for (const std::string& text : ansi) json.String(AnsiToUtf8(text));
  json.EndArray();
}

void WriteCodeRom(JsonWriter& json, const std::vector<CodeRomEntry>& entries) {
  // In the order of the numbers in the text, not of the record's members.
  json.Key("codeRom").BeginArray();
  for (const CodeRomEntry& entry : entries) {
    json.BeginArray(true)
        .Unsigned(entry.wItem1)
        .Unsigned(entry.byItem2)
        .Unsigned(entry.byItem3)
        .Unsigned(entry.wItem4)
        .Unsigned(entry.wItem5)
        .EndArray();
  }
  json.EndArray();
}

void WriteSection(JsonWriter& json, const CBifSection& section) {
  json.BeginObject();
  WriteText(json, "file", section.BifFile());
  WriteText(json, "section", section.Section());
  WriteText(json, "HW", section.HW());
  WriteText(json, "PSN", section.PSN());
  WriteText(json, "ORDER", section.Order());
  WriteText(json, "IDENT", section.Ident());
  WriteText(json, "DESCR", section.Descr());
  WriteText(json, "MARKING", section.Marking());
  json.Key("BOOTMODE").Unsigned(section.BootMode());
  json.Key("FW_BOOT_DELAY").Unsigned(section.FwBootDelay());
  WriteText(json, "FASTCODE", section.FastCode());
  json.Key("fastCode1").Unsigned(section.FastCode1());
  json.Key("fastCode2").Unsigned(section.FastCode2());
  json.Key("fastCode3").Unsigned(section.FastCode3());
  json.Key("fastCodeSpan").Unsigned(section.FastCodeSpan());
  json.Key("fastCodeDescending").Bool(section.FastCodeDescending() != 0);
  json.Key("FWL_INDEX").Unsigned(section.FwlIndex());
  WriteText(json, "FWL", section.Fwl());
  WriteText(json, "fwlName", section.FwlName());
  WriteText(json, "FW_VERSION", section.FwVersion());
  WriteText(json, "FW", section.Fw());
  WriteText(json, "fwName", section.FwName());
  WriteText(json, "couplerType", section.CouplerType());
  WriteTexts(json, "fwFiles", section.FwFiles());
  WriteText(json, "PARAM", section.Param());
  WriteText(json, "paramName", section.ParamName());
  WriteText(json, "COMM_FWL_INIT", section.CommFwlInit());
  WriteText(json, "COMM_BOOTMODE", section.CommBootMode());
  WriteText(json, "COMM_FWL_USE", section.CommFwlUse());
  WriteTexts(json, "BOOTACK", section.BootAck());
  WriteTexts(json, "CODEROM", section.CodeRomTexts());
  WriteCodeRom(json, section.CodeRomEntries());
  json.Key("codeRomItem5").Unsigned(section.CodeRomItem5());
  WriteTexts(json, "RAM", section.Ram());
  WriteTexts(json, "NOVRAM", section.NovRam());
  WriteTexts(json, "SEEPROM", section.Seeprom());
  WriteTexts(json, "PEEPROM", section.Peeprom());
  WriteTexts(json, "DATAROM", section.DataRom());
  WriteText(json, "SNFILE", section.SnFile());
  WriteText(json, "SNFNC", section.SnFnc());
  json.Key("CHECKSNRANGE").Unsigned(section.CheckSnRange());
  WriteText(json, "NETIDDESC", section.NetIdDesc());
  json.Key("READ_NODE_ID").Unsigned(section.ReadNodeId());
  json.Key("SWITCH").Unsigned(section.Switch());
  json.Key("fwStart").Bool(section.FwStart() != 0);
  json.Key("RTC").Unsigned(section.Rtc());
  json.Key("EXTRACTFILES").Unsigned(section.ExtractFiles());
  json.EndObject();
}

// Deletes the loaded descriptions however the report ends.
}  // namespace

std::string BuildInspectReport(const std::string& folder) {
  return BuildInspectReport(
      folder, DiscoverUpdateTools(GetCommonAppDataFolder(), RegAccess::OpenOnly).Roots());
}

std::string BuildInspectReport(const std::string& folder, const std::vector<std::string>& roots,
                               std::size_t* problemCount) {
  const CLoadedPackage package(folder);
  const CBifSectionList& sections = package.Sections();
  std::vector<std::string> fileNames;
  for (const char* pattern : kPackageFilePatterns)
    FindFileNames(FormatText(pattern, folder.c_str()), fileNames);

  JsonWriter json;
  json.BeginObject();
  WriteText(json, "packageDir", folder);
  WriteTexts(json, "bifFiles", package.BifFiles());
  WriteTexts(json, "files", fileNames);
  json.Key("sections").BeginArray();
  for (const CBifSection* section : sections) WriteSection(json, *section);
  json.EndArray();

  const std::vector<SetupStep> steps = ListSetupSteps(folder, DescriptionsOf(sections), roots);
  json.Key("plan");
  WritePlanJson(json, PlanSetup(steps, roots));

  const std::vector<PackageProblem> problems = LintPackage(folder);
  if (problemCount != nullptr) *problemCount = problems.size();
  json.Key("problems").BeginArray();
  for (const PackageProblem& problem : problems) {
    json.BeginObject();
    WriteText(json, "file", problem.file);
    WriteText(json, "section", problem.section);
    WriteText(json, "key", problem.key);
    WriteText(json, "message", problem.message);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

int RunInspect(const std::string& folder, bool strict) {
  if (!PathIsDirectory(folder)) {
    WriteStderr("--inspect: no such folder: " + folder + "\n");
    return kExitFolderUnreadable;
  }
  std::size_t problems = 0;
  WriteStdout(BuildInspectReport(
      folder, DiscoverUpdateTools(GetCommonAppDataFolder(), RegAccess::OpenOnly).Roots(),
      &problems));
  if (strict && problems > 0) {
    WriteStderr("--inspect: " + std::to_string(problems) + " problem(s) found\n");
    return kExitProblemsFound;
  }
  return kExitOk;
}
