#pragma once

#include "ui/framework/TParametrosPesquisa.h"

#include <QDialog>
#include <QVariant>
#include <memory>

class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace db {
class Connection;
class Dataset;
class DatasetModel;
} // namespace db

namespace ui {

class BandedGrid;

// The oldest search dialog of the family. The caller prepares Query (its text uses the parameter
// :WordSearch when the search panel is offered), sets WordSearch and ResultField, then calls Open.
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(db::Connection *database = nullptr, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // The connection Query runs on (not owned); start-up sets it once the data module exists.
    void setDatabase(db::Connection *database);

    std::unique_ptr<db::Dataset> Query;
    bool WordSearch = false;     // offer the search panel
    int ResultField = 1;         // 1-based column returned by Open
    pgStyle Style = pgStyle::pgWordSearch;
    QVariantList Results;        // the chosen row's values

    // Shows the dialog; the chosen row's column ResultField, or null when cancelled.
    QVariant Open();
    // A column (1-based) of the chosen row; null when there is none.
    QVariant GetResults(int index) const;

    // Binds the typed text, trimmed and upper-cased, with "%" as the mode asks, and reopens.
    void B_LocalizaClick();
    // Sorts by a column, alternating ascending and descending on repeated clicks.
    void ordenarPor(int column);

    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QFrame *pnlPesquisa;
    QLineEdit *Edit_WordSearch;
    QRadioButton *RadioConteudo;
    QRadioButton *RadioIniciado;
    QRadioButton *RadioFinalizado;
    BandedGrid *Grid;
    db::DatasetModel *DataSource1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void traduzir();
    QStringList m_original;
    int m_ordemColuna = -1;
    bool m_descendente = false;
};

} // namespace ui
