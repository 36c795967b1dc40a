/*
 * Shows a modal window that pages through a BandReport, either the caller's or one built here from
 * a list of images. Pages are generated late: showing the window clears Executed, and the first
 * focus on the page box, or the first command that needs pages, generates them once for that
 * showing. The viewer keeps the current page and signals changes back to the page box, while the
 * event filter turns keys pressed in the box into paging and scrolling. Printing and saving work
 * on the stored report or images, so Execute or ExecuteImagens has to come first.
 */
#include "TF_Preview.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/BandReport.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModalShow.h"
#include "ui/framework/PageViewer.h"
#include "ui/framework/TNumEdit.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ui {

namespace {

// The button never takes the focus, so a click leaves the page box focused and does not set off
// the page jump that its FocusOut makes.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption = {})
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

const QStringList &TF_Preview::zoomEntries()
{
    // The order counts: AdrockComboBox1Change knows the first three by position and showEvent
    // selects entry 0. Whatever follows them must be a whole number with a percent sign, since it
    // is parsed. QT_TRANSLATE_NOOP only marks the texts; the list itself stays in Portuguese.
    static const QStringList entries{
        QT_TRANSLATE_NOOP("ui::TF_Preview", "Largura da Página"),
        QT_TRANSLATE_NOOP("ui::TF_Preview", "Página Inteira"),
        QT_TRANSLATE_NOOP("ui::TF_Preview", "Tamanho Normal"),
        QStringLiteral("10%"),
        QStringLiteral("25%"),               QStringLiteral("50%"),
        QStringLiteral("75%"),               QStringLiteral("100%"),
        QStringLiteral("150%")};
    return entries;
}

TF_Preview::TF_Preview(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto *toolBar = new QWidget(this);
    auto *bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    B_Sair = toolButton(toolBar, "B_Sair");
    B_Imprime = toolButton(toolBar, "B_Imprime");
    B_SalvarPDF = toolButton(toolBar, "B_SalvarPDF");
    B_SalvarPNG = toolButton(toolBar, "B_SalvarPNG");
    B_SalvarPNG->setVisible(false);
    SpeedButton3 = toolButton(toolBar, "SpeedButton3", QStringLiteral("|<"));
    SpeedButton4 = toolButton(toolBar, "SpeedButton4", QStringLiteral("<"));
    SpeedButton5 = toolButton(toolBar, "SpeedButton5", QStringLiteral(">"));
    SpeedButton6 = toolButton(toolBar, "SpeedButton6", QStringLiteral(">|"));
    NumEdit1 = new TNumEdit(toolBar);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(60);
    AdrockComboBox1 = new QComboBox(toolBar);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    // The entry goes in as item data with an empty caption. traduzir writes the caption, so the
    // data stays the same in whatever language is shown.
    for (const QString &entry : zoomEntries())
        AdrockComboBox1->addItem(QString(), entry);
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addWidget(B_SalvarPDF);
    bar->addWidget(B_SalvarPNG);
    bar->addSpacing(12);
    m_paginacao = new QLabel(toolBar);
    m_paginacao->setTextFormat(Qt::PlainText);
    bar->addWidget(m_paginacao);
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton4),
                       static_cast<QWidget *>(NumEdit1), static_cast<QWidget *>(SpeedButton5),
                       static_cast<QWidget *>(SpeedButton6)})
        bar->addWidget(w);
    bar->addSpacing(12);
    m_zoom = new QLabel(toolBar);
    m_zoom->setTextFormat(Qt::PlainText);
    bar->addWidget(m_zoom);
    bar->addWidget(AdrockComboBox1);
    bar->addStretch(1);

    ppViewer1 = new PageViewer(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 2, 4, 2);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setTextFormat(Qt::PlainText);
    status->addWidget(L_Status);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(ppViewer1, 1);
    L_Observacoes = new QLabel(this);
    L_Observacoes->setObjectName(QStringLiteral("L_Observacoes"));
    // The notes name the report's data (a layout's description, a material): a tag there is text.
    L_Observacoes->setTextFormat(Qt::PlainText);
    L_Observacoes->setWordWrap(true);
    L_Observacoes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Observacoes->setContentsMargins(6, 4, 6, 4);
    L_Observacoes->setVisible(false);
    layout->addWidget(L_Observacoes);
    layout->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    Imprime1 = PopupMenu1->addAction(QString());
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    IrParaPagina1 = PopupMenu1->addAction(QString());
    IrParaPagina1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addAction(QString());
    Zoom1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addAction(QString());
    Sair1->setShortcut(Qt::Key_Escape);
    // The actions are added to the window too, so their shortcuts work while the pop-up menu is
    // closed.
    for (QAction *action : PopupMenu1->actions())
        if (!action->isSeparator())
            addAction(action);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    connect(B_Sair, &QToolButton::clicked, this, guarded(this, [this] { close(); }));
    connect(Sair1, &QAction::triggered, this, guarded(this, [this] { close(); }));
    connect(B_Imprime, &QToolButton::clicked, this, guarded(this, &TF_Preview::Imprimir));
    connect(Imprime1, &QAction::triggered, this, guarded(this, &TF_Preview::Imprimir));
    connect(B_SalvarPDF, &QToolButton::clicked, this, guarded(this, &TF_Preview::SalvarPDF));
    connect(B_SalvarPNG, &QToolButton::clicked, this, guarded(this, &TF_Preview::SalvarPNG));
    // Focusing the box also generates the pages if that has not happened yet, through the FocusIn
    // case of eventFilter.
    connect(IrParaPagina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connect(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    // A plain function per move: GCC's sanitizer misreads calls through member pointers here.
    auto paging = [this](void (*move)(PageViewer &)) {
        // The move needs pages to move through, so each of the four buttons generates them first
        // if this showing has none.
        return guarded(this, [this, move] {
            ensureExecuted();
            move(*ppViewer1);
        });
    };
    connect(SpeedButton3, &QToolButton::clicked, this, paging([](PageViewer &v) { v.firstPage(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, paging([](PageViewer &v) { v.priorPage(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, paging([](PageViewer &v) { v.nextPage(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, paging([](PageViewer &v) { v.lastPage(); }));
    // Keeps the box in step with the viewer. Otherwise leaving the box after paging would jump
    // back to the old number, because FocusOut goes to whatever page the box holds.
    connect(ppViewer1, &PageViewer::pageChanged, this, [this](int page) { NumEdit1->setValue(page); });
    connect(ppViewer1, &PageViewer::statusChanged, L_Status, &QLabel::setText);
    // Connected after the entries are added: the first addItem already changes the index from -1
    // to 0 and would run the handler.
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            guarded(this, &TF_Preview::AdrockComboBox1Change));
    NumEdit1->installEventFilter(this);
    // Comes last because it writes to the widgets and actions created above.
    traduzir();
}

// Sets the captions from the source texts each time, so it can run again whenever the language
// changes.
void TF_Preview::traduzir()
{
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_SalvarPDF->setText(tr("Salvar &PDF"));
    B_SalvarPDF->setToolTip(tr("Salvar o relatório em PDF"));
    B_SalvarPNG->setText(tr("Salvar P&NG"));
    B_SalvarPNG->setToolTip(tr("Salvar a página em PNG"));
    SpeedButton3->setToolTip(tr("Primeira página"));
    SpeedButton4->setToolTip(tr("Página anterior"));
    SpeedButton5->setToolTip(tr("Próxima página"));
    SpeedButton6->setToolTip(tr("Última página"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    m_paginacao->setText(tr("Paginação"));
    m_zoom->setText(tr("Zoom"));
    AdrockComboBox1->setToolTip(tr("Zoom"));
    // Looks up the item's Portuguese data, not its present caption, which may already be
    // translated. The percentages are not marked for translation, and tr returns a text without a
    // translation unchanged.
    for (int i = 0; i < AdrockComboBox1->count(); ++i)
        AdrockComboBox1->setItemText(i, tr(AdrockComboBox1->itemData(i).toString().toUtf8().constData()));
    Imprime1->setText(tr("Imprime"));
    IrParaPagina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
}

void TF_Preview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduzir();
    QDialog::changeEvent(event);
}

TF_Preview::~TF_Preview() = default;

// Only a pointer to the report is kept, and it stays set after the window closes, so the report
// must live as long as this object may still use it. It is set before showing because showEvent
// may generate the pages at once.
void TF_Preview::Execute(BandReport &report)
{
    m_report = &report;
    ppViewer1->setReport(&report);
    showModal(*this);
}

void TF_Preview::ExecuteImagens(const QList<Imagem> &imagens, const QString &observacoes)
{
    // Kept in the object because the Detail band below reads the images when a page is drawn, and
    // SalvarPNG reads them later.
    m_imagens = imagens;
    // Pages as large as the largest image; each image at its true size from the top-left corner.
    double larguraMm = 10, alturaMm = 10;
    // Dots become millimetres through inches: 812 dots at 203 dpi are 4 inches, 812 * 25.4 / 203 =
    // 101.6 mm. A dpi of 0 or less counts as 1, which avoids dividing by zero, and an empty list
    // leaves the page at 10 x 10 mm.
    for (const Imagem &i : imagens) {
        larguraMm = std::max(larguraMm, i.imagem.width() * 25.4 / std::max(1, i.dpi));
        alturaMm = std::max(alturaMm, i.imagem.height() * 25.4 / std::max(1, i.dpi));
    }
    // Owned by this object, since Execute does not take ownership of the report it shows.
    m_relatorioImagens = std::make_unique<BandReport>();
    BandReport &r = *m_relatorioImagens;
    r.setPageSize(QPageSize(QSizeF(larguraMm, alturaMm), QPageSize::Millimeter));
    r.setMargins(QMarginsF(0, 0, 0, 0));
    // One record for each image. With no margins and a Detail band as high as the page, each
    // record fills a page, so record 0 is page 1; SalvarPNG relies on this match.
    r.setRecordCount(int(imagens.size()));
    r.setBand(BandReport::BandKind::Detail, alturaMm, [this](const BandReport::Context &c) {
        const Imagem &i = m_imagens.at(c.record);
        const double dpi = std::max(1, i.dpi);
        // Scales from the image's dots to the device's: 406 dots at 203 dpi on a 96 dpi device
        // become 406 * 96 / 203 = 192, still 2 inches.
        const QRectF alvo(c.rect.left(), c.rect.top(), i.imagem.width() * c.dpiX / dpi,
                          i.imagem.height() * c.dpiY / dpi);
        // Saved and restored so that the smoothing hint does not carry over to whatever is painted
        // next.
        c.painter->save();
        // Dots stay sharp when zoomed in.
        c.painter->setRenderHint(QPainter::SmoothPixmapTransform, alvo.width() < i.imagem.width());
        c.painter->drawImage(alvo, i.imagem);
        c.painter->restore();
    });
    B_SalvarPNG->setVisible(true);
    L_Observacoes->setText(observacoes);
    // Notes made only of blanks count as none.
    L_Observacoes->setVisible(!observacoes.trimmed().isEmpty());
    Execute(r);
}

void TF_Preview::SalvarPNG()
{
    // An empty list must stop here: the clamp below would get an upper bound under its lower one,
    // and there would be no image to index.
    if (m_imagens.isEmpty())
        return;
    ensureExecuted();
    // Pages count from 1 and the list from 0. With 3 images, page 3 gives index 2, and a viewer
    // still at page 0 gives index 0.
    const int indice = std::clamp(ppViewer1->page(), 1, int(m_imagens.size())) - 1;
    QFileDialog dialog(this, tr("Salvar como PNG"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PNG (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString arquivo = dialog.selectedFiles().constFirst();
    // A copy, so the resolution set below does not touch the image in m_imagens.
    QImage imagem = m_imagens.at(indice).imagem;
    // PNG stores dots per metre: 203 dpi is 203 / 0.0254 = 7992.1, rounded to 7992.
    const int pontosPorMetro = int(std::lround(m_imagens.at(indice).dpi / 0.0254));
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    // save reports failure only through its result, so it is turned into an exception that names
    // the file.
    if (!imagem.save(arquivo, "PNG"))
        throw std::runtime_error(
            tr("Não foi possível gravar o arquivo %1.").arg(arquivo).toStdString());
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window. The pages and the zoom entry are then left as they are.
    if (event->spontaneous())
        return;
    // A new showing may bring another report, so its pages have to be generated again.
    Executed = false;
    {
        // The viewer already starts at the page width: showing the entry applies nothing.
        const QSignalBlocker blocker(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // A box that already has the focus gets no new FocusIn, so the pages are generated here. If
    // the window is not active yet, hasFocus is false and the later FocusIn does it.
    if (NumEdit1->hasFocus())
        ensureExecuted();
}

// Generates the pages at most once for each showing and does nothing without a report. Callers may
// repeat it freely before a step that needs pages.
void TF_Preview::ensureExecuted()
{
    if (Executed || !m_report)
        return;
    // Set before generating, so a nested call during generate returns at once. If generate throws,
    // it is not tried again in this showing.
    Executed = true;
    ppViewer1->generate();
}

// Runs on Enter and whenever the box loses the focus.
void TF_Preview::IrParaPaginaDigitada()
{
    ensureExecuted();
    ppViewer1->gotoPage(int(NumEdit1->Value()));
    // Checked here besides the pageChanged connection, because a jump that leaves the viewer on
    // the same page need not signal a change.
    if (NumEdit1->Value() != ppViewer1->page())
        NumEdit1->setValue(ppViewer1->page()); // a page that does not exist shows where it went
}

// Compares the item's data, not its caption, so the choice works in each language. An entry past
// the first three is parsed as a number: "75%" loses its sign and sets 75.
void TF_Preview::AdrockComboBox1Change()
{
    const QString entry = AdrockComboBox1->currentData().toString();
    if (entry == zoomEntries().at(0))
        ppViewer1->setZoom(PageViewer::ZoomMode::PageWidth);
    else if (entry == zoomEntries().at(1))
        ppViewer1->setZoom(PageViewer::ZoomMode::WholePage);
    else if (entry == zoomEntries().at(2))
        ppViewer1->setZoom(PageViewer::ZoomMode::Percentage, 100);
    else
        ppViewer1->setZoom(PageViewer::ZoomMode::Percentage, QString(entry).remove(u'%').toInt());
    // Back to the page box, where the paging keys are handled.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Filters the page box only. The focus cases break out of the switch so that the box still
// receives those events itself.
bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != NumEdit1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        runGuarded(this, [this] { ensureExecuted(); });
        break;
    case QEvent::FocusOut:
        runGuarded(this, [this] { IrParaPaginaDigitada(); });
        break;
    case QEvent::ShortcutOverride:
        // The box would take Ctrl+Z as its own undo; the window's "Zoom" entry goes first.
        if (static_cast<QKeyEvent *>(event)->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)) {
            // An ignored override tells Qt that no widget claims the key, so the shortcut fires.
            // Returning true keeps the box from seeing the event and accepting it.
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        // A false result passes the key on to the box, which is how digits are typed. It also
        // stays false if the handler throws before returning.
        bool handled = false;
        runGuarded(this, [&] { handled = NumEdit1KeyDown(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true for the keys it uses up, so the box neither moves its cursor nor edits on them.
// Keys that may change the page generate the pages first; the arrows only move the scroll bars.
bool TF_Preview::NumEdit1KeyDown(QKeyEvent *event)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        IrParaPaginaDigitada();
        return true;
    case Qt::Key_PageUp:
        ensureExecuted();
        // Scrolls within the page first and changes page only from its top. The bar limits the
        // value: at 150 with a single step of 20 it is asked for -50 and stops at its minimum.
        if (vertical->value() > vertical->minimum()) {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        } else {
            ppViewer1->priorPage(); // on the first page it stays there, shown from its bottom
            // Set after the page move, so the earlier page opens at its bottom and reading goes on
            // upwards.
            vertical->setValue(vertical->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        ensureExecuted();
        // The mirror of Page Up: the next page comes only once the bar is at its end, and it opens
        // at the top.
        if (vertical->value() < vertical->maximum()) {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        } else {
            ppViewer1->nextPage(); // on the last page it stays there, shown from its top
            vertical->setValue(vertical->minimum());
        }
        return true;
    case Qt::Key_End:
        ensureExecuted();
        // Ctrl goes to the last page of the report; without it End goes to the bottom of the page
        // shown.
        if (ctrl)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        return true;
    case Qt::Key_Home:
        ensureExecuted();
        if (ctrl)
            ppViewer1->firstPage();
        else
            vertical->setValue(vertical->minimum());
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    default:
        return false;
    }
}

void TF_Preview::Imprimir()
{
    if (!m_report)
        return;
    // The dialog's page range below comes from pageCount, so the pages have to exist first.
    ensureExecuted();
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is made, so that it opens with the report's paper size.
    printer.setPageSize(m_report->pageSize());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_report->pageCount());
    if (showModal(dialog) != QDialog::Accepted)
        return;
    // Only a typed page range limits the printout; any other choice in the dialog prints the whole
    // report.
    if (printer.printRange() == QPrinter::PageRange)
        m_report->print(printer, printer.fromPage(), printer.toPage());
    else
        m_report->print(printer);
}

void TF_Preview::SalvarPDF()
{
    if (!m_report)
        return;
    QFileDialog dialog(this, tr("Salvar como PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The report writes the file itself, so the viewer's pages are not generated for this.
    m_report->savePdf(dialog.selectedFiles().constFirst());
}

} // namespace ui
