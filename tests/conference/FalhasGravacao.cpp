/*
 * Runs an action once without faults, then once more for each statement and kind of fault, holding
 * the later runs to the marks of the first. percorre owns the marks and the action's own messages
 * and lends them by pointer to a Usuario built for each run. Usuario::faz knows a failure only by
 * a new message in Dialogos, so the recorder is cleared before a Usuario is made. The fault-free
 * run has to come first, since its marks decide which table states a failed gesture may leave.
 */
#include "FalhasGravacao.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace falhas {

using Kind = ui::Dialogs::Kind;

bool Dialogos::question(const QString &text)
{
    shown.append({Kind::Question, text});
    return true;
}

QStringList Dialogos::mensagens() const
{
    // Questions stay out of the list: they are recorded too, but a confirmation answered Yes is no
    // failure.
    QStringList r;
    for (const Shown &s : shown)
        if (s.kind == Kind::Warning || s.kind == Kind::Error || s.kind == Kind::StandardMessage)
            r << s.text;
    return r;
}

// In the language the module speaks now.
QString textoConexaoPerdida()
{
    // The context and the source text are the lookup key of the translation, so both must match
    // the module's literals exactly; with no translation found, Qt returns the source text itself.
    return QCoreApplication::translate("db::Connection",
                                       "A conexão com o banco de dados foi perdida e a operação não "
                                       "foi concluída. Tente novamente.");
}

QString textoConflito()
{
    return QCoreApplication::translate("db::Connection",
                                       "A operação foi interrompida por um conflito com outra operação "
                                       "simultânea e não foi concluída. Tente novamente.");
}

// m_vistas is initialised through contadas(), which reads m_dialogos and m_proprias, so those two
// must stay declared before it in the class.
Usuario::Usuario(Dialogos &dialogos, const Acao &acao, Marcos *registro, const Marcos *referencia,
                 QStringList *proprias)
    : m_dialogos(dialogos), m_acao(acao), m_registro(registro), m_referencia(referencia),
      m_proprias(proprias), m_vistas(contadas().size())
{
}

QStringList Usuario::contadas() const
{
    QStringList r;
    for (const QString &m : m_dialogos.mensagens())
        if (!m_proprias->contains(m))
            r << m;
    return r;
}

bool Usuario::falhouAoAbrir() const { return contadas().size() > m_vistas; }

// With the marks <A, <B, >B, >A, permitidos("A") gives the states at <A, >B and >A. The first pair
// of marks with the name is used, so gesture names must differ within an action.
QStringList Usuario::permitidos(const QString &gesto) const
{
    // The state before the gesture, after it, and after each gesture done within it (a gesture
    // that opens a screen holds the gestures done in that screen).
    QStringList r;
    bool dentro = false;
    for (const auto &[marco, estado] : *m_referencia) {
        if (marco == u'<' + gesto) {
            dentro = true;
            r << estado;
        } else if (dentro && marco.startsWith(u'>')) {
            r << estado;
            if (marco == u'>' + gesto)
                return r;
        }
    }
    ADD_FAILURE() << "the fault-free run has no gesture \"" << gesto.toStdString() << "\"";
    return r;
}

void Usuario::faz(const QString &gesto, const std::function<void()> &acao,
                  const std::function<void()> &tela)
{
    // Once the final state is reached by a failed gesture, repeating or continuing would write on
    // top of it, so later gestures do nothing.
    if (m_concluida)
        return;
    if (m_registro)
        m_registro->push_back({u'<' + gesto, m_acao.estado()});
    EXPECT_EQ(contadas().size(), m_vistas)
        << "a message came between gestures, before " << gesto.toStdString() << ": "
        << contadas().mid(m_vistas).join(QStringLiteral(" | ")).toStdString();
    m_vistas = contadas().size();
    acao();
    if (m_registro && m_acao.mostraMensagens)
        *m_proprias << contadas().mid(m_vistas);
    // A nested gesture moves m_vistas past the messages it dealt with, so the outer one sees only
    // those nobody took. Two failures are tolerated, each followed by another try; the third ends
    // the loop.
    for (int vez = 1; contadas().size() > m_vistas; ++vez) {
        const QStringList novas = contadas().mid(m_vistas);
        m_vistas = contadas().size();
        if (m_registro) {
            ADD_FAILURE() << gesto.toStdString() << ", without faults, showed: "
                          << novas.join(QStringLiteral(" | ")).toStdString();
            break;
        }
        ++falhas;
        lidas << novas;
        bool clara = false;
        for (const QString &m : novas)
            clara = clara || m.contains(textoConexaoPerdida()) || m.contains(textoConflito());
        EXPECT_TRUE(clara) << gesto.toStdString() << ": the user read "
                           << novas.join(QStringLiteral(" | ")).toStdString();

        const QString agora = m_acao.estado();
        // The first entry is the state before the gesture, the last the state after it. Where both
        // are equal the text cannot tell whether the gesture finished, so it is done again.
        const QStringList aceitos = permitidos(gesto);
        EXPECT_TRUE(aceitos.contains(agora))
            << gesto.toStdString() << " left the tables half-written:\n  " << agora.toStdString()
            << "\nexpected one of:\n  " << aceitos.join(QStringLiteral("\n  ")).toStdString();
        // The screen is checked before the retry, which may type over or close it.
        if (tela)
            tela();
        if (vez > 2) {
            ADD_FAILURE() << gesto.toStdString() << " failed again when done again";
            break;
        }
        // A gesture whose writes were all stored before the failure is not done again.
        if (aceitos.size() > 1 && agora == aceitos.last() && agora != aceitos.first()) {
            m_concluida = agora == m_referencia->back().second;
            break;
        }
        acao();
    }
    if (m_registro)
        m_registro->push_back({u'>' + gesto, m_acao.estado()});
}

namespace {

const char *nomeDoTipo(db::FaultInjection::Kind tipo)
{
    switch (tipo) {
    case db::FaultInjection::Kind::LostConnection: return "lost connection";
    case db::FaultInjection::Kind::SerializationFailure: return "serialization failure";
    case db::FaultInjection::Kind::None: break;
    }
    return "none";
}

// Disarms the faults however the run ends.
struct Armadas {
    // The connection is given the address of `f`, so the faults must be declared before the guard
    // and outlive it.
    explicit Armadas(db::FaultInjection &f) { db::Connection::injectFaults(&f); }
    ~Armadas() { db::Connection::injectFaults(nullptr); }
    Armadas(const Armadas &) = delete;
    Armadas &operator=(const Armadas &) = delete;
};

} // namespace

Figuras percorre(const Acao &acao, const db::Connection *conexao, Dialogos &dialogos)
{
    using Tipo = db::FaultInjection::Kind;
    Figuras figuras;
    Marcos marcos;
    QStringList proprias;
    QString depois;
    {
        SCOPED_TRACE(acao.nome.toStdString() + ", without faults");
        acao.prepara();
        dialogos.clear();
        db::FaultInjection contagem(Tipo::None, 0, conexao);
        {
            const Armadas armadas(contagem);
            Usuario usuario(dialogos, acao, &marcos, nullptr, &proprias);
            acao.faz(usuario);
        }
        // Read after the guard is gone; the states taken below are then outside the count.
        figuras.comandos = contagem.statements();
        depois = acao.estado();
        marcos.push_back({QStringLiteral("fim"), depois});
        acao.encerra();
    }
    EXPECT_GT(figuras.comandos, 0) << acao.nome.toStdString();
    // If no gesture was done, "fim" is the only mark and this fails too.
    EXPECT_NE(marcos.front().second.toStdString(), depois.toStdString())
        << acao.nome.toStdString() << " stores nothing";
    // Without a good reference the fault runs would only repeat the same failure.
    if (::testing::Test::HasFailure())
        return figuras;

    for (int k = 1; k <= figuras.comandos; ++k) {
        for (Tipo tipo : {Tipo::LostConnection, Tipo::SerializationFailure}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 at statement %3 of %4")
                             .arg(acao.nome, QLatin1String(nomeDoTipo(tipo)))
                             .arg(k)
                             .arg(figuras.comandos)
                             .toStdString());
            acao.prepara();
            EXPECT_EQ(acao.estado().toStdString(), marcos.front().second.toStdString());
            dialogos.clear();
            db::FaultInjection falha(tipo, k, conexao);
            // Declared outside the armed block, so its count of failures can be read after the
            // faults are disarmed.
            Usuario usuario(dialogos, acao, nullptr, &marcos, &proprias);
            {
                const Armadas armadas(falha);
                acao.faz(usuario);
            }
            ++figuras.tentativas;
            figuras.falhas += usuario.falhas;
            EXPECT_TRUE(falha.fired());
            EXPECT_GT(usuario.falhas, 0) << "the fault reached the user as no message";
            EXPECT_EQ(acao.estado().toStdString(), depois.toStdString())
                << "done again, the action stores it; the user read: "
                << dialogos.texts().join(QStringLiteral(" | ")).toStdString();
            acao.encerra();
            // Failed EXPECTs let the remaining statements run; a fatal failure, such as a row that
            // is not listed, stops here after encerra has cleaned up.
            if (::testing::Test::HasFatalFailure())
                return figuras;
        }
    }
    return figuras;
}

} // namespace falhas
