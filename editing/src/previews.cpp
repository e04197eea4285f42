#include "rivlo/editing/previews.h"
