// brisolane: the game on the desktop, in a window or headless.

#include "DesktopMain.h"
#include "app/HostEntry.h"

int main(int argc, char** argv) {
    return host::desktopMain(argc, argv, brisolaneHostEntry);
}
