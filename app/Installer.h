#ifndef SELVAR_INSTALLER_H
#define SELVAR_INSTALLER_H

#include <fox-1.6/fx.h>
#include <fox-1.6/FXJPGImage.h>
#include <fox-1.6/FXPNGIcon.h>

#include "app/InstallFlow.h"
#include "app/StepWatcher.h"

class ThemeLabel;
class ThemeMatrix;
class ThemeTextField;

/*
 * The installer's window: a wizard of five pages beside a banner, with
 * "Suivant" and "Annuler" under them.
 *
 * Started without arguments it performs a fresh installation; started with
 * an installation folder, a shop name and a number it updates that folder,
 * offering the major update when the number is not 0. The pages, in the
 * order of the switcher, are named by Page. The steps behind the pages are
 * InstallFlow's; the window shows them and watches the long ones.
 */
class Installer : public FX::FXMainWindow, private StepWatcher {
  FXDECLARE(Installer)
public:
  /// Wizard pages, by their index in the switcher
  enum Page {
    PAGE_SHOP = 0,   ///< Welcome text, shop name and installation folder
    PAGE_VERSION,    ///< The shop's edition and version, with the minor/major choice
    PAGE_LICENCE,    ///< The contract and its accept/refuse choice
    PAGE_PROGRESS,   ///< Download and extraction progress
    PAGE_RESULT      ///< The error or success message
  };
protected:
  FX::FXPNGIcon*      bigIcon;          // Window icon
  FX::FXPNGIcon*      miniIcon;         // Small window icon, same picture
  FX::FXSwitcher*     switcher;         // The five pages; its index is the wizard's state
  FX::FXProgressBar*  progressBar;      // Download and extraction progress
  FX::FXRadioButton*  acceptRadio;      // "Accepter la licence"
  FX::FXRadioButton*  refuseRadio;      // "Refuser la licence", checked at start
  FX::FXRadioButton*  minorRadio;       // Minor update; only when the major one is allowed
  FX::FXRadioButton*  majorRadio;       // Major update; same condition
  ThemeLabel*         shopLabel;        // Caption of the shop field
  ThemeLabel*         folderLabel;      // Caption of the folder field
  FX::FXLabel*        welcomeLabel;     // Welcome text or missing-name prompt
  FX::FXLabel*        versionLabel;     // The shop's edition and version
  FX::FXLabel*        warningLabel;     // Blank lines or the major-update warning
  FX::FXLabel*        statusLabel;      // Text above the progress bar
  FX::FXLabel*        resultLabel;      // Error or success message
  FX::FXText*         contractText;     // End-user contract
  FX::FXButton*       nextButton;       // "Suivant", later "Fermer"
  FX::FXButton*       cancelButton;     // "Annuler"
  ThemeTextField*     shopField;        // Shop name
  ThemeTextField*     folderField;      // Installation folder, ending in "/"; always disabled
  ThemeMatrix*        shopMatrix;       // Captions and fields of page 0
  ThemeMatrix*        versionMatrix;    // Grid of the update choice on page 1
  FX::FXJPGImage*     banner;           // Picture left of the pages
private:
  InstallFlow         flow;             // The steps, their state and their texts
  bool                working;          // A download or extraction handler is polling its worker
  bool                closeAsked;       // The window was closed while working; close when done
protected:
  Installer();
private:
  void buildShopPage();
  void buildVersionPage();
  void buildLicencePage();
  void buildProgressPage();
  void buildResultPage();
  void buildButtons(FX::FXComposite* parent);
  void readCommandLine();
  void recoverInterruptedRun();
  void showPage(Page page);
  void nextOnShopPage();
  void nextOnVersionPage();
  void nextOnLicencePage();
  void startDownload();
  void showResult(const FX::FXString& message);
  void finish(const FX::FXString& message);
  void setProgress(FX::FXuint total, FX::FXuint progress);
  void showExtraction(FX::FXlong done, FX::FXlong total);
  void started(Step step, const FX::FXString& text) override;
  void progress(Step step, FX::FXlong done, FX::FXlong total) override;
  void idle() override;
  bool stopped() const override;
  void readFolder();
  FX::FXString folder() const;
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;
public:
  long onCmdNext(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAccept(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRefuse(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMinor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMajor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCancel(FX::FXObject*, FX::FXSelector, void*);
  long onTimeoutFocus(FX::FXObject*, FX::FXSelector, void*);
  long onTimeoutDownload(FX::FXObject*, FX::FXSelector, void*);
  long onTimeoutExtract(FX::FXObject*, FX::FXSelector, void*);
  long onClose(FX::FXObject*, FX::FXSelector, void*);
public:
  enum {
    ID_NEXT = FX::FXMainWindow::ID_LAST,
    ID_CANCEL,
    ID_ACCEPT,
    ID_REFUSE,
    ID_MINOR,
    ID_MAJOR,
    ID_FOCUS,
    ID_DOWNLOAD,
    ID_EXTRACT,
    ID_LAST
  };
public:
  /// Build the window; the mode comes from the application's arguments
  Installer(FX::FXApp* app);

  /// Delete the icons and the banner
  virtual ~Installer();
};

#endif
