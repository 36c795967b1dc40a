// Each statement of the catalogue, prepared and described by the server as the module would send
// it: a typo on a path no other test takes fails here, naming the statement.
#include "Catalogo.h"

#include "db/Connection.h"
#include "db/Param.h"
#include "db/SqlScanner.h"
#include "db/StoredProc.h"
#include "db/ValueText.h"

#include "TestDatabase.h"

#include <QHash>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace {

using ConexaoPg = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using ResultadoPg = std::unique_ptr<PGresult, decltype(&PQclear)>; // owns the result

// The OID the database layer sends a parameter of this type with (0: untyped, as strings go).
unsigned int oidDoTipo(db::FieldType tipo)
{
    // Asks db::Param itself instead of keeping a second table of OIDs here, so the test follows
    // the database layer when a type's OID changes. A null will do, as only the type matters.
    db::Param p;
    p.setNull(tipo);
    return p.wireType();
}

// A libpq connection of its own, on which statements are prepared and described but not executed.
// The constructor throws when the connection fails, and PQfinish still runs then because m_conexao
// is already built.
class Preparacao {
public:
    Preparacao() : m_conexao(PQconnectdb(testsupport::conninfo().toUtf8().constData()), &PQfinish)
    {
        if (PQstatus(m_conexao.get()) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_conexao.get()));
    }

    // Prepares and describes `texto` ("$n" parameters); the server's message, empty when it took
    // the statement. `campos` gets the result's columns as a query names and types them.
    QString prepara(const QString &texto, const std::vector<unsigned int> &tipos,
                    QHash<QString, db::FieldType> *campos = nullptr)
    {
        // The empty name is the unnamed statement, which each new prepare replaces, so one object
        // can take several texts in turn. A type of 0, or one left out of the list, is inferred by
        // the server.
        ResultadoPg r(PQprepare(m_conexao.get(), "", texto.toUtf8().constData(), int(tipos.size()),
                                tipos.data()),
                      &PQclear);
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            return QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed();
        ResultadoPg d(PQdescribePrepared(m_conexao.get(), ""), &PQclear);
        if (PQresultStatus(d.get()) != PGRES_COMMAND_OK)
            return QString::fromUtf8(PQresultErrorMessage(d.get())).trimmed();
        if (campos) {
            // The keys are stored in upper case, so look-ups must use upper case. When two columns
            // share a name, the later one's type stays.
            for (int i = 0; i < PQnfields(d.get()); ++i)
                campos->insert(QString::fromUtf8(PQfname(d.get(), i)).toUpper(),
                               db::valuetext::typeOfOid(PQftype(d.get(), i)));
        }
        return {};
    }

private:
    ConexaoPg m_conexao;
};

// Compares names without regard to case and takes the first match. A parameter the entry does not
// list gets Unknown instead of an error.
db::FieldType tipoDe(const db::Instrucao &instrucao, const QString &nome)
{
    for (const auto &[parametro, tipo] : instrucao.tipos) {
        if (parametro.compare(nome, Qt::CaseInsensitive) == 0)
            return tipo;
    }
    return db::FieldType::Unknown;
}

// The parameters' OIDs in the order of the scanned text, from the types the entry gives.
std::vector<unsigned int> tiposDe(const db::Instrucao &instrucao, const QStringList &nomes)
{
    std::vector<unsigned int> tipos;
    for (const QString &nome : nomes)
        tipos.push_back(oidDoTipo(tipoDe(instrucao, nome)));
    return tipos;
}

// Finds the dataset's select by its exact text, not by its name, so a single changed space gives
// null. The list is static so that the returned pointer stays valid after the call.
const db::Instrucao *selecaoDe(const db::Instrucao &instrucao)
{
    static const db::Instrucoes todas = catalogo::todas();
    for (const db::Instrucao &outra : todas) {
        if (outra.tipo == db::Instrucao::Tipo::Consulta && outra.texto == instrucao.selecaoDoConjunto)
            return &outra;
    }
    return nullptr;
}

class Instrucoes : public ::testing::TestWithParam<db::Instrucao> {};

TEST_P(Instrucoes, ServerPreparesItAsTheModuleSendsIt)
{
    const db::Instrucao &instrucao = GetParam();
    Preparacao servidor;
    QString texto;
    std::vector<unsigned int> tipos;
    // Each case only works out the text with "$n" parameters and their types; the statement under
    // test is prepared once, after the switch.
    switch (instrucao.tipo) {
    case db::Instrucao::Tipo::Procedimento: {
        db::Connection banco;
        banco.open(testsupport::conninfo());
        db::StoredProc sp(banco, instrucao.texto);
        try {
            // The call is built by StoredProc from the procedure's name. Its exception is caught
            // so that the failure names the entry.
            texto = sp.callText();
        } catch (const std::exception &e) {
            FAIL() << instrucao.nome.toStdString() << ": " << e.what();
        }
        // One untyped parameter for each "$" in the call: a text with $1 and $2 gets two zeros.
        tipos.assign(size_t(texto.count(QStringLiteral("$"))), 0u);
        break;
    }
    case db::Instrucao::Tipo::Libpq:
        // This text already has its "$n" parameters, and tipos stays empty, so the server infers
        // the types.
        texto = instrucao.texto;
        break;
    case db::Instrucao::Tipo::Consulta: {
        const auto lida = db::sqlscanner::scan(instrucao.texto);
        texto = lida.text;
        if (instrucao.selecaoDoConjunto.isEmpty()) {
            tipos = tiposDe(instrucao, lida.names);
            break;
        }
        // A cached-update statement: ":X" and ":OLD_X" take the type of the dataset's field X.
        const db::Instrucao *selecao = selecaoDe(instrucao);
        ASSERT_NE(selecao, nullptr) << instrucao.nome.toStdString()
                                    << ": the dataset's select is not in the catalogue";
        const auto lidaSelecao = db::sqlscanner::scan(selecao->texto);
        QHash<QString, db::FieldType> campos;
        // Describing the select fills campos, from which the parameters below take their types. It
        // has to succeed first, or every name would be reported as unknown.
        const QString erro = servidor.prepara(lidaSelecao.text, tiposDe(*selecao, lidaSelecao.names), &campos);
        ASSERT_TRUE(erro.isEmpty()) << selecao->nome.toStdString() << ": " << erro.toStdString();
        for (const QString &nome : lida.names) {
            QString campo = nome.toUpper();
            // The prefix is dropped only when no field has the full name: :OLD_CODIGO becomes
            // CODIGO, but a field really called OLD_CODIGO keeps its own type.
            if (!campos.contains(campo) && campo.startsWith(QLatin1String("OLD_")))
                campo = campo.mid(4);
            ASSERT_TRUE(campos.contains(campo))
                << instrucao.nome.toStdString() << ": parameter :" << nome.toStdString()
                << " names no field of the dataset";
            const db::FieldType tipo = campos.value(campo);
            tipos.push_back(oidDoTipo(tipo == db::FieldType::Memo ? db::FieldType::String : tipo));
        }
        break;
    }
    }
    const QString erro = servidor.prepara(texto, tipos);
    EXPECT_TRUE(erro.isEmpty()) << instrucao.nome.toStdString() << ": " << erro.toStdString()
                                << "\n" << texto.toStdString();
}

std::string nomeDoCaso(const ::testing::TestParamInfo<db::Instrucao> &info)
{
    std::string nome;
    // GoogleTest takes only ASCII letters, digits and underscores in a test name, and
    // isLetterOrNumber alone would let accented letters through. "Seção.1" becomes "Se__o_1".
    for (const QChar c : info.param.nome)
        nome += c.isLetterOrNumber() && c.unicode() < 128 ? char(c.unicode()) : '_';
    return nome;
}

// The catalogue is read when the tests are registered, before any of them runs, and each entry
// becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(Catalogo, Instrucoes, ::testing::ValuesIn(catalogo::todas()), nomeDoCaso);

TEST(CatalogoInstrucoes, NamesAreUniqueAndTextsPresent)
{
    QHash<QString, int> vistos;
    for (const db::Instrucao &i : catalogo::todas()) {
        EXPECT_FALSE(i.texto.trimmed().isEmpty()) << i.nome.toStdString();
        // The first look-up creates a count of 0 and the increment comes after the comparison, so
        // the first use of a name passes and the second, seeing 1, fails.
        EXPECT_EQ(vistos[i.nome]++, 0) << "repeated name " << i.nome.toStdString();
    }
}

} // namespace
