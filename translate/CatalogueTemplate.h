#ifndef SELVAR_CATALOGUETEMPLATE_H
#define SELVAR_CATALOGUETEMPLATE_H

#include <fox-1.6/fx.h>

#include <cstddef>
#include <string>
#include <vector>

/*
 * The developer's side of the translation catalogue: a template listing
 * every text the sources pass to tr("..."), each with an empty translation
 * (msgstr="") for translators to fill in. The template loads as a catalogue
 * as it is; an entry left empty stays untranslated.
 *
 * A text is the first double-quoted string inside the parentheses of a call
 * whose name is exactly tr (tr(, X::tr(, x.tr(, p->tr( all count; str( or
 * attr( do not), on the same line as the call.
 */
class CatalogueTemplate {
public:
  /**
  * Write the template to outputPath for the files below folder whose names
  * match pattern: one pair per distinct text, in the order found. The files
  * of a folder come before its sub-folders; hidden folders are not entered
  * and each real folder is walked once. False when the output cannot be
  * written; unreadable source files are skipped.
  */
  static bool extract(const FX::FXString& folder, const FX::FXString& pattern, const FX::FXString& outputPath);

  /// Append to texts every tr("...") text of one line, quotes included, in order
  static void findTexts(const FX::FXchar* line, size_t length, std::vector<std::string>& texts);
};

#endif
