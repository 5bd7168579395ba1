#include "engine/backend/SystemLibraryPin.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
namespace {
int Pin(dl_phdr_info* info, std::size_t, void*) {
    // The handle is never closed, and RTLD_NODELETE keeps the library even past other closes.
    if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
}  // namespace
#endif

void SystemLibraryPin::PinLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(Pin, nullptr);
#endif
}

}  // namespace engine
