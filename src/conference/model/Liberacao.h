#pragma once

#include "conference/model/Outcome.h"
#include "db/Dataset.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace model
{

// The release of a truck's orders for conference: the orders listed under IN-clause key 2 with
// the NF-e access key typed for each, and the rules of releasing them with the vehicle plate and
// the driver — one release row per order, all tied to the conference id the opener gives.
class Liberacao
{
    // Its texts are the release screen's own in the translation files.
    Q_DECLARE_TR_FUNCTIONS(TF_ConferenciaFisicaRedespachoLiberar)

public:
    // Works on `connection`, which must outlive it; nothing is read before abre().
    explicit Liberacao(db::Connection &connection);
    Liberacao(const Liberacao &) = delete;
    Liberacao &operator=(const Liberacao &) = delete;

    // Lists the orders under IN-clause key 2, with the keys already released under
    // `idConferencia`; `situacao` is the purchase situation code the orders were listed in.
    void abre(double idConferencia, const QString &situacao);

    db::Dataset &ordens() { return m_ordens; }
    double idConferencia() const { return m_idConferencia; }
    QString situacao() const { return m_situacao; }

    // The user is asked before anything is released.
    static Outcome confirmacao();
    // A key as the release checks it: length and check digit only. A blank key passes here (the
    // release asks for it); a failing one is an error on CHAVE_ACESSO_NFE.
    static Outcome validaChave(const QString &chave);
    // Plate, driver and every order's key are needed; a refusal names the first one missing, in
    // that order (PLACA_VEICULO, NOME_MOTORISTA, CHAVE_ACESSO_NFE).
    static Outcome verificaCampos(const QString &placa, const QString &motorista, const QStringList &chaves);
    // The warning for orders not released because their situation was not "Aguardando Chegada"
    // (one a line), and for orders another user released while the screen was open.
    static QString mensagemNaoLiberadas(const QStringList &ordens);
    static QString mensagemLiberadasPorOutroUsuario(const QStringList &ordens);

    // A key typed in the current row: a pending edit is posted, then the row's key is checked.
    Outcome chaveDigitada();

    // What "&Liberar" did.
    struct Resultado {
        Outcome outcome;   // what the user is told
        int linha = -1;    // the row of the key refused (the list's cursor is on it), or -1
        bool fechaTela = false;
    };
    // Releases the listed orders with `placa` (as typed, mask blanks included) and `motorista`
    // (taken in upper case). In "Aguardando Chegada" every key is checked and then all rows are
    // written in one transaction, or none when an order was released meanwhile by another user;
    // in any other situation nothing is written and every order is named in a warning.
    Resultado libera(const QString &placa, const QString &motorista);

private:
    // Writes one release row per listed order, all or none; returns the orders (year/number)
    // another user released meanwhile, empty once written.
    QStringList gravaLiberacoes(const QString &placa, const QString &motorista);

    db::Connection &m_connection;
    db::Dataset m_ordens;
    double m_idConferencia = 0;
    QString m_situacao;
    QString m_ordemEmGravacao; // the order a release was writing when it last stopped
};

} // namespace model
