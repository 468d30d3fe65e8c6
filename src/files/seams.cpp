// Steps of theme files not built yet record that they were called (none at present).
#include "app/tavix.h"
