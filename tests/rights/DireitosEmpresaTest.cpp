// Two warehouse users, each with the right to one company, work through the module's models and
// statements on sessions of their own logins (under SET ROLE NORAX_USER, as the module runs): the
// user of company 1 can neither list, confer, count, release, undo nor label an order of company
// 7, nor give itself the right; the same actions on company 1 work. The server refuses them, so
// no statement a user could send does better than the module.
#include "CountSummary.h"
#include "GTestPrinters.h"
#include "SeedWorld.h"
#include "TestDatabase.h"

#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberarSql.h"
#include "conference/TF_ConferenciaFisicaRedespachoSql.h"
#include "conference/model/ConferenciaCompra.h"
#include "conference/model/Liberacao.h"
#include "conference/model/ListaConferencias.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/RotinasBanco.h"
#include "data/TDataModule_Library.h"
#include "data/TDataModule_LibrarySql.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

namespace Sit = SituacaoConferencia;

const QString SemPermissao = QStringLiteral("sem permissão para a Empresa 7 (Ordem de Compra 2026/701)!");

// A login of this test's own, member of NORAX_USER, with the right to one company.
struct Usuario {
    QString nome;
    int empresa;
};

// Roles belong to the whole server: named after this process's database, dropped at the end.
const Usuario &usuarioUm()
{
    static const Usuario u{testsupport::databaseName() + QStringLiteral("_um"), 1};
    return u;
}
const Usuario &usuarioSete()
{
    static const Usuario u{testsupport::databaseName() + QStringLiteral("_sete"), 7};
    return u;
}

// What a statement run as a user ended in: its rows (or rows changed), or the server's refusal.
struct Resultado {
    int linhas = 0;
    QString sqlState;
    QString mensagem;
};

class DireitosEmpresa : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const Usuario *u : {&usuarioUm(), &usuarioSete()})
            testsupport::exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"; CREATE ROLE \"%1\" LOGIN IN ROLE norax_user")
                                  .arg(u->nome));
    }
    static void TearDownTestSuite()
    {
        for (const Usuario *u : {&usuarioUm(), &usuarioSete()})
            testsupport::exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(u->nome));
    }

    // Company 1's orders 2026/1..3 (conference 100 of 2026/1, released on it) and company 7's
    // order 2026/701 of supplier 501 (conference 700 with material 9001, released on it); each
    // user with the right to its company, written in upper case as the ERP writes user names.
    void SetUp() override
    {
        testsupport::seedCompanySeven();
        testsupport::seedCompanyOne();
        testsupport::seedAwaitingOrders();
        testsupport::exec(QStringLiteral(R"(
TRUNCATE norax.permissao_empresa_usuario, norax_mat.parametro_mat_conf_cega;
INSERT INTO norax.permissao_empresa_usuario VALUES (upper('%1'), 1), (upper('%2'), 7);
INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (1, upper('%1'), 1, 1), (7, upper('%2'), 1, 1);
INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor,
  data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega)
  VALUES (2026, 701, 7, 501, '2026-12-01', 'S', '2026-12-01', 'X', '2026-12-15');
INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 701, 1, 9001, 10, 1);
INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra,
  situacao) VALUES (100, 2026, 1, 'E'), (700, 2026, 701, 'E');
INSERT INTO norax_mat.item_conferencia_fisica_oc (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc,
  ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade_pedida, origem)
  VALUES (1001, 100, 2026, 1, 10, 5, 'A'), (7001, 700, 2026, 701, 9001, 10, 'A');
INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, ano_ordem_compra,
  numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo) VALUES (1, 2026, 1, 100, 'AAA1111'),
  (7, 2026, 701, 700, 'SSS7777');
)")
                              .arg(usuarioUm().nome, usuarioSete().nome));
    }

    // The module's session of a user: its own login, then the module's role.
    static void entra(db::Connection &banco, const Usuario &u)
    {
        banco.open(testsupport::conninfo() + QStringLiteral(" user=") + u.nome);
        banco.execute(TDataModule_LibrarySql::DefinePapel());
    }

    // Runs `acao` as the user, and what became of it.
    static Resultado como(const Usuario &u, const std::function<int(db::Connection &)> &acao)
    {
        db::Connection banco;
        entra(banco, u);
        Resultado r;
        try {
            r.linhas = acao(banco);
        } catch (const db::Error &e) {
            r.sqlState = e.sqlState();
            r.mensagem = e.message();
        }
        return r;
    }

    // The purchase list of a company as the main screen searches it: every situation, the
    // orders' delivery day.
    static QStringList lista(db::Connection &banco, int empresa)
    {
        model::ListaConferencias l(banco);
        model::ListaConferencias::Filtro f;
        f.empresa = double(empresa);
        f.dataInicial = f.dataFinal = QDate(2026, 12, 15);
        f.situacoes = {true, true, true, true, true};
        l.filtraCompras(f);
        l.compras().open();
        QStringList ordens;
        for (l.compras().first(); !l.compras().eof(); l.compras().next())
            ordens << l.compras().fieldByName(QStringLiteral("DOCUMENTO_OC")).asString();
        return ordens;
    }

    static void confereRecusa(const Resultado &r)
    {
        EXPECT_EQ(r.sqlState, QStringLiteral("42501")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.endsWith(SemPermissao)) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Usuário %1 ").arg(usuarioUm().nome.toUpper())))
            << r.mensagem.toStdString();
    }

    static QString valor(const QString &sql) { return testsupport::scalar(sql); }
};

} // namespace

// The company box offers the user's companies only, and a search of another company lists none of
// its orders.
TEST_F(DireitosEmpresa, ListaSoAsOrdensDasEmpresasDoUsuario)
{
    struct Caso {
        const Usuario *usuario;
        int empresa;
        QStringList ordens;
    };
    const Caso casos[] = {
        {&usuarioUm(), 1, {"2026/1", "2026/2", "2026/3"}},
        {&usuarioUm(), 7, {}},
        {&usuarioSete(), 7, {"2026/701"}},
        {&usuarioSete(), 1, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.usuario->nome.toStdString() + " " + std::to_string(caso.empresa));
        db::Connection banco;
        entra(banco, *caso.usuario);
        EXPECT_EQ(lista(banco, caso.empresa), caso.ordens);
        model::ListaConferencias l(banco);
        l.empresas().open();
        QStringList empresas;
        for (l.empresas().first(); !l.empresas().eof(); l.empresas().next())
            empresas << l.empresas().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString();
        EXPECT_EQ(empresas, QStringList{QString::number(caso.usuario->empresa)});
    }
}

// The main screen of the user of company 1, opened by a host whose session is in company 7: the
// company box offers company 1 alone, and no search shows an order of company 7.
TEST_F(DireitosEmpresa, TelaPrincipalNaoMostraOutraEmpresa)
{
    uitest::ScriptedDialogs dialogs;
    uitest::ScriptedModalShow modal;
    TDataModule_Library dm;
    DataModule_Library = &dm;
    entra(dm.Database1, usuarioUm());
    dm.SetEmpresa(7);
    {
        TF_ConferenciaFisicaRedespacho tela;
        tela.show();
        QStringList empresas;
        for (int i = 0; i < tela.cmbEmpresa->count(); ++i)
            empresas << tela.cmbEmpresa->itemData(i).toString();
        EXPECT_EQ(empresas, QStringList{QStringLiteral("1")});
        tela.edtDataInicial->setDate(QDate(2026, 12, 15));
        tela.edtDataFinal->setDate(QDate(2026, 12, 15));
        for (QCheckBox *c : {tela.CkB_AguardandoCompra, tela.CkB_LiberadoCompra, tela.CkB_ConferenciaFisicaCompra,
                             tela.CkB_ConferidoCompra, tela.CkB_ConcluidoCompra})
            c->setChecked(true);
        const auto listadas = [&] {
            tela.B_Localiza->click();
            QStringList ordens;
            for (tela.Qr_Compras->first(); !tela.Qr_Compras->eof(); tela.Qr_Compras->next())
                ordens << tela.Qr_Compras->fieldByName(QStringLiteral("DOCUMENTO_OC")).asString();
            return ordens;
        };
        EXPECT_EQ(listadas(), QStringList{}) << "no company chosen";
        tela.cmbEmpresa->setCurrentIndex(0);
        EXPECT_EQ(listadas(), QStringList({"2026/1", "2026/2", "2026/3"}));
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    dm.Database1.close();
    DataModule_Library = nullptr;
}

// "&Conferir" generates a conference through the ERP's procedure: refused for an order of another
// company, with nothing written; the user's own order gets its conference.
TEST_F(DireitosEmpresa, GerarConferenciaDeOutraEmpresaERecusado)
{
    const auto gera = [](double numero) {
        return [numero](db::Connection &banco) {
            db::StoredProc sp(banco, TF_ConferenciaFisicaRedespachoSql::GeraConferenciaFisicaOc());
            sp.prepare();
            sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA")).setFloat(2026);
            sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(numero);
            sp.paramByName(QStringLiteral("P_ID_LIBERACAO_CONFERE_FISICA")).setFloat(0);
            sp.paramByName(QStringLiteral("P_SITUACAO")).setString(QStringLiteral("E"));
            sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).setFloat(0);
            sp.execProc();
            return int(sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).asFloat() > 0);
        };
    };
    confereRecusa(como(usuarioUm(), gera(701)));
    EXPECT_EQ(valor("SELECT count(*) FROM norax_mat.conferencia_fisica_oc WHERE numero_ordem_compra = 701"), "1");

    const Resultado proprio = como(usuarioUm(), gera(2));
    EXPECT_EQ(proprio.linhas, 1) << proprio.mensagem.toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM norax_mat.conferencia_fisica_oc WHERE numero_ordem_compra = 2"), "1");

    // The redispatch count rows the same way.
    const auto redespacho = [](double numero) {
        return [numero](db::Connection &banco) {
            db::StoredProc sp(banco, TF_ConferenciaFisicaRedespachoSql::GeraOrdemCompraRedespacho());
            sp.prepare();
            sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA")).setFloat(2026);
            sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(numero);
            sp.execProc();
            return 1;
        };
    };
    confereRecusa(como(usuarioUm(), redespacho(701)));
    EXPECT_EQ(valor("SELECT count(*) FROM norax_mat.ordem_compra_redespacho WHERE numero_ordem_compra = 701"), "0");
    EXPECT_EQ(como(usuarioSete(), redespacho(701)).linhas, 1);
    EXPECT_EQ(valor("SELECT count(*) FROM norax_mat.ordem_compra_redespacho WHERE numero_ordem_compra = 701"), "1");
}

// The release screen with another company's order ticked lists nothing to release, and the
// module's release statement for it is refused; the user's own order is released.
TEST_F(DireitosEmpresa, LiberarOrdemDeOutraEmpresaERecusado)
{
    testsupport::exec(QStringLiteral("DELETE FROM norax_mat.liberacao_confere_fisica"));
    db::Connection banco;
    entra(banco, usuarioUm());
    LimpaClausulaIn(Sit::ChaveOrdensLiberacao, banco);
    InsereClausulaIn(Sit::ChaveOrdensLiberacao, QStringLiteral("2026/701"), banco);
    model::Liberacao l(banco);
    l.abre(700, Sit::Compra::AguardandoChegada);
    EXPECT_EQ(l.ordens().recordCount(), 0);
    banco.close();

    const auto insere = [](double numero, double conferencia) {
        return [=](db::Connection &b) {
            db::Query q(b);
            q.setSql(TF_ConferenciaFisicaRedespachoLiberarSql::InsereLiberacao());
            q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(2026);
            q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
            q.paramByName(QStringLiteral("PLACA_VEICULO")).setString(QStringLiteral("ABC1D23"));
            q.paramByName(QStringLiteral("NOME_MOTORISTA")).setString(QStringLiteral("JOAO"));
            q.paramByName(QStringLiteral("CHAVE_ACESSO_NFE")).setString(QString(44, u'0'));
            q.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(conferencia);
            return q.execSql();
        };
    };
    confereRecusa(como(usuarioUm(), insere(701, 700)));
    EXPECT_EQ(valor("SELECT count(*) FROM norax_mat.liberacao_confere_fisica"), "0");
    EXPECT_EQ(como(usuarioUm(), insere(1, 100)).linhas, 1);
    EXPECT_EQ(valor("SELECT string_agg(numero_ordem_compra::text, ',') FROM norax_mat.liberacao_confere_fisica"), "1");
}

// "Desfazer Li&beração" deletes the release rows of the ticked orders: refused for another
// company's order, whose release stays; the user's own is undone.
TEST_F(DireitosEmpresa, DesfazerLiberacaoDeOutraEmpresaERecusado)
{
    const auto exclui = [](double numero, double conferencia) {
        return [=](db::Connection &b) {
            db::Query q(b);
            q.setSql(TF_ConferenciaFisicaRedespachoSql::ExcluiLiberacao());
            q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(2026);
            q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
            q.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(conferencia);
            return q.execSql();
        };
    };
    confereRecusa(como(usuarioUm(), exclui(701, 700)));
    EXPECT_EQ(valor("SELECT string_agg(placa_veiculo, ',' ORDER BY 1) FROM norax_mat.liberacao_confere_fisica"),
              "AAA1111,SSS7777");
    EXPECT_EQ(como(usuarioUm(), exclui(1, 100)).linhas, 1);
    EXPECT_EQ(valor("SELECT string_agg(placa_veiculo, ',') FROM norax_mat.liberacao_confere_fisica"), "SSS7777");
}

// The blind count of another company's conference: its counts are never written, whichever way
// they are sent; the user's own count is saved.
TEST_F(DireitosEmpresa, ContarConferenciaDeOutraEmpresaERecusado)
{
    const auto conta = [](double numero, double id, int material) {
        return [=](db::Connection &b) {
            model::LinhaCompra linha;
            linha.idConferencia = id;
            linha.anoOrdemCompra = 2026;
            linha.numeroOrdemCompra = numero;
            linha.situacao = QStringLiteral("E");
            model::ConferenciaCompra c(b, linha, {});
            const model::Outcome aberta = c.abre();
            if (!aberta.isOk())
                throw db::Error(aberta.message);
            if (!c.itens().locate(QStringLiteral("CODIGO_MATERIAL"), double(material)))
                return 0;
            c.itens().edit();
            c.itens().fieldByName(QStringLiteral("QUANTIDADE_CONFERIDA")).setFloat(3);
            c.itens().post();
            const model::Outcome gravada = c.gravar();
            if (!gravada.isOk())
                throw db::Error(gravada.message);
            return 1;
        };
    };
    const Resultado outra = como(usuarioUm(), conta(701, 700, 9001));
    EXPECT_EQ(outra.linhas, 0) << "the count was saved";
    // The order is hidden from the user: the count does not open.
    EXPECT_EQ(outra.mensagem, QStringLiteral("A Conferência Física da Ordem de Compra 2026/701 não está disponível: a "
                                             "Ordem de Compra não está aprovada ou o seu Redespacho não foi aceito."));
    EXPECT_EQ(testsupport::countSummary(700), "9001=-");
    EXPECT_EQ(como(usuarioUm(), conta(1, 100, 10)).linhas, 1);
    EXPECT_EQ(testsupport::countSummary(100), "10=3.0000");

    // A count sent as a statement of its own.
    confereRecusa(como(usuarioUm(), [](db::Connection &b) {
        return b.execute(QStringLiteral("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 3 "
                                        "WHERE id_conferencia_fisica_oc = 700"));
    }));
    EXPECT_EQ(testsupport::countSummary(700), "9001=-");
}

// The label screen reads the order's header before anything is printed: another company's order
// has none, so there is nothing to label; the user's own order has it.
TEST_F(DireitosEmpresa, EtiquetaDeOutraEmpresaNaoTemCabecalho)
{
    const auto cabecalho = [](double numero, double id) {
        return [=](db::Connection &b) {
            db::Query q(b);
            q.setSql(TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql::Cabecalho());
            q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(2026);
            q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
            q.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(id);
            q.paramByName(QStringLiteral("REDESPACHO")).setInteger(0);
            q.open();
            return q.recordCount();
        };
    };
    EXPECT_EQ(como(usuarioUm(), cabecalho(701, 700)).linhas, 0);
    EXPECT_EQ(como(usuarioSete(), cabecalho(701, 700)).linhas, 1);
    EXPECT_EQ(como(usuarioUm(), cabecalho(1, 100)).linhas, 1);
}

// A user cannot give itself a right or change a label layout; only an administrator writes them.
// Printing still records a layout's use.
TEST_F(DireitosEmpresa, UsuarioNaoSeDaDireitos)
{
    testsupport::exec(QStringLiteral("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql) "
                                     "VALUES (900, 'Material', 'SELECT 1')"));
    const QString eu = usuarioUm().nome.toUpper();
    const QString tentativas[] = {
        QStringLiteral("INSERT INTO norax.permissao_empresa_usuario VALUES ('%1', 7)").arg(eu),
        QStringLiteral("UPDATE norax.permissao_empresa_usuario SET codigo_empresa = 7 WHERE usuario = '%1'").arg(eu),
        QStringLiteral("INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (7, '%1', 1, 1)").arg(eu),
        QStringLiteral("DELETE FROM norax_mat.parametro_mat_conf_cega"),
        QStringLiteral("UPDATE norax_ven.layout_exp SET sql = 'SELECT 2'"),
        QStringLiteral("INSERT INTO norax_ven.layout_exp_registro (id_layout_exp, ordem) VALUES (900, 1)"),
        QStringLiteral("DELETE FROM norax_ven.layout_exp"),
    };
    const QString antes = valor("SELECT concat((SELECT string_agg(usuario || codigo_empresa, ',' ORDER BY 1) "
                                "FROM norax.permissao_empresa_usuario), (SELECT count(*) FROM "
                                "norax_mat.parametro_mat_conf_cega), (SELECT sql FROM norax_ven.layout_exp))");
    for (const QString &sql : tentativas) {
        SCOPED_TRACE(sql.toStdString());
        const Resultado r = como(usuarioUm(), [&](db::Connection &b) { return b.execute(sql); });
        EXPECT_EQ(r.sqlState, QStringLiteral("42501")) << r.mensagem.toStdString();
    }
    EXPECT_EQ(valor("SELECT concat((SELECT string_agg(usuario || codigo_empresa, ',' ORDER BY 1) "
                    "FROM norax.permissao_empresa_usuario), (SELECT count(*) FROM "
                    "norax_mat.parametro_mat_conf_cega), (SELECT sql FROM norax_ven.layout_exp))"),
              antes);
    db::Connection banco;
    entra(banco, usuarioUm());
    model::ListaConferencias l(banco);
    EXPECT_EQ(l.LeDireitos(7.0).conferir, 0) << "no rights row of company 7 appeared";

    const Resultado uso = como(usuarioUm(), [](db::Connection &b) {
        return b.execute(QStringLiteral("SELECT norax_ven.pkg_layout_exp_setar_data_utilizacao(900)"));
    });
    EXPECT_TRUE(uso.sqlState.isEmpty()) << uso.mensagem.toStdString();
    EXPECT_EQ(valor("SELECT concat(upper(usuario_utilizacao), ' ', quantidade_utilizacao) FROM norax_ven.layout_exp"),
              eu + QStringLiteral(" 1"));
}
