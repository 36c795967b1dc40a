#pragma once

#include "db/Dataset.h"
#include "ui/framework/TF_Single_Form5.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class Connection;
class DatasetModel;
} // namespace db
namespace ui {
class BandedGrid;
}

// "Liberar Conferência Física": registers the arrival of a truck for the orders listed under
// IN-clause key 2 (plate, driver and each order's NF-e access key), one release row per order,
// all tied to the conference id the opener gives.
class TF_ConferenciaFisicaRedespachoLiberar : public ui::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConferenciaFisicaRedespachoLiberar(db::Connection &connection,
                                                   QWidget *parent = nullptr);
    ~TF_ConferenciaFisicaRedespachoLiberar() override;

    // Set by the opener before showing.
    double id_Conferencia_OC = 0;
    QString situacao_OC; // the purchase situation code (SituacaoConferencia::Compra)
    int Redespacho = 0;                      // not used by this screen
    QString situacao_fechamento_redespacho;  // not used by this screen
    int OrigemRecebParcial = 0;              // not used by this screen

    QToolButton *B_Liberar;
    QLineEdit *edtPlaca;
    QLineEdit *edtMotorista;
    ui::BandedGrid *grd_LiberacaoConferenciaFisica;
    db::DatasetModel *view_LiberacaoConferenciaFisica;
    db::Dataset Q_LiberacaoConferenciaFisica;

    void B_LiberarClick();
    // The "Chave Acesso" editor's value changed: the key of the current row is checked.
    void ChaveAcessoEditValueChanged();
    // Grid column of the key.
    int colunaChave() const;

    // Header colour of the key column (BGR 80FFFF) and the odd-row colour (15593713).
    static QColor corCabecalhoChave();
    static QColor corLinhaImpar();
    // The key column's tint: the header colour at HLS lightness `luminosidade` (scale 0..240).
    static QColor tonalidade(const QColor &cor, int luminosidade);

protected:
    void FormShow() override;
    void traduzir() override;

private:
    void AbreLista();
    // Checks a key as the release does (length and check digit only); empty when it passes.
    static QString ValidaChave(const QString &chave);
    void FocaChave(int linha);
    // Writes one release row per listed order, all or none; an order that another user released
    // meanwhile writes none. Returns those orders (year/number), empty once written.
    QStringList GravaLiberacoes();

    db::Connection &m_connection;
    bool m_validandoChave = false;
    QLabel *m_lblPlaca;
    QLabel *m_lblMotorista;
    int m_bandaLiberacao;
    int m_bandaChave;
};
