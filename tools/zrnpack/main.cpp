// zrnpack: turns a readable script into an application that zrnrun runs. The options below the
// first group exist to make damaged containers for tests of the runtime's checks.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/codec/compiled_script.h"
#include "tools/zrnpack/container_writer.h"
#include "tools/zrnpack/translate.h"

namespace {

constexpr const char* kUsage =
    "usage: zrnpack [options] SCRIPT OUTPUT\n"
    "  --runtime FILE           runtime executable to copy (default: zrnrun beside zrnpack)\n"
    "  --bundle                 OUTPUT is an application folder: Contents/MacOS/zrnrun and\n"
    "                           Contents/Resources/script.zrn7\n"
    "  --resource TYPE NAME FILE  add a named resource (repeatable)\n"
    "  --compiled               SCRIPT is already in compiled form (no translation)\n"
    "  --print                  write the compiled lines to standard output and stop\n"
    "damaged containers (for tests):\n"
    "  --raw-script FILE        take the compiled script's bytes from FILE (SCRIPT is ignored)\n"
    "  --extended-head          write the 12-byte head\n"
    "  --packed-size N          pad the packed bytes to exactly N (no minimum of 60)\n"
    "  --head-size N            write N as the packed size\n"
    "  --header TEXT            header line in place of the default\n"
    "  --no-trailer             write neither script length nor magic\n"
    "  --script-length L        write L as the script length\n"
    "  --script-magic TEXT      write TEXT as the script magic\n"
    "  --resource-length R      write R as the resource entries' length\n"
    "  --resource-magic TEXT    write TEXT as the resource magic\n";

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Parses a decimal integer without the locale-dependent library calls.
int64_t parse_int(const std::string& text) {
  // A single leading sign is accepted; an empty text or a sign with no digits after it is refused.
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size()) throw std::invalid_argument("not a number: " + text);
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    // The bound is tested before the multiplication, so v * 10 + 9 cannot overflow. The largest
    // magnitude accepted is therefore 9223372036854775799, slightly below INT64_MAX, and negating
    // it is always possible.
    if (text[i] < '0' || text[i] > '9' || v > (INT64_MAX - 9) / 10) throw std::invalid_argument("not a number: " + text);
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

std::string default_runtime() {
  char buf[4096] = {};
  // readlink adds no terminator, so the string is built from the returned count. When the link
  // cannot be read, the plain name is returned and is looked up in the current directory.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "zrnrun";
  std::string self(buf, static_cast<size_t>(n));
  size_t slash = self.rfind('/');
  // Keeps the slash and replaces the program name: "/opt/bin/zrnpack" becomes "/opt/bin/zrnrun".
  // Without a slash, npos + 1 wraps to 0 and the folder part is empty.
  return self.substr(0, slash + 1) + "zrnrun";
}

// Works in the order options, script bytes, argument count, runtime image, tail, output. Errors
// leave as exceptions for main to report; a return value of 0 covers success, help and printing.
int run(int argc, char** argv) {
  std::vector<std::string> positional;
  std::string runtime = default_runtime();
  std::string raw_script;
  bool bundle = false, compiled = false, print = false, have_raw = false;
  zrn::codec::PackOptions pack;
  zrn::pack::ContainerOptions container;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it, so the loop does not see it again as an option
    // or a positional. The value is not inspected, which lets "--script-length -5" pass a negative
    // number.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--runtime") runtime = value();
    else if (a == "--bundle") bundle = true;
    else if (a == "--compiled") compiled = true;
    else if (a == "--print") print = true;
    else if (a == "--resource") {
      // Each value() call advances i, so these must stay separate statements in the order TYPE,
      // NAME, FILE. The file is read at once, and entries keep their command line order in the
      // container.
      zrn::pack::ResourceEntry r;
      r.type = value();
      r.name = value();
      r.data = read_all(value());
      container.resources.push_back(std::move(r));
    } else if (a == "--raw-script") { raw_script = read_all(value()); have_raw = true; }
    else if (a == "--extended-head") pack.extended_head = true;
    else if (a == "--packed-size") pack.exact_packed_size = parse_int(value());
    else if (a == "--head-size") pack.head_size = static_cast<int32_t>(parse_int(value()));
    else if (a == "--header") pack.header = value();
    else if (a == "--no-trailer") container.trailer = false;
    else if (a == "--script-length") container.script_length = parse_int(value());
    else if (a == "--script-magic") container.script_magic = value();
    else if (a == "--resource-length") container.resource_length = parse_int(value());
    else if (a == "--resource-magic") container.resource_magic = value();
    else if (a == "--help" || a == "-h") { std::cout << kUsage; return 0; }
    else if (!a.empty() && a[0] == '-' && a != "-") throw std::invalid_argument("unknown option " + a);
    else positional.push_back(a);
  }

  std::string script_blob;
  // Raw bytes bypass splitting, translation and packing, so the pack options have no effect on
  // them and a SCRIPT argument is not even opened.
  if (have_raw) {
    script_blob = raw_script;
  } else {
    // Only SCRIPT is required at this point, because printing needs no OUTPUT; the full count is
    // tested after the print branch has had its chance to return.
    if (positional.empty()) throw std::invalid_argument("no script given");
    std::string source = read_all(positional[0]);
    std::vector<std::string> lines =
        compiled ? zrn::pack::split_source(source) : zrn::pack::translate_source(source);
    // Shows the lines before they are packed, and returns before the runtime is read or any file
    // is created.
    if (print) {
      for (const std::string& line : lines) std::cout << line << '\n';
      return 0;
    }
    script_blob = zrn::codec::pack_compiled_script(lines, pack);
  }
  // With raw bytes a single positional is enough and is taken as OUTPUT. When both are given,
  // back() still picks the second one.
  if (positional.size() != 2 && !(have_raw && positional.size() == 1))
    throw std::invalid_argument("expected SCRIPT and OUTPUT");
  const std::string& output = positional.back();

  // The runtime is loaded and the tail built before anything is written, so an unreadable runtime
  // or an overlong resource name leaves an existing output untouched.
  std::string image = read_all(runtime);
  std::string tail = zrn::pack::container_tail(script_blob, container);
  if (bundle)
    zrn::pack::write_bundle_application(output, image, tail, !container.resources.empty());
  else
    zrn::pack::write_appended_application(output, image, tail);
  return 0;
}

}  // namespace

// Every std::exception from run ends here as a message plus the usage text on standard error and
// exit status 2.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "zrnpack: " << e.what() << '\n' << kUsage;
    return 2;
  }
}
