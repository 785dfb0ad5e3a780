#ifndef SELVAR_FXTRANSLATE_H
#define SELVAR_FXTRANSLATE_H

#include <fox-1.6/fx.h>
#include <fox-1.6/FXTranslator.h>

/*
 * Message translator over a catalogue, plugged into the toolkit with
 * FXApp::setTranslator(). Every text the application passes through tr()
 * is looked up in the catalogue; a text without a translation, or with an
 * empty one, stays as it is.
 *
 * The catalogue is the entry NAME.txt of an archive in the system's own
 * format: pairs of double-quoted strings, the message text then its
 * translation, as in
 *
 *   msgid ="Suivant"
 *   msgstr="Next"
 *
 * Anything outside the quotes is ignored; "#" or ";" where a pair could
 * start begins a comment up to the end of the line. There is no escape: a
 * string runs to the next double quote.
 *
 * extract() writes the template of such a catalogue from the tr("...")
 * calls found in source files (CatalogueTemplate). Failures are results,
 * with the reason in the diagnostic log.
 */
class FXTranslate : public FX::FXTranslator {
  FXDECLARE(FXTranslate)
protected:
  FX::FXStringDict catalogue;  // Message text to translation
protected:
  FXTranslate() {}
private:
  FXTranslate(const FXTranslate&) = delete;
  FXTranslate& operator=(const FXTranslate&) = delete;
public:
  using FX::FXTranslator::load;

  /// Translator for the application, with an empty catalogue
  FXTranslate(FX::FXApp* app);

  /// Translation of message, or message itself; context and hint take no part
  virtual const FX::FXchar* tr(const FX::FXchar* context, const FX::FXchar* message,
                               const FX::FXchar* hint = nullptr) const;

  /// Replace the catalogue by the entry name + ".txt" of the custom-format archive
  bool load(const FX::FXString& archivePath, const FX::FXString& name);

  /// Number of message texts in the catalogue
  FX::FXint count() const { return catalogue.no(); }

  /// Add the pairs of a catalogue text to dict; a text already there keeps its translation
  static void parseCatalogue(const FX::FXchar* text, FX::FXStringDict& dict);

  /// Write a catalogue template to outputPath for the files below folder
  /// whose names match pattern, as CatalogueTemplate::extract does
  static bool extract(const FX::FXString& folder, const FX::FXString& pattern, const FX::FXString& outputPath);

  /// Destructor
  virtual ~FXTranslate();
};

#endif
