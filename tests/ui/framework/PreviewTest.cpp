#include "ScriptedModalShow.h"

#include "ui/framework/BandReport.h"
#include "ui/framework/PageViewer.h"
#include "ui/framework/TF_Preview.h"
#include "ui/framework/TNumEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace ui;
using Kind = BandReport::BandKind;

namespace {

// A3-free, predictable report: A4, 10 mm margins, title 20, header 15, details 10, footer 10,
// summary 20. Page 1 holds 23 records, page 2 holds 25, page 3 the last 12 and the summary.
struct ThreePageReport {
    BandReport report;
    QStringList detailTexts;
    ThreePageReport()
    {
        QFont font(QStringLiteral("DejaVu Sans"), 9);
        report.setPageSize(QPageSize(QPageSize::A4));
        report.setMargins(QMarginsF(10, 10, 10, 10));
        report.setBand(Kind::Title, 20, [font](const BandReport::Context &c) {
            QFont bold = font;
            bold.setBold(true);
            bold.setPointSize(14);
            c.text(0, 0, 190, 12, "Recibo de teste", bold, Qt::AlignCenter);
            c.rule(15);
        });
        report.setBand(Kind::PageHeader, 15, [font](const BandReport::Context &c) {
            c.text(0, 0, 40, 8, "Código", font);
            c.text(40, 0, 100, 8, "Material", font);
        });
        report.setBand(Kind::Detail, 10, [this, font](const BandReport::Context &c) {
            c.text(0, 0, 40, 8, QString::number(c.record + 1), font, Qt::AlignRight | Qt::AlignVCenter);
            c.text(40, 0, 100, 8, QString("Material %1").arg(c.record + 1), font);
        });
        report.setBand(Kind::PageFooter, 10, [font](const BandReport::Context &c) {
            c.rule(0);
            c.text(140, 1, 50, 8, QString("Pag.: %1 de %2").arg(c.page).arg(c.pageCount), font);
        });
        report.setBand(Kind::Summary, 20, [font](const BandReport::Context &c) {
            c.text(0, 10, 60, 8, "Portaria", font);
            c.text(100, 10, 60, 8, "Almoxarifado", font);
        });
        report.setRecordCount(60);
    }
};

QString pdfText(const QString &file)
{
    QProcess process;
    process.start("pdftotext", {"-layout", file, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

int pdfPages(const QString &file)
{
    QProcess process;
    process.start("pdfinfo", {file});
    process.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
    QApplication::processEvents();
}

} // namespace

TEST(BandReport, LaysBandsOutOnPages)
{
    ThreePageReport r;
    ASSERT_EQ(r.report.prepare(), 3);
    auto kinds = [&](int page) {
        std::vector<Kind> k;
        for (const auto &p : r.report.placed(page))
            k.push_back(p.kind);
        return k;
    };
    auto records = [&](int page) {
        QList<int> list;
        for (const auto &p : r.report.placed(page))
            if (p.kind == Kind::Detail)
                list << p.record;
        return list;
    };
    EXPECT_EQ(kinds(0).front(), Kind::Title);
    EXPECT_EQ(kinds(0)[1], Kind::PageHeader);
    EXPECT_EQ(kinds(1).front(), Kind::PageHeader) << "the title is on the first page only";
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(kinds(page).back(), Kind::PageFooter);
        EXPECT_DOUBLE_EQ(r.report.placed(page).back().top, 297 - 10 - 10) << "footer at the bottom";
    }
    EXPECT_EQ(records(0).size(), 23);
    EXPECT_EQ(records(0).front(), 0);
    EXPECT_EQ(records(1).size(), 25);
    EXPECT_EQ(records(1).front(), 23);
    EXPECT_EQ(records(2).size(), 12);
    EXPECT_EQ(records(2).back(), 59);
    EXPECT_EQ(kinds(2)[kinds(2).size() - 2], Kind::Summary);

    // No records: one page with title, header, summary and footer.
    r.report.setRecordCount(0);
    EXPECT_EQ(r.report.prepare(), 1);
    EXPECT_EQ(kinds(0).size(), 4u);

    // A band taller than the page gets a page of its own and the layout still ends: the title
    // page, one page per record, the summary.
    r.report.setBand(Kind::Detail, 400, [](const BandReport::Context &) {});
    r.report.setRecordCount(2);
    EXPECT_EQ(r.report.prepare(), 4);
    EXPECT_EQ(records(1), QList<int>{0});
    EXPECT_EQ(records(2), QList<int>{1});
}

TEST(BandReport, SavesEveryPageAsPdf)
{
    ThreePageReport r;
    QTemporaryDir dir;
    const QString file = dir.filePath("recibo.pdf");
    r.report.savePdf(file);
    EXPECT_EQ(pdfPages(file), 3);
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("Recibo de teste"));
    EXPECT_TRUE(text.contains("Pag.: 3 de 3"));
    EXPECT_TRUE(text.contains("Material 60"));
    EXPECT_TRUE(text.contains("Almoxarifado"));
    EXPECT_EQ(text.count("Recibo de teste"), 1);

    EXPECT_THROW(r.report.savePdf(dir.filePath("no/such/folder/x.pdf")), std::runtime_error);
}

// A report saved once and then changed (its records, a band, the margins, the paper), as one
// receipt object is reused for every conference, is laid out again when saved anew: the same
// pages as a fresh report with that change, through its last record.
TEST(BandReport, AChangeAfterSavingIsLaidOutAgain)
{
    struct Caso {
        const char *nome;
        std::function<void(BandReport &)> muda;
        int registros; // records after the change
    };
    const Caso casos[] = {
        {"more records", [](BandReport &r) { r.setRecordCount(100); }, 100},
        {"fewer records", [](BandReport &r) { r.setRecordCount(10); }, 10},
        {"taller detail band",
         [](BandReport &r) { r.setBand(Kind::Detail, 25, r.band(Kind::Detail).paint); }, 60},
        {"wider margins", [](BandReport &r) { r.setMargins(QMarginsF(10, 60, 10, 60)); }, 60},
        {"shorter paper",
         [](BandReport &r) { r.setPageSize(QPageSize(QSizeF(210, 150), QPageSize::Millimeter)); }, 60},
    };
    QTemporaryDir dir;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ThreePageReport salvo, novo;
        salvo.report.savePdf(dir.filePath("antes.pdf"));
        caso.muda(salvo.report);
        caso.muda(novo.report);
        const int paginas = novo.report.prepare();
        const QString file = dir.filePath("depois.pdf");
        salvo.report.savePdf(file);
        EXPECT_EQ(pdfPages(file), paginas);
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QString("Pag.: %1 de %1").arg(paginas)));
        EXPECT_TRUE(text.contains(QString("Material %1").arg(caso.registros)));
        EXPECT_FALSE(text.contains(QString("Material %1").arg(caso.registros + 1)));
    }
}

TEST(Preview, PagingButtonsKeysAndPageNumberBox)
{
    ThreePageReport r;
    uitest::ScriptedModalShow modal;
    TF_Preview preview;
    modal.then([&](QDialog &) {
        EXPECT_TRUE(preview.Executed);
        EXPECT_EQ(preview.windowTitle(), "Visualização");
        PageViewer *viewer = preview.ppViewer1;
        TNumEdit *box = preview.NumEdit1;
        QScrollBar *v = viewer->verticalScrollBar();
        EXPECT_EQ(viewer->pageCount(), 3);
        EXPECT_EQ(viewer->page(), 1);
        EXPECT_EQ(preview.L_Status->text(), "Página 1 de 3");
        EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_GT(v->maximum(), 0) << "the page is taller than the window at page width";

        preview.SpeedButton5->click();
        EXPECT_EQ(viewer->page(), 2);
        EXPECT_EQ(box->Value(), 2);
        preview.SpeedButton6->click();
        EXPECT_EQ(viewer->page(), 3);
        preview.SpeedButton4->click();
        EXPECT_EQ(viewer->page(), 2);
        preview.SpeedButton3->click();
        EXPECT_EQ(viewer->page(), 1);
        EXPECT_EQ(preview.L_Status->text(), "Página 1 de 3");

        box->setFocus();
        QApplication::processEvents();
        key(box, Qt::Key_PageDown);
        EXPECT_EQ(viewer->page(), 1);
        EXPECT_EQ(v->value(), std::min(v->maximum(), 10 * v->singleStep())) << "scrolled 10 steps";
        key(box, Qt::Key_End);
        EXPECT_EQ(v->value(), v->maximum());
        key(box, Qt::Key_PageDown);
        EXPECT_EQ(viewer->page(), 2) << "at the bottom: next page";
        EXPECT_EQ(v->value(), v->minimum()) << "shown from its top";
        key(box, Qt::Key_PageUp);
        EXPECT_EQ(viewer->page(), 1) << "at the top: previous page";
        EXPECT_EQ(v->value(), v->maximum()) << "shown scrolled to its bottom";
        key(box, Qt::Key_Up);
        EXPECT_EQ(v->value(), v->maximum() - v->singleStep());
        key(box, Qt::Key_Down);
        EXPECT_EQ(v->value(), v->maximum());
        key(box, Qt::Key_Home);
        EXPECT_EQ(v->value(), v->minimum());
        key(box, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(viewer->page(), 3);
        key(box, Qt::Key_End);
        key(box, Qt::Key_PageDown);
        EXPECT_EQ(viewer->page(), 3) << "the last page stays";
        EXPECT_EQ(v->value(), v->minimum()) << "and is shown from its top";
        key(box, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(viewer->page(), 1);

        // A typed page, with Enter and by leaving the box.
        box->selectAll();
        QTest::keyClicks(box, "3");
        key(box, Qt::Key_Return);
        EXPECT_EQ(viewer->page(), 3);
        box->selectAll();
        QTest::keyClicks(box, "2");
        preview.AdrockComboBox1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(viewer->page(), 2);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "9");
        key(box, Qt::Key_Return);
        EXPECT_EQ(viewer->page(), 3) << "beyond the last page: the last";
        EXPECT_EQ(box->Value(), 3);

        // Esc closes through "Sair".
        key(box, Qt::Key_Escape);
        return QDialog::Accepted;
    });
    preview.Execute(r.report);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(modal.pending(), 0);

    // A second showing produces the pages again.
    modal.then([&](QDialog &) {
        EXPECT_TRUE(preview.Executed);
        EXPECT_EQ(preview.ppViewer1->page(), 1);
        return QDialog::Rejected;
    });
    preview.Execute(r.report);
}

TEST(Preview, ZoomListInOrder)
{
    ThreePageReport r;
    uitest::ScriptedModalShow modal;
    TF_Preview preview;
    QStringList entries;
    for (int i = 0; i < preview.AdrockComboBox1->count(); ++i)
        entries << preview.AdrockComboBox1->itemText(i);
    EXPECT_EQ(entries, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%",
                                    "50%", "75%", "100%", "150%"}));
    modal.then([&](QDialog &) {
        PageViewer *viewer = preview.ppViewer1;
        auto choose = [&](const QString &entry) {
            preview.AdrockComboBox1->setCurrentText(entry);
            QApplication::processEvents();
            return viewer->pageImage().size();
        };
        const QSize normal = choose("Tamanho Normal");
        EXPECT_TRUE(preview.NumEdit1->hasFocus()) << "the focus returns to the page-number box";
        EXPECT_EQ(choose("100%"), normal);
        const QSize half = choose("50%");
        EXPECT_NEAR(half.width() * 2, normal.width(), 2);
        const QSize whole = choose("Página Inteira");
        EXPECT_LE(whole.height(), viewer->viewport()->height());
        const QSize width = choose("Largura da Página");
        EXPECT_EQ(width.width(), viewer->viewport()->width() - 2 * PageViewer::deadSpace);
        return QDialog::Rejected;
    });
    preview.Execute(r.report);
}

TEST(Preview, PrintsThroughThePrintDialog)
{
    ThreePageReport r;
    uitest::ScriptedModalShow modal;
    QTemporaryDir dir;
    const QString file = dir.filePath("impresso.pdf");
    TF_Preview preview;
    modal.then([&](QDialog &) {
        modal.then([](QDialog &) { return QDialog::Rejected; }); // cancelled: nothing printed
        preview.B_Imprime->click();
        EXPECT_FALSE(QFile::exists(file));

        modal.then([&](QDialog &dialog) {
            auto &print = static_cast<QPrintDialog &>(dialog);
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(file);
            return QDialog::Accepted;
        });
        preview.B_Imprime->click();
        return QDialog::Rejected;
    });
    preview.Execute(r.report);
    EXPECT_EQ(modal.shownClasses, QStringList({"ui::TF_Preview", "QPrintDialog", "QPrintDialog"}));
    EXPECT_EQ(pdfPages(file), 3);
}

TEST(Preview, SavesAsPdfThroughTheFileDialog)
{
    ThreePageReport r;
    uitest::ScriptedModalShow modal;
    QTemporaryDir dir;
    const QString file = dir.filePath("recibo.pdf");
    TF_Preview preview;
    modal.then([&](QDialog &) {
        modal.then([&](QDialog &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
            files.setDirectory(dir.path());
            // A user types the name and presses Enter.
            auto *name = files.findChild<QLineEdit *>("fileNameEdit");
            EXPECT_NE(name, nullptr);
            if (name) {
                QTest::keyClicks(name, "recibo");
                QTest::keyClick(name, Qt::Key_Return);
            }
            return QDialog::Rejected;
        });
        preview.B_SalvarPDF->click();
        return QDialog::Rejected;
    });
    preview.Execute(r.report);
    EXPECT_EQ(pdfPages(file), 3);
}

TEST(Preview, PageUpOnTheFirstPageAndCtrlZFromThePageNumberBox)
{
    ThreePageReport r;
    uitest::ScriptedModalShow modal;
    TF_Preview preview;
    modal.then([&](QDialog &) {
        PageViewer *viewer = preview.ppViewer1;
        TNumEdit *box = preview.NumEdit1;
        QScrollBar *v = viewer->verticalScrollBar();
        EXPECT_TRUE(box->hasFocus());
        EXPECT_GT(v->maximum(), 0);

        // The first page at its top: Page Up stays on it (no wrap to the last page) and shows
        // it from its other end, as Page Down does on the last page at its bottom.
        EXPECT_EQ(viewer->page(), 1);
        EXPECT_EQ(v->value(), v->minimum());
        key(box, Qt::Key_PageUp);
        EXPECT_EQ(viewer->page(), 1);
        EXPECT_EQ(box->Value(), 1);
        EXPECT_EQ(v->value(), v->maximum()) << "shown scrolled to its bottom";
        key(box, Qt::Key_PageDown);
        EXPECT_EQ(viewer->page(), 2) << "and from its bottom Page Down goes on";

        // Ctrl+Z takes a user from the page-number box to the zoom list; a choice there brings
        // the focus back to the box.
        box->selectAll();
        QTest::keyClicks(box, "3");
        key(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(preview.AdrockComboBox1->hasFocus()) << "the zoom list has the focus";
        EXPECT_EQ(viewer->page(), 3) << "leaving the box goes to the typed page";
        EXPECT_EQ(box->text(), "3") << "the typing is not undone";
        key(preview.AdrockComboBox1, Qt::Key_Down);
        EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Página Inteira");
        EXPECT_EQ(viewer->zoomMode(), PageViewer::ZoomMode::WholePage);
        EXPECT_TRUE(box->hasFocus());
        return QDialog::Rejected;
    });
    preview.Execute(r.report);
    EXPECT_EQ(modal.pending(), 0);
}
