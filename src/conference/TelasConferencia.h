#pragma once

#include "conference/model/ListaConferencias.h"

#include <QString>

#include <functional>

namespace db {
class Query;
}

class TF_ConferenciaFisicaRedespacho;

// What the main screen's actions hand to the screens they open (the public fields those screens
// carry); its list model computes them. The screens also read the main screen's current list
// rows through the main-screen reference, which is the main screen that opened them while they
// are open; those rows do not move meanwhile.
using EntradaComprasDetalhe = model::EntradaComprasDetalhe;
using EntradaRedespachoDetalhe = model::EntradaRedespachoDetalhe;
using EntradaLiberar = model::EntradaLiberar;
using EntradaImprimeEtiqueta = model::EntradaImprimeEtiqueta;

// The screens the main screen's actions open, one function each. A function creates its screen,
// sets the inputs, shows it through ui::showModal and releases it when it closes (also when it
// fails). An action whose screen is not installed stops with an error before it changes
// anything; its screen's own code installs it (installTelasConferencia).
struct TelasConferencia {
    std::function<void(TF_ConferenciaFisicaRedespacho &, const EntradaComprasDetalhe &)> ComprasDetalhe;
    std::function<void(TF_ConferenciaFisicaRedespacho &, const EntradaRedespachoDetalhe &)> RedespachoDetalhe;
    std::function<void(TF_ConferenciaFisicaRedespacho &, const EntradaLiberar &)> Liberar;
    std::function<void(TF_ConferenciaFisicaRedespacho &, const EntradaImprimeEtiqueta &)> ImprimeEtiqueta;
    // The receipt of the conference whose keys the query's current row carries (CODIGO_EMPRESA,
    // ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, ID_CONFERENCIA_FISICA_OC).
    std::function<void(TF_ConferenciaFisicaRedespacho &, db::Query &)> Recibo;
};

// The module-wide set in use. It starts with the screens this build of the module has.
TelasConferencia &telasConferencia();

// Replaces the set (tests install stand-ins) and returns the previous one.
TelasConferencia installTelasConferencia(TelasConferencia telas);

// Thrown by an action whose screen is not installed: names the screen.
[[noreturn]] void telaIndisponivel(const char *classe);
