/*
 * Serializes the part of an application behind the runtime executable and writes it out in one of
 * two layouts. container_tail works purely in memory and returns the finished bytes, which the
 * caller then hands to one of the two write functions. Both of those end in write_file, which
 * joins two strings into one file, so the tail is never altered on its way to disk.
 */
#include "tools/zrnpack/container_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zrn::pack {
namespace {

// Lowest byte first on any host: 258 gives 02 01 and six zero bytes. The unsigned cast keeps the
// shifts well defined for a negative override, so -1 becomes eight FF bytes.
void put_i64(std::string& out, int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void put_u32(std::string& out, uint32_t u) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The length has to fit the single byte in front of the text, hence the limit of 255; an empty
// text is just a zero byte.
void put_short_text(std::string& out, const std::string& text) {
  if (text.size() > 255) throw std::invalid_argument("resource type or name longer than 255 bytes");
  out.push_back(static_cast<char>(text.size()));
  out += text;
}

// The mode given to open is cut by the umask and ignored for an existing file, so fchmod sets it
// again once the data is written.
void write_file(const std::string& path, const std::string& a, const std::string& b, mode_t mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
  for (const std::string* part : {&a, &b}) {
    size_t done = 0;
    // One write call may take only part of the data, so the loop continues from what was accepted.
    while (done < part->size()) {
      ssize_t n = ::write(fd, part->data() + done, part->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(fd);
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
      }
      done += static_cast<size_t>(n);
    }
  }
  ::fchmod(fd, mode);
  if (::close(fd) != 0) throw std::runtime_error("cannot write " + path);
}

void make_dir(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot create folder " + path + ": " + std::strerror(errno));
}

}  // namespace

std::string container_tail(const std::string& compiled_script, const ContainerOptions& options) {
  std::string out;
  if (!options.resources.empty()) {
    std::string entries;
    for (const ResourceEntry& r : options.resources) {
      put_short_text(entries, r.type);
      put_short_text(entries, r.name);
      put_u32(entries, static_cast<uint32_t>(r.data.size()));
      entries += r.data;
    }
    out += entries;
    // The length counts the entries alone, not itself or the magic. Type "A", name "B" and 3 data
    // bytes give 2 + 2 + 4 + 3 = 11.
    put_i64(out, options.resource_length.value_or(static_cast<int64_t>(entries.size())));
    out += options.resource_magic;
  }
  out += compiled_script;
  if (options.trailer) {
    put_i64(out, options.script_length.value_or(static_cast<int64_t>(compiled_script.size())));
    out += options.script_magic;
  }
  return out;
}

void write_appended_application(const std::string& path, const std::string& runtime_image,
                                const std::string& tail) {
  write_file(path, runtime_image, tail, 0755);
}

void write_bundle_application(const std::string& app, const std::string& runtime_image,
                              const std::string& tail, bool has_resources) {
  make_dir(app);
  make_dir(app + "/Contents");
  make_dir(app + "/Contents/MacOS");
  make_dir(app + "/Contents/Resources");
  write_file(app + "/Contents/MacOS/zrnrun", runtime_image, std::string(), 0755);
  // has_resources must agree with the options that produced the tail, since it alone decides on
  // the leading byte.
  write_file(app + "/Contents/Resources/script.zrn7", has_resources ? std::string() : std::string(1, '\0'),
             tail, 0644);
}

}  // namespace zrn::pack
