/*
 * Runs the database routines against a live test database, then two helpers that need none. The
 * fixture publishes its own data module through the global DataModule_Library, and the routines
 * reach their connection through that pointer, so it must be set before the first call.
 * MarcaUsoLayout differs: it is handed its connection. Results are mostly read back in the
 * module's own session, because company, role and IN-clause rows belong to a session.
 */
#include "data/RotinasBanco.h"

#include "TestDatabase.h"
#include "db/Error.h"
#include "db/Query.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

class RotinasBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataModule_Library = &dm;
        dm.Database1.open(testsupport::conninfo());
        // SetUp runs before each test, so the insert must tolerate rows 901 and 902 left by an
        // earlier one.
        testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                          "VALUES (901, 'Frigorífico Teste'), (902, 'Outra Empresa') "
                          "ON CONFLICT DO NOTHING");
    }
    // dm dies with the fixture; clearing the global keeps it from pointing at a destroyed module.
    void TearDown() override { DataModule_Library = nullptr; }

    // Gives the first column of the first row as text, or a null string when there is no row. It
    // queries through Data_Base(), hence in the same session the routines use.
    QString umValor(const QString &sql)
    {
        db::Query q(Data_Base());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }

    TDataModule_Library dm;
};

} // namespace

TEST_F(RotinasBanco, ServerClockFollowsTheOffsetSetting)
{
    const QDateTime agora = DataServidor();
    EXPECT_LE(qAbs(agora.secsTo(QDateTime::currentDateTime())), 5);
    Data_Base().execute("SET norax.clock_offset = '3 hours'");
    // The difference is taken from the reading made before the offset was set: 3 hours is 10800
    // seconds, so 10795 to 10805 passes.
    EXPECT_NEAR(agora.secsTo(DataServidor()), 3 * 3600, 5);
}

TEST_F(RotinasBanco, UserIsTheLoginAlsoAfterARoleChange)
{
    const QString login = UsuarioAtual();
    EXPECT_EQ(login, umValor("SELECT session_user"));
    // SET ROLE changes current_user but not session_user, so a routine built on current_user would
    // answer norax_user here.
    Data_Base().execute("SET ROLE norax_user");
    EXPECT_EQ(UsuarioAtual(), login);
}

TEST_F(RotinasBanco, CompanyContextReadBack)
{
    // The fixture opened the connection itself, so no default company was applied and the answer
    // is an invalid QVariant, not 0.
    EXPECT_FALSE(EmpresaAtual().isValid());
    dm.SetEmpresa(902);
    EXPECT_EQ(EmpresaAtual(), QVariant(902));
    // The stored 'Frigorífico Teste' comes back in upper case, accented letter included. Zero and
    // negative codes stand for all companies.
    EXPECT_EQ(NomeEmpresa(901), "FRIGORÍFICO TESTE");
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
}

TEST_F(RotinasBanco, SequenceNameTrimmedAndFailuresNamed)
{
    const double a = ProximoValorSequencia("  NORAX_MAT.SQ_ITEM_CONFERENCIA_FISICA_OC  ");
    const double b = ProximoValorSequencia("norax_mat.sq_item_conferencia_fisica_oc");
    // Blanks and letter case do not matter, so both calls draw from one sequence. The exact step
    // of 1 holds only while no other session draws from it.
    EXPECT_EQ(b, a + 1);

    // The second name contains a quote and a whole statement; it must be taken as one name, which
    // the count after the loop confirms. The message carries the name trimmed but with its case
    // kept.
    for (const QString &nome : {QStringLiteral(" NORAX_MAT.NAO_EXISTE "),
                               QStringLiteral("x'); DROP TABLE norax_fis.empresa; --")}) {
        try {
            ProximoValorSequencia(nome);
            ADD_FAILURE() << "no error for " << nome.toStdString();
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), "Sequence " + nome.trimmed() + " não existe!");
        }
    }
    EXPECT_EQ(umValor("SELECT count(*) FROM norax_fis.empresa WHERE codigo_empresa = 901"), "1");
}

TEST_F(RotinasBanco, InClauseColumnsByValueKind)
{
    LimpaClausulaIn(7);
    InsereClausulaIn(7, QVariant(12));
    InsereClausulaIn(7, QVariant(2.5));
    InsereClausulaIn(7, QVariant(QDate(2026, 12, 15)));
    InsereClausulaIn(7, QVariant(QDateTime(QDate(2026, 12, 15), QTime(8, 30, 5))));
    // The kind of the QVariant picks the column, not its content: this text starts like a date and
    // still goes to caracter.
    InsereClausulaIn(7, QVariant(QStringLiteral("2026/1515 Conferência")));
    InsereClausulaIn(7, QVariant(QByteArray("abc")));
    // A row under another key, to show that clearing key 7 deletes by key.
    InsereClausulaIn(8, QVariant(99));

    db::Query q(Data_Base());
    // Numbers sort first (2.5, 12), then dates, then texts. Each line is numero|data|caracter with
    // nulls as empty text, so 2.5 reads "2,5||". A timestamp at midnight prints without its time.
    q.setSql("SELECT numero, data, caracter FROM norax.clausula_in WHERE chave = 7 "
             "ORDER BY numero NULLS LAST, data NULLS LAST, caracter");
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next())
        linhas << q.field(0).asString() + "|" + q.field(1).asString() + "|" + q.field(2).asString();
    EXPECT_EQ(linhas, (QStringList{"2,5||", "12||", "|15/12/2026|", "|15/12/2026 08:30:05|",
                                   "||2026/1515 Conferência", "||abc"}));

    LimpaClausulaIn(7);
    EXPECT_EQ(umValor("SELECT count(*) FROM norax.clausula_in WHERE chave = 7"), "0");
    EXPECT_EQ(umValor("SELECT count(*) FROM norax.clausula_in WHERE chave = 8"), "1");
}

TEST_F(RotinasBanco, InClauseRefusesOtherKindsBeforeWriting)
{
    LimpaClausulaIn(3);
    // An int is accepted but a qlonglong is not, so callers must convert 64-bit values first. The
    // final count of 0 shows that the refusal leaves no row behind.
    for (const QVariant &v : {QVariant(qlonglong(5)), QVariant(), QVariant(true),
                              QVariant::fromValue(nullptr)}) {
        try {
            InsereClausulaIn(3, v);
            ADD_FAILURE() << "accepted " << v.typeName();
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(umValor("SELECT count(*) FROM norax.clausula_in WHERE chave = 3"), "0");
}

TEST_F(RotinasBanco, LookupOfOneValue)
{
    EXPECT_EQ(BuscaValor("NORAX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 901).toString(),
              "Frigorífico Teste");
    EXPECT_FALSE(BuscaValor("NORAX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 999).isValid());
    // The extra condition is combined with the key by AND: row 901 exists, but its name does not
    // start with "Outra", so nothing is found.
    EXPECT_FALSE(BuscaValor("NORAX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 901,
                            "RAZAO_SOCIAL LIKE 'Outra%'")
                     .isValid());
    // The key value is bound: quotes in it are data.
    EXPECT_FALSE(BuscaValor("NORAX_FIS.EMPRESA", "RAZAO_SOCIAL", "RAZAO_SOCIAL",
                            QStringLiteral("x' OR '1'='1"))
                     .isValid());
}

TEST_F(RotinasBanco, CompanyLogo)
{
    // Width and height differ, so a logo read back with swapped or wrong dimensions is noticed.
    QImage imagem(4, 3, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    {
        db::Query q(Data_Base());
        q.setSql("UPDATE norax_fis.empresa SET logotipo = :LOGO WHERE codigo_empresa = 901");
        q.paramByName("LOGO").setBytes(png);
        q.execSql();
    }
    dm.SetEmpresa(901);
    const QImage logo = LogotipoEmpresa();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(4, 3));

    dm.SetEmpresa(902);
    // A company without a logo and one whose bytes decode to no image both give a null QImage
    // instead of an error.
    EXPECT_TRUE(LogotipoEmpresa().isNull());
    Data_Base().execute("UPDATE norax_fis.empresa SET logotipo = 'not an image' "
                        "WHERE codigo_empresa = 902");
    EXPECT_TRUE(LogotipoEmpresa().isNull());
}

TEST_F(RotinasBanco, LayoutUseMarkedOnTheNamedConnection)
{
    testsupport::exec("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao) "
                      "VALUES (9001, 'Etiqueta teste')");
    db::Connection outra;
    // The marks are made on a second connection and read through dm's, so they count only if they
    // were committed. Two calls must add up to 2.
    outra.open(testsupport::conninfo());
    MarcaUsoLayout(outra, 9001);
    MarcaUsoLayout(outra, 9001);
    EXPECT_EQ(umValor("SELECT quantidade_utilizacao || ' ' || (data_utilizacao IS NOT NULL) "
                      "FROM norax_ven.layout_exp WHERE id_layout_exp = 9001"),
              "2 true");
}

TEST(NomeEstacao, ClientNameOrComputerName)
{
    const QString computador = QSysInfo::machineHostName().toUpper();
    // Blank, refused or unset names fall back to the computer name; an accepted one is trimmed and
    // upper-cased. The last literal is split because "\xbf02" would be read as one long hex
    // escape.
    struct Caso {
        const char *cliente; // null: variable unset
        QString esperado;
    } casos[] = {
        {nullptr, computador},
        {"", computador},
        {"Console", computador},
        {"MS Sans Serif", computador},
        {"abc", computador},
        {" ab ", computador},
        {"caixa01", "CAIXA01"},
        {"  doca-2  ", "DOCA-2"},
        {"doca?02", computador},
        {"doca\xc3\xbf" "02", computador},
    };
    for (const auto &c : casos) {
        if (c.cliente)
            qputenv("ClientName", c.cliente);
        else
            qunsetenv("ClientName");
        EXPECT_EQ(NomeEstacao(), c.esperado) << (c.cliente ? c.cliente : "(unset)");
    }
    // The environment is shared by the whole process, so the last value must not reach later
    // tests.
    qunsetenv("ClientName");
}

TEST(HexParaTexto, Utf16LittleEndianPairs)
{
    // Four digits make one character, low byte first: 4100 is U+0041, "A". The remaining 420 is an
    // incomplete group and is dropped.
    EXPECT_EQ(HexParaTexto("4100420"), "A");
    EXPECT_EQ(HexParaTexto("41004200"), "AB");
    EXPECT_EQ(HexParaTexto("E700E3006F00"), QStringLiteral("ção"));
    EXPECT_EQ(HexParaTexto(""), "");
    EXPECT_EQ(HexParaTexto("4"), "");
}

TEST(HexParaTexto, CharactersBetweenTheDigitsDoNotShiftThePairs)
{
    EXPECT_EQ(HexParaTexto("4100 4200"), "AB");
    // After 4100 (A) and E300 (ã) only 4A0 is left; the blank does not count as a fourth digit, so
    // that group is dropped.
    EXPECT_EQ(HexParaTexto("4100E3004A0 "), QStringLiteral("Aã")); // a blank after an odd digit
    EXPECT_EQ(HexParaTexto("\t41-00\r\n42:00"), "AB");
}
