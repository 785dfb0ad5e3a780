/*
 * Runs the installer's wizard window and drives InstallFlow's steps from its buttons and timeouts.
 * The constructor builds five pages in a switcher, reads the command line to choose a fresh
 * installation or an update, and calls prepare before the user sees anything. Each "Suivant" reads
 * the folder field and then acts on the current page: checkShop on the shop page; the major
 * choice, the downgrade question and locatePackage on the version page; createFolder on the
 * licence page. Download and extraction then run from timeouts, with the window passed as the
 * StepWatcher that receives progress and close requests.
 */
#include "Installer.h"

#include <cstdlib>

#include "app_resources.h"
#include "lib/libguitheme/layout/themematrix.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"
#include "support/Paths.h"
#include "support/Platform.h"

using namespace FX;

namespace {

// The background every page widget gets through whiten.
const FXColor white = FXRGBA(255, 255, 255, 255);

const char installWelcome[] =
    "Bienvenue dans l'installation du logiciel Selvar.\n\n"
    "Saisissez le nom de votre magasin, puis cliquez sur 'Suivant'.\n";

// Shown instead of installWelcome when the command line names a folder to update.
const char updateWelcome[] =
    "Bienvenue dans la mise à jour du logiciel Selvar.\n\n"
    "Cliquez sur 'Suivant' pour connaître la version de votre magasin.\n";

// The extraction bar's total: tenths of a percent.
const FXuint extractionScale = 1000;

// Five line breaks, as many as majorWarning holds (two leading, then one per line), so the label
// keeps its height when the user switches between the two choices.
const char blankWarning[] = "\n\n\n\n\n";

const char majorWarning[] =
    "\n\nAttention : les mises à jour MAJEURE peuvent nécessiter\n"
    "une reconfiguration du magasin et la formation des utilisateurs.\n"
    "Vous devez planifier cette mise à jour avec votre partenaire.\n";

// Returns its argument, so a widget can be created and coloured in one expression.
template <typename Widget>
Widget* whiten(Widget* widget) {
  widget->setBackColor(white);
  return widget;
}

// The white box, centred in its page, that holds the page's widgets.
FXVerticalFrame* centredBox(FXComposite* page) {
  return whiten(new FXVerticalFrame(page, LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
}

// A white label of one blank line, centred; its text comes later.
FXLabel* centredLabel(FXComposite* box) {
  return whiten(new FXLabel(box, " ", nullptr, LABEL_NORMAL | LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                            0, 0, 0, 0, 2, 2, 2, 2));
}

// A field of the shop page, 30 columns wide.
ThemeTextField* textField(FXComposite* matrix) {
  return whiten(new ThemeTextField(matrix, 30, nullptr, 0, FRAME_SUNKEN | FRAME_THICK, 0, 0, 0, 0, 2, 2, 2, 2));
}

}  // namespace

// The window manager's close (SEL_CLOSE) and the ID_CLOSE command both go to onClose, so both wait
// while a step is working.
FXDEFMAP(Installer) InstallerMap[] = {
  FXMAPFUNC(SEL_COMMAND, Installer::ID_NEXT, Installer::onCmdNext),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_CANCEL, Installer::onCmdCancel),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_ACCEPT, Installer::onCmdAccept),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_REFUSE, Installer::onCmdRefuse),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_MINOR, Installer::onCmdMinor),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_MAJOR, Installer::onCmdMajor),
  FXMAPFUNC(SEL_TIMEOUT, Installer::ID_FOCUS, Installer::onTimeoutFocus),
  FXMAPFUNC(SEL_TIMEOUT, Installer::ID_DOWNLOAD, Installer::onTimeoutDownload),
  FXMAPFUNC(SEL_TIMEOUT, Installer::ID_EXTRACT, Installer::onTimeoutExtract),
  FXMAPFUNC(SEL_CLOSE, 0, Installer::onClose),
  FXMAPFUNC(SEL_COMMAND, FXTopWindow::ID_CLOSE, Installer::onClose),
};

FXIMPLEMENT(Installer, FXMainWindow, InstallerMap, ARRAYNUMBER(InstallerMap))

Installer::Installer()
    : bigIcon(nullptr), miniIcon(nullptr), switcher(nullptr), progressBar(nullptr),
      acceptRadio(nullptr), refuseRadio(nullptr), minorRadio(nullptr), majorRadio(nullptr),
      shopLabel(nullptr), folderLabel(nullptr), welcomeLabel(nullptr), versionLabel(nullptr),
      warningLabel(nullptr), statusLabel(nullptr), resultLabel(nullptr), contractText(nullptr),
      nextButton(nullptr), cancelButton(nullptr), shopField(nullptr), folderField(nullptr),
      shopMatrix(nullptr), versionMatrix(nullptr), banner(nullptr), working(false), closeAsked(false) {}

// minorRadio and majorRadio start null and are created only in readCommandLine, and only when the
// major update is allowed; every other widget pointer is set by the build methods below.
Installer::Installer(FXApp* app)
    : FXMainWindow(app, "Installer", nullptr, nullptr,
                   DECOR_TITLE | DECOR_CLOSE | DECOR_BORDER | DECOR_MENU,
                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
      minorRadio(nullptr), majorRadio(nullptr), working(false), closeAsked(false) {
  // Runs before readCommandLine, which computes the default and given folder paths.
  initPaths(app->getArgv());

  bigIcon = new FXPNGIcon(app, selvarIcon);
  miniIcon = new FXPNGIcon(app, selvarIcon);
  setIcon(bigIcon);
  setMiniIcon(miniIcon);

  FXVerticalFrame* outer = new FXVerticalFrame(this, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FXHorizontalFrame* upper = new FXHorizontalFrame(outer, LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y,
                                                   0, 0, 800, 0, 0, 0, 0, 0, 0, 0);
  // Deleted in the destructor, together with both icons.
  banner = new FXJPGImage(app, selvarBanner, 0, 1, 1, 75);
  new FXImageFrame(upper, banner, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  switcher = new FXSwitcher(upper, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0);
  // In the order of Page.
  buildShopPage();
  buildVersionPage();
  buildLicencePage();
  buildProgressPage();
  buildResultPage();
  buildButtons(outer);

  contractText->setText(FXString(selvarContract), FALSE);
  switcher->setCurrent(PAGE_SHOP, FALSE);

  flow.setShortcutName(tr("Logiciel Selvar"));
  // Must come before recoverInterruptedRun: setInstall or setUpdate gives the flow the folder that
  // prepare checks and locks.
  readCommandLine();
  recoverInterruptedRun();

  // Focus is given 60 ms later by onTimeoutFocus: the shop field for an installation, "Suivant"
  // for an update.
  app->addTimeout(this, ID_FOCUS, 60);
}

void Installer::buildShopPage() {
  FXVerticalFrame* page = whiten(new FXVerticalFrame(switcher, 0, 0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  FXVerticalFrame* box = centredBox(page);
  welcomeLabel = centredLabel(box);
  shopMatrix = whiten(new ThemeMatrix(box, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_COLUMN,
                                      0, 0, 0, 0, 0, 0, 0, 0, 16, 16));
  shopLabel = whiten(new ThemeLabel(shopMatrix, tr("Nom du magasin"), nullptr, LABEL_NORMAL,
                                    0, 0, 0, 0, 2, 2, 2, 2));
  shopField = textField(shopMatrix);
  folderLabel = whiten(new ThemeLabel(shopMatrix, tr("Dossier d'installation"), nullptr,
                                      LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
  folderField = textField(shopMatrix);
  // The folder is shown but cannot be edited; readFolder still copies it into the flow at every
  // step.
  folderField->disable();
}

void Installer::buildVersionPage() {
  FXVerticalFrame* page = whiten(new FXVerticalFrame(switcher, LAYOUT_FILL, 0, 0, 0, 0, 18, 18, 4, 4, 6, 6));
  FXVerticalFrame* box = centredBox(page);
  versionLabel = centredLabel(box);
  versionMatrix = whiten(new ThemeMatrix(box, 2,
                                         MATRIX_BY_COLUMNS | LAYOUT_FILL_COLUMN | LAYOUT_CENTER_X,
                                         0, 0, 0, 0, 0, 0, 0, 0, 16, 16));
  warningLabel = centredLabel(box);
}

void Installer::buildLicencePage() {
  FXVerticalFrame* page = whiten(new FXVerticalFrame(switcher, LAYOUT_FILL, 0, 0, 0, 0, 18, 18, 4, 4, 6, 6));
  FXVerticalFrame* box = whiten(new FXVerticalFrame(page, FRAME_THICK | LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0));
  contractText = new FXText(box, nullptr, 0, LAYOUT_FILL, 0, 0, 0, 0, 3, 3, 2, 2);
  box = whiten(new FXVerticalFrame(page, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6));
  // The two radios are not grouped: onCmdAccept and onCmdRefuse each clear the other one.
  acceptRadio = whiten(new FXRadioButton(box, "Accepter la licence", this, ID_ACCEPT,
                                         RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
  refuseRadio = whiten(new FXRadioButton(box, "Refuser la licence", this, ID_REFUSE,
                                         RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
  // Refusal is preselected, so "Suivant" on the licence page exits the application unless the user
  // accepts.
  refuseRadio->setCheck(TRUE, FALSE);
}

void Installer::buildProgressPage() {
  FXVerticalFrame* page = whiten(new FXVerticalFrame(switcher, 0, 0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  FXVerticalFrame* box = whiten(new FXVerticalFrame(page, LAYOUT_FILL_X | LAYOUT_CENTER_Y,
                                                    0, 0, 0, 0, 0, 0, 0, 0, 6, 6));
  statusLabel = whiten(new FXLabel(box, " ", nullptr, LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2));
  progressBar = new FXProgressBar(box, nullptr, 0,
                                  PROGRESSBAR_PERCENTAGE | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X,
                                  0, 0, 0, 0, 2, 2, 2, 2);
  // Keeps a blank line under the bar.
  whiten(new FXLabel(box, " ", nullptr, LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2));
}

void Installer::buildResultPage() {
  FXVerticalFrame* page = whiten(new FXVerticalFrame(switcher, 0, 0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  resultLabel = whiten(new FXLabel(page, " ", nullptr, LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                                   0, 0, 0, 0, 2, 2, 2, 2));
}

// Both right-aligned, so the first created sits at the far right.
void Installer::buildButtons(FXComposite* parent) {
  FXHorizontalFrame* buttons = new FXHorizontalFrame(parent, LAYOUT_FILL_X, 0, 0, 0, 0, 30, 30, 10, 10, 20, 20);
  nextButton = new FXButton(buttons, "Suivant", nullptr, this, ID_NEXT, BUTTON_NORMAL | LAYOUT_RIGHT,
                            0, 0, 0, 0, 10, 10, 3, 3);
  // Enter presses "Suivant".
  nextButton->setDefault(TRUE);
  cancelButton = new FXButton(buttons, "Annuler", nullptr, this, ID_CANCEL,
                              BUTTON_NORMAL | LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10, 3, 3);
}

// With arguments the run is an update of the folder they name.
void Installer::readCommandLine() {
  const FXint argc = getApp()->getArgc();
  const FXchar* const* argv = getApp()->getArgv();
  // No argument means a fresh installation into the default folder, with the shop field left
  // editable.
  if (argc < 2) {
    welcomeLabel->setText(installWelcome);
    folderField->setText(defaultInstallFolder());
    flow.setInstall(folderField->getTrimmedText());
    return;
  }
  // argv[1] is the folder, argv[2] the shop (blank when absent), argv[3] a number whose non-zero
  // value allows the major update: "1" allows it, while "0" or text that strtol reads as 0 does
  // not.
  folderField->setText(installFolderPath(argv[1]));
  shopField->setText(argc >= 3 ? argv[2] : "");
  shopField->disable();
  flow.setUpdate(folderField->getTrimmedText(), shopField->getTrimmedText(),
                 argc >= 4 && std::strtol(argv[3], nullptr, 10) != 0);
  welcomeLabel->setText(updateWelcome);
  // These radios exist only when the major update is allowed, so every handler or page that
  // touches them checks isMajorAllowed first.
  if (flow.isMajorAllowed()) {
    minorRadio = whiten(new FXRadioButton(versionMatrix, " ", this, ID_MINOR, RADIOBUTTON_NORMAL,
                                          0, 0, 0, 0, 2, 2, 2, 2));
    majorRadio = whiten(new FXRadioButton(versionMatrix, " ", this, ID_MAJOR, RADIOBUTTON_NORMAL,
                                          0, 0, 0, 0, 2, 2, 2, 2));
    minorRadio->setCheck(TRUE, FALSE);
    // Reserves the warning's height before any choice is made.
    warningLabel->setText(blankWarning);
  }
}

// A run killed half-way is undone before anything else happens, under
// the folder's lock: a run under way elsewhere is left alone.
void Installer::recoverInterruptedRun() {
  // prepare runs checkFolder, lock and recover; on failure the wizard opens straight on the result
  // page, with only "Fermer" left to do.
  const InstallFlow::Result recovery = flow.prepare();
  if (!recovery.done()) {
    showResult(recovery.message);
  } else if (!recovery.message.empty()) {
    // The recovery notice goes above the welcome text.
    welcomeLabel->setText(recovery.message + welcomeLabel->getText());
  }
}

Installer::~Installer() {
  // No pending timeout may fire on the deleted window.
  getApp()->removeTimeout(this, ID_FOCUS);
  getApp()->removeTimeout(this, ID_DOWNLOAD);
  getApp()->removeTimeout(this, ID_EXTRACT);
  delete bigIcon;
  delete miniIcon;
  delete banner;
}

long Installer::onCmdAccept(FXObject*, FXSelector, void*) {
  refuseRadio->setCheck(FALSE, FALSE);
  return 1;
}

long Installer::onCmdRefuse(FXObject*, FXSelector, void*) {
  acceptRadio->setCheck(FALSE, FALSE);
  return 1;
}

long Installer::onCmdMinor(FXObject*, FXSelector, void*) {
  majorRadio->setCheck(FALSE, FALSE);
  // The minor choice clears the warning while keeping its height.
  warningLabel->setText(blankWarning);
  return 1;
}

long Installer::onCmdMajor(FXObject*, FXSelector, void*) {
  minorRadio->setCheck(FALSE, FALSE);
  warningLabel->setText(majorWarning);
  return 1;
}

long Installer::onCmdCancel(FXObject*, FXSelector, void*) {
  // The folder is read first because the download folder that removePackage deletes lies inside
  // it.
  readFolder();
  flow.removePackage();
  handle(this, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr);
  return 1;
}

// Closing deletes the window; while a handler still polls its worker from
// inside its own event processing, the close waits for that handler's end.
long Installer::onClose(FXObject* sender, FXSelector sel, void* ptr) {
  // A download or extraction handler is still on the stack, running events through idle; closing
  // now would delete the window under it. closeAsked makes stopped() true, and the handler closes
  // the window once its step returns.
  if (working) {
    closeAsked = true;
    return 1;
  }
  return FXMainWindow::onCmdClose(sender, sel, ptr);
}

long Installer::onTimeoutFocus(FXObject*, FXSelector, void*) {
  if (flow.isUpdate()) {
    nextButton->setFocus();
  } else {
    shopField->setFocus();
  }
  return 1;
}

FXString Installer::folder() const {
  return folderField->getTrimmedText();
}

// The folder is the field's text whenever a step starts.
void Installer::readFolder() {
  flow.setFolder(folder());
}


// The toolkit's bar writes its percentage into a small buffer: a progress
// far above the total (the bytes of a download when the extraction's total
// of 300 is set) overflows it. Lower the progress first, and never above
// the total.
void Installer::setProgress(FXuint total, FXuint progress) {
  // Example: a download leaves 5,000,000 of 10,000,000; before the extraction's total of 1000 is
  // set, the progress drops to 0, so the bar never holds 5,000,000 against 1000.
  if (progressBar->getTotal() != total) {
    progressBar->setProgress(0);
    progressBar->setTotal(total);
  }
  // A progress of 1200 against 1000 shows as 1000.
  progressBar->setProgress(FXMIN(progress, total));
}

// The extraction's own progress: its bytes, then its moves.
void Installer::showExtraction(FXlong done, FXlong total) {
  // Example: 3 done of 8 gives 3 * 1000 / 8 = 375, shown as 37.5%. The multiplication is done in
  // FXlong before the division, and a total of 0 leaves the bar as it is.
  if (total > 0) setProgress(extractionScale, static_cast<FXuint>(FXMIN(done, total) * extractionScale / total));
}

void Installer::showPage(Page page) {
  switcher->setCurrent(page);
}

// Every way to the result page: an error or the final success text, under "Fermer".
void Installer::showResult(const FXString& message) {
  // From the result page, "Suivant" now acts as "Annuler" (see onCmdNext).
  nextButton->setText("Fermer");
  resultLabel->setText(message);
  showPage(PAGE_RESULT);
}

long Installer::onCmdNext(FXObject*, FXSelector, void*) {
  readFolder();
  switch (switcher->getCurrent()) {
    case PAGE_SHOP:
      nextOnShopPage();
      break;
    case PAGE_VERSION:
      nextOnVersionPage();
      break;
    case PAGE_LICENCE:
      nextOnLicencePage();
      break;
    case PAGE_RESULT:
      // Removes any package this flow downloaded, then closes the window.
      handle(this, FXSEL(SEL_COMMAND, ID_CANCEL), nullptr);
      break;
    default:
      break;
  }
  return 1;
}

void Installer::nextOnShopPage() {
  flow.setShop(shopField->getTrimmedText());
  const InstallFlow::Result check = flow.checkShop();
  // A missing name keeps the user on the shop page, with the reason in place of the welcome text.
  if (check.outcome == InstallFlow::NameMissing) {
    welcomeLabel->setText(check.message);
    shopField->setFocus();
    return;
  }
  if (!check.done()) {
    showResult(check.message);
    return;
  }
  const bool major = flow.isMajorAllowed();
  // With the major update allowed, the two radios carry the versions; otherwise the label gives
  // the single version to be installed.
  const FXString offer = major ? FXString("Vous pouvez installer :") : flow.installText();
  versionLabel->setText(flow.shopText() + "\n\n\n" + offer);
  if (major) {
    minorRadio->setText(flow.minorChoice());
    majorRadio->setText(flow.majorChoice());
    // When the current version is already the latest, the major choice would install the same
    // version, so it is disabled.
    if (flow.getVersion() == flow.getVersionMax()) majorRadio->disable();
  }
  showPage(PAGE_VERSION);
}

void Installer::nextOnVersionPage() {
  // The major version is chosen first, so that isDowngrade compares the version that will actually
  // be installed.
  if (flow.isUpdate() && flow.isMajorAllowed() && majorRadio->getCheck()) flow.chooseMajor();
  // Going back to an older version is the user's decision, never the server's alone.
  if (flow.isDowngrade() && FXMessageBox::question(this, MBOX_YES_NO, "Version plus ancienne", "%s",
                                                   flow.downgradeQuestion().text()) != MBOX_CLICKED_YES) {
    // Any answer but Yes ends the run with checkDowngrade's refusal text.
    showResult(flow.checkDowngrade(false).message);
    return;
  }
  // A package the server cannot name, or on a host not trusted, ends the
  // run here: neither the licence nor a new folder would serve.
  const InstallFlow::Result located = flow.locatePackage();
  if (!located.done()) {
    showResult(located.message);
    return;
  }
  // An update without the major choice skips both the licence and createFolder.
  if (!flow.licenceShown()) {
    nextButton->disable();
    startDownload();
    return;
  }
  showPage(PAGE_LICENCE);
}

void Installer::nextOnLicencePage() {
  if (!acceptRadio->getCheck()) {
    getApp()->exit(0);
    return;
  }
  // For a fresh installation this makes the folder and takes its lock; for an update it has
  // nothing to do.
  const InstallFlow::Result made = flow.createFolder();
  if (!made.done()) {
    showResult(made.message);
    return;
  }
  nextButton->disable();
  startDownload();
}

void Installer::startDownload() {
  // During download and extraction the only way out is closing the window, which goes through
  // onClose.
  cancelButton->disable();
  showPage(PAGE_PROGRESS);
  // The timeout lets this handler return first, so the progress page is shown before the long step
  // starts.
  getApp()->addTimeout(this, ID_DOWNLOAD, 20);
}

// The end of the download or the extraction, failed or not: only "Fermer" is left.
void Installer::finish(const FXString& message) {
  nextButton->enable();
  cancelButton->disable();
  showResult(message);
}

void Installer::started(Step step, const FXString& text) {
  // A download or a delta restarts the bar at 0 against its own byte total; the extraction sets
  // the 1000 scale.
  if (step == Download || step == Delta) progressBar->setProgress(0);
  if (step == Extraction) setProgress(extractionScale, 0);
  statusLabel->setText(text);
}

void Installer::progress(Step step, FXlong done, FXlong total) {
  if (step == Extraction) {
    showExtraction(done, total);
  } else if (total > 0) {
    // Byte counts are used directly as the bar's total; a total of 0 leaves the bar unchanged.
    setProgress(static_cast<FXuint>(total), static_cast<FXuint>(done));
  }
}

// The window stays alive while a step polls its worker.
void Installer::idle() {
  // Handles pending events, so the window repaints and a close request reaches onClose while the
  // flow polls its worker.
  getApp()->runWhileEvents();
}

bool Installer::stopped() const {
  // The flow checks this to give up a step once a close was asked for.
  return closeAsked;
}

long Installer::onTimeoutDownload(FXObject*, FXSelector, void*) {
  readFolder();
  // Tells onClose that a step is on the stack for the duration of the call.
  working = true;
  const InstallFlow::Result fetched = flow.download(*this);
  working = false;
  // A close asked for during the step is carried out now, and the step's result is dropped.
  if (closeAsked) {
    handle(this, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr);
    return 1;
  }
  if (fetched.done()) {
    // Extraction starts from its own timeout after this handler returns.
    getApp()->addTimeout(this, ID_EXTRACT, 20);
    return 1;
  }
  finish(fetched.message);
  return 1;
}

long Installer::onTimeoutExtract(FXObject*, FXSelector, void*) {
  readFolder();
  working = true;
  const InstallFlow::Result extracted = flow.extract(*this);
  working = false;
  if (closeAsked) {
    handle(this, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr);
    return 1;
  }
  if (!extracted.done()) {
    finish(extracted.message);
  } else if (flow.isUpdate()) {
    finish(extracted.message + "\n\nCliquer sur 'Fermer' et relancer le logiciel.");
  } else {
    finish(extracted.message + "\n\nCliquer sur 'Fermer' et lancer le logiciel.");
  }
  return 1;
}
