// Placeholder until the difficult and marked question checks land.
#include "app/tavix.h"

bool Tavix::checkQdiff() {
    return false;
}
bool Tavix::checkQmarked() {
    return false;
}
