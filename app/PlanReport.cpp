/*
 * Builds the --plan report. RunPlan loads the package, picks the firmware roots, lists the setup
 * steps and plans each copy. It then hands the planned copies to either WritePlanJson or
 * FormatPlanText and prints the result. Both writers walk the same PlannedCopy list in the order
 * PlanSetup returned it, so JSON entries and text lines correspond one to one. The exit code is
 * chosen only after printing, so a plan is shown even when the run ends with a failure code.
 */
#include "app/PlanReport.h"

#include "app/CommandLine.h"
#include "app/FirmwareRoots.h"
#include "app/LoadedPackage.h"
#include "app/ToolDiscovery.h"
#include "platform/codepage.h"
#include "platform/console.h"

#include <map>

namespace {

// Pads with spaces up to width but never truncates: a name longer than its column just pushes the
// rest of the line to the right.
std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

void WritePlanJson(JsonWriter& json, const CPackagePaths& paths,
                   const std::vector<PlannedCopy>& copies) {
  json.BeginArray();
  for (const PlannedCopy& copy : copies) {
    json.BeginObject();
    WriteText(json, "file", paths.Relative(copy.step.bifFile));
    WriteText(json, "section", copy.step.section);
    WriteText(json, "kind", StepKindName(copy.step.kind));
    WriteText(json, "name", copy.step.plan.rowName);
    WriteText(json, "source", paths.Relative(copy.step.plan.source));
    // A negative size means the size is not known; the key is then left out rather than written as
    // a huge unsigned number.
    if (copy.size >= 0) json.Key("size").Unsigned(static_cast<std::uint64_t>(copy.size));
    WriteText(json, "root", copy.root);
    WriteText(json, "destination", copy.destination);
    WriteText(json, "action", PlanActionName(copy.action));
    // Only refused and blocked entries get a "reason" key; entries with any other action have
    // none.
    if (copy.action == PlanAction::Refused || copy.action == PlanAction::Blocked)
      WriteText(json, "reason", copy.reason);
    json.EndObject();
  }
  json.EndArray();
}

std::string FormatPlanText(const std::string& packageDir, const std::vector<std::string>& roots,
                           const std::vector<PlannedCopy>& copies) {
  std::string text = "Package folder: " + packageDir + "\n";
  if (roots.empty()) text += "No firmware update tool installed: Setup copies nothing.\n";
  for (const std::string& root : roots) text += "Firmware root: " + root + "\n";
  std::map<PlanAction, int> counts;
  for (const PlannedCopy& copy : copies) {
    ++counts[copy.action];
    const SetupStep& step = copy.step;
    // Columns are the action left-aligned in 10, the size right-aligned in 10 (blank when
    // unknown), the step's section in brackets, and its kind in 11. The source follows as the step
    // holds it, not made relative as in the JSON.
    std::string line = PadRight(PlanActionName(copy.action), 10) +
                       PadLeft(copy.size >= 0 ? std::to_string(copy.size) : "", 10) + "  [" +
                       step.section + "] " + PadRight(StepKindName(step.kind), 11) + " " +
                       step.plan.source;
    if (copy.action == PlanAction::Refused)
      line += " (into " + copy.root + "): " + copy.reason;
    else
      line += " -> " + copy.destination;
    text += line + "\n";
  }
  // The first number counts every entry; the named counts come from the map, whose operator[]
  // yields 0 for an action that never occurred.
  text += std::to_string(copies.size()) + " copies: " + std::to_string(counts[PlanAction::New]) +
          " new, " + std::to_string(counts[PlanAction::Replace]) + " replace, " +
          std::to_string(counts[PlanAction::Identical]) + " identical, " +
          std::to_string(counts[PlanAction::Refused]) + " refused\n";
  return text;
}

int RunPlan(const std::string& folder, bool asJson, const std::vector<std::string>& givenRoots) {
  const CLoadedPackage package(folder);
  if (!package.FolderExists()) {
    WriteStderr("Tolvane: --plan: no such folder: " + folder + "\n");
    return kExitFolderUnreadable;
  }
  // Given roots skip discovery entirely, so no registry key is opened in that case.
  const std::vector<std::string> roots =
      givenRoots.empty()
          ? DiscoverUpdateTools(GetCommonAppDataFolder(), RegAccess::OpenOnly).Roots()
          : PathsOf(GivenRoots(givenRoots));
  const std::vector<SetupStep> steps = ListSetupSteps(folder, package.Descriptions(), roots);
  const std::vector<PlannedCopy> copies = PlanSetup(steps, roots);

  if (asJson) {
    const CPackagePaths paths(folder);
    JsonWriter json;
    json.BeginObject();
    WriteReportHeader(json, paths);
    WriteTexts(json, "roots", roots);
    json.Key("plan");
    WritePlanJson(json, paths, copies);
    json.EndObject();
    WriteStdout(json.Text());
  } else {
    WriteStdout(FormatPlanText(folder, roots, copies));
  }
  // A missing root is checked before an empty package, so a run with neither returns the no-tool
  // code.
  if (roots.empty()) return kExitNoUpdateTool;
  if (package.SectionCount() == 0) return kExitNothingToInstall;
  return kExitOk;
}
