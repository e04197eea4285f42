#include "rivlo/editing/commands.h"
