#pragma once

// The shared database routines as the label job calls them: always on the job's own connection.
#include "data/RotinasBanco.h"
