#ifndef SELVAR_UNATTENDEDRUN_H
#define SELVAR_UNATTENDEDRUN_H

#include <chrono>
#include <cstdio>

#include "app/InstallFlow.h"
#include "app/StepWatcher.h"
#include "app/UnattendedOptions.h"

/*
 * An installation or update without window: the wizard's steps
 * (InstallFlow) run one after the other as the options say, with no
 * display needed.
 *
 * Progress goes to the output as plain lines: "step NAME" when a step
 * begins (shop, package, folder, delta, download, signature, extraction),
 * "fallback REASON" when a delta package is given up for the full one,
 * "progress NAME N%" at most once a second while the download or the
 * extraction runs, and "result NAME CODE" at the end. The texts the wizard
 * would show go to the error output. The downloaded package is deleted at
 * the end, as the wizard's "Fermer" does. The exit code tells the kind of
 * outcome (ExitCode).
 */
class UnattendedRun : private StepWatcher {
public:
  /// Exit codes, one per kind of outcome
  enum ExitCode {
    EXIT_DONE = 0,          ///< Installed or updated
    EXIT_USAGE = 2,         ///< Wrong options or an empty shop name
    EXIT_UNKNOWN_SHOP = 3,  ///< Unknown shop, or no package for its version
    EXIT_NETWORK = 4,       ///< The update server did not answer, or the download failed
    EXIT_PACKAGE = 5,       ///< The package could not be read or unpacked
    EXIT_FOLDER = 6,        ///< Folder exists, cannot be made, or an interrupted run stays
    EXIT_SIGNATURE = 7,     ///< The package's signature was refused
    EXIT_BUSY = 8,          ///< Another run works in the folder; nothing was touched
    EXIT_DOWNGRADE = 9      ///< The update would go below the recorded version without --allow-downgrade
  };
private:
  using Clock = std::chrono::steady_clock;
  InstallFlow flow;           // The steps
  FILE* out;                  // Progress lines
  FILE* err;                  // Texts for the user
  bool major;                 // The update installs the latest version
  bool allowDowngrade;        // The update may install a version below the recorded one
  FX::FXint shownPercent;     // Last percentage printed for the current step; -1 for none
  Clock::time_point shownAt;  // When it was printed
private:
  UnattendedRun(const UnattendedRun&) = delete;
  UnattendedRun& operator=(const UnattendedRun&) = delete;
  void line(const FX::FXString& text);
  void tell(const FX::FXString& text);
  int finish(InstallFlow::Outcome outcome, const FX::FXString& message);
  int steps();
  void started(Step step, const FX::FXString& text) override;
  void progress(Step step, FX::FXlong done, FX::FXlong total) override;
  void retrying(Step step, FX::FXint attempt, FX::FXint attempts) override;
  void fellBack(const FX::FXString& reason) override;
  void idle() override;
  bool stopped() const override;
public:
  /// A run writing its progress to out and its messages to err
  UnattendedRun(FILE* out, FILE* err);

  /// Do what the options ask; argv is the program's, for its paths. Returns the exit code
  int run(const UnattendedOptions& options, const char* const* argv);

  /// Exit code of a step's outcome
  static int exitCode(InstallFlow::Outcome outcome);
};

#endif
