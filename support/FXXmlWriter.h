#ifndef SELVAR_FXXMLWRITER_H
#define SELVAR_FXXMLWRITER_H

#include <fox-1.6/fx.h>

#include <string>

#include "support/FXXmlNode.h"

/*
 * Writes nodes back as XML text, indented by depth or on one line (depth
 * -1), in the form FXXmlParser reads back into the same tree; also prints a
 * tree to standard output for diagnostics. Subtrees are walked without
 * recursion.
 */
class FXXmlWriter {
public:
  /// Writer starting at depth; -1 writes without indentation and line ends
  explicit FXXmlWriter(int depth);

  /// Append node and its subtree to buffer
  void write(const FXXmlNode* node, FX::FXString& buffer);

  /// Print the children of root, one element a line, to standard output
  static void print(const FXXmlNode* root);

private:
  bool writeStart(const FXXmlNode* node);
  bool writeElement(const FXXmlNode* node);
  void writeEnd(const FXXmlNode* node);
  void appendEscaped(const char* text);
  void appendText(const char* text);
  void appendAttributes(const FXXmlNode* node);
  void indent();
  void lineEnd();

  std::string out;  // the text written so far
  int depth;        // indentation of the node being written, -1 for one line
};

#endif
