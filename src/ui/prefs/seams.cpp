// The preferences window is not built yet.
#include "app/tavix.h"

void Tavix::closeWindowPrefs() {
    wPrefs = false;
}
