#include "support/FXXmlParser.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "support/Log.h"
#include "support/XmlSyntax.h"

using namespace xmlsyntax;

namespace {

inline bool isSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

char* skipSpace(char* p) {
  while (*p && isSpace(*p)) ++p;
  return p;
}

// Decode the run starting at p up to stop or the end of the text, in place.
// Returns where the decoded run ends (where its NUL goes); end receives the
// position of stop or of the terminating NUL. No entity holds stop, so a
// match never crosses it, and strncmp stops at the text's end.
char* decodeRun(char* p, char stop, char*& end) {
  char* w = p;
  while (*p && *p != stop) {
    if (*p != '&') {
      *w++ = *p++;
      continue;
    }
    const Entity* found = nullptr;
    for (const Entity& e : entities) {
      if (strncmp(p, e.text, e.length) == 0) {
        found = &e;
        break;
      }
    }
    if (found) {
      *w++ = found->character;
      p += found->length;
    } else {
      ++p;  // an unknown entity loses its ampersand only
    }
  }
  end = p;
  return w;
}

// Whether the section opens at p; p[0] ("<") may already be cut to NUL.
bool opensAt(const Section& section, const char* p) {
  return strncmp(p + 1, section.open + 1, strlen(section.open) - 1) == 0;
}

// Read the section opening at p into node; p ends after its closing mark,
// or at the end of the text when there is none (false).
bool readSection(const Section& section, FXXmlNode* node, char*& p) {
  node->type = section.type;
  char* value = p + strlen(section.open);
  char* end = strstr(value, section.close);
  if (!end) {
    logMessage(section.missingClose);
    p = value + strlen(value);
    return false;
  }
  node->value = value;
  *end = '\0';
  p = end + strlen(section.close);
  return true;
}

}  // namespace

FXXmlParser::FXXmlParser(FXXmlNode* rootNode) : root(rootNode) {}

bool FXXmlParser::parse(char* text) {
  char* p = text ? skipSpace(text) : nullptr;
  if (!p || !*p) {
    logMessage("FXXmlDoc::fromText XML vide");
    return false;
  }
  if (*p != '<') {
    logMessage("FXXmlDoc::fromText mauvais format XML");
    return false;
  }
  if (!parseXmlDeclaration(p)) return false;
  for (;;) {
    p = skipSpace(p);
    if (!*p) return true;
    if (*p != '<') {
      logMessage("FXXmlDoc::fromText mauvais format XML");
      return false;
    }
    if (!parseTree(p)) return false;
  }
}

// p is at "<". Whatever the first tag is, it is read as a declaration.
bool FXXmlParser::parseXmlDeclaration(char*& p) {
  FXXmlNode* node = root->appendChild();
  node->type = p[1] == '?' ? FXXmlNode::DECLARATION : FXXmlNode::DOCTYPE;
  if (!p[1]) {
    logMessage("FXXmlDoc::parseXmlDeclaration name not found");
    p += 1;
    return false;
  }
  char* name = p + 2;
  char* end = name;
  // The "?>" closing "<?xml?>" is not part of the name: kept, its "?" would
  // be written back before another "?>".
  const bool declaration = node->type == FXXmlNode::DECLARATION;
  while (*end && !isSpace(*end) && *end != '>' && !(declaration && end[0] == '?' && end[1] == '>')) ++end;
  if (!*end || (isSpace(*end) && !end[1])) {
    logMessage("FXXmlDoc::parseXmlDeclaration name not found");
    p = *end ? end + 1 : end;
    return false;
  }
  node->name = name;
  // The name's end is cut only once the rest is read: it may be the ">".
  if (declaration) {
    char* q = end;
    if (!parseNodeAttr(node, q)) {
      *end = '\0';
      p = q;
      return false;
    }
    char* close = strchr(q, '>');
    p = close ? close + 1 : q + strlen(q);
  } else {
    char* value = skipSpace(end);
    char* close = strchr(value, '>');
    node->value = value;
    if (close) {
      *close = '\0';
      p = close + 1;
    } else {
      p = value + strlen(value);
    }
  }
  *end = '\0';
  return true;
}

// Read one node at p ("<") and, when it is an element with content, the
// whole content, nested elements included, with an explicit stack.
bool FXXmlParser::parseTree(char*& p) {
  FXXmlNode* node = nullptr;
  TagResult tag = parseNode(root, p, node);
  if (tag != TagOpen) return tag == TagDone;
  std::vector<FXXmlNode*> open(1, node);
  for (;;) {
    FXXmlNode* child = nullptr;
    ContentResult content = parseContent(open.back(), p, child);
    if (content == ContentDescend) {
      open.push_back(child);
      continue;
    }
    if (content == ContentFailed) logMessage("FXXmlDoc::parseTree node content false");
    open.pop_back();
    // A child's result does not stop its parent's content; only the
    // outermost node's result is reported.
    if (open.empty()) return content == ContentDone;
  }
}

// p is at "<", which a preceding text run may already have cut to NUL:
// only the characters after it are read.
FXXmlParser::TagResult FXXmlParser::parseNode(FXXmlNode* parent, char*& p, FXXmlNode*& opened) {
  FXXmlNode* node = parent->appendChild();
  if (p[1] == '!' && p[2] == '[' && !opensAt(cdataSection, p)) {
    p = p + 1;  // not a section: the text goes on after "<"
    return TagDone;
  }
  for (const Section* section : {&cdataSection, &commentSection}) {
    if (opensAt(*section, p)) return readSection(*section, node, p) ? TagDone : TagFailed;
  }
  if (p[1] != '!' && p[1] != '?') return parseElement(node, p, opened);
  char* end = strchr(p + 2, '>');
  if (!end) {
    logMessage("FXXmlDoc::parseNode missing end of tag");
    p = p + 2 + strlen(p + 2);
    return TagFailed;
  }
  parseMarkup(node, p, end);
  p = end + 1;
  return TagDone;
}

// A "<!" or "<?" tag after the first one, from p ("<") to end (">"). A
// DOCTYPE or a processing instruction keeps its text, so that writing the
// document back does not turn it into "</>"; any other stays an empty node.
void FXXmlParser::parseMarkup(FXXmlNode* node, char* p, char* end) {
  if (p[1] == '!' && strncmp(p + 2, "DOCTYPE", 7) == 0 && (isSpace(p[9]) || p + 9 == end)) {
    node->type = FXXmlNode::DOCTYPE;
    node->value = skipSpace(p + 9);
    *end = '\0';
  } else if (p[1] == '?') {
    char* target = p + 2;
    char* q = target;
    while (q < end && !isSpace(*q) && *q != '?') ++q;
    char* cut = end > q && end[-1] == '?' ? end - 1 : end;
    char* value = q;
    while (value < cut && isSpace(*value)) ++value;
    node->type = FXXmlNode::PROCESSING;
    node->name = target;
    node->value = value;
    *cut = '\0';
    *q = '\0';
  }
}

// An element's tag at p ("<"): its name and attributes; TagOpen when its
// content follows, TagDone for "/>".
FXXmlParser::TagResult FXXmlParser::parseElement(FXXmlNode* node, char*& p, FXXmlNode*& opened) {
  char* name = p + 1;
  char* q = name;
  while (*q && !isSpace(*q) && *q != '/' && *q != '>') ++q;
  if (!*q) {
    logMessage("FXXmlDoc::parseNode name not found");
    p = q;
    return TagFailed;
  }
  char c = *q;
  node->name = name;
  *q = '\0';
  if (isSpace(c)) {
    ++q;
    if (*q != '/' && *q != '>' && !parseNodeAttr(node, q)) {
      p = q;
      return TagFailed;
    }
    c = *q;
  }
  if (c == '>') {
    p = q + 1;
    opened = node;
    return TagOpen;
  }
  if (c == '/') {
    if (q[1] == '>') {
      p = q + 2;
      return TagDone;
    }
    logMessage("FXXmlDoc::parseNode expected >");
    p = q + 1;
    return TagFailed;
  }
  logMessage("FXXmlDoc::parseNode unexpected");
  p = q;
  return TagFailed;
}

// Read the content of node until its closing tag or the end of the text;
// stops early with ContentDescend when a child element opens.
FXXmlParser::ContentResult FXXmlParser::parseContent(FXXmlNode* node, char*& p, FXXmlNode*& opened) {
  for (;;) {
    p = skipSpace(p);
    if (!*p) return ContentDone;
    if (*p != '<') {
      char* end = nullptr;
      char* cut = decodeRun(p, '<', end);
      bool more = *end != '\0';
      *cut = '\0';  // may overwrite the "<" at end: from here on p[0] is not read
      // Leading blanks of a run are never kept, also where a dropped "&"
      // stood before them: the value reads back the same once written.
      node->value = skipSpace(p);
      p = end;
      if (!more) return ContentDone;
    }
    if (p[1] == '/') {
      char* close = strchr(p + 2, '>');
      if (!close) {
        logMessage("FXXmlDoc::parseContent unexpected 1");
        p = p + 2 + strlen(p + 2);
        return ContentFailed;
      }
      p = close + 1;
      return ContentDone;
    }
    char* start = p;
    if (parseNode(node, p, opened) == TagOpen) return ContentDescend;
    if (p <= start) p = start + 1;
  }
}

bool FXXmlParser::parseNodeAttr(FXXmlNode* node, char*& p) {
  for (;;) {
    p = skipSpace(p);
    if (!*p || *p == '/' || *p == '>' || *p == '?') return true;
    char* name = p;
    while (*p && !isSpace(*p) && *p != '=') ++p;
    if (!*p) {
      logMessage("FXXmlDoc::parseNodeAttr name not found");
      return false;
    }
    char* nameEnd = p;
    while (*p && *p != '=') ++p;
    if (!*p) {
      logMessage("FXXmlDoc::parseNodeAttr expected '='");
      return false;
    }
    p = skipSpace(p + 1);
    if (*p != '"') {
      logMessage("FXXmlDoc::parseNodeAttr expected \"");
      return false;
    }
    char* value = p + 1;
    char* end = nullptr;
    char* cut = decodeRun(value, '"', end);
    if (!*end) {
      logMessage("FXXmlDoc::parseNodeAttr expected \"\n");
      p = end;
      return false;
    }
    *cut = '\0';
    *nameEnd = '\0';
    p = end + 1;
    node->appendAttribute(name, value);
  }
}
