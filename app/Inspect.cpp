#include "app/Inspect.h"

#include "app/CommandLine.h"
#include "app/Json.h"
#include "app/LoadedPackage.h"
#include "app/PlanReport.h"
#include "app/ReportJson.h"
#include "app/ToolDiscovery.h"
#include "install/PackageScan.h"
#include "kit/mbstring.h"
#include "install/SetupPlan.h"
#include "package/BifSection.h"
#include "package/DescriptionLines.h"
#include "package/PackageLinter.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/profile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

void WriteCodeRom(JsonWriter& json, const char* key, const std::vector<CodeRomEntry>& entries) {
  // In the order of the numbers in the text, not of the record's members.
  json.Key(key).BeginArray();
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

// A field's value as the section holds it. Flags are the 32-bit fields.
void WriteValue(JsonWriter& json, const CBifSection& section, const CBifSection::Field& row) {
  json.Key(row.name);
  if (const std::string* text = section.Value<std::string>(row)) {
    json.String(AnsiToUtf8(*text));
  } else if (const std::uint32_t* number = section.Value<std::uint32_t>(row)) {
    json.Unsigned(*number);
  } else if (const std::uint16_t* number16 = section.Value<std::uint16_t>(row)) {
    json.Unsigned(*number16);
  } else if (const std::int32_t* flag = section.Value<std::int32_t>(row)) {
    json.Bool(*flag != 0);
  }
}

// Whether the section holds the key of a row that is a key's own value (a
// list: its entry 00). The reader takes an empty value, or one that is only
// a comment, as missing, so a text or a list tells it by itself; an integer
// is asked for as text.
bool HasKey(const CBifSection& section, const CBifSection::Field& row) {
  if (const std::string* text = section.Value<std::string>(row)) return !text->empty();
  if (const auto* texts = section.Value<std::vector<std::string>>(row)) {
    // The firmware list starts with FW, also when FW is missing.
    const std::size_t first = std::string(row.key) == "FW_%02d" ? 1 : 0;
    return texts->size() > first;
  }
  return !section.GetKeyString(row.key).empty();
}

// Every field, in reading order. A value that comes from a key the section
// lacks is null, so that the reader's stand-in (0, 250, an empty text) is
// not taken for a value of the file; the stand-ins are under "defaults".
void WriteSection(JsonWriter& json, const CPackagePaths& paths, const CBifSection& section,
                  const CDescriptionLines& lines) {
  const std::vector<CBifSection::Field>& fields = CBifSection::Fields();
  std::map<std::string, bool> present;
  for (const CBifSection::Field& row : fields)
    if (!row.derived) present[row.key] = HasKey(section, row);

  json.BeginObject();
  WriteText(json, "file", paths.Relative(section.GetBifFile()));
  WriteText(json, "section", section.GetSection());
  json.Key("line");
  if (const std::optional<int> line = lines.SectionLine(section.GetSection()))
    json.Unsigned(static_cast<std::uint64_t>(*line));
  else
    json.Null();
  json.Key("present").BeginObject();
  for (const CBifSection::Field& row : fields)
    if (!row.derived) json.Key(row.key).Bool(present[row.key]);
  json.EndObject();

  std::vector<const CBifSection::Field*> defaulted;
  for (const CBifSection::Field& row : fields) {
    if (const auto* texts = section.Value<std::vector<std::string>>(row)) {
      WriteTexts(json, row.name, *texts);
    } else if (const auto* entries = section.Value<std::vector<CodeRomEntry>>(row)) {
      WriteCodeRom(json, row.name, *entries);
    } else if (present[row.key]) {
      WriteValue(json, section, row);
    } else {
      json.Key(row.name).Null();
      defaulted.push_back(&row);
    }
  }
  json.Key("defaults").BeginObject();
  for (const CBifSection::Field* row : defaulted) WriteValue(json, section, *row);
  json.EndObject();
  json.EndObject();
}

void WriteProblems(JsonWriter& json, const CPackagePaths& paths,
                   const std::vector<PackageProblem>& problems) {
  json.Key("problems").BeginArray();
  for (const PackageProblem& problem : problems) {
    json.BeginObject();
    WriteText(json, "code", problem.Code());
    WriteText(json, "severity", SeverityName(problem.Severity()));
    WriteText(json, "file", paths.Relative(problem.file));
    json.Key("line");
    if (problem.line)
      json.Unsigned(static_cast<std::uint64_t>(*problem.line));
    else
      json.Null();
    WriteText(json, "section", problem.section);
    WriteText(json, "key", problem.key);
    WriteText(json, "message", problem.message);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

std::string BuildInspectReport(const std::string& folder) {
  return BuildInspectReport(
      folder, DiscoverUpdateTools(GetCommonAppDataFolder(), RegAccess::OpenOnly).Roots());
}

std::string BuildInspectReport(const std::string& folder, const std::vector<std::string>& roots,
                               InspectCounts* counts) {
  const CLoadedPackage package(folder);
  const CBifSectionList& sections = package.Sections();
  const CPackagePaths paths(folder);
  std::vector<std::string> fileNames;
  for (const char* pattern : kPackageFilePatterns)
    FindFileNames(FormatText(pattern, folder.c_str()), fileNames);

  JsonWriter json;
  json.BeginObject();
  WriteReportHeader(json, paths);
  std::vector<std::string> bifFiles;
  for (const std::string& bifFile : package.BifFiles()) bifFiles.push_back(paths.Relative(bifFile));
  WriteTexts(json, "bifFiles", bifFiles);
  WriteTexts(json, "files", fileNames);
  json.Key("sections").BeginArray();
  {
    // The keys asked for again, each file read as one version.
    const profile::ReadPass pass;
    // Each file's lines are looked up once; a refused file is never read.
    std::map<std::string, std::unique_ptr<CDescriptionLines>> lines;
    for (const CBifSection* section : sections) {
      std::unique_ptr<CDescriptionLines>& linesOfFile = lines[section->GetBifFile()];
      if (!linesOfFile) linesOfFile = std::make_unique<CDescriptionLines>(section->GetBifFile());
      WriteSection(json, paths, *section, *linesOfFile);
    }
  }
  json.EndArray();

  const std::vector<SetupStep> steps = ListSetupSteps(folder, DescriptionsOf(sections), roots);
  json.Key("plan");
  WritePlanJson(json, paths, PlanSetup(steps, roots));

  const std::vector<PackageProblem> problems = LintPackage(folder);
  if (counts != nullptr) {
    *counts = InspectCounts{};
    for (const PackageProblem& problem : problems) {
      if (problem.Severity() == ProblemSeverity::Error)
        ++counts->errors;
      else
        ++counts->warnings;
    }
  }
  WriteProblems(json, paths, problems);
  json.EndObject();
  return json.Text();
}

int RunInspect(const std::string& folder, StrictLevel strict) {
  if (!PathIsDirectory(folder)) {
    WriteStderr("--inspect: no such folder: " + folder + "\n");
    return kExitFolderUnreadable;
  }
  InspectCounts counts;
  WriteStdout(BuildInspectReport(
      folder, DiscoverUpdateTools(GetCommonAppDataFolder(), RegAccess::OpenOnly).Roots(), &counts));
  const std::size_t failing =
      counts.errors + (strict == StrictLevel::Warnings ? counts.warnings : 0);
  if (strict != StrictLevel::Off && failing > 0) {
    WriteStderr("--inspect: " + std::to_string(counts.errors) + " error(s), " +
                std::to_string(counts.warnings) + " warning(s) found\n");
    return kExitProblemsFound;
  }
  return kExitOk;
}
