/*
 * Checks the lookups and formatters that turn situation codes, order numbers and NF-e access keys
 * into screen text. The first test walks tables of codes and captions, the second compares fixed
 * strings for the order text and the key's display form, and the third types into a real edit
 * carrying the edit mask. They share no state and can run in any order, but the third creates a
 * widget and so needs a running QApplication.
 */
#include "conference/model/SituacaoConferencia.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace SituacaoConferencia;

TEST(SituacaoConferencia, CaptionsOfTheCodes)
{
    // The purchase codes and the captions the lists show for them.
    const std::pair<const QString &, const char *> compras[] = {
        {Compra::AguardandoChegada, "Aguardando Chegada"}, {Compra::Liberado, "Liberado"},
        {Compra::EmConferencia, "Em Conferência"},         {Compra::Conferido, "Conferido"},
        {Compra::Concluido, "Concluído"},
    };
    // The set drops duplicates, so five entries after the loop prove that no two situations share
    // a code.
    QSet<QString> codigos;
    for (const auto &[codigo, legenda] : compras) {
        EXPECT_EQ(codigo.size(), 1) << legenda;
        codigos << codigo;
        EXPECT_EQ(LegendaCompra(codigo), QString::fromUtf8(legenda));
    }
    EXPECT_EQ(codigos.size(), 5) << "one code per situation";
    EXPECT_EQ(LegendaCompra("X"), "");
    EXPECT_EQ(LegendaCompra(""), "");

    struct Caso {
        const char *situacao, *nota;
        const QString &codigo;
        const char *legenda;
    };
    // The invoice situation matters only for a "C" conference here: "C" with "F" is Concluído,
    // while "C" with "A" or with no invoice stays Conferido.
    const Caso conferencias[] = {
        {"", "", Compra::AguardandoChegada, "Aguardando Chegada"},
        {"A", "F", Compra::AguardandoChegada, "Aguardando Chegada"},
        {"E", "", Compra::EmConferencia, "Em Conferência"},
        {"F", "F", Compra::Conferido, "Conferido"},
        {"C", "A", Compra::Conferido, "Conferido"},
        {"C", "", Compra::Conferido, "Conferido"},
        {"C", "F", Compra::Concluido, "Concluído"},
    };
    for (const Caso &c : conferencias) {
        EXPECT_EQ(CodigoConferencia(c.situacao, c.nota), c.codigo) << c.situacao << "/" << c.nota;
        EXPECT_EQ(LegendaConferencia(c.situacao, c.nota), QString::fromUtf8(c.legenda))
            << c.situacao << "/" << c.nota;
    }

    // Blank and unknown codes fall back to "Aguardando" here, while the invoice table below gives
    // an empty caption for them.
    const std::pair<const char *, const char *> redespachos[] = {
        {"P", "Aguardando"}, {"", "Aguardando"}, {"X", "Aguardando"}, {"F", "Conferência Física"},
        {"A", "Aceito"},     {"R", "Recusado"},  {"C", "Concluído"},
    };
    for (const auto &[codigo, legenda] : redespachos)
        EXPECT_EQ(LegendaRedespacho(codigo), QString::fromUtf8(legenda)) << codigo;

    const std::pair<const char *, const char *> notas[] = {
        {"A", "Aberta"},      {"F", "Fechada"},   {"C", "Cancelada"}, {"D", "Divergência"},
        {"V", "Advertência"}, {"R", "Denegada"},  {"X", ""},          {"", ""},
    };
    for (const auto &[codigo, legenda] : notas)
        EXPECT_EQ(LegendaNotaEntrada(codigo), QString::fromUtf8(legenda)) << codigo;
}

TEST(SituacaoConferencia, OrderTextAndAccessKeyMask)
{
    EXPECT_EQ(DocumentoOC(2026, 15), "2026/15");
    EXPECT_EQ(DocumentoOC(2026, 1234567890), "2026/1234567890");
    EXPECT_EQ(MascaraChaveNFe, "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_");
    EXPECT_EQ(FormataChaveNFe("35260311222333000181550010000012341000012347"),
              "35-2603-11.222.333/0001-81-55-001-000001234-100001234-7");
    EXPECT_EQ(FormataChaveNFe("3526"), "3526") << "an incomplete key is shown as typed";
    // This key has all 44 characters, but its last one is a letter outside the CNPJ group, so it
    // comes back without separators.
    EXPECT_EQ(FormataChaveNFe("3526031122233300018155001000001234100001234x"),
              "3526031122233300018155001000001234100001234x");
    // A key of an alphanumeric CNPJ keeps its letters in the CNPJ group.
    EXPECT_EQ(FormataChaveNFe("3526050X0J92JY000196570010000006041448679011"),
              "35-2605-0X.0J9.2JY/0001-96-57-001-000000604-144867901-1");
}

TEST(SituacaoConferencia, KeyEditTakesLettersOnlyInTheCnpjGroup)
{
    EXPECT_EQ(MascaraEdicaoChaveNFe(),
              ">00-0000-nn.nnn.nnn/nnnn-00-00-000-000000000-000000000-0;_");
    // Separators, the blank marker and the space are dropped and letters are raised, which leaves
    // 22 of the 44 characters.
    EXPECT_EQ(CaracteresChaveNFe("35-2605-0x.0J9.2jy/0001-96-57 _"), "3526050X0J92JY00019657");

    // Typed into a real edit with that mask: lower case comes out upper, and a letter is refused
    // outside the CNPJ group.
    QLineEdit edit;
    edit.setInputMask(MascaraEdicaoChaveNFe());
    QTest::keyClicks(&edit, "3526050x0j92jy000196570010000006041448679011");
    EXPECT_EQ(CaracteresChaveNFe(edit.text()), "3526050X0J92JY000196570010000006041448679011");
    edit.clear();
    edit.setCursorPosition(0);
    // The "A" falls on the first month-and-year position, which takes digits only, so the four
    // blanks after "35-" stay.
    QTest::keyClicks(&edit, "35A");
    EXPECT_EQ(edit.displayText().left(8), "35-____-") << "year and month take no letter";
}
