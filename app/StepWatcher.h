#ifndef SELVAR_STEPWATCHER_H
#define SELVAR_STEPWATCHER_H

#include <fox-1.6/fx.h>

/*
 * What a front end does while InstallFlow runs a long step: the wizard
 * keeps its window alive and feeds its bar, the unattended run prints
 * progress lines. The flow calls it on its own thread, between the polls
 * (every 50 ms) of the step's worker.
 */
class StepWatcher {
public:
  /// Long steps, in the order they run
  enum Step {
    Delta,      ///< A delta package comes from the FTP server, before the package itself
    Download,   ///< The package comes from the FTP server
    Signature,  ///< The package is checked against its signature
    Extraction  ///< The package is unpacked into the folder
  };

  /// The step begins; text is the status the wizard shows above its bar
  virtual void started(Step step, const FX::FXString& text) = 0;

  /// Progress of the step so far; total is 0 or -1 while unknown
  virtual void progress(Step step, FX::FXlong done, FX::FXlong total) = 0;

  /// The step's transfer broke and is tried again: attempt of attempts is about to start after a short wait
  virtual void retrying(Step /*step*/, FX::FXint /*attempt*/, FX::FXint /*attempts*/) {}

  /// The delta package was given up for the full package; reason is a
  /// short English key (see DeltaAttempt) and the package's download follows
  virtual void fellBack(const FX::FXString& /*reason*/) {}

  /// Between two polls: whatever the front end must keep doing meanwhile
  virtual void idle() = 0;

  /// True once the front end wants the step given up (the window was closed)
  virtual bool stopped() const = 0;

  /// Nothing to release
  virtual ~StepWatcher() {}
};

#endif
