// Receipts and --verify: what an install that put everything in place leaves
// in each root (by /S and by the wizard), and the check of a package (or of
// the receipts alone) against what the roots hold.
#include "app/CommandLine.h"
#include "app/InstallReceipts.h"
#include "app/LoadedPackage.h"
#include "app/Receipt.h"
#include "app/Unattended.h"
#include "app/Verify.h"
#include "install/SetupRun.h"
#include "package/PackageIdentity.h"
#include "platform/headless.h"
#include "res/resource.h"

#include "tests/support/HeadlessWizard.h"

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ReceiptInstallTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n");
    AddPackageFile("a.hex", "firmware A");
    SetKbr(Win("kbr"), Win("r1"));
    SetQio(Win("r2"));
  }
  int Install() {
    UnattendedOptions options;
    options.strLogPath = Win("install.log");
    return RunUnattended(options);
  }
  Receipt ReadOnly(const std::string& root) const {
    const std::vector<std::string> names = ReceiptNames(root);
    EXPECT_EQ(1u, names.size()) << root;
    std::string error;
    const std::optional<Receipt> receipt =
        names.empty() ? std::nullopt : ParseReceipt(temp_->ReadFile(root + "/" + names[0]), error);
    EXPECT_TRUE(receipt) << error;
    return receipt.value_or(Receipt{});
  }
  static std::int64_t ModifiedNs(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return -1;
    return status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
  }
};

TEST_F(ReceiptInstallTest, AWholeInstallLeavesAReceiptInEveryRoot) {
  ASSERT_EQ(kExitOk, Install());
  for (const char* root : {"r1", "r2"}) {
    const Receipt receipt = ReadOnly(root);
    EXPECT_EQ(Win(root), receipt.root);
    EXPECT_EQ("4.0.BETA3", receipt.programVersion);
    ASSERT_EQ(2u, receipt.files.size());
    EXPECT_EQ(Win(root) + "\\bus\\AB-12\\info\\a.bif", receipt.files[0].destination);
    EXPECT_EQ(Win(root) + "\\bus\\ab-12\\fw\\a.hex", receipt.files[1].destination);
    EXPECT_EQ(10, receipt.files[1].size);
    EXPECT_EQ(CSha256::ToHex(CSha256::Of("firmware A")), receipt.files[1].sha256);
    EXPECT_EQ("tolvane-receipt-" + receipt.packageIdentity.substr(0, 16) + ".json",
              ReceiptNames(root)[0]);
  }
  EXPECT_NE(std::string::npos, temp_->ReadFile("install.log").find("wrote      receipt "));
}

TEST_F(ReceiptInstallTest, NoReceiptUnlessEveryFileWasInstalled) {
  AddPackageFile("b.bif", "[Y]\r\nFW=C:\\b.hex\r\n");  // refused: a drive
  AddPackageFile("b.hex", "b");
  EXPECT_EQ(kExitFilesFailed, Install());
  EXPECT_TRUE(ReceiptNames("r1").empty());
  EXPECT_TRUE(ReceiptNames("r2").empty());
}

TEST_F(ReceiptInstallTest, ReRunKeepsTheReceiptAndAnotherPackageAddsItsOwn) {
  ASSERT_EQ(kExitOk, Install());
  const std::string first = ReceiptNames("r1")[0];
  const std::int64_t written = ModifiedNs(Host("r1/" + first));
  // The same package again: nothing is written, the receipt included.
  ASSERT_EQ(kExitOk, Install());
  EXPECT_EQ(written, ModifiedNs(Host("r1/" + first)));
  EXPECT_NE(std::string::npos, temp_->ReadFile("install.log").find("kept       receipt "));
  // A damaged receipt of the same package is replaced whole.
  temp_->WriteFile("r1/" + first, "{");
  ASSERT_EQ(kExitOk, Install());
  EXPECT_EQ(ReadOnly("r2").packageIdentity, ReadOnly("r1").packageIdentity);
  // Another package keeps the first one's receipt beside its own.
  AddPackageFile("a.hex", "firmware A, version 2");
  ASSERT_EQ(kExitOk, Install());
  const std::vector<std::string> names = ReceiptNames("r1");
  ASSERT_EQ(2u, names.size());
  EXPECT_TRUE(names[0] == first || names[1] == first);
}

TEST_F(ReceiptInstallTest, NoReceiptNamesBytesACopyWasNotMadeFrom) {
  const CLoadedPackage package(Win("FWSetup"), SectionKeys::SetupOnly);
  const std::vector<std::string> roots = {Win("r1"), Win("r2")};
  CSetupRun run(package.Folder(), roots, CopyMethod::Direct);
  for (const DescriptionFiles& description : package.Descriptions())
    run.InstallDescription(description);
  const VerifiedCopies copies = run.Replacer().VerifiedCopies();
  ASSERT_EQ(4u, copies.size());
  const auto receiptsOf = [&](std::string& why) {
    const std::optional<PackageIdentity> identity =
        ComputePackageIdentity(package.Folder(), package.BifFiles(), package.Descriptions());
    return MakeInstallReceipts(*identity, package.Folder(), package.Descriptions(), roots, 0,
                               copies, why);
  };
  std::string why;
  EXPECT_TRUE(receiptsOf(why)) << why;
  // Changed after its copies were made: the package hashed now is not the
  // one the roots hold.
  AddPackageFile("a.hex", "firmware A, version 2");
  EXPECT_FALSE(receiptsOf(why));
  EXPECT_EQ("a.hex of the package changed while it was installed; install the package again", why);
}

TEST_F(ReceiptInstallTest, TheWizardWritesItWhenEveryRowEndedInstalled) {
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));
  EXPECT_EQ(ReadOnly("r1").packageIdentity, ReadOnly("r2").packageIdentity);
  EXPECT_EQ(kExitOk, RunCommandLine({"--verify", "--receipt"}));
}

TEST_F(ReceiptInstallTest, TheWizardWritesNoneWhenARowFailed) {
  // A folder where the firmware must go in the second root: its row fails,
  // and no root gets a receipt, not even the first, where everything went in.
  temp_->WriteFile("r2/bus/ab-12/fw/a.hex/blocker", "a folder where the file must go");
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));
  EXPECT_EQ("firmware A", temp_->ReadFile("r1/bus/ab-12/fw/a.hex"));
  EXPECT_TRUE(ReceiptNames("r1").empty());
  EXPECT_TRUE(ReceiptNames("r2").empty());
}

// --verify's answer for a state of the roots, against the package and
// against the receipts alone.
TEST_F(ReceiptInstallTest, VerifyTellsInstalledFromChangedAndMissing) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int code;
    std::vector<std::string> problems;  // "<state> <path relative to the test folder>"
  };
  const std::vector<Case> cases = {
      {"complete", [] {}, kExitOk, {}},
      {"one byte changed",
       [&] { temp_->WriteFile("r2/bus/ab-12/fw/a.hex", "firmware B"); },
       kExitNotInstalled,
       {"different r2\\bus\\ab-12\\fw\\a.hex"}},
      {"one missing",
       [&] { std::remove(Host("r1/bus/AB-12/info/a.bif").c_str()); },
       kExitNotInstalled,
       {"missing r1\\bus\\AB-12\\info\\a.bif"}},
  };
  const std::vector<std::string> roots = {Win("r1"), Win("r2")};
  const auto describe = [&](const VerifyReport& report) {
    std::vector<std::string> lines;
    for (const VerifyProblem& problem : report.problems)
      lines.push_back(VerifyStateName(problem.state) + std::string(" ") +
                      problem.path.substr(Win("").size()));
    return lines;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(kExitOk, Install());  // puts back what the last case changed
    c.change();
    const VerifyReport package = VerifyAgainstPackage(Win("FWSetup"), roots);
    EXPECT_EQ(c.problems, describe(package));
    EXPECT_EQ(4u, package.checked);
    const VerifyReport receipts = VerifyAgainstReceipts(roots);
    EXPECT_EQ(c.problems, describe(receipts));
    EXPECT_EQ(4u, receipts.checked);
    EXPECT_EQ(c.code, RunCommandLine({"--verify"}));
    EXPECT_EQ(c.code, RunCommandLine({"/VERIFY", Win("FWSetup"), "/JSON"}));
    EXPECT_EQ(c.code, RunCommandLine({"--verify", "--receipt"}));
  }
}

TEST_F(ReceiptInstallTest, VerifyAgainstReceiptsNeedsNoPackageAndTakesTheLatest) {
  EXPECT_EQ(kExitNotInstalled, RunCommandLine({"--verify", "--receipt"}));  // none yet
  ASSERT_EQ(kExitOk, Install());
  // A second package that installs the same destination with other bytes.
  AddPackageFile("a.hex", "firmware A, version 2");
  ASSERT_EQ(kExitOk, Install());
  temp_->WriteFile("FWSetup/a.hex", "gone");
  std::remove(Host("FWSetup/a.bif").c_str());
  EXPECT_EQ(kExitOk, RunCommandLine({"--verify", "--receipt"}));
  // The first package's receipt is kept, but a later one speaks for its files.
  const VerifyReport both = VerifyAgainstReceipts({Win("r1")});
  ASSERT_EQ(2u, both.receipts.size());
  EXPECT_FALSE(both.receipts[0].current);
  EXPECT_TRUE(both.receipts[1].current);
  EXPECT_LT(both.receipts[0].installedAt, both.receipts[1].installedAt);
  // A receipt that cannot be read is a finding of its own.
  temp_->WriteFile("r2/tolvane-receipt-0000000000000000.json", "[]");
  const VerifyReport report = VerifyAgainstReceipts({Win("r1"), Win("r2")});
  ASSERT_EQ(1u, report.problems.size());
  EXPECT_EQ(VerifyState::BadReceipt, report.problems[0].state);
}

TEST_F(WizardTest, VerifyWithoutAnUpdateTool) {
  EXPECT_EQ(kExitNoUpdateTool, RunCommandLine({"--verify", "--receipt"}));
  AddPackageFile("a.bif", "[X]\r\nFW=a.hex\r\n");
  EXPECT_EQ(kExitNoUpdateTool, RunCommandLine({"--verify"}));
  // Only looked: not even the tools' registry keys were made.
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::CurrentUser, "Software\\ZELK Software"));
}

TEST_F(ReceiptInstallTest, VerifyOnlyLooksAndKnowsItsUsage) {
  EXPECT_EQ(kExitFolderUnreadable, RunCommandLine({"--verify", Win("missing")}));
  temp_->MakeFolder("empty");
  EXPECT_EQ(kExitNothingToInstall, RunCommandLine({"--verify", Win("empty")}));
  EXPECT_EQ(kExitNotInstalled, RunCommandLine({"--verify"}));
  EXPECT_FALSE(temp_->Exists("r1"));
  EXPECT_FALSE(temp_->Exists("r2"));
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--receipt"},
                                             {"--verify", "--receipt", Win("FWSetup")},
                                             {"--verify", "--plan"},
                                             {"/S", "--verify"}}) {
    EXPECT_EQ(kExitUsage, RunCommandLine(args)) << args[0];
  }
}

}  // namespace
