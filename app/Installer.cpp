#include "Installer.h"

#include <cstdlib>

#include "app_resources.h"
#include "lib/libguitheme/ThemeLabel.h"
#include "lib/libguitheme/ThemeTextField.h"
#include "lib/libguitheme/themematrix.h"
#include "support/Paths.h"
#include "support/Platform.h"

using namespace FX;

namespace {

const FXColor white = FXRGBA(255, 255, 255, 255);

const char installWelcome[] =
    "Bienvenue dans l'installation du logiciel Selvar.\n\n"
    "Saisissez le nom de votre magasin, puis cliquez sur 'Suivant'.\n";

const char updateWelcome[] =
    "Bienvenue dans la mise à jour du logiciel Selvar.\n\n"
    "Cliquez sur 'Suivant' pour connaître la version de votre magasin.\n";

const char blankWarning[] = "\n\n\n\n\n";

const char majorWarning[] =
    "\n\nAttention : les mises à jour MAJEURE peuvent nécessiter\n"
    "une reconfiguration du magasin et la formation des utilisateurs.\n"
    "Vous devez planifier cette mise à jour avec votre partenaire.\n";

template <typename Widget>
Widget* whiten(Widget* widget) {
  widget->setBackColor(white);
  return widget;
}

}  // namespace

FXDEFMAP(Installer) InstallerMap[] = {
  FXMAPFUNC(SEL_COMMAND, Installer::ID_CANCEL, Installer::onCmdCancel),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_ACCEPT, Installer::onCmdAccept),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_REFUSE, Installer::onCmdRefuse),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_MINOR, Installer::onCmdMinor),
  FXMAPFUNC(SEL_COMMAND, Installer::ID_MAJOR, Installer::onCmdMajor),
  FXMAPFUNC(SEL_TIMEOUT, Installer::ID_FOCUS, Installer::onTimeoutFocus),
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
      majorAllowed(false), versionMax(0), version(0), productFlags(0) {}

Installer::Installer(FXApp* app)
    : FXMainWindow(app, "Installer", nullptr, nullptr,
                   DECOR_TITLE | DECOR_CLOSE | DECOR_BORDER | DECOR_MENU,
                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
      minorRadio(nullptr), majorRadio(nullptr), updateMode(false), majorAllowed(false),
      versionMax(0), version(0), productFlags(0) {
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

  // Page 0: shop name and folder.
  FXVerticalFrame* page = whiten(new FXVerticalFrame(switcher, 0, 0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  FXVerticalFrame* box = whiten(new FXVerticalFrame(page, LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                                                    0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  welcomeLabel = whiten(new FXLabel(box, " ", nullptr, LABEL_NORMAL | LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                                    0, 0, 0, 0, 2, 2, 2, 2));
  shopMatrix = whiten(new ThemeMatrix(box, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_COLUMN,
                                      0, 0, 0, 0, 0, 0, 0, 0, 16, 16));
  shopLabel = whiten(new ThemeLabel(shopMatrix, tr("Nom du magasin"), nullptr, LABEL_NORMAL,
                                    0, 0, 0, 0, 2, 2, 2, 2));
  shopField = whiten(new ThemeTextField(shopMatrix, 30, nullptr, 0, FRAME_SUNKEN | FRAME_THICK,
                                        0, 0, 0, 0, 2, 2, 2, 2));
  folderLabel = whiten(new ThemeLabel(shopMatrix, tr("Dossier d'installation"), nullptr,
                                      LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
  folderField = whiten(new ThemeTextField(shopMatrix, 30, nullptr, 0, FRAME_SUNKEN | FRAME_THICK,
                                          0, 0, 0, 0, 2, 2, 2, 2));
  folderField->disable();

  // Page 1: edition and version, with the update choice.
  page = whiten(new FXVerticalFrame(switcher, LAYOUT_FILL, 0, 0, 0, 0, 18, 18, 4, 4, 6, 6));
  box = whiten(new FXVerticalFrame(page, LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                                   0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  versionLabel = whiten(new FXLabel(box, " ", nullptr, LABEL_NORMAL | LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                                    0, 0, 0, 0, 2, 2, 2, 2));
  versionMatrix = whiten(new ThemeMatrix(box, 2,
                                         MATRIX_BY_COLUMNS | LAYOUT_FILL_COLUMN | LAYOUT_CENTER_X,
                                         0, 0, 0, 0, 0, 0, 0, 0, 16, 16));
  warningLabel = whiten(new FXLabel(box, " ", nullptr, LABEL_NORMAL | LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                                    0, 0, 0, 0, 2, 2, 2, 2));

  // Page 2: the contract.
  page = whiten(new FXVerticalFrame(switcher, LAYOUT_FILL, 0, 0, 0, 0, 18, 18, 4, 4, 6, 6));
  box = whiten(new FXVerticalFrame(page, FRAME_THICK | LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0));
  contractText = new FXText(box, nullptr, 0, LAYOUT_FILL, 0, 0, 0, 0, 3, 3, 2, 2);
  box = whiten(new FXVerticalFrame(page, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6));
  acceptRadio = whiten(new FXRadioButton(box, "Accepter la licence", this, ID_ACCEPT,
                                         RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
  refuseRadio = whiten(new FXRadioButton(box, "Refuser la licence", this, ID_REFUSE,
                                         RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2));
  refuseRadio->setCheck(TRUE, FALSE);

  // Page 3: progress.
  page = whiten(new FXVerticalFrame(switcher, 0, 0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  box = whiten(new FXVerticalFrame(page, LAYOUT_FILL_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6));
  statusLabel = whiten(new FXLabel(box, " ", nullptr, LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2));
  progressBar = new FXProgressBar(box, nullptr, 0,
                                  PROGRESSBAR_PERCENTAGE | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X,
                                  0, 0, 0, 0, 2, 2, 2, 2);
  whiten(new FXLabel(box, " ", nullptr, LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2));

  // Page 4: result.
  page = whiten(new FXVerticalFrame(switcher, 0, 0, 0, 0, 0, 18, 18, 8, 8, 6, 6));
  resultLabel = whiten(new FXLabel(page, " ", nullptr, LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
                                   0, 0, 0, 0, 2, 2, 2, 2));

  // Buttons: both right-aligned, so the first created sits at the far right.
  FXHorizontalFrame* buttons = new FXHorizontalFrame(outer, LAYOUT_FILL_X, 0, 0, 0, 0,
                                                     30, 30, 10, 10, 20, 20);
  nextButton = new FXButton(buttons, "Suivant", nullptr, this, ID_NEXT, BUTTON_NORMAL | LAYOUT_RIGHT,
                            0, 0, 0, 0, 10, 10, 3, 3);
  nextButton->setDefault(TRUE);
  cancelButton = new FXButton(buttons, "Annuler", nullptr, this, ID_CANCEL,
                              BUTTON_NORMAL | LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10, 3, 3);

  contractText->setText(FXString(selvarContract), FALSE);
  switcher->setCurrent(0, FALSE);

  newInstallerName = FXString("install_selvar") + "_win32.exe.new";
  mainExeName = FXString("selvar_vendara") + "_win32.exe";
  systemName = "win32";

  const FXint argc = app->getArgc();
  const FXchar* const* argv = app->getArgv();
  if (argc >= 2) {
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
  } else {
    welcomeLabel->setText(installWelcome);
    folderField->setText(defaultInstallFolder());
  }

  app->addTimeout(this, ID_FOCUS, 60);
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
  deleteFiles(folderField->getText(), packageName);
  handle(this, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr);
  return 1;
}

long Installer::onTimeoutFocus(FXObject*, FXSelector, void*) {
  if (updateMode) {
    nextButton->setFocus();
  } else {
    shopField->setFocus();
  }
  return 1;
}
