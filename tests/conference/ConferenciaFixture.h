#pragma once

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "GTestPrinters.h"
#include "TestDatabase.h"

#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/TelasConferencia.h"
#include "data/TDataModule_Library.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <optional>
#include <ostream>


// The module's data module on this test's database, the ERP rows of one warehouse (company 7,
// whose user may confer and release), scripted dialogs and modal show, and stand-ins for the
// screens the main screen opens, which record what they were given and the main screen's current
// purchase row while they are shown.
class ConferenciaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Empties the tables the tests fill and puts back the companies, supplier and material.
    static void limpaTabelas();
    // Fixture rows. Expected delivery is midnight of the server's today plus `dias`.
    static void ordem(int ano, int numero, int dias = 0, int empresa = 7, int redespacho = 0,
                      const QString &situacaoRedespacho = QString(), const QString &aprovado = "S");
    static void conferencia(int id, int ano, int numero, const QString &situacao,
                            std::optional<int> nota = std::nullopt, int origemParcial = 0);
    static void liberacao(int id, int ano, int numero, std::optional<int> idConferencia);
    static void nota(int sequencial, const QString &situacao);
    // The company's only rights row; `usuario` is an SQL expression of the user name.
    static void direitos(std::optional<int> liberar, std::optional<int> conferir, int empresa = 7,
                         const QString &usuario = "session_user");
    static int contar(const QString &sql);

    // A new main screen, shown (FormCreate and FormShow ran).
    TF_ConferenciaFisicaRedespacho &abre();
    // Searches with all five purchase boxes checked.
    void buscaTodas();
    // "DOCUMENTO_OC situation" of each purchase row, in list order, the situation as shown.
    QStringList linhas() const;
    int linhaDe(const QString &documento) const; // first row of the order, -1 when not listed
    // Clicks the tick of a row, as a user does.
    void marca(int row);
    bool marcada(int row) const;
    // Makes a row current, as a click on it does (on `outra` when given, else on the test's screen).
    void posiciona(int row, TF_ConferenciaFisicaRedespacho *outra = nullptr);
    // IN-clause values of a key, as this session sees them.
    QStringList clausulaIn(int chave) const;

    TDataModule_Library dm;
    std::unique_ptr<uitest::ScriptedDialogs> dialogs;
    std::unique_ptr<uitest::ScriptedModalShow> modal;
    std::unique_ptr<uitest::ExceptionRecorder> erros;
    std::unique_ptr<TF_ConferenciaFisicaRedespacho> tela;
    TelasConferencia anteriores;

    // What the stand-in screens saw.
    QStringList abertas;                // class names, in order
    QStringList linhaDuranteTela;       // the main screen's current DOCUMENTO_OC while shown
    std::optional<EntradaComprasDetalhe> comprasDetalhe;
    std::optional<EntradaRedespachoDetalhe> redespachoDetalhe;
    std::optional<EntradaLiberar> liberar;
    // What the release screen's user does while it is open (write release rows, say); nothing
    // by default, as a user who leaves without releasing.
    std::function<void(const EntradaLiberar &)> aoLiberar;
    std::optional<EntradaImprimeEtiqueta> etiqueta;
    QVariant reciboConferencia;
    QStringList chave1DuranteTela, chave2DuranteTela;
};
