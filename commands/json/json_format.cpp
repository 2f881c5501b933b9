// Formatter of JSON text. Bytes from 128 up and the slash are written as they are; control
// bytes get their short escapes or \u00XX with upper-case digits. Non-finite numbers, which
// JSON cannot hold, are written as null.
#include "commands/json/json_format.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace zrn {

namespace {

void append_number(std::string& out, const JsonValue& v) {
  char buf[64];
  std::to_chars_result r{};
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    r = std::to_chars(buf, buf + sizeof buf, v.get<int64_t>());
  } else if (v.is_number_unsigned()) {
    r = std::to_chars(buf, buf + sizeof buf, v.get<uint64_t>());
  } else {
    const double d = v.get<double>();
    if (!std::isfinite(d)) {
      out += "null";
      return;
    }
    r = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    out += s;
    // Keep a whole-valued double a double when the text is read back.
    if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
    return;
  }
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void append_scalar(std::string& out, const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::value_t::string: json_append_quoted(out, v.get_ref<const std::string&>()); break;
    case JsonValue::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float: append_number(out, v); break;
    default: out += "null"; break;  // null, and the model's binary and discarded kinds
  }
}

void indent(std::string& out, size_t level) { out.append(2 * level, ' '); }

struct Frame {
  const JsonValue* container;
  JsonValue::const_iterator it;
  size_t level;
  bool first;
};

}  // namespace

void json_append_quoted(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '"';
  size_t run = 0;  // start of bytes copied unchanged
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case 8: out += "\\b"; break;
      case 9: out += "\\t"; break;
      case 10: out += "\\n"; break;
      case 12: out += "\\f"; break;
      case 13: out += "\\r"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

std::string json_format(const JsonValue& root, bool pretty) {
  std::string out;
  std::vector<Frame> stack;
  // Writes the opening of a value; a non-empty container is pushed to be walked.
  auto open = [&](const JsonValue& v, size_t level) {
    if (v.is_object()) {
      if (v.empty()) {
        out += "{}";
        return;
      }
      out += '{';
    } else if (v.is_array()) {
      if (v.empty()) {
        out += pretty ? "[\n" : "[";
        if (pretty) indent(out, level);
        out += ']';
        return;
      }
      out += '[';
    } else {
      append_scalar(out, v);
      return;
    }
    stack.push_back({&v, v.cbegin(), level, true});
  };
  open(root, 0);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.it == f.container->cend()) {
      if (pretty) {
        out += '\n';
        indent(out, f.level);
      }
      out += f.container->is_object() ? '}' : ']';
      stack.pop_back();
      continue;
    }
    if (!f.first) out += ',';
    f.first = false;
    if (pretty) {
      out += '\n';
      indent(out, f.level + 1);
    }
    const JsonValue* child;
    if (f.container->is_object()) {
      json_append_quoted(out, f.it.key());
      out += pretty ? " : " : ":";
    }
    child = &*f.it;
    const size_t level = f.level + 1;
    ++f.it;  // before a push, which may move the frame
    open(*child, level);
  }
  return out;
}

}  // namespace zrn
