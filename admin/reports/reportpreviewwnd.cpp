// See reportpreviewwnd.h.
#include "admin/reports/reportpreviewwnd.h"

#include "admin/reports/reportpages.h"
#include "admin/reports/reportpageview.h"
#include "admin/reports/reportprintdialog.h"
#include "admin/reports/reportwork.h"
#include "platform/msgbox/msgbox.h"

#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A printer of the preview's own with the setting's output, printer, paper
// and orientation: a printer that two windows share would mix their jobs.
std::unique_ptr<QPrinter> PrinterLike(const QPrinter *setting)
{
    // The preview gets a printer of its own, so a print or a page setup here never changes the
    // `setting` it was copied from.
    auto printer = std::make_unique<QPrinter>();
    // Without a setting, the printer keeps its defaults.
    if (!setting)
        return printer;
    printer->setOutputFormat(setting->outputFormat());
    // Only native output takes the setting's printer name; other formats copy just the format and
    // the page layout.
    if (setting->outputFormat() == QPrinter::NativeFormat)
        printer->setPrinterName(setting->printerName());
    printer->setPageLayout(setting->pageLayout());
    return printer;
}

} // namespace

CReportPreviewWnd::CReportPreviewWnd(std::unique_ptr<CReportPages> pages, const QPrinter *setting, QWidget *parent)
    : QDialog(parent), m_printer(PrinterLike(setting)), m_pages(std::move(pages)), m_toolBar(new QToolBar(this)),
      m_view(new CReportPageView(*m_pages, this)), m_pageNumber(new QLabel(this))
{
    // Closing deletes the window and with it `m_pages`, whose destructor lets the report's rows
    // and lines go on a pool thread.
    setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal, so the window that opened the preview stays usable while it is open.
    setWindowModality(Qt::NonModal);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(m_pages->Title());

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(QStringLiteral("Print"), this, &CReportPreviewWnd::print);
    m_toolBar->addAction(QStringLiteral("Page Setup"), this, &CReportPreviewWnd::pageSetup);
    m_toolBar->addSeparator();
    m_toolBar->addAction(QStringLiteral("Zoom In"), m_view, &CReportPageView::ZoomIn);
    m_toolBar->addAction(QStringLiteral("Zoom Out"), m_view, &CReportPageView::ZoomOut);
    m_toolBar->addAction(QStringLiteral("Fit Width"), m_view, &CReportPageView::FitWidth);
    m_toolBar->addSeparator();
    m_toolBar->addAction(QStringLiteral("Previous"), this, [this] { m_view->GoToPage(m_view->CurrentPage() - 1); });
    m_toolBar->addAction(QStringLiteral("Next"), this, [this] { m_view->GoToPage(m_view->CurrentPage() + 1); });
    m_toolBar->addWidget(m_pageNumber);
    connect(m_view, &CReportPageView::CurrentPageChanged, this, &CReportPreviewWnd::showPageNumber);
    // Labels the first page before the view has reported any page change.
    showPageNumber(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view);
}

CReportPreviewWnd::~CReportPreviewWnd() = default;

void CReportPreviewWnd::showPageNumber(int page)
{
    // Pages count from 0 in the view, so page 0 of a 12-page report reads " Page 1 of 12 ".
    m_pageNumber->setText(QStringLiteral(" Page %1 of %2 ").arg(page + 1).arg(m_pages->PageCount()));
}

void CReportPreviewWnd::print()
{
    CReportPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printed as shown: on other paper, laid out again first.
    if (!layOutOn(m_printer->pageLayout()))
        return;
    CReportWork progress(QStringLiteral("Printing %1...").arg(windowTitle()), m_pages->PageCount(), this);
    QString error;
    // A file is written by the pages themselves, which check every write.
    const bool printed = m_printer->outputFormat() == QPrinter::PdfFormat
                             ? m_pages->WritePdf(m_printer->outputFileName(), &progress, error)
                             : m_pages->PrintAll(*m_printer, &progress);
    // A cancelled print ends quietly; only a failure gets a message.
    if (printed || progress.WasCancelled())
        return;
    // PrintAll gives no reason of its own, so `error` is still empty and the message names the
    // printer.
    if (error.isEmpty())
        error = QStringLiteral("The report could not be printed on %1.").arg(m_printer->printerName());
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

void CReportPreviewWnd::pageSetup()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    layOutOn(m_printer->pageLayout());
}

bool CReportPreviewWnd::layOutOn(const QPageLayout &layout)
{
    // Same paper as now: the pages are used as they are, with no work shown.
    if (layout == m_pages->PageLayout())
        return true;
    std::unique_ptr<CReportPages> relaid;
    QString failure;
    {
        // The braces end this progress before any message box is shown.
        CReportWork progress(CReportPages::LayingOutText(windowTitle()), 0, this);
        // The window goes on drawing the pages it has meanwhile.
        if (progress.Run([&] { relaid = m_pages->LaidOutOn(layout, progress); }) ==
            COffInterfaceWork::Outcome::Failed)
            failure = progress.FailureText();
    }
    if (!failure.isEmpty())
        AfxMessageBox(QStringLiteral("The report could not be laid out again: %1").arg(failure),
                      MB_OK | MB_ICONEXCLAMATION);
    if (!relaid) {
        // The pages stay as they were, and so does the paper they are on.
        m_printer->setPageLayout(m_pages->PageLayout());
        return false;
    }
    // The view keeps drawing the same object: it takes the new layout's contents.
    std::swap(*m_pages, *relaid);
    m_view->PagesChanged();
    // A new layout can change the page count, so the label is built again.
    showPageNumber(m_view->CurrentPage());
    return true;
}

bool CReportPreviewWnd::ExportPdf(const QString &path) const
{
    // A progress with no parent window; the caller learns only whether the file was written, not
    // why it failed.
    CReportWork progress(QStringLiteral("Writing %1...").arg(windowTitle()), m_pages->PageCount());
    QString error;
    return m_pages->WritePdf(path, &progress, error);
}
