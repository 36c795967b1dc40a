#include "conference/TelasConferencia.h"

#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"

#include <stdexcept>

namespace {

// The detail, release, label and receipt screens are installed here as they join the module.
TelasConferencia telasDoModulo()
{
    TelasConferencia telas;
    telas.ComprasDetalhe = AbreComprasDetalhe;
    return telas;
}

} // namespace

TelasConferencia &telasConferencia()
{
    static TelasConferencia telas = telasDoModulo();
    return telas;
}

TelasConferencia installTelasConferencia(TelasConferencia telas)
{
    TelasConferencia anterior = std::move(telasConferencia());
    telasConferencia() = std::move(telas);
    return anterior;
}

void telaIndisponivel(const char *classe)
{
    throw std::runtime_error(std::string("A tela ") + classe +
                             " não está disponível nesta versão do módulo.");
}
