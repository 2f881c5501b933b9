// XMLDOC and @XMLDOC: documents in four slots, written and read at slash paths, with a current
// node per document that moves among its siblings.
#include <string>
#include <vector>

#include "commands/lists/list_hooks.h"
#include "commands/xmldoc/xmldoc_slots.h"
#include "engine/api.h"
#include "support/ascii.h"
#include "support/programs.h"
#include "support/text_helpers.h"
#include "support/xml/xml_filter.h"

namespace zrn {

// Slot n of a script is element n - 1. A null pointer means the slot is free, and the array owns
// the documents.
std::array<std::unique_ptr<TZRNXMLDoc>, kXmlDocSlots> XMLDOC;

// Drops the documents without saving them. It runs at the start and at the end of a run, through
// kHooks.
void xmldoc_reset_slots() {
  for (auto& slot : XMLDOC) slot.reset();
}

namespace {

// Keywords are found by their starting position in this joined string, counted from 1, and
// CommandPos must match it: CREATE takes 1 to 6, so CLOSE is 7. A word added anywhere but at the
// end shifts the numbers after it.
constexpr std::string_view kCommandWords = "CREATECLOSELOADFILESAVEFILEWRITEWRITEATTRIBUTEWRITECOMMENTADD";
enum CommandPos { kCreate = 1, kClose = 7, kLoadFile = 12, kSaveFile = 20, kWrite = 28, kWriteAttribute = 33,
                  kWriteComment = 47, kAdd = 59 };
// Here words overlap: SEEK starts at 11 on the S of VALUES, FIRST at 29 inside ISFIRST, and LAST
// at 36 inside ISLAST.
constexpr std::string_view kFunctionWords = "VALUEVALUESEEKCHANGEDCOUNTISFIRSTISLASTNEXTPREVIOUS";
enum FunctionPos { kValue = 1, kValues = 6, kSeek = 11, kChanged = 15, kCount = 22, kIsFirst = 27, kFirst = 29,
                   kIsLast = 34, kLast = 36, kNext = 40, kPrevious = 44 };

// Reads and drops the arguments that are left, so the interpreter goes on after the whole call
// even when it ended early on an error.
void skip_args(Level& lv) {
  // GETARG never steps over a "," that ends the line, so that one ends the loop too.
  while (lv.pos + 1 < lv.text.size() && lv.text[lv.pos] == ',') GETARG(lv);
}

// A leading "/" makes the path start at the document, otherwise it starts at the current node.
// Without a current node a relative path finds nothing, so callers must expect nullptr.
TXMLNode* XMLFINDPATH(TZRNXMLDoc& doc, std::string_view path) {
  const TXMLNode* base = doc.current;
  if (!path.empty() && path.front() == '/') {
    path.remove_prefix(1);
    base = &doc;
  }
  return base ? base->SELECTSINGLENODE(path) : nullptr;
}

// A segment being created: the name before "[", and a first condition name=value or
// @name=value that becomes a child element or an attribute of the new element.
TXMLNode* create_segment(TXMLNode* node, const std::string& segment) {
  // "item[@id=5]" makes an item element with the attribute id set to 5, and "item[name=x]" one
  // with a child called name. The new element is returned, not that child, so the next segment of
  // the path goes below the element.
  std::size_t bracket = segment.find('[');
  if (bracket == std::string::npos) return node->ADDNODE(segment, "");
  TXMLNode* made = node->ADDNODE(segment.substr(0, bracket), "");
  // At most 255 characters after the bracket are used; a longer condition is cut there.
  std::string cond = segment.substr(bracket + 1, 255);
  std::size_t close = cond.find(']');
  if (close != std::string::npos) cond.erase(close);
  std::size_t eq = cond.find('=');
  // A condition without "=", as in "item[2]", adds nothing to the new element.
  if (eq == std::string::npos) return made;
  std::string name = std::string(trim_view(cond.substr(0, eq)));
  std::string value = std::string(trim_view(cond.substr(eq + 1)));
  // The split is at the first "=", so "id==5" leaves "=5" here, and dropping one more sign gives
  // 5.
  if (!value.empty() && value.front() == '=') value = std::string(trim_view(value.substr(1)));
  if (name.empty()) return made;
  if (name.front() == '@' && name.size() > 1) made->ADDATTRIBUTE(name.substr(1), value);
  else made->ADDNODE(name, value);
  return made;
}

// Serves WRITE, WRITEATTRIBUTE, WRITECOMMENT and ADD. The first three use the node at the path if
// it exists and create what is lacking; ADD creates without looking.
void xml_write(Level& lv, TZRNXMLDoc& doc, int pos) {
  std::string path = GETPARAM(lv);
  std::string attribute;
  if (pos == kWriteAttribute) attribute = GETREQPARAM(lv);
  const std::string value = GETPARAM(lv);
  // All parameters are read before the tree is touched, so a parameter error leaves the document
  // unchanged.
  if (ERRNO != 0) return;
  TXMLNode* target = pos == kAdd ? nullptr : XMLFINDPATH(doc, path);
  if (!target) {
    TXMLNode* node = doc.current;
    if (!path.empty() && path.front() == '/') {
      path.erase(0, 1);
      node = &doc;
    } else if (!node) {
      // With no current node a relative path has nowhere to start. The node stays null, the loop
      // is skipped and OK becomes false.
      set_error(43);
    }
    // Each round takes one segment off the path. With "a/b/c" where a and b exist, WRITE walks
    // through both and creates only c. An empty path skips the loop, and the target is the
    // starting node itself.
    while (node && !path.empty()) {
      const std::string segment = RTUTILS::NEXTITEM(path, '/');
      // ADD makes a new node for each segment, also where one of that name is already there.
      if (pos != kAdd) {
        if (TXMLNode* found = node->SELECTSINGLENODE(segment)) {
          node = found;
          continue;
        }
      }
      node = create_segment(node, segment);
    }
    target = node;
  }
  if (target) {
    switch (pos) {
      case kWriteComment: target->ADDCOMMENT(value); break;
      case kWriteAttribute: target->ADDATTRIBUTE(attribute, value); break;
      default: target->SETVALUE(value);
    }
    // Only ADD moves the current node; the writing commands leave it where it was.
    if (pos == kAdd) doc.current = target;
  }
  OK = target != nullptr;
}

void cmd_xmldoc(Level& lv) {
  const std::string keyword = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  OK = true;
  const int64_t n = VALSTR(GETPARAM(lv));
  // The slot number is checked before the keyword, so with both wrong the error is 43 and not 14.
  if (INVALIDVALUE || n < 1 || n > kXmlDocSlots) return set_error(43);
  const int pos = keyword_pos(kCommandWords, keyword);
  switch (pos) {
    case kCreate: case kClose: case kLoadFile: case kSaveFile: case kWrite: case kWriteAttribute:
    case kWriteComment: case kAdd: break;
    default: return set_error(14);
  }
  std::unique_ptr<TZRNXMLDoc>& slot = XMLDOC[static_cast<std::size_t>(n - 1)];
  // CREATE needs a free slot and the other commands a used one. Both sides are equal in exactly
  // the two wrong cases: CREATE on a used slot (true, true) and another command on a free slot
  // (false, false).
  if ((pos == kCreate) == (slot != nullptr)) return set_error(43);
  // CREATE fills the slot here, so its case below has nothing left to do. After CLOSE this
  // reference dangles, so no code behind the switch may use doc.
  TZRNXMLDoc& doc = pos == kCreate ? *(slot = std::make_unique<TZRNXMLDoc>()) : *slot;
  switch (pos) {
    case kCreate: break;
    case kClose: slot.reset(); break;
    case kLoadFile: {
      const std::string source = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      doc.current = nullptr;  // every node below the root is about to be replaced
      if (ISURL(source)) {
        std::string body;
        OK = LOADURLCROSSOS(source, body);
        if (OK) doc.LOADFROMSTREAM(body);
      } else {
        try {
          doc.LOADFROMFILE(source);
        } catch (const std::exception&) {
          // A file that cannot be loaded only makes OK false, and the script goes on.
          OK = false;
        }
      }
      break;
    }
    case kSaveFile: {
      const std::string file = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      // The format is optional and compared in capitals; any text but UNICODE selects the other
      // form.
      const bool unicode = upper_ascii(GETPARAM(lv)) == "UNICODE";
      try {
        doc.SAVETOFILE(file, unicode);
      } catch (const std::exception&) {
        OK = false;
      }
      break;
    }
    default: xml_write(lv, doc, pos);
  }
}

// A name starting with "@" reads an attribute, another name a child node. A missing item gives the
// same empty text as an empty one.
std::string item_value(const TXMLNode& node, const std::string& name) {
  if (!name.empty() && name.front() == '@') {
    const TXMLAttribute* a = node.GETNAMEDATTRIBUTE(std::string_view(name).substr(1));
    return a ? a->value : std::string();
  }
  const TXMLNode* child = node.GETNAMEDNODE(name);
  return child ? child->value() : std::string();
}

void fn_values(Level& lv, TZRNXMLDoc& doc, int pos, std::string& result) {
  std::string path = GETARG(lv);
  std::string name;
  // The path may be left out: a first argument such as "@id" is taken as the name and applies to
  // the current node.
  if (!path.empty() && path.front() == '@') {
    name = path;
    path.clear();
  } else {
    name = GETARG(lv);
  }
  const TXMLNode* node = path.empty() ? doc.current : XMLFINDPATH(doc, path);
  if (!node) {
    OK = false;
    return;
  }
  // Without a name the value of the node itself is the answer.
  if (name.empty()) {
    result = node->value();
    return;
  }
  if (pos == kValue) {
    result = item_value(*node, name);
    GETARG(lv);
    return;
  }
  // VALUES reads names until an empty one. A missing item still gets its separator, so for a, @b
  // and c without an attribute b the middle field is empty and c stays third.
  for (bool first = true; !name.empty(); first = false, name = GETARG(lv)) {
    if (!first) result += FIELDSEP;
    result += item_value(*node, name);
  }
}

void fn_seek_count(Level& lv, TZRNXMLDoc& doc, int pos, std::string& result) {
  std::string path = GETARG(lv);
  const std::string option = GETARGUC(lv);
  // SEEK without an option goes to the first match. A failed search leaves the result empty and
  // the current node unmoved.
  if (pos == kSeek && option.empty()) {
    if (path.empty()) return set_error(2);
    if (TXMLNode* node = XMLFINDPATH(doc, path)) {
      doc.current = node;
      result = "1";
    }
    return;
  }
  const TXMLNode* base = doc.current;
  if (!path.empty() && path.front() == '/') {
    path.erase(0, 1);
    base = &doc;
  }
  // A relative path without a current node counts as 0 for COUNT and as not found for SEEK.
  if (!base) {
    if (pos == kCount) result = "0";
    return;
  }
  if (pos == kCount && path.empty()) {
    // The base and its siblings; the root, which has none, counts the document's top nodes.
    const TXMLNode* parent = base->parent();
    result = STRVAL(static_cast<int64_t>(parent ? parent->child_count() : base->child_count()));
    return;
  }
  std::vector<TXMLNode*> nodes;
  base->SELECTNODES(path, nodes);
  if (pos == kCount) {
    result = STRVAL(static_cast<int64_t>(nodes.size()));
    return;
  }
  if (nodes.empty()) return;
  if (option == "FIRST") {
    doc.current = nodes.front();
  } else if (option == "LAST") {
    doc.current = nodes.back();
  } else {
    // The index counts from 0: of three matches 2 is the last, and 3 raises the list error. An
    // option that is no number becomes -1 and ends quietly, which also keeps negative values out
    // of the unsigned comparison below.
    const int32_t index = TEXTTOINTDEF(option, -1);
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= nodes.size()) {
      throw ZrnError("EListError", "List index (" + std::to_string(index) + ") out of bounds (" +
                                       std::to_string(nodes.size()) + " nodes found)");
    }
    doc.current = nodes[static_cast<std::size_t>(index)];
  }
  result = "1";
}

void fn_sibling(TZRNXMLDoc& doc, int pos, std::string& result) {
  TXMLNode* node = doc.current;
  if (!node) return;
  switch (pos) {
    // The two questions answer without moving the current node.
    case kIsFirst: return set_truth(result, node->PREVIOUSSIBLING() == nullptr);
    case kIsLast: return set_truth(result, node->NEXTSIBLING() == nullptr);
    default: break;
  }
  TXMLNode* reached = node;
  // At the end of the row the step returns false and keeps the last node reached, so the loops for
  // FIRST and LAST stop on a real sibling and never on null.
  auto step = [&](bool forward) {
    TXMLNode* next = forward ? reached->NEXTSIBLING() : reached->PREVIOUSSIBLING();
    if (next) reached = next;
    return next != nullptr;
  };
  switch (pos) {
    case kFirst: while (step(false)) {} break;
    case kLast: while (step(true)) {} break;
    case kNext: step(true); break;
    case kPrevious: step(false); break;
    default: break;
  }
  // The result is "1" only after an actual move: NEXT on the last sibling, or FIRST on the first,
  // leaves it empty.
  if (reached != node) {
    doc.current = reached;
    result = "1";
  }
}

void fn_xmldoc(Level& lv, std::string& result) {
  OK = true;
  const std::string keyword = GETARGUC(lv);
  const int64_t n = VALSTR(GETARG(lv));
  if (INVALIDVALUE || n < 1 || n > kXmlDocSlots) {
    skip_args(lv);
    return set_error(43);
  }
  const int pos = keyword_pos(kFunctionWords, keyword);
  switch (pos) {
    case kValue: case kValues: case kSeek: case kChanged: case kCount: case kIsFirst: case kFirst:
    case kIsLast: case kLast: case kNext: case kPrevious: break;
    default:
      skip_args(lv);
      return set_error(13);
  }
  TZRNXMLDoc* doc = XMLDOC[static_cast<std::size_t>(n - 1)].get();
  // CHANGED is handled ahead of the test for a free slot, so there it gives an empty text and no
  // error.
  if (pos == kChanged) {
    if (doc) set_truth(result, doc->changed());
  } else if (!doc) {
    set_error(43);
  } else if (pos == kValue || pos == kValues) {
    fn_values(lv, *doc, pos, result);
  } else if (pos == kSeek || pos == kCount) {
    fn_seek_count(lv, *doc, pos, result);
  } else {
    fn_sibling(*doc, pos, result);
  }
  // Takes whatever the helpers left unread when they returned early.
  skip_args(lv);
}

// @NEW(XMLDOC): the lowest free slot gets a new empty document.
void new_xmldoc(Level&, std::string& result) {
  // With slots 1 and 3 in use, the new document goes to index 1 and the result is "2".
  for (std::size_t k = 0; k < XMLDOC.size(); ++k) {
    if (XMLDOC[k]) continue;
    XMLDOC[k] = std::make_unique<TZRNXMLDoc>();
    result = std::to_string(k + 1);
    return;
  }
  set_error(46);
}

// The list commands' view of a slot (LIST in its XML form).
bool slot_lookup(int32_t d, TXMLNode*& document, TXMLNode*& current) {
  // The range is tested before the array is indexed. Success says only that the document exists;
  // its current node may still be null.
  if (d < 1 || d > kXmlDocSlots || !XMLDOC[static_cast<std::size_t>(d - 1)]) return false;
  TZRNXMLDoc* doc = XMLDOC[static_cast<std::size_t>(d - 1)].get();
  document = doc;
  current = doc->current;
  return true;
}

void install_list_hooks() {
  set_xml_slot_lookup(slot_lookup);
  set_new_kind_handler(NewKind::kXmlDoc, new_xmldoc);
}

constexpr CommandEntry kCommands[] = {{'j', cmd_xmldoc}};
constexpr FunctionEntry kFunctions[] = {{178, fn_xmldoc}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartDefaults, install_list_hooks},
                                   {RunStep::kStartSlots, xmldoc_reset_slots},
                                   {RunStep::kEndDocuments, xmldoc_reset_slots}};

}  // namespace

const HandlerGroup& xmldoc_group() {
  static const HandlerGroup g{"xmldoc", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
