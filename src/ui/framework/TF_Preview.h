#pragma once

#include <QDialog>
#include <QImage>
#include <QList>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QFrame;

namespace ui {

class BandReport;
class PageViewer;
class TNumEdit;

// The report preview: pages through a report, zooms, jumps to a typed page, prints through the
// platform's print dialog and saves as PDF. The page-number box takes the paging keys.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Shows the report modally; returns when the window is closed. The report is not owned.
    void Execute(BandReport &report);

    // One image a page at its own resolution (dots per inch), as labels are previewed, with
    // `observacoes` shown under the pages; "Salvar P&NG" saves the page shown as the image it is.
    struct Imagem {
        QImage imagem;
        int dpi = 203;
    };
    void ExecuteImagens(const QList<Imagem> &imagens, const QString &observacoes);
    const QList<Imagem> &imagens() const { return m_imagens; }

    // Whether the report's pages were produced in this showing.
    bool Executed = false;

    PageViewer *ppViewer1;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QToolButton *B_SalvarPDF;
    QToolButton *B_SalvarPNG; // shown for images only
    QLabel *L_Observacoes;    // hidden when there is nothing to say
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    TNumEdit *NumEdit1;
    QComboBox *AdrockComboBox1;
    QFrame *Panel1;
    QLabel *L_Status;
    QMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *IrParaPagina1;
    QAction *Zoom1;
    QAction *Sair1;

    // The zoom list's entries as the items' data (the Portuguese captions and the percentages);
    // the list shows them in the current language.
    static const QStringList &zoomEntries();

    // Prints through the print dialog; nothing is printed when the user cancels it.
    void Imprimir();
    // Asks for a file name and saves the report as PDF.
    void SalvarPDF();
    // Asks for a file name and saves the page shown as PNG, at its own resolution.
    void SalvarPNG();
    // Goes to the page the page-number box holds.
    void IrParaPaginaDigitada();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void traduzir();
    void ensureExecuted();
    bool NumEdit1KeyDown(QKeyEvent *event);
    void AdrockComboBox1Change();

    BandReport *m_report = nullptr;
    std::unique_ptr<BandReport> m_relatorioImagens;
    QList<Imagem> m_imagens;
    QLabel *m_paginacao;
    QLabel *m_zoom;
};

} // namespace ui
