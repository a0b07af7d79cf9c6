#include "render/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace bl::gl {

namespace {

int keepMapped(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && info->dlpi_name[0] != '\0') {
        // Another reference that is never dropped, on a library that is never unloaded.
        (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

} // namespace

void keepLoadedLibrariesMapped() {
    dl_iterate_phdr(keepMapped, nullptr);
}

} // namespace bl::gl
