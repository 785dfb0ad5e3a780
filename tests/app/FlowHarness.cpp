/*
 * Test helpers driven by the application's timers, each run from inside the installer's own event
 * processing. Every onTimeout checks the window's state, then either acts once and stops or
 * re-arms itself with addTimeout, so it keeps polling until it acts or is removed. Tests read the
 * public fields these helpers set afterwards.
 */
#include "app/FlowHarness.h"

namespace flow {

FXDEFMAP(ProgressWatch) ProgressWatchMap[] = {
  FXMAPFUNC(FX::SEL_TIMEOUT, 0, ProgressWatch::onTimeout),
};

FXIMPLEMENT(ProgressWatch, FX::FXObject, ProgressWatchMap, ARRAYNUMBER(ProgressWatchMap))

long ProgressWatch::onTimeout(FX::FXObject*, FX::FXSelector, void*) {
  // Only samples taken while the download status shows are counted; the peak progress is kept in
  // maxDownloadProgress.
  if (installer->statusLabel->getText() == "Téléchargement en cours") {
    ++downloadSamples;
    if (installer->progressBar->getProgress() > maxDownloadProgress) {
      maxDownloadProgress = installer->progressBar->getProgress();
    }
  }
  // Re-armed on every call, so sampling goes on until stop() removes the timer.
  installer->getApp()->addTimeout(this, 0, 10);
  return 1;
}

FXDEFMAP(SwapAfterCheck) SwapAfterCheckMap[] = {
  FXMAPFUNC(FX::SEL_TIMEOUT, 0, SwapAfterCheck::onTimeout),
};

FXIMPLEMENT(SwapAfterCheck, FX::FXObject, SwapAfterCheckMap, ARRAYNUMBER(SwapAfterCheckMap))

long SwapAfterCheck::onTimeout(FX::FXObject*, FX::FXSelector, void*) {
  // Latched: once the check's status has been seen, a later status change does not end the watch.
  checking = checking || installer->statusLabel->getText() == "Vérification de la signature";
  if (checking) {
    for (const auto& [package, signature] : places) {
      // The package present but its signature gone marks the check as over; only the first such
      // place is swapped, and the timer is not re-armed, so the rename happens once.
      if (fs::exists(package) && !fs::exists(signature)) {
        fs::rename(replacement, package);
        swapped = true;
        return 1;
      }
    }
  }
  // A 1 ms poll keeps the gap between the signature's deletion and the swap short.
  installer->getApp()->addTimeout(this, 0, 1);
  return 1;
}

FXDEFMAP(CloseDuringDownload) CloseDuringDownloadMap[] = {
  FXMAPFUNC(FX::SEL_TIMEOUT, 0, CloseDuringDownload::onTimeout),
};

FXIMPLEMENT(CloseDuringDownload, FX::FXObject, CloseDuringDownloadMap, ARRAYNUMBER(CloseDuringDownloadMap))

long CloseDuringDownload::onTimeout(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXApp* app = installer->getApp();
  // The package file existing means the download has begun writing it.
  if (installer->statusLabel->getText() == "Téléchargement en cours" && fs::exists(package)) {
    FX::FXEvent event;
    event.type = FX::SEL_CLOSE;
    installer->handle(app, FXSEL(FX::SEL_CLOSE, 0), &event);
    sent = true;
    // Still there: the download handler closes it once its worker is gone.
    stillOpenAfterwards = installer->shown();
    return 1;
  }
  app->addTimeout(this, 0, 10);
  return 1;
}

FXDEFMAP(AnswerMessageBox) AnswerMessageBoxMap[] = {
  FXMAPFUNC(FX::SEL_TIMEOUT, 0, AnswerMessageBox::onTimeout),
};

FXIMPLEMENT(AnswerMessageBox, FX::FXObject, AnswerMessageBoxMap, ARRAYNUMBER(AnswerMessageBoxMap))

namespace {

// Walks the tree depth first and appends every label's text with no separator; buttons are skipped
// because FXButton derives from FXLabel.
void labelTexts(FX::FXWindow* window, std::string& text) {
  for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
    if (child->isMemberOf(FXMETACLASS(FX::FXLabel)) && !child->isMemberOf(FXMETACLASS(FX::FXButton))) {
      text += static_cast<FX::FXLabel*>(child)->getText().text();
    }
    labelTexts(child, text);
  }
}

}  // namespace

long AnswerMessageBox::onTimeout(FX::FXObject*, FX::FXSelector, void*) {
  for (FX::FXWindow* w = app->getRootWindow()->getFirst(); w; w = w->getNext()) {
    // Only the first shown message box among the top-level windows is answered.
    if (!w->isMemberOf(FXMETACLASS(FX::FXMessageBox)) || !w->shown()) continue;
    FX::FXMessageBox* box = static_cast<FX::FXMessageBox*>(w);
    title = box->getTitle().text();
    labelTexts(box, text);
    answered = true;
    box->handle(box, FXSEL(FX::SEL_COMMAND, yes ? FX::FXMessageBox::ID_CLICKED_YES : FX::FXMessageBox::ID_CLICKED_NO),
                nullptr);
    return 1;
  }
  app->addTimeout(this, 0, 10);
  return 1;
}

}  // namespace flow
