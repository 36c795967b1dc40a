#pragma once

#include "ui/framework/SearchCondition.h"
#include "ui/framework/TParametrosPesquisa.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace db {
class Connection;
class Dataset;
class DatasetModel;
} // namespace db

namespace ui {

class BandedGrid;

// The generic search dialog: lists the rows of a caller's SELECT, narrows them by a typed value
// on a chosen column (and by the active flag when the rows carry one), optionally lets the user
// tick several rows, and returns the chosen values. One instance serves every caller.
//
//   dialog.parametrosPesquisa.Sql = "SELECT CODIGO_MATERIAL, NOME FROM ...";
//   if (auto linha = dialog.Open()) { ... (*linha)[0] ... }
class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(db::Connection *database = nullptr, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    void setDatabase(db::Connection *database) { m_database = database; }
    db::Connection *database() const { return m_database; }

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog modally, its first search with an empty text. None when the user cancelled or opening failed; otherwise, in
    // single selection the chosen row's values (one text per column, null = empty); in multiple
    // selection the ResultField value of every ticked row, or the only row's values when the
    // list had exactly one row.
    std::optional<QStringList> Open();

    // The comparison of the search condition (`operador` is the operator itself, the data of a
    // ComboBox2 item, not its shown text); the value goes to the :WORD_SEARCH parameter.
    SearchCondition::Predicate Predicado(const QString &operador, const QString &valor) const;

    // The search (B_Localiza, Enter in the text, F3, the active check boxes).
    void B_LocalizaClick();
    void B_OKClick() { accept(); }
    void B_CancelaClick() { reject(); }
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DblClick();

    static const QStringList &operadores();

    // Controls.
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QToolButton *B_Tabela;
    QFrame *pnlPesquisa;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    BandedGrid *cxGrid1;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    QMenu *PopupMenu1;
    QAction *Localizar1;
    QAction *OK1;
    QAction *Cancela1;

    std::unique_ptr<db::Dataset> Query;
    db::DatasetModel *DataSource1;

    // The most columns a statement may have in each mode.
    static constexpr int maxColunasSimples = 10;
    static constexpr int maxColunasMultiplas = 11;

protected:
    // What sets the older dialogs of the family apart.
    struct Variante {
        bool filtroAtivo = true;         // the active flag and its panel
        bool multipla = true;            // multiple selection allowed
        QString colunaOculta;            // a column left out of the search list and the grid
        bool ordenaPorTitulo = false;    // a click on a column title sorts by it
        bool usaStyle = false;           // pgSingle hides the search panel and its button
    };
    void definirVariante(const Variante &variante) { m_variante = variante; }
    void definirOperadores(const QStringList &lista);
    // The ORDER BY line of the statement ("" = the statement's own order).
    void definirOrdenacao(const QString &orderBy) { m_orderBy = orderBy; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void traduzir();
    BandedGrid *criarGrade();
    void renovarGrade();
    void montarConsultaBase();
    void prepararAbertura();
    QStringList coletarResultado();
    SearchCondition::CaseMode modo() const;
    void marcar(int modo); // 1 tick all, 0 untick all, -1 invert
    void confirmar();

    db::Connection *m_database;
    bool m_multipla = false;
    bool m_confirmado = false;
    Variante m_variante;
    QString m_orderBy;
};

} // namespace ui
