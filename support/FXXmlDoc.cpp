#include "support/FXXmlDoc.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/Log.h"

using namespace FX;

namespace {

inline bool isSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

char* skipSpace(char* p) {
  while (*p && isSpace(*p)) ++p;
  return p;
}

struct Entity {
  const char* text;
  size_t length;
  char character;
};

const Entity entities[] = {
    {"&amp;", 5, '&'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'}, {"&gt;", 4, '>'}, {"&lt;", 4, '<'},
};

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

// A CDATA section or a comment: raw text between an opening and a closing
// mark, the same rule for reading and for writing.
struct Section {
  FXuint type;
  const char* open;
  const char* close;
  const char* missingClose;  // log text when the closing mark never comes
};

const Section cdataSection = {FXXmlNode::CDATA, "<![CDATA[", "]]>", "FXXmlDoc::parseCDATA unexpected end of data"};
const Section commentSection = {FXXmlNode::COMMENT, "<!--", "-->", "FXXmlDoc::parseComment unexpected end of data"};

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

void appendEscaped(std::string& out, const char* text) {
  for (; *text; ++text) {
    switch (*text) {
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      default: out += *text; break;
    }
  }
}

void appendText(std::string& out, const char* text) {
  if (text) out += text;
}

void appendAttributes(std::string& out, const FXXmlNode* node) {
  for (const FXXmlAttribute* a = node->firstAttribute; a; a = a->next) {
    if (!a->name || !a->value) continue;
    out += ' ';
    out += a->name;
    out += "=\"";
    appendEscaped(out, a->value);
    out += '"';
  }
}

void indentBy(std::string& out, int depth) {
  if (depth > 0) out.append(static_cast<size_t>(depth), ' ');
}

void lineEnd(std::string& out, int depth) {
  if (depth >= 0) out += '\n';
}

bool onlyBlankChild(const FXXmlNode* node) {
  return node->first && node->first == node->last && node->first->type == FXXmlNode::BLANK;
}

// Write the start of node; true when its children are to be written next.
bool writeStart(std::string& out, const FXXmlNode* node, int depth) {
  switch (node->type) {
    case FXXmlNode::ELEMENT:
      indentBy(out, depth);
      out += '<';
      appendText(out, node->name);
      appendAttributes(out, node);
      // An empty value reads back as none, so it takes the short form too;
      // a nameless element has none: "</>" would read as a closing tag.
      if (!node->first && (!node->value || !node->value[0]) && node->name && node->name[0]) {
        out += "/>";
      } else if (node->first && !onlyBlankChild(node)) {
        out += '>';
        lineEnd(out, depth);
        return true;
      } else {
        out += '>';
        if (node->value) appendEscaped(out, node->value);
        out += "</";
        appendText(out, node->name);
        out += '>';
      }
      break;
    case FXXmlNode::BLANK:
      indentBy(out, depth);
      break;
    case FXXmlNode::CDATA:
    case FXXmlNode::COMMENT: {
      const Section& section = node->type == FXXmlNode::CDATA ? cdataSection : commentSection;
      indentBy(out, depth);
      out += section.open;
      appendText(out, node->value);
      out += section.close;
      break;
    }
    case FXXmlNode::DECLARATION:
      indentBy(out, depth);
      out += "<?";
      appendText(out, node->name);
      appendAttributes(out, node);
      out += "?>";
      break;
    case FXXmlNode::DOCTYPE:
      indentBy(out, depth);
      out += "<!DOCTYPE ";
      appendText(out, node->value);
      out += '>';
      break;
    case FXXmlNode::PROCESSING:
      indentBy(out, depth);
      out += "<?";
      appendText(out, node->name);
      out += ' ';
      appendText(out, node->value);
      out += "?>";
      break;
    default:
      logMessage("FXXmlDoc::nodeToText node inconnu");
      break;
  }
  lineEnd(out, depth);
  return false;
}

void writeEnd(std::string& out, const FXXmlNode* node, int depth) {
  indentBy(out, depth);
  out += "</";
  appendText(out, node->name);
  out += '>';
  lineEnd(out, depth);
}

void printIndent(int level) {
  for (int i = 0; i < level; ++i) fputs("  ", stdout);
}

void printClose(const FXXmlNode* node) {
  if (node->name)
    printf("</%s>\n", node->name);
  else
    printf("</NodeNull>\n");
}

// Print the start of node; true when its children are to be printed next.
bool printStart(const FXXmlNode* node, int level) {
  printIndent(level);
  if (node->name)
    printf("<%s", node->name);
  else
    printf("<NodeNull");
  for (const FXXmlAttribute* a = node->firstAttribute; a; a = a->next) {
    if (a->name && a->value) printf(" %s=\"%s\"", a->name, a->value);
  }
  if (!node->value && !node->first) {
    printf("/>\n");
    return false;
  }
  printf(">");
  if (!node->first) {
    printf("%s", node->value);
  } else if (onlyBlankChild(node)) {
    if (node->first->value) printf("%s", node->first->value);
  } else {
    printf("\n");
    return true;
  }
  printClose(node);
  return false;
}

}  // namespace

FXXmlDoc::FXXmlDoc() {}

FXXmlDoc::~FXXmlDoc() {
  clear();
}

void FXXmlDoc::clear() {
  // Post-order walk over the links instead of recursion: a deep document
  // must not exhaust the stack.
  FXXmlNode* node = rootNode.first;
  while (node && node != &rootNode) {
    if (node->first) {
      node = node->first;
      continue;
    }
    FXXmlNode* parent = node->parent;
    FXXmlNode* next = node->next;
    FXXmlAttribute* a = node->firstAttribute;
    while (a) {
      FXXmlAttribute* following = a->next;
      delete a;
      a = following;
    }
    delete node;
    if (next) {
      node = next;
    } else {
      parent->first = parent->last = nullptr;
      node = parent;
    }
  }
  rootNode.first = rootNode.last = nullptr;
  pool.clear();
}

FXXmlNode* FXXmlDoc::newNode(FXXmlNode* parent) {
  FXXmlNode* node = new FXXmlNode;
  node->parent = parent;
  node->prev = parent->last;
  if (parent->last)
    parent->last->next = node;
  else
    parent->first = node;
  parent->last = node;
  return node;
}

FXXmlAttribute* FXXmlDoc::newAttribute(FXXmlNode* node, char* name, char* value) {
  FXXmlAttribute* attribute = new FXXmlAttribute;
  attribute->name = name;
  attribute->value = value;
  attribute->node = node;
  attribute->prev = node->lastAttribute;
  if (node->lastAttribute)
    node->lastAttribute->next = attribute;
  else
    node->firstAttribute = attribute;
  node->lastAttribute = attribute;
  return attribute;
}

// Strings stored without a copy are only ever read by the document, so
// holding them through the records' writable pointers is safe.
char* FXXmlDoc::pooled(const char* text, bool copy) {
  if (!text || !copy) return const_cast<char*>(text);
  size_t length = strlen(text);
  std::unique_ptr<char[]> duplicate(new char[length + 1]);
  memcpy(duplicate.get(), text, length + 1);
  pool.push_back(std::move(duplicate));
  return pool.back().get();
}

FXXmlNode* FXXmlDoc::addChild(FXXmlNode* parent, const char* name, const char* value, bool copyName,
                              bool copyValue) {
  FXXmlNode* node = newNode(parent ? parent : &rootNode);
  node->name = pooled(name, copyName);
  node->value = pooled(value, copyValue);
  return node;
}

FXXmlAttribute* FXXmlDoc::addAttribute(FXXmlNode* node, const char* name, const char* value, bool copyName,
                                       bool copyValue) {
  if (!node) return nullptr;
  return newAttribute(node, pooled(name, copyName), pooled(value, copyValue));
}

FXXmlNode* FXXmlDoc::findChild(FXXmlNode* parent, const char* name) {
  FXXmlNode* child = (parent ? parent : &rootNode)->first;
  if (!name) return child;
  for (; child; child = child->next) {
    if (child->name && strcmp(child->name, name) == 0) return child;
  }
  return nullptr;
}

FXXmlNode* FXXmlDoc::findSibling(FXXmlNode* node, const char* name) const {
  if (!node) return nullptr;
  FXXmlNode* sibling = node->next;
  if (!name) return sibling;
  for (; sibling; sibling = sibling->next) {
    if (sibling->name && strcmp(sibling->name, name) == 0) return sibling;
  }
  return nullptr;
}

FXXmlAttribute* FXXmlDoc::findAttribute(FXXmlNode* node, const char* name) const {
  if (!node) return nullptr;
  FXXmlAttribute* attribute = node->firstAttribute;
  if (!name) return attribute;
  for (; attribute; attribute = attribute->next) {
    if (attribute->name && strcmp(attribute->name, name) == 0) return attribute;
  }
  return nullptr;
}

bool FXXmlDoc::fromText(char* text) {
  clear();
  char* p = text ? skipSpace(text) : nullptr;
  if (!p || !*p) {
    logMessage("FXXmlDoc::fromText XML vide");
    return false;
  }
  if (*p != '<') {
    logMessage("FXXmlDoc::fromText mauvais format XML");
    return false;
  }
  if (!parseXmlDeclaration(&rootNode, p)) return false;
  for (;;) {
    p = skipSpace(p);
    if (!*p) return true;
    if (*p != '<') {
      logMessage("FXXmlDoc::fromText mauvais format XML");
      return false;
    }
    if (!parseTree(&rootNode, p)) return false;
  }
}

// p is at "<". Whatever the first tag is, it is read as a declaration.
bool FXXmlDoc::parseXmlDeclaration(FXXmlNode* parent, char*& p) {
  FXXmlNode* node = newNode(parent);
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
bool FXXmlDoc::parseTree(FXXmlNode* parent, char*& p) {
  FXXmlNode* node = nullptr;
  TagResult tag = parseNode(parent, p, node);
  if (tag != TAG_OPEN) return tag == TAG_DONE;
  std::vector<FXXmlNode*> open(1, node);
  for (;;) {
    FXXmlNode* child = nullptr;
    ContentResult content = parseContent(open.back(), p, child);
    if (content == CONTENT_DESCEND) {
      open.push_back(child);
      continue;
    }
    if (content == CONTENT_FAILED) logMessage("FXXmlDoc::parseTree node content false");
    open.pop_back();
    // A child's result does not stop its parent's content; only the
    // outermost node's result is reported.
    if (open.empty()) return content == CONTENT_DONE;
  }
}

// p is at "<", which a preceding text run may already have cut to NUL:
// only the characters after it are read.
FXXmlDoc::TagResult FXXmlDoc::parseNode(FXXmlNode* parent, char*& p, FXXmlNode*& opened) {
  char* start = p;
  FXXmlNode* node = newNode(parent);

  if (p[1] == '!' && p[2] == '[' && !opensAt(cdataSection, p)) {
    p = start + 1;  // not a section: the text goes on after "<"
    return TAG_DONE;
  }
  for (const Section* section : {&cdataSection, &commentSection}) {
    if (opensAt(*section, p)) return readSection(*section, node, p) ? TAG_DONE : TAG_FAILED;
  }

  if (p[1] == '!' || p[1] == '?') {
    char* end = strchr(p + 2, '>');
    if (!end) {
      logMessage("FXXmlDoc::parseNode missing end of tag");
      p = p + 2 + strlen(p + 2);
      return TAG_FAILED;
    }
    // A DOCTYPE or a processing instruction after the first tag keeps its
    // text, so that writing the document back does not turn it into "</>".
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
    p = end + 1;
    return TAG_DONE;
  }

  char* name = p + 1;
  char* q = name;
  while (*q && !isSpace(*q) && *q != '/' && *q != '>') ++q;
  if (!*q) {
    logMessage("FXXmlDoc::parseNode name not found");
    p = q;
    return TAG_FAILED;
  }
  char* nameEnd = q;
  char c = *q;
  node->name = name;
  *nameEnd = '\0';
  if (isSpace(c)) {
    ++q;
    if (*q != '/' && *q != '>' && !parseNodeAttr(node, q)) {
      p = q;
      return TAG_FAILED;
    }
    c = *q;
  }

  if (c == '>') {
    p = q + 1;
    opened = node;
    return TAG_OPEN;
  }
  if (c == '/') {
    if (q[1] == '>') {
      p = q + 2;
      return TAG_DONE;
    }
    logMessage("FXXmlDoc::parseNode expected >");
    p = q + 1;
    return TAG_FAILED;
  }
  logMessage("FXXmlDoc::parseNode unexpected");
  p = q;
  return TAG_FAILED;
}

// Read the content of node until its closing tag or the end of the text;
// stops early with CONTENT_DESCEND when a child element opens.
FXXmlDoc::ContentResult FXXmlDoc::parseContent(FXXmlNode* node, char*& p, FXXmlNode*& opened) {
  for (;;) {
    p = skipSpace(p);
    if (!*p) return CONTENT_DONE;
    if (*p != '<') {
      char* end = nullptr;
      char* cut = decodeRun(p, '<', end);
      bool more = *end != '\0';
      *cut = '\0';  // may overwrite the "<" at end: from here on p[0] is not read
      // Leading blanks of a run are never kept, also where a dropped "&"
      // stood before them: the value reads back the same once written.
      node->value = skipSpace(p);
      p = end;
      if (!more) return CONTENT_DONE;
    }
    if (p[1] == '/') {
      char* close = strchr(p + 2, '>');
      if (!close) {
        logMessage("FXXmlDoc::parseContent unexpected 1");
        p = p + 2 + strlen(p + 2);
        return CONTENT_FAILED;
      }
      p = close + 1;
      return CONTENT_DONE;
    }
    char* start = p;
    if (parseNode(node, p, opened) == TAG_OPEN) return CONTENT_DESCEND;
    if (p <= start) p = start + 1;
  }
}

bool FXXmlDoc::parseNodeAttr(FXXmlNode* node, char*& p) {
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
    newAttribute(node, name, value);
  }
}

bool FXXmlDoc::toText(FXString& buffer, bool indent) const {
  buffer.clear();
  for (const FXXmlNode* node = rootNode.first; node; node = node->next) {
    nodeToText(node, buffer, indent ? 0 : -1);
  }
  return true;
}

void FXXmlDoc::nodeToText(const FXXmlNode* node, FXString& buffer, int depth) const {
  if (!node) return;
  if (depth < -1) depth = -1;
  std::string out;
  const FXXmlNode* current = node;
  int d = depth;
  for (;;) {
    if (writeStart(out, current, d)) {
      current = current->first;
      if (d >= 0) ++d;
      continue;
    }
    while (current != node && !current->next) {
      current = current->parent;
      if (d >= 0) --d;
      writeEnd(out, current, d);
    }
    if (current == node) break;
    current = current->next;
  }
  buffer.append(out.data(), static_cast<FXint>(out.size()));
}

void FXXmlDoc::print() const {
  const FXXmlNode* node = rootNode.first;
  int level = 0;
  while (node) {
    if (printStart(node, level)) {
      node = node->first;
      ++level;
      continue;
    }
    while (!node->next && node->parent != &rootNode) {
      node = node->parent;
      --level;
      printIndent(level);
      printClose(node);
    }
    node = node->next;
  }
  fflush(stdout);
}
