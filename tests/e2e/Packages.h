// Firmware packages that the tests put into the scenario's FWSetup folder.
#pragma once

#include "tests/e2e/Scenario.h"

#include <string>
#include <vector>

// One section of a description file: "[name]" and its KEY=value lines.
std::string BifSection(const std::string& name, const std::vector<std::string>& lines);

// The package of a typical run: a.bif with [X] FW=.\bus\ab-12\firmware\a.hex,
// and a.hex.
void AddTypicalPackage(const Scenario& scenario);

// A package with every kind of file a description names. The coupler type's
// folder is `typeFolder` (its upper-case form names the description's folder):
//   a.bif    [X] FW=.\bus\<t>\firmware\a.hex  FWL=.\bus\<t>\loader\l.bpf
//                PARAM=.\bus\<t>\param\p.prm
//   a.hex, l.bpf, p.prm (not listed: another kind), extra.hex (named by none)
void AddFullPackage(const Scenario& scenario, const std::string& typeFolder);

// Where AddFullPackage's files belong below a firmware root's bus\<t> folder,
// relative to it, sorted; and their names in the package.
struct InstalledFile {
  std::string packageName;
  std::string belowTypeFolder;
};
std::vector<InstalledFile> FullPackageDestinations();

// Upper case of an ASCII name.
std::string Upper(std::string name);
