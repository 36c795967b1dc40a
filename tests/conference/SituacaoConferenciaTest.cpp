#include "conference/SituacaoConferencia.h"

#include <gtest/gtest.h>

using namespace SituacaoConferencia;

TEST(SituacaoConferencia, CaptionsOfTheCodes)
{
    struct Caso {
        const char *situacao, *nota, *legenda;
    };
    const Caso conferencias[] = {
        {"", "", "Aguardando Chegada"}, {"A", "F", "Aguardando Chegada"},
        {"E", "", "Em Conferência"},   {"F", "F", "Conferido"},
        {"C", "A", "Conferido"},       {"C", "", "Conferido"},
        {"C", "F", "Concluído"},
    };
    for (const Caso &c : conferencias)
        EXPECT_EQ(LegendaConferencia(c.situacao, c.nota), QString::fromUtf8(c.legenda))
            << c.situacao << "/" << c.nota;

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
    EXPECT_EQ(FormataChaveNFe("3526031122233300018155001000001234100001234X"),
              "3526031122233300018155001000001234100001234X");
}
