/*
 * Drives a separate workstation process from the tests and prepares the database rows it works on.
 * A Workstation launches the host on construction, and passo then trades one text command for one
 * line of JSON, refreshing the window name and messages as it goes. Destruction leaves the open
 * screens and expects a normal exit. WorkstationsTest empties and refills tables in SetUp, after
 * which its helpers add orders and the rows that hang on them.
 */
#include "Workstations.h"

#include "data/ChaveNFe.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

Workstation::Workstation(const QString &nome, const QProcessEnvironment &ambiente) : m_nome(nome)
{
    m_processo.setProcessEnvironment(ambiente);
    // Errors go straight to the test's own stderr, so stdout carries the answers that passo parses
    // as JSON.
    m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processo.start(QStringLiteral(CONFERENCIA_WORKSTATION_PATH),
                     {QStringLiteral(CONFERENCIA_MODULE_PATH), testsupport::conninfo(), QStringLiteral("7")});
    if (!m_processo.waitForStarted(30000))
        ADD_FAILURE() << nome.toStdString() << ": " << m_processo.errorString().toStdString();
}

// A process that has already stopped is left without checking its exit status or code.
Workstation::~Workstation()
{
    if (m_processo.state() != QProcess::Running)
        return;
    // The user leaves the screens still open before the host ends the module.
    for (int telas = 0; telas < 3 && !janela.isEmpty() && janela != u"F_ConferenciaFisicaRedespacho"; ++telas)
        passo(QStringLiteral("clica B_Sair"));
    // Written directly because passo would wait for an answer line, whereas here the end of the
    // process is the answer.
    m_processo.write("sai\n");
    if (!m_processo.waitForFinished(120000)) {
        ADD_FAILURE() << m_nome.toStdString() << " did not end";
        m_processo.kill();
        m_processo.waitForFinished(10000);
        return;
    }
    EXPECT_EQ(m_processo.exitStatus(), QProcess::NormalExit) << m_nome.toStdString();
    EXPECT_EQ(m_processo.exitCode(), 0) << m_nome.toStdString();
}

// A failed step is recorded without stopping the test. With no answer the result is a null value,
// ultimas is empty and janela keeps its previous value; with "ok" false, janela, the messages and
// "dados" are still taken from the answer.
QJsonValue Workstation::passo(const QString &linha)
{
    ultimas.clear();
    m_processo.write((linha + u'\n').toUtf8());
    // One read may deliver only part of a line, so waiting goes on until the newline arrives. The
    // two minutes apply to each wait, not to the whole answer.
    while (!m_processo.canReadLine()) {
        if (m_processo.state() != QProcess::Running || !m_processo.waitForReadyRead(120000)) {
            ADD_FAILURE() << m_nome.toStdString() << ": no answer to \"" << linha.toStdString() << '"';
            return {};
        }
    }
    // Text that is not a JSON object becomes an empty object, which clears janela and fails the
    // "ok" test below.
    const QJsonObject r = QJsonDocument::fromJson(m_processo.readLine()).object();
    janela = r.value(QStringLiteral("janela")).toString();
    for (const QJsonValue &m : r.value(QStringLiteral("mensagens")).toArray())
        ultimas << m.toString();
    // ultimas holds the messages of this step only, while mensagens accumulates them over the
    // steps.
    mensagens << ultimas;
    if (!r.value(QStringLiteral("ok")).toBool())
        ADD_FAILURE() << m_nome.toStdString() << ": \"" << linha.toStdString()
                      << "\": " << r.value(QStringLiteral("erro")).toString().toStdString();
    return r.value(QStringLiteral("dados"));
}

// Looks through the process's descriptors under Linux's /proc, whose links show resolved paths;
// hence the canonical form of caminho, which is empty if the file does not exist.
bool Workstation::temAberto(const QString &caminho) const
{
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(m_processo.processId()));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == alvo)
            return true;
    return false;
}

// Later lines are still sent after one fails, and the returned values are dropped.
void Workstation::passos(const QStringList &linhas)
{
    for (const QString &linha : linhas)
        passo(linha);
}

void WorkstationsTest::SetUp()
{
    // The truncated tables start empty, so their inserts need no conflict clause. The shared
    // lookup rows survive between tests and are kept if present, except that formato_serie is
    // forced to '990' even on an existing row.
    testsupport::exec(
        "TRUNCATE norax_mat.liberacao_confere_fisica, norax_mat.item_conferencia_fisica_oc,"
        " norax_mat.conferencia_fisica_oc, norax_mat.item_ordem_compra, norax_mat.ordem_compra,"
        " norax_mat.parametro_mat_conf_cega, norax.permissao_empresa_usuario CASCADE;"
        "INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorífico Sete')"
        " ON CONFLICT DO NOTHING;"
        "INSERT INTO norax.permissao_empresa_usuario VALUES (session_user, 7);"
        "INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (7, session_user, 1, 1);"
        "INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES"
        " (501, 'Embalagens Sul', '11222333000181') ON CONFLICT DO NOTHING;"
        "INSERT INTO norax_mat.unidade_medida VALUES ('UN', 'Unidade') ON CONFLICT DO NOTHING;"
        "INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material) VALUES"
        " (9001, 'CAIXA DE PAPELAO', 'UN', 'M'), (9002, 'FILME STRETCH', 'UN', 'M') ON CONFLICT DO NOTHING;"
        "INSERT INTO norax_fis.modelo_documento_efd (codigo, descricao, formato_serie) VALUES"
        " ('55', 'NF-e', '990') ON CONFLICT (codigo) DO UPDATE SET formato_serie = EXCLUDED.formato_serie");
}

// Needs the supplier and materials from SetUp. The order is approved, issued three days ago and
// expected today, with two items.
void WorkstationsTest::ordem(int numero)
{
    testsupport::exec(
        QString("INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa,"
                " codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega,"
                " redespacho)"
                " VALUES (%1, %2, 7, 501, norax.sysdate() - interval '3 day', 'S', norax.sysdate(), 'COMPRAS',"
                " date_trunc('day', norax.sysdate()), 0);"
                "INSERT INTO norax_mat.item_ordem_compra VALUES (%1, %2, 1, 9001, 10, 2.5), (%1, %2, 2, 9002, 5, 1)")
            .arg(Ano)
            .arg(numero));
}

// The database function creates the row and its result is returned as the id; a value that cannot
// be converted gives 0.
int WorkstationsTest::conferencia(int numero, const QString &situacao)
{
    return valor(QString("SELECT norax_mat.gera_conferencia_fisica_oc(%1, %2, 0, '%3', NULL)")
                     .arg(Ano)
                     .arg(numero)
                     .arg(situacao))
        .toInt();
}

void WorkstationsTest::liberacao(int numero, int idConferencia, int nota)
{
    testsupport::exec(QString("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                              " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo,"
                              " nome_motorista, chave_acesso_nfe, usuario_liberacao, data_liberacao)"
                              " VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), %1, %2, %3,"
                              " 'ABC1D23', 'JOAO', '%4', 'PORTARIA', norax.sysdate())")
                          .arg(Ano)
                          .arg(numero)
                          .arg(idConferencia)
                          .arg(chave(nota)));
}

// Builds an NF-e access key carrying the tax number of supplier 501 from SetUp. Note 123 becomes
// "000000123", so the body has 20 + 5 + 9 + 9 = 43 digits before the check digit. Padding never
// shortens, so a note above 999999999 would make the key too long.
QString WorkstationsTest::chave(int nota)
{
    const QString corpo = QStringLiteral("42250111222333000181") + QStringLiteral("55001") +
                          QString::number(nota).rightJustified(9, '0') + QStringLiteral("112345678");
    return corpo + Modulo11(corpo, 9, false);
}
