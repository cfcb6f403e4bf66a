// The one routine that installs: it turns Setup's steps into what happened to
// every copy (file, destination, result, reason). The wizard's ticks, the
// unattended log's lines and the plan's rows are views of these outcomes; they
// decide nothing themselves, so two views of one run cannot disagree.
#pragma once

#include "install/FileReplacer.h"
#include "install/SetupPlan.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class CopyResult { Installed, Failed, Refused };
// "installed", "failed", "refused".
const char* CopyResultName(CopyResult result);

// One file into one firmware root.
struct RootCopy {
  std::string destination;
  CopyResult result = CopyResult::Failed;
  std::string reason;        // "" when installed
  bool shellFailed = false;  // the shell's copy failed (and showed its own error, if any)
  bool unchanged = false;    // it was in place already; nothing was written
};

// One step: one file of a description into every root.
struct StepOutcome {
  SetupStep step;
  std::vector<RootCopy> copies;  // in root order; none when the step was refused
  CopyResult result = CopyResult::Installed;
  std::string reason;  // the first thing that went wrong; "" when installed
};

// What a file of the package ended with over the whole run: a failure or a
// refusal is final, and a later success does not make it good.
struct FileVerdict {
  std::string name;  // as first met
  CopyResult result = CopyResult::Installed;
  std::string reason;
};

class CSetupRun {
 public:
  CSetupRun(std::string packageDir, std::vector<std::string> roots, CopyMethod method);

  // The description file into bus\<type>\info of every root; nullopt for an
  // empty path (nothing to do).
  std::optional<StepOutcome> InstallBifFile(const std::string& bifFile,
                                            const std::string& couplerType,
                                            const std::string& section = {});
  // A value of FW, FWL or PARAM under every root; nullopt for an empty value.
  std::optional<StepOutcome> InstallFile(const std::string& relPath, StepKind kind = StepKind::Fw,
                                         const std::string& bifFile = {},
                                         const std::string& section = {});
  // The four steps of one description, in Setup's order.
  std::vector<StepOutcome> InstallDescription(const DescriptionFiles& description);
  // A description file that is not installed at all, for the reason given
  // (it cannot be read safely): a refusal of its own file.
  StepOutcome RefuseDescriptionFile(const std::string& bifFile, const std::string& reason);

  // The verdict on a file by its name (in any letter case, as the list's
  // search finds rows); nullptr when no step named it.
  const FileVerdict* Verdict(const std::string& name) const;
  // Every file named so far, in the order first met.
  const std::vector<FileVerdict>& Verdicts() const { return m_verdicts; }

  CFileReplacer& Replacer() { return m_replacer; }
  const std::vector<std::string>& Roots() const { return m_roots; }

 private:
  StepOutcome CarryOut(SetupStep step);
  void Record(const std::string& name, CopyResult result, const std::string& reason);

  std::string m_packageDir;
  std::vector<std::string> m_roots;
  CFileReplacer m_replacer;
  std::vector<FileVerdict> m_verdicts;
  std::map<std::string, std::size_t> m_verdictIndex;  // upper-case name -> verdict
};
