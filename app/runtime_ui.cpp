#include "app/runtime_ui.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/dialog_services.h"
#include "engine/interp/handler_table.h"
#include "engine/run/run_state.h"
#include "support/gui/ui_module.h"

// The module's image, placed in this file by the build (embedded_ui_module.cpp).
extern "C" const unsigned char zrn_ui_image_begin[];
extern "C" const unsigned char zrn_ui_image_end[];

namespace zrn {
namespace {

void report_load_failure(const char* what) {
  std::fprintf(stderr, "zrnrun: the user interface cannot start: %s\n", what);
  std::fflush(stderr);
}

// A write may take fewer bytes than asked, so the rest is offered again from where it stopped; a
// negative result gives up. Size 0 succeeds without writing.
bool write_all(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Loaded from an anonymous in-memory file: nothing is written beside the program or to disk.
const UiModule* load_embedded_module() {
  const int fd = ::memfd_create("zrnrun-ui", MFD_CLOEXEC);
  if (fd < 0) {
    report_load_failure("no in-memory file");
    return nullptr;
  }
  void* handle = nullptr;
  if (write_all(fd, zrn_ui_image_begin, static_cast<size_t>(zrn_ui_image_end - zrn_ui_image_begin))) {
    // dlopen takes a path, so descriptor 5, say, is named /proc/self/fd/5; it must stay open until
    // dlopen returns.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) report_load_failure(::dlerror());
  } else {
    report_load_failure("the module could not be written");
  }
  ::close(fd);  // the mapping keeps what the loader needs
  if (!handle) return nullptr;
  using Entry = const UiModule* (*)();
  // The handle stays open after success, because the returned table and the functions it points to
  // live in the module.
  auto entry = reinterpret_cast<Entry>(::dlsym(handle, "zrn_ui_module_entry"));
  if (!entry) {
    report_load_failure("the module has no entry point");
    return nullptr;
  }
  return entry();
}

// The stand-ins load the module, whose dialog code installs the real handlers in their place.
bool dialog_code_loaded() {
  const UiModule* ui = ui_module();
  return ui != nullptr && ui->install_dialogs != nullptr;
}

class DialogsOnFirstUse : public DialogServices {
 public:
  void CMDDIALOG(Level& lv) override {
    if (dialog_code_loaded() && &dialog_services() != this) {
      dialog_services().CMDDIALOG(lv);
      return;
    }
    DialogServices::CMDDIALOG(lv);  // no dialog can exist
  }
};

void bitmap_command_on_first_use(Level& lv);
void bitmap_function_on_first_use(Level& lv, std::string& result);

constexpr char kBitmapCommand = '1';
constexpr uint8_t kBitmapFunction = 55;

void bitmap_command_on_first_use(Level& lv) {
  if (dialog_code_loaded()) {
    const CommandHandler real = command_handler(kBitmapCommand);
    if (real && real != &bitmap_command_on_first_use) return real(lv);
  }
  ERRNO = 22;
}

void bitmap_function_on_first_use(Level& lv, std::string& result) {
  if (dialog_code_loaded()) {
    const FunctionHandler real = function_handler(kBitmapFunction);
    if (real && real != &bitmap_function_on_first_use) return real(lv, result);
  }
  ERRNO = 22;
}

constexpr CommandEntry kCommands[] = {{kBitmapCommand, bitmap_command_on_first_use}};
constexpr FunctionEntry kFunctions[] = {{kBitmapFunction, bitmap_function_on_first_use}};

}  // namespace

// The dialog object is static because only its address is handed over and it is used long after
// this returns.
void install_runtime_ui() {
  static DialogsOnFirstUse dialogs;
  static const HandlerGroup stand_ins{"dialogs on first use", kCommands, kFunctions};
  set_ui_module_loader(&load_embedded_module);
  set_dialog_services(&dialogs);
  install_group(stand_ins);
}

}  // namespace zrn
