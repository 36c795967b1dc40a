// Two workstations on the same order at once, each a process with the module loaded as the host
// loads it, stepped so that their users' steps interleave in a chosen order. Nothing one of them
// saved is lost to the other: either it is stored, or its user is told and still sees it.
#include "Workstations.h"

#include <QJsonArray>

namespace {

// The first three are window names as janela reports them: the main list, the release screen and
// the count of one order. The last is the full text of the question asked before a release. All
// are compared whole, so they must match the program's own strings exactly.
const QString Principal = QStringLiteral("F_ConferenciaFisicaRedespacho");
const QString Liberacao = QStringLiteral("F_ConferenciaFisicaRedespachoLiberar");
const QString Detalhe = QStringLiteral("F_ConferenciaFisicaRedespachoComprasDetalhe");
const QString Confirma = QStringLiteral("Confirma a liberação das Ordens de Compra para Conferência Física?");

// The release screen of the order ticked on the main list, with a truck typed in.
QStringList libera(int numero, const QString &placa, const QString &motorista, const QString &chave)
{
    // The first B_Liberar is the button of the main list and opens the release screen. The steps
    // end with that screen filled in but not confirmed, so the caller decides when to press the
    // B_Liberar of the release screen, and on which workstation first.
    return {QStringLiteral("clica B_Liberar"),
            QStringLiteral("digita edtPlaca ") + placa,
            QStringLiteral("digita edtMotorista ") + motorista,
            QStringLiteral("celula grd_LiberacaoConferenciaFisica NUMERO_ORDEM_COMPRA=%1 CHAVE_ACESSO_NFE %2")
                .arg(numero)
                .arg(chave),
            QStringLiteral("tecla grd_LiberacaoConferenciaFisica Return")};
}

// "material=count" of every item of the conference, by material ("-" for no count).
QString contagens(int idConferencia)
{
    // Without COALESCE an item with no count would give a null, which string_agg leaves out, and
    // the missing count would go unnoticed. The cast fixes one decimal and the ORDER BY fixes the
    // sequence, so the result can be compared as text: 10 for material 9001 and nothing for 9002
    // gives "9001=10.0 9002=-".
    return testsupport::scalar(
        QString("SELECT string_agg(codigo_material || '=' || COALESCE(quantidade_conferida::numeric(12, 1)::text, '-'),"
                " ' ' ORDER BY codigo_material) FROM norax_mat.item_conferencia_fisica_oc"
                " WHERE id_conferencia_fisica_oc = %1")
            .arg(idConferencia));
}

QStringList valores(const QJsonValue &dados)
{
    // Qt's JSON conversions give empty defaults instead of failing: a reply without "valores"
    // yields an empty list, and an element that is not a string yields an empty string.
    QStringList r;
    for (const QJsonValue &v : dados.toObject().value(QStringLiteral("valores")).toArray())
        r << v.toString();
    return r;
}

} // namespace

// Both users fill in the release screen before either confirms, so the second confirmation always
// meets a release that is already stored. Running it both ways round shows that the outcome
// follows the order of confirming, not the order in which the screens were opened.
TEST_F(WorkstationsTest, AnOrderReleasedOnTwoWorkstationsAtOnceIsReleasedOnceAndTheOtherUserIsTold)
{
    // Which of the two confirms its release first.
    for (const bool bPrimeiro : {false, true}) {
        SCOPED_TRACE(bPrimeiro ? "B confirms first" : "A confirms first");
        // Each round has an order of its own, so rows stored by the first round cannot affect the
        // second.
        const int numero = bPrimeiro ? 802 : 801;
        ordem(numero);
        Workstation a(QStringLiteral("A")), b(QStringLiteral("B"));
        // Both lists read while the order awaits its truck: each release makes a conference.
        for (Workstation *e : {&a, &b})
            e->passos({"abre", "busca", QStringLiteral("marca %1").arg(numero)});
        // Plate, driver and invoice key differ between the two, so the stored row shows whose
        // release was kept.
        a.passos(libera(numero, QStringLiteral("AAA1A11"), QStringLiteral("ANA"), chave(1)));
        b.passos(libera(numero, QStringLiteral("BBB2B22"), QStringLiteral("BETO"), chave(2)));
        ASSERT_EQ(a.janela, Liberacao);
        ASSERT_EQ(b.janela, Liberacao);

        Workstation &primeira = bPrimeiro ? b : a;
        Workstation &segunda = bPrimeiro ? a : b;
        primeira.passo(QStringLiteral("clica B_Liberar"));
        segunda.passo(QStringLiteral("clica B_Liberar"));

        // The whole list is compared: the first user sees the question and nothing else, the
        // second sees the same question followed by the refusal.
        EXPECT_EQ(primeira.ultimas, QStringList{Confirma});
        EXPECT_EQ(segunda.ultimas,
                  (QStringList{Confirma, QStringLiteral("A liberação não foi gravada: a Ordem de compra %1/%2 já "
                                                        "foi liberada por outro usuário enquanto esta tela "
                                                        "estava aberta.")
                                             .arg(Ano)
                                             .arg(numero)}));
        EXPECT_EQ(primeira.janela, Principal);
        EXPECT_EQ(segunda.janela, Principal);
        const QString daOrdem = QString(" WHERE ano_ordem_compra = %1 AND numero_ordem_compra = %2").arg(Ano).arg(numero);
        // Two stored releases would come back joined by a comma, so this one comparison checks
        // both that a single row exists and that it belongs to whoever confirmed first. The plate
        // is stored with a space: BBB2B22 typed, BBB 2B22 read.
        EXPECT_EQ(valor("SELECT string_agg(placa_veiculo || ' ' || nome_motorista, ', ')"
                        " FROM norax_mat.liberacao_confere_fisica" + daOrdem),
                  bPrimeiro ? QStringLiteral("BBB 2B22 BETO") : QStringLiteral("AAA 1A11 ANA"));
        // One conference, the one the release row carries: the other's was removed with its
        // release.
        EXPECT_EQ(valor("SELECT count(*) FROM norax_mat.conferencia_fisica_oc" + daOrdem), "1");
        EXPECT_EQ(valor("SELECT count(*) FROM norax_mat.conferencia_fisica_oc c"
                        " JOIN norax_mat.liberacao_confere_fisica l USING (id_conferencia_fisica_oc)"
                        " WHERE c.ano_ordem_compra = " + QString::number(Ano) +
                        " AND c.numero_ordem_compra = " + QString::number(numero)),
                  "1");
    }
}

// Both lists are read before either user presses B_Conferir, so B acts on a list that A's click
// may have made out of date. In the second case the order starts without a conference of its own,
// and finding exactly one afterwards shows that the two clicks did not make one each.
TEST_F(WorkstationsTest, ConferringOneOrderOnTwoWorkstationsOpensTheSameCount)
{
    const struct {
        const char *nome;
        // With comOutra the number just below is used as well: 813 also creates order 812. Leave
        // that gap when adding a case.
        int numero;
        bool comOutra; // released on the truck of another order, no conference of its own yet
    } casos[] = {{"released alone", 811, false}, {"released with another order", 813, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ordem(c.numero);
        if (c.comOutra) {
            ordem(c.numero - 1);
            const int daOutra = conferencia(c.numero - 1);
            liberacao(c.numero - 1, daOutra, 1);
            // Both releases point at the conference of order 812, so order 813 has a release but
            // no conference row of its own yet.
            liberacao(c.numero, daOutra, 2);
        } else {
            liberacao(c.numero, conferencia(c.numero), 1);
        }
        Workstation a(QStringLiteral("A")), b(QStringLiteral("B"));
        a.passos({"abre", "busca"});
        b.passos({"abre", "busca"});
        a.passos({QStringLiteral("seleciona %1").arg(c.numero), "clica B_Conferir"});
        b.passos({QStringLiteral("seleciona %1").arg(c.numero), "clica B_Conferir"});
        EXPECT_EQ(a.janela, Detalhe);
        EXPECT_EQ(b.janela, Detalhe);
        EXPECT_TRUE(b.mensagens.isEmpty()) << b.mensagens.join(" | ").toStdString();

        const QString daOrdem =
            QString(" WHERE ano_ordem_compra = %1 AND numero_ordem_compra = %2").arg(Ano).arg(c.numero);
        // An assertion that stops the test, because the id read next is meaningful only when there
        // is exactly one row.
        ASSERT_EQ(valor("SELECT count(*) FROM norax_mat.conferencia_fisica_oc" + daOrdem), "1");
        const int id = valor("SELECT id_conferencia_fisica_oc FROM norax_mat.conferencia_fisica_oc" + daOrdem).toInt();
        // For order 813 this also shows that the release was moved from the conference of order
        // 812 to its own.
        EXPECT_EQ(valor("SELECT id_conferencia_fisica_oc FROM norax_mat.liberacao_confere_fisica" + daOrdem),
                  QString::number(id));
        // Each counts one material of the same conference.
        a.passos({"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 4", "clica B_Gravar"});
        // B's screen was opened before A saved the 4, so it still has 9001 without a count. The
        // comparison below fails if B's save writes that blank back over A's figure.
        b.passos({"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9002 QUANTIDADE_CONFERIDA 6", "clica B_Gravar"});
        EXPECT_EQ(contagens(id), "9001=4.0 9002=6.0");
        EXPECT_TRUE(a.mensagens.isEmpty()) << a.mensagens.join(" | ").toStdString();
        EXPECT_TRUE(b.mensagens.isEmpty()) << b.mensagens.join(" | ").toStdString();
    }
}

// Every row follows the same course: both open the same count, A acts and saves or closes, then B
// acts on a screen read before that. The rows differ in whether the two changes collide.
TEST_F(WorkstationsTest, CountsSavedOnTwoWorkstationsAreStoredOrTheirUserIsToldAndStillSeesThem)
{
    const QString chaveA = chave(9999);
    // Changes to different materials, or to the invoice key and a count, are both kept without a
    // message. The same material counted twice is refused to the later user, and a conference
    // closed meanwhile refuses B's save and B's own closing. In the last row B's window stays open
    // but vistaB is empty, because B typed nothing.
    const struct {
        const char *nome;
        QStringList a;       // after both opened the count; A ends by saving
        QStringList b;       // then B
        QString contagem;    // stored afterwards
        QString chave;       // the conference's key afterwards (empty: the one it had)
        QString janelaB;     // B's window afterwards
        QStringList avisosB; // what B was told
        QStringList vistaB;  // B's counts on screen, when B's count is still open
    } casos[] = {
        {"the same material: the later save is refused",
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 10", "clica B_Gravar"},
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 12", "clica B_Gravar"},
         "9001=10.0 9002=-",
         {},
         Detalhe,
         {"As quantidades não foram gravadas: outro usuário alterou a contagem desta Conferência Física "
          "enquanto esta tela estava aberta.\r9001 - CAIXA DE PAPELAO: 10\rAs quantidades digitadas "
          "continuam na tela; grave de novo para substituir as do outro usuário."},
         {"12", ""}},
        {"another material, its row left with an arrow key before saving",
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 10", "clica B_Gravar"},
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9002 QUANTIDADE_CONFERIDA 7",
          "tecla Grid_ItensOrdemCompra Up", "clica B_Gravar"},
         "9001=10.0 9002=7.0",
         {},
         Principal,
         {},
         {}},
        {"leaving without counting",
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 10", "clica B_Gravar"},
         {"clica B_Sair"},
         "9001=10.0 9002=-",
         {},
         Principal,
         {},
         {}},
        {"the invoice key typed on one, a count on the other",
         {"digita Edit_ChaveNFE " + chaveA, "clica B_Gravar"},
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9002 QUANTIDADE_CONFERIDA 7", "clica B_Gravar"},
         "9001=- 9002=7.0",
         chaveA,
         Principal,
         {},
         {}},
        {"the conference closed on one, a count saved on the other",
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 10", "clica B_Conferir"},
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9002 QUANTIDADE_CONFERIDA 7", "clica B_Gravar"},
         "9001=10.0 9002=-",
         {},
         Detalhe,
         {QStringLiteral("As quantidades não foram gravadas: a Conferência Física da Ordem de Compra %1/%2 foi "
                         "fechada por outro usuário enquanto esta tela estava aberta.")},
         {"", "7"}},
        {"the conference closed on both",
         {"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 10", "clica B_Conferir"},
         {"clica B_Conferir"},
         "9001=10.0 9002=-",
         {},
         Detalhe,
         {QStringLiteral("A situação da Conferência Física da Ordem de Compra %1/%2 foi alterada por outro usuário "
                         "enquanto esta tela estava aberta.")},
         {}},
    };
    // Raised before use, so the six rows take orders 821 to 826. Further rows must stay below 841,
    // which the next test uses.
    int numero = 820;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        ordem(numero);
        const int id = conferencia(numero);
        liberacao(numero, id, numero);
        // The conference starts with the key made from its order number, which differs from
        // chaveA, made from 9999. That lets the check further down tell a kept key from a replaced
        // one.
        testsupport::exec(QString("UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = %1, serie = '1',"
                                  " codigo_fornecedor_nota = 501, chave_acesso_nfe = '%2'"
                                  " WHERE id_conferencia_fisica_oc = %3")
                              .arg(numero)
                              .arg(chave(numero))
                              .arg(id));
        Workstation a(QStringLiteral("A")), b(QStringLiteral("B"));
        for (Workstation *e : {&a, &b})
            e->passos({"abre", "busca", QStringLiteral("seleciona %1").arg(numero), "clica B_Conferir"});
        // Stops here if either count did not open, since the scripted steps would then act on
        // another window.
        ASSERT_EQ(a.janela, Detalhe);
        ASSERT_EQ(b.janela, Detalhe);
        a.passos(c.a);
        EXPECT_EQ(a.janela, Principal);
        // concat_ws skips nulls, so closing user and date appear in the text only once they are
        // filled in.
        const QString situacao = QString("SELECT concat_ws(' ', situacao, usuario_fechamento, data_fechamento)"
                                         " FROM norax_mat.conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1")
                                     .arg(id);
        // Read after A's steps and before B's, so a closing done by A is part of what B must leave
        // unchanged.
        const QString situacaoDeA = valor(situacao);
        b.passos(c.b);
        EXPECT_EQ(valor(situacao), situacaoDeA) << "B never closes nor reopens the conference";

        EXPECT_EQ(contagens(id), c.contagem);
        // In the row where A typed a new key, B's screen still holds the old one; the stored key
        // must remain A's after B saves a count.
        EXPECT_EQ(valor(QString("SELECT chave_acesso_nfe FROM norax_mat.conferencia_fisica_oc"
                                " WHERE id_conferencia_fisica_oc = %1")
                            .arg(id)),
                  c.chave.isEmpty() ? chave(numero) : c.chave);
        EXPECT_EQ(b.janela, c.janelaB);
        QStringList avisos;
        // Only texts with place markers get the year and order number, since arg() on a text
        // without them logs a warning. In the fifth row %2 becomes 825.
        for (const QString &aviso : c.avisosB)
            avisos << (aviso.contains(u'%') ? aviso.arg(Ano).arg(numero) : aviso);
        // An empty expected list is a check too: B must then have received no message at all.
        EXPECT_EQ(b.mensagens, avisos);
        EXPECT_TRUE(a.mensagens.isEmpty()) << a.mensagens.join(" | ").toStdString();
        if (!c.vistaB.isEmpty()) {
            // The screen must show what B typed, not what A stored: 12 and a blank in the first
            // row, a blank and 7 in the fifth, although the database holds 10 for material 9001 in
            // both.
            EXPECT_EQ(valores(b.passo("le Grid_ItensOrdemCompra QUANTIDADE_CONFERIDA")), c.vistaB);
        }
    }
}

// After being told, the user who lost saves again on purpose: the count typed is stored then.
TEST_F(WorkstationsTest, ASecondSaveAfterTheWarningStoresTheTypedCount)
{
    ordem(841);
    const int id = conferencia(841);
    liberacao(841, id, 1);
    Workstation a(QStringLiteral("A")), b(QStringLiteral("B"));
    for (Workstation *e : {&a, &b})
        e->passos({"abre", "busca", "seleciona 841", "clica B_Conferir"});
    a.passos({"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 10", "clica B_Gravar"});
    // Refused because A's 10 was stored after B opened the count; the 12 stays on B's screen.
    b.passos({"celula Grid_ItensOrdemCompra CODIGO_MATERIAL=9001 QUANTIDADE_CONFERIDA 12", "clica B_Gravar"});
    ASSERT_EQ(b.mensagens.size(), 1);
    EXPECT_EQ(contagens(id), "9001=10.0 9002=-");
    // Nothing is typed again: the same click now stores the 12 still on screen over A's 10. The
    // empty ultimas shows that this step brought no second warning, and the return to the main
    // list that the save went through.
    b.passo("clica B_Gravar");
    EXPECT_EQ(b.ultimas, QStringList());
    EXPECT_EQ(b.janela, Principal);
    EXPECT_EQ(contagens(id), "9001=12.0 9002=-");
}
