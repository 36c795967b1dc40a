#pragma once

#include "db/Statement.h"

namespace catalogue {

// Every statement of every companion file.
db::Statements all();

} // namespace catalogue
