/*
 * Reads the command line into an action and its values. The constructor walks the arguments once,
 * each option taking its values through a shared index, and checks how the options combine only
 * after the walk. Any error stops the walk at once with action left at Invalid and error set. Only
 * a walk that passes every combination check sets Install or Update. usage() holds the text that
 * --help prints.
 */
#include "app/UnattendedOptions.h"

using namespace FX;

UnattendedOptions::UnattendedOptions(int argc, const char* const* argv)
    : action(Wizard), major(false), allowDowngrade(false), acceptLicence(false) {
  // No argument at all, or a first argument other than the two tested below, leaves action at
  // Wizard, so the window's own forms keep working.
  if (argc < 2) return;
  const FXString first(argv[1]);
  if (first == "--help") {
    action = Help;
    return;
  }
  if (first != "--unattended") return;
  // From here on the run is unattended: action stays Invalid unless the final checks pass, and
  // asked records which of --install and --update was seen.
  action = Invalid;
  Action asked = Wizard;
  bool folderGiven = false;
  bool logGiven = false;
  int i = 2;
  // The values an option takes, or false with the error set.
  auto values = [&](const FXString& option, int count) {
    // count values must follow the option at i. With argc 4 and --update at i 2, the test 2 + 2 >=
    // 4 fails the option, since only index 3 exists; on success the caller steps i onto each value
    // with ++i.
    if (i + count >= argc) {
      error = "L'option " + option + " attend " + (count == 1 ? "une valeur" : FXStringVal(count) + " valeurs") + ".";
      return false;
    }
    return true;
  };
  for (; i < argc; ++i) {
    const FXString option(argv[i]);
    // --help anywhere after --unattended wins over what was read so far, provided no earlier
    // option has already failed.
    if (option == "--help") {
      action = Help;
      return;
    }
    if (option == "--update" || option == "--install") {
      // A second --install or --update, even the same one again, is refused rather than overriding
      // the first.
      if (asked != Wizard) {
        error = "Une seule des options --install et --update est possible.";
        return;
      }
      if (option == "--update") {
        if (!values(option, 2)) return;
        asked = Update;
        folder = argv[++i];
        shop = argv[++i];
      } else {
        if (!values(option, 1)) return;
        asked = Install;
        shop = argv[++i];
      }
    } else if (option == "--folder" && !folderGiven) {
      if (!values(option, 1)) return;
      folderGiven = true;
      folder = argv[++i];
      // A folder made only of blanks is refused, though the value kept is the untrimmed one.
      if (FXString(folder).trim().empty()) {
        error = "L'option --folder attend un dossier.";
        return;
      }
    } else if (option == "--log" && !logGiven) {
      if (!values(option, 1)) return;
      logGiven = true;
      logFile = argv[++i];
    } else if (option == "--major" && !major) {
      major = true;
    } else if (option == "--allow-downgrade" && !allowDowngrade) {
      allowDowngrade = true;
    } else if (option == "--accept-licence" && !acceptLicence) {
      acceptLicence = true;
    } else if (option == "--folder" || option == "--log" || option == "--major" || option == "--accept-licence" ||
               option == "--allow-downgrade") {
      error = "L'option " + option + " est donnée deux fois.";
      return;
    } else {
      error = "Option inconnue : '" + option + "'.";
      return;
    }
  }
  // These checks run in this order, so only the first problem is reported. An update takes its
  // folder from --update; --major and --allow-downgrade belong to updates; an installation needs
  // --accept-licence. An update given --accept-licence still passes.
  if (asked == Wizard) {
    error = "Indiquez --install ou --update.";
  } else if (asked == Update && folderGiven) {
    error = "Une mise à jour prend son dossier après --update, pas dans --folder.";
  } else if (asked == Install && major) {
    error = "L'option --major ne concerne que les mises à jour.";
  } else if (asked == Install && allowDowngrade) {
    error = "L'option --allow-downgrade ne concerne que les mises à jour.";
  } else if (asked == Install && !acceptLicence) {
    error = "Une installation sans surveillance demande --accept-licence : "
            "le contrat de licence doit être accepté en connaissance de cause.";
  } else {
    action = asked;
  }
}

// The exit codes listed here are the values of UnattendedRun's ExitCode.
FXString UnattendedOptions::usage() {
  return "Utilisation :\n"
         "  install_selvar\n"
         "      installation avec l'assistant\n"
         "  install_selvar DOSSIER MAGASIN NOMBRE\n"
         "      mise à jour avec l'assistant (NOMBRE non nul : mise à jour majeure proposée)\n"
         "  install_selvar --unattended --update DOSSIER MAGASIN [--major] [--allow-downgrade] [--log FICHIER]\n"
         "      mise à jour sans surveillance de DOSSIER ; --major installe la dernière version ;\n"
         "      --allow-downgrade accepte une version plus ancienne que celle installée\n"
         "  install_selvar --unattended --install MAGASIN [--folder DOSSIER] --accept-licence [--log FICHIER]\n"
         "      installation sans surveillance, dans DOSSIER ou le dossier par défaut ;\n"
         "      --accept-licence accepte le contrat de licence de Selvar\n"
         "  install_selvar --help\n"
         "      cette aide\n"
         "\n"
         "Sans surveillance, aucune fenêtre n'est ouverte. La progression s'affiche sur la\n"
         "sortie standard, une ligne par étape (step NOM), un pourcentage au plus par\n"
         "seconde (progress NOM N%) et le résultat (result NOM CODE) ; les messages\n"
         "s'affichent sur la sortie d'erreur. --log FICHIER écrit le journal de diagnostic\n"
         "(sinon le réglage logPath ou SELVAR_LOG_PATH).\n"
         "\n"
         "Codes de sortie :\n"
         "  0  installation ou mise à jour terminée\n"
         "  2  options incorrectes, nom de magasin vide, ou dossier vide, racine ou dossier\n"
         "     personnel\n"
         "  3  magasin inconnu, ou aucun paquet pour sa version\n"
         "  4  serveur de mise à jour injoignable, ou téléchargement impossible\n"
         "  5  paquet illisible ou extraction impossible (le dossier reste tel qu'il était)\n"
         "  6  dossier à installer déjà existant ou impossible à créer, dossier à mettre à jour\n"
         "     absent, ou mise à jour interrompue non annulée\n"
         "  7  signature du paquet refusée (réglage packageKey)\n"
         "  8  une autre installation est en cours dans ce dossier (rien n'est modifié)\n"
         "  9  version proposée plus ancienne que la version installée, sans --allow-downgrade\n"
         "     (rien n'est modifié)\n";
}
