/*
 * Turns a node tree back into XML text, and prints trees to standard output. write walks a subtree
 * without recursion: writeStart emits one node, or only the start tag of an element with child
 * elements and then asks to descend; when a last sibling is done the walk climbs through the
 * parents and writeEnd closes each. Text gathers in out and reaches the caller's buffer in one
 * append. depth gives one space of indentation per level; -1 drops both indentation and line ends.
 */
#include "support/FXXmlWriter.h"

#include <cstdio>

#include "support/Log.h"
#include "support/XmlSyntax.h"

using namespace FX;
using namespace xmlsyntax;

namespace {

// True for exactly one child, of type BLANK; such an element is written on one line like a leaf.
bool onlyBlankChild(const FXXmlNode* node) {
  return node->first && node->first == node->last && node->first->type == FXXmlNode::BLANK;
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
  // No value and no children gives the short form; past this test the value is non-null whenever
  // there are no children, so the print below never gets a null.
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

// Any depth below -1 becomes -1, the one-line mode: indent and lineEnd test only depth > 0 and
// depth >= 0.
FXXmlWriter::FXXmlWriter(int startDepth) : depth(startDepth < -1 ? -1 : startDepth) {}

void FXXmlWriter::write(const FXXmlNode* node, FXString& buffer) {
  if (!node) return;
  // out is emptied on each call, so the buffer gets only this subtree; depth is restored
  // afterwards, so the writer can be reused.
  out.clear();
  const int start = depth;
  const FXXmlNode* current = node;
  for (;;) {
    if (writeStart(current)) {
      current = current->first;
      if (depth >= 0) ++depth;
      continue;
    }
    // The climb stops at node, so node's own siblings are never written. Example at depth 0, A
    // holding leaves B and C: "<A>", " <B/>", " <C/>"; C has no next, so the walk climbs to A,
    // depth drops to 0 and "</A>" closes it.
    while (current != node && !current->next) {
      current = current->parent;
      if (depth >= 0) --depth;
      writeEnd(current);
    }
    if (current == node) break;
    current = current->next;
  }
  depth = start;
  buffer.append(out.data(), static_cast<FXint>(out.size()));
}

// Write the start of node; true when its children are to be written next.
bool FXXmlWriter::writeStart(const FXXmlNode* node) {
  // A type outside ELEMENT to PROCESSING is logged and left as an empty line, and its children are
  // not walked.
  if (node->type < FXXmlNode::ELEMENT || node->type > FXXmlNode::PROCESSING) {
    logMessage("FXXmlDoc::nodeToText node inconnu");
    lineEnd();
    return false;
  }
  indent();
  switch (node->type) {
    case FXXmlNode::ELEMENT:
      if (writeElement(node)) return true;
      break;
    case FXXmlNode::BLANK:
      break;
    case FXXmlNode::CDATA:
    case FXXmlNode::COMMENT: {
      const Section& section = node->type == FXXmlNode::CDATA ? cdataSection : commentSection;
      out += section.open;
      appendText(node->value);
      out += section.close;
      break;
    }
    case FXXmlNode::DECLARATION:
      out += "<?";
      appendText(node->name);
      appendAttributes(node);
      out += "?>";
      break;
    case FXXmlNode::DOCTYPE:
      out += "<!DOCTYPE ";
      appendText(node->value);
      out += '>';
      break;
    case FXXmlNode::PROCESSING:
      out += "<?";
      appendText(node->name);
      out += ' ';
      appendText(node->value);
      out += "?>";
      break;
  }
  lineEnd();
  return false;
}

// An element's start tag, or the whole element when it has no child
// elements; true when its children are to be written next (the line is ended).
bool FXXmlWriter::writeElement(const FXXmlNode* node) {
  out += '<';
  appendText(node->name);
  appendAttributes(node);
  // An empty value reads back as none, so it takes the short form too;
  // a nameless element has none: "</>" would read as a closing tag.
  if (!node->first && (!node->value || !node->value[0]) && node->name && node->name[0]) {
    out += "/>";
    return false;
  }
  out += '>';
  // The start tag ends its own line here, since writeStart returns at once on true and skips its
  // own line end.
  if (node->first && !onlyBlankChild(node)) {
    lineEnd();
    return true;
  }
  // With no children or one blank child, the element's own value, not the blank child's, goes
  // between the tags, escaped.
  if (node->value) appendEscaped(node->value);
  out += "</";
  appendText(node->name);
  out += '>';
  return false;
}

void FXXmlWriter::writeEnd(const FXXmlNode* node) {
  indent();
  out += "</";
  appendText(node->name);
  out += '>';
  lineEnd();
}

void FXXmlWriter::appendEscaped(const char* text) {
  for (; *text; ++text) {
    const Entity* found = nullptr;
    for (const Entity& e : entities) {
      if (e.character == *text) found = &e;
    }
    if (found)
      out += found->text;
    else
      out += *text;
  }
}

void FXXmlWriter::appendText(const char* text) {
  if (text) out += text;
}

void FXXmlWriter::appendAttributes(const FXXmlNode* node) {
  for (const FXXmlAttribute* a = node->firstAttribute; a; a = a->next) {
    if (!a->name || !a->value) continue;
    out += ' ';
    out += a->name;
    out += "=\"";
    appendEscaped(a->value);
    out += '"';
  }
}

void FXXmlWriter::indent() {
  if (depth > 0) out.append(static_cast<size_t>(depth), ' ');
}

void FXXmlWriter::lineEnd() {
  if (depth >= 0) out += '\n';
}

void FXXmlWriter::print(const FXXmlNode* root) {
  // root itself is not printed and an empty root prints nothing; indentation is two spaces a level
  // and no text is escaped.
  const FXXmlNode* node = root->first;
  int level = 0;
  while (node) {
    if (printStart(node, level)) {
      node = node->first;
      ++level;
      continue;
    }
    // Climbing stops at a child of root; its next sibling, or null ending the walk, comes next.
    while (!node->next && node->parent != root) {
      node = node->parent;
      --level;
      printIndent(level);
      printClose(node);
    }
    node = node->next;
  }
  fflush(stdout);
}
