#pragma once

#include "conference/model/ConferenciaRedespacho.h"
#include "db/Dataset.h"
#include "ui/framework/TF_Single_Form5.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QToolButton;

namespace db {
class Connection;
class DatasetModel;
} // namespace db
namespace ui {
class BandedGrid;
}

// "Detalhes Conferência Física de Suprimentos": the count of one redispatch order. The user types
// the counted quantity of each item and closes the count ("&Fechar", 'P' to 'F') or reopens it
// ("&Reabrir", 'F' to 'P'). The rules are the count's (model::ConferenciaRedespacho); the screen
// draws it.
class TF_ConferenciaFisicaRedespachoDetalhe : public ui::TF_Single_Form5 {
    Q_OBJECT
    // First: the datasets below are its own.
    model::ConferenciaRedespacho m_conferencia;

public:
    explicit TF_ConferenciaFisicaRedespachoDetalhe(db::Connection &connection,
                                                   QWidget *parent = nullptr);
    ~TF_ConferenciaFisicaRedespachoDetalhe() override;

    // Set by the opener before showing.
    double ano_ordem_compra = 0;
    double numero_ordem_compra = 0;
    QString situacao_fechamento_redespacho; // the listed code; 'P' after a reopen
    // Refreshes the main screen's current list; run after every close or reopen.
    std::function<void()> AtualizaListaPrincipal;

    QToolButton *B_Conferir;
    QLabel *lblDestino;
    QLabel *lblFornecedor;
    QLabel *lblEmissao;
    QLabel *lblPrevisaoEntrega;
    QGroupBox *grpOrdemCompra;
    QLabel *lblDocumento;
    QLabel *lblSituacao;
    ui::BandedGrid *Grid_ItensOrdemCompra;
    db::DatasetModel *View_ItensOrdemCompra;
    db::Query &Q_CabecalhoDetalhes;  // the count's header
    db::Dataset &Q_ItemOrdemCompra;  // the count's items

    void B_ConferirClick();
    // Saves the typed counts in one transaction (the caller's, when one is open); on failure the
    // list is left in edit.
    void GravaItens();
    // Closes ("F") or reopens ("P") the order's redispatch count.
    void GravaSituacao(const QString &alvo);
    // Colours of the quantity column: editable (clInfoBk) and read-only (13160660).
    static QColor corEditavel();
    static QColor corSomenteLeitura();

    // "&Sair" (and Esc, and the window's close): the typed counts are saved first; when that
    // fails the screen stays open with them.
    void reject() override;

protected:
    void FormShow() override;
    void traduzir() override;

private:
    void AbreTela();
    void MostraCabecalho();

    bool m_reabrir = false; // B_Conferir reopens the count ("&Reabrir") instead of closing it
    QLabel *m_lblTituloDestino;
    QLabel *m_lblTituloFornecedor;
    QLabel *m_lblTituloEmissao;
    QLabel *m_lblTituloPrevisaoEntrega;
    QLabel *m_lblTituloDocumento;
    QLabel *m_lblTituloSituacao;
};
