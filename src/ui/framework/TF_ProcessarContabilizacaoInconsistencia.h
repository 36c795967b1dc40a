#pragma once

#include "ui/framework/TF_Single_Form5.h"

#include <memory>

class QLabel;
class QToolButton;

namespace db {
class Connection;
class Dataset;
class DatasetModel;
} // namespace db

namespace ui {

class BandReport;
class BandedGrid;

// The list of accounting inconsistencies stored for this session, with its count and a printed
// copy on the default printer.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(db::Connection &database, QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    void Q_InconsistenciaReabrir();
    bool vazio() const;
    int quantidade() const;

    // Prints the list on the default printer.
    void B_ImprimeClick();
    // The printed list (heading: sEmpresaContabil and sPeriodoContabil, read when it is made;
    // the company as NomeEmpresa names the session's one).
    std::unique_ptr<BandReport> relatorio();

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    std::unique_ptr<db::Dataset> Q_Inconsistencia;
    db::DatasetModel *DS_Inconsistencia;
    BandedGrid *Grid_Inconsistencia;
    QLabel *L_Total;
    QToolButton *B_Imprime;

protected:
    void traduzir() override;

private:
    void lerCabecalho();
    QString textoTotal() const;
    db::Connection &m_database;
};

} // namespace ui
