// PNG output: cairo encodes into memory (its status checked), then the bytes go to a new file
// beside the target that is renamed over it, so a failed write never leaves half a picture.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "ext-audio-elements/draw/fx_surface.h"

namespace zrn::fx {

namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A fresh file next to `path`; -1 when none can be made there.
int create_sibling(const std::string& path, std::string& temp) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool write_file_whole(const std::string& path, const std::string& bytes) {
  std::string temp;
  const int fd = create_sibling(path, temp);
  if (fd < 0) return false;
  const bool written = write_all(fd, bytes);
  const bool closed = ::close(fd) == 0;
  if (written && closed && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

}  // namespace

int32_t FxSurfaceWritePng(TFxSurface* surface, const char* path) {
  if (surface == nullptr || path == nullptr || *path == '\0') return 1;
  cairo_surface_flush(surface->image);
  std::string png;
  png.reserve(1 << 16);
  if (cairo_surface_write_to_png_stream(surface->image, append_bytes, &png) !=
      CAIRO_STATUS_SUCCESS) {
    return 1;
  }
  return write_file_whole(path, png) ? 0 : 1;
}

}  // namespace zrn::fx
