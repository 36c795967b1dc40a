/*
 * Calls the SQL functions of the norax schema and compares their results with fixed expectations,
 * from number formatting to the text of an error message. Table rows a function reads are inserted
 * through testsupport::exec, while settings and the current company are kept by the database
 * session, so setting and reading them must both go through conn. The fixture's value gives an
 * invalid QVariant for an SQL null, and the null checks rely on that because text would turn it
 * into an empty string.
 */
#include "ErpFixture.h"

#include "db/Error.h"

using ErpFunctions = ErpTest;

// ErpFunctions is another name for ErpTest, so these tests use the plain fixture and only the
// suite name differs.
TEST_F(ErpFunctions, ToCharGivesTheOracleResults)
{
    // An invalid nls selects the call with two arguments. The expected width is the model's plus
    // one sign position: "09" gives three characters, so 5 becomes " 05" and 100, which has too
    // many digits, becomes "###". The long model has 14 characters, so its result has 15, three of
    // them leading blanks. FM removes that padding.
    struct Case {
        QString number;
        QString format;
        QVariant nls;
        QString expected;
    } cases[] = {
        // Company captions: a sign position, then two digits.
        {"5", "09", {}, " 05"},
        {"7", "09", {}, " 07"},
        {"100", "09", {}, "###"},
        {"-100", "09", {}, "###"},
        {"12345", "999", {}, "####"},
        // Decimal comma and thousands point through the NLS argument.
        {"1234567.891", "999G999G990D00", "NLS_NUMERIC_CHARACTERS=',.'", "   1.234.567,89"},
        {"12.5", "FM990D000", "NLS_NUMERIC_CHARACTERS=',.'", "12,500"},
        {"12.5", "FM990D000", "nls_numeric_characters = ',.'", "12,500"},
        // Without it, the session's characters (decimal point).
        {"12.5", "FM990D000", {}, "12.500"},
        {"1234.5", "FM9G990D0", {}, "1,234.5"},
        // A model without D or G keeps its own characters.
        {"0.5", "FM0.00", "NLS_NUMERIC_CHARACTERS=',.'", "0.50"},
        {"3", "FM000", "NLS_NUMERIC_CHARACTERS=',.'", "003"},
    };
    for (const auto &c : cases) {
        // The number is bound as text and cast to numeric in the statement, so the test itself
        // never passes it through a binary floating-point value.
        const QString got = c.nls.isValid()
            ? text("SELECT norax.to_char(CAST(:N AS numeric), :F, :NLS)", {c.number, c.format, c.nls})
            : text("SELECT norax.to_char(CAST(:N AS numeric), :F)", {c.number, c.format});
        // The input and model are printed on a mismatch, since all cases share this one line.
        EXPECT_EQ(got, c.expected) << c.number.toStdString() << " " << c.format.toStdString();
    }
    EXPECT_TRUE(value("SELECT norax.to_char(CAST(NULL AS numeric), '09')").isNull());

    // Columns of other number types format alike.
    EXPECT_EQ(text("SELECT norax.to_char(CAST(2.5 AS double precision), 'FM990D00', "
                   "'NLS_NUMERIC_CHARACTERS='',.''')"),
              "2,50");
    // The integer types must overflow to "###" and keep the sign position exactly as numeric does.
    EXPECT_EQ(text("SELECT norax.to_char(CAST(100 AS integer), '09')"), "###");
    EXPECT_EQ(text("SELECT norax.to_char(CAST(7 AS bigint), '09')"), " 07");
}

TEST_F(ErpFunctions, CompanyCaptionFromTheCompanyTable)
{
    testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES "
                      "(5, 'CINCO'), (7, 'SETE'), (100, 'CEM')");
    // A code that doesn't fit the model still yields a caption: company 100 shows as (###) and its
    // row isn't lost.
    EXPECT_EQ(value("SELECT string_agg('(' || norax.to_char(codigo_empresa, '09') || ') ' || "
                    "razao_social, '|' ORDER BY codigo_empresa) FROM norax_fis.empresa")
                  .toString(),
              "( 05) CINCO|( 07) SETE|(###) CEM");
}

TEST_F(ErpFunctions, ClockFollowsTheOffsetSetting)
{
    const QDateTime plain = value("SELECT norax.sysdate()").toDateTime();
    const QDateTime server = value("SELECT localtimestamp").toDateTime();
    // The two clocks are read by separate statements and sysdate has no fraction of a second, so a
    // small difference is normal.
    EXPECT_LE(qAbs(plain.secsTo(server)), 2);
    EXPECT_EQ(plain.time().msec(), 0); // whole seconds, as Oracle's DATE

    // The last argument, false, makes the setting last for the session; with true it would end
    // with this statement's transaction and the next query wouldn't see it.
    exec("SELECT set_config('norax.clock_offset', '3 hours 1 second', false)");
    const QDateTime ahead = value("SELECT norax.sysdate()").toDateTime();
    // The reference is still the first reading, so the time the test has taken so far counts
    // against the two seconds of tolerance.
    EXPECT_NEAR(double(plain.secsTo(ahead)), 3 * 3600 + 1, 2);

    exec("SELECT set_config('norax.clock_offset', '-1 day', false)");
    EXPECT_NEAR(double(plain.secsTo(value("SELECT norax.sysdate()").toDateTime())), -86400, 2);

    exec("SELECT set_config('norax.clock_offset', '', false)");
    EXPECT_LE(qAbs(plain.secsTo(value("SELECT norax.sysdate()").toDateTime())), 2);
}

TEST_F(ErpFunctions, CompanyContextBelongsToTheSession)
{
    testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES "
                      "(1, 'UM'), (7, 'SETE')");
    // A session that has chosen no company gets null, not an error or a default.
    EXPECT_TRUE(value("SELECT norax.pkg_norax_get_empresa() EMPRESA").isNull());
    exec("SELECT norax.pkg_norax_set_empresa(:empresa)", {7.0});
    EXPECT_EQ(value("SELECT norax.pkg_norax_get_empresa() EMPRESA").toInt(), 7);

    db::Connection other;
    // A second connection is a second database session, so company 7 chosen on conn must not show
    // here.
    other.open(testsupport::conninfo());
    EXPECT_TRUE(value(other, "SELECT norax.pkg_norax_get_empresa()").isNull());

    // Company 99 isn't in the table; the refusal must come before the stored company is replaced,
    // which the next line checks.
    EXPECT_THROW(exec("SELECT norax.pkg_norax_set_empresa(:empresa)", {99.0}), db::Error);
    EXPECT_EQ(value("SELECT norax.pkg_norax_get_empresa()").toInt(), 7); // unchanged

    exec("SELECT norax.set_nls_parameters()");
    EXPECT_EQ(text("SELECT current_setting('datestyle')"), "ISO, YMD");
}

TEST_F(ErpFunctions, CompanyPermissionOfTheLoggedInUser)
{
    testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES "
                      "(1, 'UM'), (7, 'SETE');"
                      "INSERT INTO norax.permissao_empresa_usuario VALUES "
                      "(upper(session_user), 1), ('outro', 7)");
    EXPECT_EQ(value("SELECT norax.permissao_empresa(1)").toInt(), 1); // case is not significant
    // Company 7 exists but is granted to another user, and the answer is 0, not null or an error.
    EXPECT_EQ(value("SELECT norax.permissao_empresa(7)").toInt(), 0);
    // The function also works as a row filter: of companies 1 and 7 only 1 is left. PostgreSQL
    // folds the unquoted upper-case names to lower case, so this is the same function.
    EXPECT_EQ(value("SELECT count(*) FROM norax_fis.empresa "
                    "WHERE NORAX.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1").toInt(),
              1);
}

TEST_F(ErpFunctions, DocumentNumberFormatting)
{
    EXPECT_EQ(text("SELECT norax.formata_cnpj('11222333000181')"), "11.222.333/0001-81");
    // Short numbers are filled with zeros on the left before they are grouped: these 12 digits
    // become 00123456700018, then 00.123.456/7000-18.
    EXPECT_EQ(text("SELECT norax.formata_cnpj('123456700018')"), "00.123.456/7000-18");
    // Existing punctuation is dropped first, so formatting a formatted number gives the same text.
    EXPECT_EQ(text("SELECT norax.formata_cnpj('11.222.333/0001-81')"), "11.222.333/0001-81");
    EXPECT_EQ(text("SELECT norax.formata_cpf('12345678909')"), "123.456.789-09");
    EXPECT_EQ(text("SELECT norax.formata_cpf('2345678909')"), "023.456.789-09");
    EXPECT_TRUE(value("SELECT norax.formata_cnpj('')").isNull());
    EXPECT_TRUE(value("SELECT norax.formata_cpf(NULL)").isNull());
    EXPECT_EQ(text("SELECT norax.so_numero('11.222.333/0001-81')"), "11222333000181");
    // When no digit or letter is left the result is null, not an empty text.
    EXPECT_TRUE(value("SELECT norax.so_numero('.-/ ')").isNull());
    // Alphanumeric CNPJs keep their letters, in upper case.
    EXPECT_EQ(text("SELECT norax.so_numero('0x.0j9.2jy/0001-96')"), "0X0J92JY000196");
    EXPECT_EQ(text("SELECT norax.formata_cnpj('0X0J92JY000196')"), "0X.0J9.2JY/0001-96");
    // Unlike a CNPJ, a CPF loses its letters: the trailing x is dropped and the 11 digits are
    // grouped as usual.
    EXPECT_EQ(text("SELECT norax.formata_cpf('123.456.789-09 x')"), "123.456.789-09");
}

TEST_F(ErpFunctions, ErrorMessageIsTheRaiseTextWithoutCodesAndPrefixes)
{
    // The expected text is what stays after the severity word, a code such as P0001 or ORA-20001,
    // and everything from the first line break on are removed. A text without a prefix passes
    // unchanged, and a prefix with nothing behind it is kept, trimmed.
    struct Case {
        QString raw;
        QString expected;
    } cases[] = {
        {"ERROR:  Sequence NORAX_MAT.X não existe!", "Sequence NORAX_MAT.X não existe!"},
        {"ERROR:  P0001: Empresa 9 não cadastrada!\nCONTEXT:  PL/pgSQL function "
         "norax.pkg_norax_set_empresa(numeric) line 7 at RAISE\n",
         "Empresa 9 não cadastrada!"},
        {"ERRO:  duplicar valor da chave viola a restrição de unicidade\nDETALHE:  Chave (x)=(1) já existe.",
         "duplicar valor da chave viola a restrição de unicidade"},
        {"ORA-20001: Ordem não aprovada\nORA-06512: at \"NORAX_MAT.GERA\", line 12",
         "Ordem não aprovada"},
        {"Texto simples", "Texto simples"},
        {"ERROR:  ", "ERROR:"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text("select norax.pkg_erro_mensagem_erro(:1) mensagem", {c.raw}),
                  c.expected)
            << c.raw.toStdString();

    // A real error raised by the stand-in, as the module would receive it.
    try {
        exec("SELECT norax.pkg_norax_set_empresa(:empresa)", {99.0});
        // Reached only if the call didn't throw; FAIL ends the test there.
        FAIL();
    } catch (const db::Error &e) {
        // The message is put together again in the server's layout, with a prefix before it and a
        // context line after it, so both have to be cut off.
        EXPECT_EQ(text("select norax.pkg_erro_mensagem_erro(:1) mensagem",
                       {"ERROR:  " + e.message() + "\nCONTEXT:  " + e.detail()}),
                  "Empresa 99 não cadastrada!");
    }
}
