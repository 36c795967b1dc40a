#pragma once

#include "conference/model/Outcome.h"
#include "db/Dataset.h"

#include <QString>

namespace db {
class Connection;
}

namespace model
{

// The count of one redispatch order: its header and items, the redispatch situation it was
// listed in, and the rules of saving the counts, closing the count ('P' to 'F') and reopening
// it ('F' to 'P'). No quantity is refused: zero, empty and negative counts are stored as typed.
class ConferenciaRedespacho
{
public:
    // Works on `connection`, which must outlive it; nothing is read before abre().
    explicit ConferenciaRedespacho(db::Connection &connection);
    ConferenciaRedespacho(const ConferenciaRedespacho &) = delete;
    ConferenciaRedespacho &operator=(const ConferenciaRedespacho &) = delete;

    // Reads the order (year, number) as listed in redispatch situation `situacao`: its items,
    // then its header. Run again after a reopen.
    void abre(double anoOrdemCompra, double numeroOrdemCompra, const QString &situacao);

    db::Query &cabecalho() { return m_cabecalho; }
    db::Dataset &itens() { return m_itens; }
    double anoOrdemCompra() const { return m_ano; }
    double numeroOrdemCompra() const { return m_numero; }
    QString situacao() const { return m_situacao; }

    // Closing or reopening is allowed in 'P' and 'F' (and any code but 'A', 'R' and 'C').
    static bool podeConferir(const QString &situacao);
    // Counts are typed only while the count is open ('P'); in any other code the button reopens.
    static bool contagemAberta(const QString &situacao);
    bool podeConferir() const { return podeConferir(m_situacao); }
    bool contagemAberta() const { return contagemAberta(m_situacao); }

    // Saves the typed counts in one transaction (the caller's, when one is open: the change log
    // is then forgotten by the one that began it); on failure the list is left in edit with them.
    void gravaItens();
    // Writes the situation `alvo` ('F' with the closing user and the server's day, 'P' clearing
    // both).
    void gravaSituacao(const QString &alvo);

    // What "&Fechar" / "&Reabrir" did.
    struct Conferencia {
        QString situacao; // the situation written: 'F' closed, 'P' reopened
        bool fechaTela;   // closed: the screen goes; reopened: it stays with editable counts
        Outcome outcome = {}; // a refusal when nothing was written
    };
    // Saves the counts and writes the target situation together, or nothing; a reopened count
    // then holds 'P' (abre() reads it again).
    Conferencia conferir();
    // "&Sair": the counts typed, the row still in edit included, are saved; refused, with nothing
    // written, while another user's save holds the order.
    Outcome gravaAoSair();

private:
    // The list in edit again when it holds rows, so that the typed counts can be saved again.
    void mantemEdicao();
    Outcome ordemOcupada() const;

    db::Connection &m_connection;
    db::Query m_cabecalho;
    db::Dataset m_itens;
    double m_ano = 0;
    double m_numero = 0;
    QString m_situacao;
};

} // namespace model
