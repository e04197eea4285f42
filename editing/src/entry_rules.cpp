#include "rivlo/editing/entry_rules.h"
