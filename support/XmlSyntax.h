#ifndef SELVAR_XMLSYNTAX_H
#define SELVAR_XMLSYNTAX_H

#include <cstddef>

#include "support/FXXmlNode.h"

// What the XML parser and writer must agree on: the entities of values and
// the marks around raw sections.
namespace xmlsyntax {

struct Entity {
  const char* text;
  size_t length;
  char character;
};

inline constexpr Entity entities[] = {
    {"&amp;", 5, '&'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'}, {"&gt;", 4, '>'}, {"&lt;", 4, '<'},
};

// A CDATA section or a comment: raw text between an opening and a closing mark.
struct Section {
  int type;
  const char* open;
  const char* close;
  const char* missingClose;  // log text when the closing mark never comes
};

inline constexpr Section cdataSection = {FXXmlNode::CDATA, "<![CDATA[", "]]>",
                                         "FXXmlDoc::parseCDATA unexpected end of data"};
inline constexpr Section commentSection = {FXXmlNode::COMMENT, "<!--", "-->",
                                           "FXXmlDoc::parseComment unexpected end of data"};

}  // namespace xmlsyntax

#endif
