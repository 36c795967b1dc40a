#pragma once

#include "db/Instrucao.h"

namespace catalogo {

// Every statement of every companion file.
db::Instrucoes todas();

} // namespace catalogo
