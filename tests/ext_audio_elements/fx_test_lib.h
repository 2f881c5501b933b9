// Test helpers: a private instance of the built extension library (each FxLib copies the file
// and loads the copy, so its module state starts fresh), message blocks, and PNG pixels read
// back with cairo.
#pragma once

#include <cairo.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

namespace zrn::fx::test {

using InitFn = const char* (*)(uintptr_t, void (*)(const char*), const char*, int32_t*, int32_t*);
using CommandFn = int32_t (*)(const char*);
using FuncFn = const char* (*)(const char*);
using StatFn = int32_t (*)();
using SceneFn = int32_t (*)(const char*, int32_t, int32_t, const char*);
using PngFn = int32_t (*)(int32_t, const char*, int32_t, int32_t, int32_t, const char*);

// A folder of its own below the system's temporary folder, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zrnfx-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    m_path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string file(const std::string& name) const { return m_path + "/" + name; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

class FxLib {
 public:
  FxLib() {
    const std::string copy = m_dir.file("zrn64fx70.so");
    std::filesystem::copy_file(ZRN_FX_LIBRARY, copy);
    m_handle = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) throw std::runtime_error(::dlerror());
    init = reinterpret_cast<InitFn>(::dlsym(m_handle, "Init"));
    command_proc = reinterpret_cast<CommandFn>(::dlsym(m_handle, "CommandProc"));
    func_proc = reinterpret_cast<FuncFn>(::dlsym(m_handle, "FuncProc"));
    stat_proc = reinterpret_cast<StatFn>(::dlsym(m_handle, "StatProc"));
    render_scene = reinterpret_cast<SceneFn>(::dlsym(m_handle, "FxRenderScene"));
    render_png = reinterpret_cast<PngFn>(::dlsym(m_handle, "FxRenderPng"));
  }
  ~FxLib() { ::dlclose(m_handle); }
  FxLib(const FxLib&) = delete;
  FxLib& operator=(const FxLib&) = delete;

  // Init with no event procedure; the name list it returns.
  std::string start() {
    int32_t mp = -1, bs = -1;
    return init(0, nullptr, nullptr, &mp, &bs);
  }
  // A block of texts, each followed by NUL, ending with one more NUL (as the host sends them).
  static std::string block(std::initializer_list<std::string> items) {
    std::string b;
    for (const std::string& item : items) {
      b += item;
      b += '\0';
    }
    b += '\0';
    return b;
  }
  int32_t dialog(std::initializer_list<std::string> items) {
    std::string b = "DIALOG";
    b += '\0';
    for (const std::string& item : items) {
      b += item;
      b += '\0';
    }
    b.append(5, '\0');  // the host's trailing empty items
    return command_proc(b.c_str());
  }
  // FuncProc's answer, with StatProc's status after it.
  std::string query(std::initializer_list<std::string> items, int32_t* status = nullptr) {
    const std::string b = block(items);
    std::string answer = func_proc(b.c_str());
    if (status != nullptr) *status = stat_proc();
    return answer;
  }

  InitFn init = nullptr;
  CommandFn command_proc = nullptr;
  FuncFn func_proc = nullptr;
  StatFn stat_proc = nullptr;
  SceneFn render_scene = nullptr;
  PngFn render_png = nullptr;

 private:
  ScratchDir m_dir;
  void* m_handle = nullptr;
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A PNG file's pixels.
class Png {
 public:
  explicit Png(const std::string& path)
      : m_image(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(m_image); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool ok() const { return cairo_surface_status(m_image) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(m_image); }
  int height() const { return cairo_image_surface_get_height(m_image); }
  Rgb at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(m_image) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(m_image);
    uint32_t px;
    std::memcpy(&px, row + 4 * static_cast<size_t>(x), 4);
    return {static_cast<int>((px >> 16) & 255), static_cast<int>((px >> 8) & 255),
            static_cast<int>(px & 255)};
  }

 private:
  cairo_surface_t* m_image;
};

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

}  // namespace zrn::fx::test
