#ifndef SELVAR_UNATTENDEDOPTIONS_H
#define SELVAR_UNATTENDEDOPTIONS_H

#include <fox-1.6/fx.h>

/*
 * The command line of a run without window:
 *
 *   install_selvar --unattended --update FOLDER SHOP [--major] [--allow-downgrade] [--log FILE]
 *   install_selvar --unattended --install SHOP [--folder FOLDER] --accept-licence [--log FILE]
 *   install_selvar --help
 *
 * Only a first argument of "--unattended" or "--help" makes the command
 * line one of these; any other leaves it to the wizard, whose forms (no
 * argument, or folder, shop and number) keep their meaning. The options
 * after "--unattended" come in any order. A fresh installation without
 * "--accept-licence" is refused: the contract must be accepted knowingly.
 */
class UnattendedOptions {
public:
  /// What the command line asks for
  enum Action {
    Wizard,   ///< Not ours: the window runs
    Help,     ///< Print the forms and the exit codes
    Install,  ///< A fresh installation without window
    Update,   ///< An update without window
    Invalid   ///< Unattended, but the options are wrong (see error)
  };

  Action action;          ///< What to do
  FX::FXString shop;      ///< Shop name
  FX::FXString folder;    ///< Installation folder as given; empty for the default of an installation
  FX::FXString logFile;   ///< Log file given by --log; empty when not given
  FX::FXString error;     ///< French text of what is wrong when Invalid
  bool major;             ///< --major: the update installs the latest version
  bool allowDowngrade;    ///< --allow-downgrade: the update may install a version below the recorded one
  bool acceptLicence;     ///< --accept-licence was given
public:
  /// Read the program's arguments, program name first
  UnattendedOptions(int argc, const char* const* argv);

  /// True when the command line is not the wizard's
  bool wanted() const { return action != Wizard; }

  /// The forms, the options and the exit codes, as --help prints them
  static FX::FXString usage();
};

#endif
