#pragma once

#include "ScriptedDialogs.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// Database faults injected into a user's actions, one statement and one kind at a time: a table
// of actions, each first done without faults (its statements counted, the state of the tables
// it writes taken before and after every gesture), then once for every statement it sends and
// each kind of fault (a lost server, a serialization failure). At each failure the user must have
// read a clear message, the tables must hold all of the failed gesture or none of it, and what
// the user typed must still be on the screen; the user then does the gesture again, and in the
// end the tables must hold what the fault-free run stored.
namespace falhas {

// The messages a user reads, recorded; every question is answered Yes, as a user going on with
// the action does, also when it is asked again.
class Dialogos : public uitest::ScriptedDialogs {
public:
    bool question(const QString &text) override;
    // The warnings, errors and standard messages shown so far, in order: what tells a user that
    // something did not go as asked.
    QStringList mensagens() const;
};

// The two faults as the user reads them, in the module's language.
QString textoConexaoPerdida();
QString textoConflito();

class Usuario;

// One action of the table.
struct Acao {
    QString nome;
    std::function<void()> prepara;   // rows and screens up to where the action starts
    std::function<QString()> estado; // the tables the action writes, as text, without
                                     // generated keys or clocks
    std::function<void(Usuario &)> faz;
    std::function<void()> encerra; // closes what prepara opened
    // The action shows messages of its own without faults (a label that cannot print says so):
    // those of the fault-free run are not failures.
    bool mostraMensagens = false;
};

// The state of the tables at the start ("<gesto") and the end (">gesto") of each gesture of the
// fault-free run, in the order they were taken.
using Marcos = std::vector<std::pair<QString, QString>>;

// A user doing an action: every gesture that may reach the database goes through faz.
class Usuario {
public:
    // Records the fault-free run's marks in `registro` (and the action's own messages in
    // `proprias`), or checks each failure against them.
    Usuario(Dialogos &dialogos, const Acao &acao, Marcos *registro, const Marcos *referencia,
            QStringList *proprias);

    // A gesture of the user. When it ends in a message, the message must be a clear one, the
    // tables must hold all or nothing of the gesture, and `tela` (when given) checks that the
    // screen still shows what the user typed; then the user does the gesture again, unless it
    // was stored in full.
    void faz(const QString &gesto, const std::function<void()> &acao,
             const std::function<void()> &tela = {});
    // A screen that just opened met a failure (a message came as it opened): the user leaves
    // it and its opener's gesture takes the failure.
    bool falhouAoAbrir() const;
    // The action was stored in full (the rest of it is left undone).
    bool concluida() const { return m_concluida; }

    int falhas = 0; // failures the user met
    QStringList lidas; // the messages of those failures

private:
    QStringList permitidos(const QString &gesto) const;
    QStringList contadas() const; // the messages shown, less the action's own

    Dialogos &m_dialogos;
    const Acao &m_acao;
    Marcos *m_registro;
    const Marcos *m_referencia;
    QStringList *m_proprias;
    qsizetype m_vistas = 0; // messages already dealt with
    bool m_concluida = false;
};

// What a table row did.
struct Figuras {
    int comandos = 0;   // statements of the fault-free run
    int tentativas = 0; // runs with a fault
    int falhas = 0;     // failures the user met in them
};

// Runs the action without faults, counting the statements sent through `conexao` (every
// connection's when null), then once for each of them and each kind of fault.
Figuras percorre(const Acao &acao, const db::Connection *conexao, Dialogos &dialogos);

} // namespace falhas
