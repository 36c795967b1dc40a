#pragma once

#include "conference/model/Liberacao.h"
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
// all tied to the conference id the opener gives. The rules are the release's (model::Liberacao);
// the screen draws it.
class TF_ConferenciaFisicaRedespachoLiberar : public ui::TF_Single_Form5 {
    Q_OBJECT
    // First: the list below is its own.
    model::Liberacao m_liberacao;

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
    db::Dataset &Q_LiberacaoConferenciaFisica; // the release's orders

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
    void FocaChave(int linha);

    bool m_validandoChave = false;
    QLabel *m_lblPlaca;
    QLabel *m_lblMotorista;
    int m_bandaLiberacao;
    int m_bandaChave;
};
