/*
 * Connects the main screen's actions to the screens they open through one module-wide table of
 * functions. The table is built on the first use of telasConferencia() and can be swapped as a
 * whole by installTelasConferencia(). The functions written here for the redispatch detail and
 * release screens create the screen, copy the inputs into it, show it modally and destroy it on
 * return.
 */
#include "conference/TelasConferencia.h"

#include "conference/ReciboConferencia.h"
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"
#include "data/TDataModule_Library.h"
#include "ui/framework/ModalShow.h"

#include <QCoreApplication>

#include <memory>
#include <stdexcept>

namespace {

// The detail, release, label and receipt screens are installed here as they join the module.
TelasConferencia telasDoModulo()
{
    TelasConferencia telas;
    telas.ComprasDetalhe = AbreComprasDetalhe;

    telas.RedespachoDetalhe = [](TF_ConferenciaFisicaRedespacho &principal,
                                 const EntradaRedespachoDetalhe &entrada) {
        // Released when the action ends, also by an error.
        auto tela = std::make_unique<TF_ConferenciaFisicaRedespachoDetalhe>(Data_Base());
        tela->ano_ordem_compra = entrada.ano_ordem_compra;
        tela->numero_ordem_compra = entrada.numero_ordem_compra;
        tela->situacao_fechamento_redespacho = entrada.situacao_fechamento_redespacho;
        // The captured reference outlasts the callback: the screen holding it is destroyed before
        // this function returns, while the main screen still exists.
        tela->AtualizaListaPrincipal = [&principal] { principal.B_LocalizaClick(); };
        ui::showModal(*tela);
    };

    telas.Liberar = [](TF_ConferenciaFisicaRedespacho &, const EntradaLiberar &entrada) {
        auto tela = std::make_unique<TF_ConferenciaFisicaRedespachoLiberar>(Data_Base());
        tela->id_Conferencia_OC = entrada.id_Conferencia_OC;
        tela->Redespacho = entrada.Redespacho;
        tela->situacao_OC = entrada.situacao_OC;
        tela->OrigemRecebParcial = entrada.OrigemRecebParcial;
        tela->situacao_fechamento_redespacho = entrada.situacao_fechamento_redespacho;
        ui::showModal(*tela);
    };

    // One receipt per main screen: its logo is read once for the screen's life.
    telas.Recibo = [](TF_ConferenciaFisicaRedespacho &principal, db::Query &query) {
        ReciboConferencia::DaTela(principal, Data_Base()).VisualizaRecibo(query);
    };

    return telas;
}

} // namespace

TelasConferencia &telasConferencia()
{
    // Built on the first call, so no static initialisation order is involved.
    static TelasConferencia telas = telasDoModulo();
    return telas;
}

TelasConferencia installTelasConferencia(TelasConferencia telas)
{
    // The old set is moved out before the new one takes its place. References obtained earlier
    // from telasConferencia() stay valid and see the new set.
    TelasConferencia anterior = std::move(telasConferencia());
    telasConferencia() = std::move(telas);
    return anterior;
}

void telaIndisponivel(const char *classe)
{
    throw std::runtime_error(
        QCoreApplication::translate("TelasConferencia", "A tela %1 não está disponível nesta versão do módulo.")
            .arg(QLatin1String(classe))
            .toStdString());
}
