#ifndef SELVAR_TRUSTEDCOMMENT_H
#define SELVAR_TRUSTEDCOMMENT_H

#include <fox-1.6/fx.h>

/*
 * What the vendor's signature says a file is, written in the minisign
 * trusted comment (which the global signature covers), so that a signed
 * file cannot be served in another file's place. One line, fields
 * separated by one space, in this order:
 *
 *   selvar product=PRODUCT version=VERSION file=NAME             a package
 *   selvar product=PRODUCT version=VERSION from=FROM file=NAME   a delta from FROM to VERSION
 *
 * PRODUCT is a word of letters, digits, "-", "_" and "."; VERSION and
 * FROM are decimal numbers without leading zeros; NAME, last, is the file's
 * name on the server and may hold spaces, no "/", "\\" or control
 * character. Anything else is refused: a comment is read strictly.
 */
class TrustedComment {
public:
  FX::FXString product;  ///< Product the file belongs to
  FX::FXString version;  ///< Version the package installs, or the delta leads to
  FX::FXString from;     ///< Version a delta starts from; empty for a package
  FX::FXString file;     ///< The file's name on the server
public:
  /// Read a trusted comment; false, with the reason in English, when it is not one of ours
  bool parse(const FX::FXString& text, FX::FXString& reason);

  /// The comment's text, as parse reads it
  FX::FXString format() const;

  /// True for a delta's comment
  bool isDelta() const { return !from.empty(); }

  /// True for a version as the comment writes it: digits, no leading zero, at most 9
  static bool versionText(const FX::FXString& text);

  /// True for a product name a comment may hold
  static bool productText(const FX::FXString& text);

  /// True for a file name a comment may hold
  static bool fileText(const FX::FXString& text);
};

#endif
