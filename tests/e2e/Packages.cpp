/*
 * Builds the firmware packages the tests place in the scenario's package folder: description files
 * are text sections with CRLF line ends, and each payload is SampleBytes of its own name, so
 * payloads differ from one another and contain bytes that a text-mode copy would alter.
 */
#include "tests/e2e/Packages.h"

#include <cctype>

// BifSection("X", {"FW=a"}) gives "[X]\r\nFW=a\r\n"; an empty list gives only the header line.
std::string BifSection(const std::string& name, const std::vector<std::string>& lines) {
  std::string text = "[" + name + "]\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void AddTypicalPackage(const Scenario& scenario) {
  scenario.AddPackageFile("a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex"}));
  scenario.AddPackageFile("a.hex", SampleBytes("a.hex"));
}

void AddFullPackage(const Scenario& scenario, const std::string& typeFolder) {
  const std::string bus = ".\\bus\\" + typeFolder;
  scenario.AddPackageFile(
      "a.bif",
      BifSection("X", {"HW=1", "FW=" + bus + "\\firmware\\a.hex", "FWL=" + bus + "\\loader\\l.bpf",
                       "PARAM=" + bus + "\\param\\p.prm", "FW_VERSION=1.2 ; kept, not installed"}));
  scenario.AddPackageFile("a.hex", SampleBytes("a.hex"));
  scenario.AddPackageFile("l.bpf", SampleBytes("l.bpf"));
  scenario.AddPackageFile("p.prm", SampleBytes("p.prm"));
  scenario.AddPackageFile("extra.hex", SampleBytes("extra.hex"));
}

// Sorted by the path below the type folder, so a test can compare it with a sorted listing.
std::vector<InstalledFile> FullPackageDestinations() {
  return {{"a.hex", "firmware\\a.hex"},
          {"a.bif", "info\\a.bif"},
          {"l.bpf", "loader\\l.bpf"},
          {"p.prm", "param\\p.prm"}};
}

std::string Upper(std::string name) {
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
  // which it does not accept.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}
