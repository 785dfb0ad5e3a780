#include "Installer.h"

#include <cstdlib>
#include <memory>

#include "app_resources.h"
#include "archive/FXUncompress.h"
#include "net/FXFTP2.h"
#include "net/UpdateServer.h"
#include "lib/libguitheme/ThemeLabel.h"
#include "lib/libguitheme/ThemeTextField.h"
#include "lib/libguitheme/themematrix.h"
#include "support/PackageSignature.h"
#include "support/Paths.h"
#include "support/Platform.h"
#include "support/Settings.h"

using namespace FX;

namespace {

const FXColor white = FXRGBA(255, 255, 255, 255);

const char installWelcome[] =
    "Bienvenue dans l'installation du logiciel Selvar.\n\n"
    "Saisissez le nom de votre magasin, puis cliquez sur 'Suivant'.\n";

const char updateWelcome[] =
    "Bienvenue dans la mise à jour du logiciel Selvar.\n\n"
    "Cliquez sur 'Suivant' pour connaître la version de votre magasin.\n";

const char undoneUpdate[] =
    "La mise à jour précédente a été interrompue.\n"
    "Elle a été annulée : la version installée avant elle est rétablie.\n\n";

const char undoneInstall[] =
    "L'installation précédente a été interrompue.\n"
    "Elle a été annulée : les fichiers qu'elle avait installés sont retirés.\n\n";

// The extraction bar's total: tenths of a percent.
const FXuint extractionScale = 1000;

const char blankWarning[] = "\n\n\n\n\n";

// Name of a package's signature file: the package's name followed by this.
const char signatureSuffix[] = ".minisig";

const char majorWarning[] =
    "\n\nAttention : les mises à jour MAJEURE peuvent nécessiter\n"
    "une reconfiguration du magasin et la formation des utilisateurs.\n"
    "Vous devez planifier cette mise à jour avec votre partenaire.\n";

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

FXString editionName(FXint flags) {
  if (flags & 0x20) return "Vendara Plus";
  if (flags & 0x10) return "Vendara";
  if (flags & 0x08) return "Donalys Plus";
  return "Donalys";
}

FXString mainExecutableName() {
  return FXString("selvar_vendara") + "_win32.exe";
}

Installer::Installer()
    : bigIcon(nullptr), miniIcon(nullptr), switcher(nullptr), progressBar(nullptr),
      acceptRadio(nullptr), refuseRadio(nullptr), minorRadio(nullptr), majorRadio(nullptr),
      shopLabel(nullptr), folderLabel(nullptr), welcomeLabel(nullptr), versionLabel(nullptr),
      warningLabel(nullptr), statusLabel(nullptr), resultLabel(nullptr), contractText(nullptr),
      nextButton(nullptr), cancelButton(nullptr), shopField(nullptr), folderField(nullptr),
      shopMatrix(nullptr), versionMatrix(nullptr), banner(nullptr), updateMode(false),
      majorAllowed(false), versionMax(0), version(0), productFlags(0), working(false),
      closeAsked(false) {}

Installer::Installer(FXApp* app)
    : FXMainWindow(app, "Installer", nullptr, nullptr,
                   DECOR_TITLE | DECOR_CLOSE | DECOR_BORDER | DECOR_MENU,
                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
      minorRadio(nullptr), majorRadio(nullptr), updateMode(false), majorAllowed(false),
      versionMax(0), version(0), productFlags(0), working(false), closeAsked(false) {
  initPaths(app->getArgv());

  bigIcon = new FXPNGIcon(app, selvarIcon);
  miniIcon = new FXPNGIcon(app, selvarIcon);
  setIcon(bigIcon);
  setMiniIcon(miniIcon);

  FXVerticalFrame* outer = new FXVerticalFrame(this, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FXHorizontalFrame* upper = new FXHorizontalFrame(outer, LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y,
                                                   0, 0, 800, 0, 0, 0, 0, 0, 0, 0);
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

  newInstallerName = FXString("install_selvar") + "_win32.exe.new";
  mainExeName = mainExecutableName();
  systemName = "win32";
  readCommandLine();
  recoverInterruptedRun();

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
  acceptRadio = whiten(new FXRadioButton(box, "Accepter la licence", this, ID_ACCEPT,
                                         RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
  refuseRadio = whiten(new FXRadioButton(box, "Refuser la licence", this, ID_REFUSE,
                                         RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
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
  nextButton->setDefault(TRUE);
  cancelButton = new FXButton(buttons, "Annuler", nullptr, this, ID_CANCEL,
                              BUTTON_NORMAL | LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10, 3, 3);
}

// With arguments the run is an update of the folder they name.
void Installer::readCommandLine() {
  const FXint argc = getApp()->getArgc();
  const FXchar* const* argv = getApp()->getArgv();
  if (argc < 2) {
    welcomeLabel->setText(installWelcome);
    folderField->setText(defaultInstallFolder());
    return;
  }
  updateMode = true;
  FXString folder(argv[1]);
  if (folder.empty() || folder[folder.length() - 1] != '/') folder.append('/');
  folderField->setText(folder);
  shopField->setText(argc >= 3 ? argv[2] : "");
  shopField->disable();
  if (argc >= 4 && std::strtol(argv[3], nullptr, 10) != 0) majorAllowed = true;
  welcomeLabel->setText(updateWelcome);
  if (majorAllowed) {
    minorRadio = whiten(new FXRadioButton(versionMatrix, " ", this, ID_MINOR, RADIOBUTTON_NORMAL,
                                          0, 0, 0, 0, 2, 2, 2, 2));
    majorRadio = whiten(new FXRadioButton(versionMatrix, " ", this, ID_MAJOR, RADIOBUTTON_NORMAL,
                                          0, 0, 0, 0, 2, 2, 2, 2));
    minorRadio->setCheck(TRUE, FALSE);
    warningLabel->setText(blankWarning);
  }
}

// A run killed while it moved files left its journal in the folder: the
// folder is put back as it was before anything else happens.
void Installer::recoverInterruptedRun() {
  switch (FXInstallTransaction::recover(folder())) {
    case FXInstallTransaction::Undone:
      welcomeLabel->setText(FXString(updateMode ? undoneUpdate : undoneInstall) + welcomeLabel->getText());
      break;
    case FXInstallTransaction::Failed:
      showResult("La mise à jour de SELVAR a échoué.\n\nUne mise à jour interrompue n'a pas pu être annulée "
                 "dans le dossier '" + folder() + "'.\n\n");
      break;
    case FXInstallTransaction::NothingFound:
    case FXInstallTransaction::Finished:
      break;
  }
}

Installer::~Installer() {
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
  warningLabel->setText(blankWarning);
  return 1;
}

long Installer::onCmdMajor(FXObject*, FXSelector, void*) {
  minorRadio->setCheck(FALSE, FALSE);
  warningLabel->setText(majorWarning);
  return 1;
}

long Installer::onCmdCancel(FXObject*, FXSelector, void*) {
  removePackage();
  handle(this, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr);
  return 1;
}

// Closing deletes the window; while a handler still polls its worker from
// inside its own event processing, the close waits for that handler's end.
long Installer::onClose(FXObject* sender, FXSelector sel, void* ptr) {
  if (working) {
    closeAsked = true;
    return 1;
  }
  return FXMainWindow::onCmdClose(sender, sel, ptr);
}

long Installer::onTimeoutFocus(FXObject*, FXSelector, void*) {
  if (updateMode) {
    nextButton->setFocus();
  } else {
    shopField->setFocus();
  }
  return 1;
}

FXString Installer::folder() const {
  return folderField->getTrimmedText();
}

// Removes exactly the package file; the name is not a pattern, so a name
// with wildcard characters cannot take other files with it.
void Installer::removePackage() {
  if (location.fileUsable()) deleteOneFile(folder() + location.file);
}

// The toolkit's bar writes its percentage into a small buffer: a progress
// far above the total (the bytes of a download when the extraction's total
// of 300 is set) overflows it. Lower the progress first, and never above
// the total.
void Installer::setProgress(FXuint total, FXuint progress) {
  if (progressBar->getTotal() != total) {
    progressBar->setProgress(0);
    progressBar->setTotal(total);
  }
  progressBar->setProgress(FXMIN(progress, total));
}

// The extraction's own progress: its bytes, then its moves.
void Installer::showExtraction(FXlong done, FXlong total) {
  if (total > 0) setProgress(extractionScale, static_cast<FXuint>(FXMIN(done, total) * extractionScale / total));
}

void Installer::showPage(Page page) {
  switcher->setCurrent(page);
}

// Every way to the result page: an error or the final success text, under "Fermer".
void Installer::showResult(const FXString& message) {
  nextButton->setText("Fermer");
  resultLabel->setText(message);
  showPage(PAGE_RESULT);
}

long Installer::onCmdNext(FXObject*, FXSelector, void*) {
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
      handle(this, FXSEL(SEL_COMMAND, ID_CANCEL), nullptr);
      break;
    default:
      break;
  }
  return 1;
}

void Installer::nextOnShopPage() {
  const FXString shop = shopField->getTrimmedText();
  if (shop.empty()) {
    welcomeLabel->setText("Vous devez saisir un nom de magasin.\n");
    shopField->setFocus();
    return;
  }
  const FXString target = folder();
  if (!updateMode) {
    // Without the trailing "/", so that a file of that name counts too.
    FXString entry = target;
    while (entry.length() > 1 && entry[entry.length() - 1] == '/') entry.trunc(entry.length() - 1);
    FXStat info;
    if (FXStat::statLink(entry, info)) {
      showResult("L'installation a échoué.\n\nLe dossier '" + target +
                 "' existe déjà.\n\nRenommez ce dossier et relancez l'installation.\n");
      return;
    }
  }
  // A server that does not answer in time is not asked again: the page
  // changes within the queries' time limits.
  rechercherServeur(shop, version, versionMax, productFlags);
  if (version == 0) version = versionMax;
  if (version == 0 || productFlags == 0) {
    showResult("L'installation a échoué.\n\nLe magasin '" + shop + "' est inconnu.\n\n");
    return;
  }
  FXString text = "Ce magasin utilise";
  text += " 'Selvar " + editionName(productFlags) + "' version";
  text += " " + FXStringVal(version) + "." + "\n\n\n";
  if (majorAllowed) {
    text += "Vous pouvez installer :";
    versionLabel->setText(text);
    minorRadio->setText("La mise à jour mineure\nen version " + FXStringVal(version));
    majorRadio->setText("La mise à jour MAJEURE\nen version " + FXStringVal(versionMax));
    if (version == versionMax) majorRadio->disable();
  } else {
    text += "Vous allez installer la dernière version de Selvar " + FXStringVal(version) + ".";
    versionLabel->setText(text);
  }
  showPage(PAGE_VERSION);
}

void Installer::nextOnVersionPage() {
  if (updateMode && majorAllowed && majorRadio->getCheck()) version = versionMax;
  FXString answer;
  readFichier(version, systemName, answer);
  location = PackageLocation::parse(answer);
  packageName = location.file;
  ftpHost = location.server();
  if (updateMode && !majorAllowed) {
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
  if (!updateMode && !FXDir::create(folder())) {
    showResult("L'installation a échoué.\n\nImpossible de créer le dossier '" + folder() + "'.\n");
    return;
  }
  nextButton->disable();
  startDownload();
}

void Installer::startDownload() {
  cancelButton->disable();
  showPage(PAGE_PROGRESS);
  getApp()->addTimeout(this, ID_DOWNLOAD, 20);
}

// Polls a requested transfer until it ends or the window is closed; true
// when it completed. With progress, the bar follows the bytes received.
bool Installer::waitForTransfer(FXFTP2& ftp, bool progress) {
  while (ftp.isPending() && !closeAsked) {
    getApp()->runWhileEvents();
    sleepMs(50);
    const FXlong total = ftp.getTotal();
    if (progress && total > 0) setProgress(static_cast<FXuint>(total), static_cast<FXuint>(ftp.getDone()));
  }
  return !ftp.isPending() && ftp.getSuccess();
}

// Checks the downloaded package against its downloaded signature; the
// reason it is refused, or empty when it holds. The signature is deleted
// either way, a refused package too.
FXString Installer::signatureRefusal(const FXString& key) {
  const FXString package = folder() + packageName;
  const PackageSignature::Status status = PackageSignature::verify(key, package, package + signatureSuffix);
  deleteOneFile(package + signatureSuffix);
  if (status == PackageSignature::Verified) return FXString();
  removePackage();
  switch (status) {
    case PackageSignature::KeyInvalid:
      return "La clé de signature des paquets (réglage packageKey) n'est pas valide.";
    case PackageSignature::SignatureMissing:
      return "La signature '" + packageName + signatureSuffix + "' est introuvable sur le serveur.";
    case PackageSignature::KeyMismatch:
      return "Le paquet '" + packageName + "' est signé avec une autre clé que celle de l'éditeur.";
    case PackageSignature::PackageUnreadable:
      return "Impossible de lire le paquet '" + packageName + "' pour vérifier sa signature.";
    default:
      return "La signature du paquet '" + packageName + "' n'est pas valide : le paquet a pu être modifié.";
  }
}

long Installer::onTimeoutDownload(FXObject*, FXSelector, void*) {
  removePackage();
  const FXString target = folder();
  const FXString localFolder = target.left(target.length() - 1);
  progressBar->setProgress(0);
  statusLabel->setText("Téléchargement en cours");
  // With the vendor's key set, a package is unpacked only once its signature holds.
  FXString key = Settings::packageKey();
  key.trim();
  bool success = false;
  FXString refusal;
  // The server's answer names the file and the host: neither is used unless sound.
  if (location.fileUsable() && location.serverUsable()) {
    working = true;
    std::unique_ptr<FXFTP2> ftp(new FXFTP2(nullptr, ftpHost, Settings::ftpUser(), Settings::ftpPassword()));
    ftp->download("", localFolder, packageName);
    success = waitForTransfer(*ftp, true);
    // Its signature lies beside it on the server. What a failed transfer
    // left of it is no signature at all.
    if (success && !key.empty() && !closeAsked) {
      const FXString signature = target + packageName + signatureSuffix;
      deleteOneFile(signature);
      if (!ftp->download("", localFolder, packageName + signatureSuffix) || !waitForTransfer(*ftp, false)) {
        deleteOneFile(signature);
      }
      if (!closeAsked) {
        statusLabel->setText("Vérification de la signature");
        getApp()->runWhileEvents();
        refusal = signatureRefusal(key);
      }
    }
    ftp.reset();
    working = false;
  }
  if (closeAsked) {
    handle(this, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr);
    return 1;
  }
  if (!refusal.empty()) {
    nextButton->enable();
    cancelButton->disable();
    showResult("L'installation de SELVAR a échoué.\n\n" + refusal +
               "\n\nLe paquet a été supprimé, rien n'a été installé.\n");
    return 1;
  }
  if (success) {
    getApp()->addTimeout(this, ID_EXTRACT, 20);
    return 1;
  }
  nextButton->enable();
  cancelButton->disable();
  showResult("L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + packageName + "'.\n\n");
  return 1;
}

namespace {

// An empty marker file, never replacing one that is there. Truncate is
// moot beside Exclusive, but the toolkit's Windows side only knows
// exclusive creation in the three-flag form.
void writeMarker(const FXString& path) {
  FXFile marker;
  if (marker.open(path, FXIO::WriteOnly | FXIO::Create | FXIO::Truncate | FXIO::Exclusive,
                  FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite)) {
    marker.close();
    FXStat::mode(path, FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite);
  }
}

// Adds owner read, write and execute to whatever the file allows already.
void allowOwner(const FXString& path) {
  if (FXStat::exists(path)) FXStat::mode(path, (FXStat::mode(path) & 0777) | FXIO::OwnerFull);
}

}  // namespace

long Installer::onTimeoutExtract(FXObject*, FXSelector, void*) {
  const FXString target = folder();
  working = true;
  std::unique_ptr<FXUncompress> extraction(new FXUncompress(target + packageName, target));
  setProgress(extractionScale, 0);
  statusLabel->setText("Extraction en cours");
  while (extraction->running() && !closeAsked) {
    showExtraction(extraction->getDone(), extraction->getTotal());
    getApp()->runWhileEvents();
    sleepMs(50);
  }
  showExtraction(extraction->getDone(), extraction->getTotal());
  // The destructor waits for the thread when a close cut the polling short.
  const FXString error = extraction->running() ? FXString() : extraction->getError();
  extraction.reset();
  working = false;
  if (closeAsked) {
    handle(this, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr);
    return 1;
  }
  nextButton->enable();
  cancelButton->disable();
  if (!error.empty()) {
    showResult("L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + packageName + "'.\n\n" + error);
    return 1;
  }
  allowOwner(target + mainExeName);
  allowOwner(target + newInstallerName);
  if (updateMode) {
    writeMarker(target + "installer_u");
    showResult("La mise à jour de SELVAR est terminée correctement.\n\n"
               "Cliquer sur 'Fermer' et relancer le logiciel.");
  } else {
    writeMarker(target + "installer_i");
    // Without its trailing "/": the shortcut puts its own between folder and names.
    createShortcut(target.left(target.length() - 1), mainExecutableName(), tr("Logiciel Selvar"));
    showResult("L'installation de SELVAR est terminée correctement.\n\n"
               "Un raccourci est créé sur le bureau.\n\n"
               "Cliquer sur 'Fermer' et lancer le logiciel.");
  }
  return 1;
}
