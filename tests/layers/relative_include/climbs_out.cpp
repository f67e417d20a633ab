// A file the relative-include check must refuse: it reaches a header of another folder
// past its library's include paths.
#include "../model/site_map.h"
