#include "app/UnattendedRun.h"

#include "support/Log.h"
#include "support/Paths.h"
#include "support/Platform.h"
#include "support/Settings.h"

using namespace FX;

namespace {

// How each outcome is named on the result line and the code it ends with.
struct OutcomeName {
  InstallFlow::Outcome outcome;
  const char* name;
  int code;
};

const OutcomeName outcomeNames[] = {
  {InstallFlow::Done, "done", UnattendedRun::EXIT_DONE},
  {InstallFlow::NameMissing, "usage", UnattendedRun::EXIT_USAGE},
  {InstallFlow::UnknownShop, "unknown-shop", UnattendedRun::EXIT_UNKNOWN_SHOP},
  {InstallFlow::Network, "network", UnattendedRun::EXIT_NETWORK},
  {InstallFlow::Package, "package", UnattendedRun::EXIT_PACKAGE},
  {InstallFlow::Folder, "folder", UnattendedRun::EXIT_FOLDER},
  {InstallFlow::Signature, "signature", UnattendedRun::EXIT_SIGNATURE},
  {InstallFlow::Busy, "busy", UnattendedRun::EXIT_BUSY},
  {InstallFlow::BadFolder, "usage", UnattendedRun::EXIT_USAGE},
  {InstallFlow::Downgrade, "downgrade", UnattendedRun::EXIT_DOWNGRADE},
};

const OutcomeName& named(InstallFlow::Outcome outcome) {
  for (const OutcomeName& entry : outcomeNames) {
    if (entry.outcome == outcome) return entry;
  }
  // Nothing stops an unattended run half-way: any other outcome is the steps' fault.
  static const OutcomeName failed = {outcome, "failed", 1};
  return failed;
}

const char* stepName(StepWatcher::Step step) {
  switch (step) {
    case StepWatcher::Delta:
      return "delta";
    case StepWatcher::Download:
      return "download";
    case StepWatcher::Signature:
      return "signature";
    case StepWatcher::Extraction:
      return "extraction";
  }
  return "";
}

}  // namespace

UnattendedRun::UnattendedRun(FILE* output, FILE* errors)
    : out(output), err(errors), major(false), allowDowngrade(false), shownPercent(-1) {}

int UnattendedRun::exitCode(InstallFlow::Outcome outcome) {
  return named(outcome).code;
}

// Whole lines, flushed at once: a log collector reads them as they come.
void UnattendedRun::line(const FXString& text) {
  fputs((text + "\n").text(), out);
  fflush(out);
}

// The wizard's texts end in blank lines of their page; one line feed is enough here.
void UnattendedRun::tell(const FXString& text) {
  FXString trimmed(text);
  trimmed.trimEnd();
  if (trimmed.empty()) return;
  fputs((trimmed + "\n").text(), err);
  fflush(err);
}

int UnattendedRun::run(const UnattendedOptions& options, const char* const* argv) {
  if (options.action == UnattendedOptions::Help) {
    fputs(UnattendedOptions::usage().text(), out);
    fflush(out);
    return EXIT_DONE;
  }
  setLogPath(options.logFile.empty() ? Settings::logPath() : options.logFile);
  initPaths(argv);
  if (options.action != UnattendedOptions::Install && options.action != UnattendedOptions::Update) {
    tell(options.error + "\ninstall_selvar --help affiche les options.");
    return finish(InstallFlow::NameMissing, FXString());
  }
  // Blanks around the name and the folder go, as the wizard's fields drop them.
  FXString shop = options.shop;
  FXString folder = options.folder;
  shop.trim();
  folder.trim();
  if (options.action == UnattendedOptions::Update) {
    // The major update needs no choice here: --major is the choice.
    flow.setUpdate(folder, shop, false);
    major = options.major;
    allowDowngrade = options.allowDowngrade;
    logMessage("UnattendedRun::run : update of '" + shop + "' in '" + flow.getFolder() + "'");
  } else {
    flow.setInstall(folder.empty() ? defaultInstallFolder() : folder);
    flow.setShop(shop);
    logMessage("UnattendedRun::run : installation of '" + shop + "' into '" + flow.getFolder() + "'");
  }
  const int code = steps();
  flow.removePackage();
  return code;
}

// The wizard's road without its pages, with the choices the options made.
int UnattendedRun::steps() {
  InstallFlow::Result step = flow.prepare();
  if (!step.done()) return finish(step.outcome, step.message);
  const FXString recovered = step.message;
  // The wizard does not ask: its download fails as if the network had.
  step = flow.checkUpdateFolder();
  if (!step.done()) return finish(step.outcome, step.message);
  tell(recovered);
  line("step shop");
  step = flow.checkShop();
  if (!step.done()) return finish(step.outcome, step.message);
  tell(flow.shopText());
  if (major) flow.chooseMajor();
  tell(flow.installText());
  step = flow.checkDowngrade(allowDowngrade);
  if (!step.done()) return finish(step.outcome, step.message);
  line("step package");
  step = flow.locatePackage();
  if (!step.done()) return finish(step.outcome, step.message);
  if (!flow.isUpdate()) {
    line("step folder");
    step = flow.createFolder();
    if (!step.done()) return finish(step.outcome, step.message);
  }
  step = flow.download(*this);
  if (!step.done()) return finish(step.outcome, step.message);
  step = flow.extract(*this);
  return finish(step.outcome, step.message);
}

int UnattendedRun::finish(InstallFlow::Outcome outcome, const FXString& message) {
  const OutcomeName& result = named(outcome);
  tell(message);
  const FXString name = outcome != InstallFlow::Done ? FXString(result.name)
                        : flow.isUpdate()           ? FXString("updated")
                                                    : FXString("installed");
  line("result " + name + " " + FXStringVal(result.code));
  logMessage("UnattendedRun::run : " + name + ", exit code " + FXStringVal(result.code));
  return result.code;
}

void UnattendedRun::started(Step step, const FXString&) {
  line(FXString("step ") + stepName(step));
  shownPercent = -1;
}

// A percentage at most once a second, and only when it moved.
void UnattendedRun::progress(Step step, FXlong done, FXlong total) {
  if (total <= 0) return;
  const FXint percent = static_cast<FXint>(FXMIN(FXMAX(done, 0), total) * 100 / total);
  const Clock::time_point now = Clock::now();
  if (percent == shownPercent) return;
  if (shownPercent >= 0 && now - shownAt < std::chrono::seconds(1)) return;
  shownPercent = percent;
  shownAt = now;
  line(FXString("progress ") + stepName(step) + " " + FXStringVal(percent) + "%");
}

// A broken download taken up again: "retry download 2/4".
void UnattendedRun::retrying(Step step, FXint attempt, FXint attempts) {
  line(FXString("retry ") + stepName(step) + " " + FXStringVal(attempt) + "/" + FXStringVal(attempts));
}

// The delta was given up: "fallback base-differs", then the package's own steps.
void UnattendedRun::fellBack(const FXString& reason) {
  line("fallback " + reason);
}

// Nothing to keep alive between two polls.
void UnattendedRun::idle() {}

bool UnattendedRun::stopped() const {
  return false;
}
